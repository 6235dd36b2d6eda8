/*
 * Converts single field values between the store's variant and JSON, one rule per Kind. The toJson
 * and fromJson templates loop over a record's fields and call write and read here, and fromJson
 * turns a rejected value into a failure with the text from unreadableMessage.
 */
#include "app/database/tables/record_json.h"

#include "lumenkit/network/field_convert.h"
#include "lumenkit/utils/number_text.h"

#include <QVariant>

namespace RecordJson {

// Never fails: a value that doesn't hold the type of its kind is written as 0, false, "" or as the
// null form of the optional kinds.
QJsonValue write(Kind kind, const Value& value)
{
    switch (kind) {
    case Kind::Integer:
        return QJsonValue(std::holds_alternative<qint64>(value) ? std::get<qint64>(value) : qint64(0));
    case Kind::Boolean:
        return QJsonValue(std::holds_alternative<bool>(value) && std::get<bool>(value));
    case Kind::String:
        return QJsonValue(std::holds_alternative<QString>(value) ? std::get<QString>(value) : QString());
    case Kind::DecimalTextOrNull:
        return DynamicToIntNull::toJson(std::holds_alternative<qint64>(value)
                                            ? std::optional<qint64>(std::get<qint64>(value))
                                            : std::nullopt);
    case Kind::TextOrNull:
        return DynamicToStringNull::toJson(std::holds_alternative<QString>(value)
                                               ? std::optional<QString>(std::get<QString>(value))
                                               : std::nullopt);
    }
    // Reached only for a number outside the enum, which is possible because Kind is cast from a
    // variant index; the enum's numbers must keep matching that index.
    return QJsonValue();
}

// Two results must stay apart: no value means rejected and fails the record, while a Value holding
// null makes fromJson use the field's default.
std::optional<Value> read(Kind kind, const QJsonValue& json)
{
    switch (kind) {
    case Kind::Integer:
        // Integers are taken before the double path because a double is exact only up to 2^53:
        // 9007199254740993 would come back as 9007199254740992.
        if (jsonIsInteger(json))
            return Value(qint64(json.toVariant().toLongLong()));
        if (json.isDouble()) {
            // 3.9 gives 3 and -3.9 gives -3; when truncate returns nothing, the value is rejected.
            if (const auto truncated = NumberText::truncate(json.toDouble()))
                return Value(*truncated);
        }
        return std::nullopt;
    case Kind::Boolean:
        return json.isBool() ? std::optional<Value>(Value(json.toBool())) : std::nullopt;
    case Kind::String:
        return json.isString() ? std::optional<Value>(Value(json.toString())) : std::nullopt;
    case Kind::DecimalTextOrNull: {
        const auto v = DynamicToIntNull::fromJson(json);
        return v ? Value(*v) : Value();
    }
    case Kind::TextOrNull: {
        const auto v = DynamicToStringNull::fromJson(json);
        return v ? Value(*v) : Value();
    }
    }
    return std::nullopt;
}

QString unreadableMessage(const char* recordType, const char* key)
{
    // Both names go into one arg call, so a "%2" inside the first would not be replaced by the
    // second.
    return QStringLiteral("备份中的记录无法读取：%1 的“%2”缺失或类型不对")
        .arg(QLatin1String(recordType), QLatin1String(key));
}

} // namespace RecordJson
