#pragma once
// Lenient JSON forms of the server's records. A record lists its fields once (JSON key and member);
// reading and writing are generic over that list. Reading never fails on a field: texts, integers
// and flags go through the library's lenient converters, so a number sent as text, a text sent as
// a number or a value of no use becomes the field's value or none. Only the shape around the
// fields is checked: a single record must be a JSON object, a list a JSON array of objects.
//
// Writing: every key in the order of the list; texts unchanged, integers as decimal text, flags
// as true or false (none as false), none as null.
#include "lumenkit/network/field_convert.h"
#include "platform/core/result.h"
#include "platform/json/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <span>
#include <variant>

namespace entity_json {

template <class T>
struct Field {
    const char* key;
    std::variant<std::optional<QString> T::*, std::optional<qint64> T::*, std::optional<bool> T::*> member;
};

inline QString shapeError()
{
    return QStringLiteral("服务器请求异常");
}

template <class T>
T read(const QJsonObject& json, std::span<const Field<T>> fields)
{
    T record{};
    for (const Field<T>& field : fields) {
        const QJsonValue value = json.value(QLatin1String(field.key));
        std::visit(
            [&](auto member) {
                using Value = typename std::remove_reference_t<decltype(record.*member)>::value_type;
                if constexpr (std::is_same_v<Value, QString>)
                    record.*member = DynamicToStringNull::fromJson(value);
                else if constexpr (std::is_same_v<Value, qint64>)
                    record.*member = DynamicToIntNull::fromJson(value);
                else
                    record.*member = DynamicToBoolNull::fromJson(value);
            },
            field.member);
    }
    return record;
}

template <class T>
platform::json::OrderedJsonObject write(const T& record, std::span<const Field<T>> fields)
{
    platform::json::OrderedJsonObject json;
    for (const Field<T>& field : fields) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using Value = typename std::remove_cvref_t<decltype(value)>::value_type;
                if constexpr (std::is_same_v<Value, QString>)
                    json.insert(QLatin1String(field.key), DynamicToStringNull::toJson(value));
                else if constexpr (std::is_same_v<Value, qint64>)
                    json.insert(QLatin1String(field.key), DynamicToIntNull::toJson(value));
                else
                    json.insert(QLatin1String(field.key), value.value_or(false));
            },
            field.member);
    }
    return json;
}

// A list field of a record: each element read with the element's reader (an element that is no
// object reads as an empty record); none when the field is missing or no array.
template <class T>
std::optional<QList<T>> readList(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<T> records;
    const QJsonArray array = value.toArray();
    records.reserve(array.size());
    for (const QJsonValue& element : array)
        records.append(T::fromJson(element.toObject()));
    return records;
}

// Appends a list field: the elements' JSON forms in order, or null.
template <class T>
void writeList(platform::json::OrderedJsonObject& json, const QString& key, const std::optional<QList<T>>& list)
{
    if (!list) {
        json.insert(key, QJsonValue());
        return;
    }
    QList<platform::json::OrderedJsonObject> elements;
    elements.reserve(list->size());
    for (const T& element : *list)
        elements.append(element.toJson());
    json.insertRaw(key, platform::json::jsonArrayText(elements));
}

// A "data" value that must be one record (T::fromJson of a JSON object).
template <class T>
platform::Result<T> object(const QJsonValue& value)
{
    if (!value.isObject())
        return platform::Error{shapeError()};
    return T::fromJson(value.toObject());
}

// A "data" value that must be a list of records, every element a JSON object; order kept.
template <class T>
platform::Result<QList<T>> list(const QJsonValue& value)
{
    if (!value.isArray())
        return platform::Error{shapeError()};
    QList<T> records;
    const QJsonArray array = value.toArray();
    records.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            return platform::Error{shapeError()};
        records.append(T::fromJson(element.toObject()));
    }
    return records;
}

// A "data" value kept as it came (endpoints whose callers read only code and msg).
inline QJsonValue raw(const QJsonValue& value)
{
    return value;
}

} // namespace entity_json
