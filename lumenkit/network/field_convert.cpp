/*
 * Reads loosely typed JSON values as integers, reals, texts or booleans and writes them back in
 * one form per converter. The readers test for an integer before other numbers, because isDouble()
 * is true of both and a large 64-bit integer would lose digits as a double. Null, missing, array
 * and object values match no test and end as nullopt, which DynamicToInt turns into 0.
 */
#include "lumenkit/network/field_convert.h"

#include "lumenkit/utils/number_text.h"

#include <QVariant>

bool jsonIsInteger(const QJsonValue& json)
{
    if (!json.isDouble())
        return false;
    // The variant's type shows how Qt holds the number: 42 comes out as LongLong, 2.5 as Double.
    const int type = json.toVariant().typeId();
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::ULongLong;
}

qint64 DynamicToInt::fromJson(const QJsonValue& json)
{
    // After this a real 0 can't be told from null or unreadable text; use DynamicToIntNull where
    // that matters.
    return DynamicToIntNull::fromJson(json).value_or(0);
}

QJsonValue DynamicToInt::toJson(qint64 value)
{
    return QString::number(value);
}

std::optional<qint64> DynamicToIntNull::fromJson(const QJsonValue& json)
{
    if (jsonIsInteger(json))
        return json.toVariant().toLongLong();
    if (json.isDouble())
        return NumberText::truncate(json.toDouble());
    if (json.isString())
        return NumberText::parseInt(json.toString());
    if (json.isBool())
        return json.toBool() ? 1 : 0;
    return std::nullopt;
}

QJsonValue DynamicToIntNull::toJson(std::optional<qint64> value)
{
    return value ? QJsonValue(QString::number(*value)) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> DynamicToStringNull::fromJson(const QJsonValue& json)
{
    if (jsonIsInteger(json))
        return QString::number(json.toVariant().toLongLong());
    if (json.isDouble())
        return NumberText::formatDouble(json.toDouble());
    if (json.isString())
        return json.toString();
    if (json.isBool())
        return json.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

QJsonValue DynamicToStringNull::toJson(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

std::optional<double> DynamicToDoubleNull::fromJson(const QJsonValue& json)
{
    if (jsonIsInteger(json))
        return double(json.toVariant().toLongLong());
    if (json.isDouble())
        return json.toDouble();
    if (json.isString())
        return NumberText::parseDouble(json.toString());
    if (json.isBool())
        return json.toBool() ? 1.0 : 0.0;
    return std::nullopt;
}

QJsonValue DynamicToDoubleNull::toJson(std::optional<double> value)
{
    return value ? QJsonValue(NumberText::formatDouble(*value)) : QJsonValue(QJsonValue::Null);
}

std::optional<bool> DynamicToBoolNull::fromJson(const QJsonValue& json)
{
    if (json.isBool())
        return json.toBool();
    // The test is "greater than zero", not "not zero", so -1 reads as false.
    if (jsonIsInteger(json))
        return json.toVariant().toLongLong() > 0;
    if (json.isDouble())
        return json.toDouble() > 0;
    if (json.isString()) {
        const QString text = json.toString();
        if (text == QLatin1String("true"))
            return true;
        // Text other than "true" has to parse as a number; if neither parser accepts it, the
        // result is nullopt, not false.
        if (auto i = NumberText::parseInt(text))
            return *i > 0;
        if (auto d = NumberText::parseDouble(text))
            return *d > 0;
    }
    return std::nullopt;
}

QJsonValue DynamicToBoolNull::toJson(std::optional<bool> value)
{
    // An absent value is written as 0 and so reads back as false. The qint64 cast makes this a
    // JSON number, not a boolean.
    return QJsonValue(qint64(value.value_or(false) ? 1 : 0));
}
