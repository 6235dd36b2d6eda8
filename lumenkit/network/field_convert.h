#pragma once
// Lenient JSON field converters. Values from the server or from older backups do not always have
// the type a field expects (numbers as text, booleans as numbers); record readers pass such fields
// through one of these. fromJson never fails: an unexpected kind gives 0 or nullopt. A missing key
// (QJsonValue::Undefined) reads like null. Qt's JSON values hold a whole real (2.0) as the
// integer it equals, so such a value reads as that integer ("2", not "2.0").
//
// toJson writes text, not numbers, for DynamicToInt, DynamicToIntNull and DynamicToDoubleNull (a
// nullable integer 42 is written as "42"), and the integer 1 or 0 for DynamicToBoolNull.
#include <QJsonValue>
#include <QString>
#include <optional>

struct DynamicToInt {
    static qint64 fromJson(const QJsonValue& json);
    static QJsonValue toJson(qint64 value);
};

struct DynamicToIntNull {
    static std::optional<qint64> fromJson(const QJsonValue& json);
    static QJsonValue toJson(std::optional<qint64> value);
};

struct DynamicToStringNull {
    static std::optional<QString> fromJson(const QJsonValue& json);
    static QJsonValue toJson(const std::optional<QString>& value);
};

struct DynamicToDoubleNull {
    static std::optional<double> fromJson(const QJsonValue& json);
    static QJsonValue toJson(std::optional<double> value);
};

struct DynamicToBoolNull {
    static std::optional<bool> fromJson(const QJsonValue& json);
    static QJsonValue toJson(std::optional<bool> value);
};

// Reads as DynamicToBoolNull; writes true or false, never null (none is written as false). The
// cloud drive's records use it.
struct DynamicToBoolNull2 {
    static std::optional<bool> fromJson(const QJsonValue& json) { return DynamicToBoolNull::fromJson(json); }
    static QJsonValue toJson(std::optional<bool> value) { return QJsonValue(value.value_or(false)); }
};

// True when the JSON number was written without fraction or exponent (an integer in the JSON).
bool jsonIsInteger(const QJsonValue& json);
