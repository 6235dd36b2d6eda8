#pragma once
// The JSON form of a record, for the backup document: one object per record whose keys are the
// names of its stored fields, all of them, in declaration order. Written and read generically
// over the record type's field table (R::binding().fields).
//
// Five kinds of value, by the field's type:
//   qint64                 integer: written as a JSON integer; read from any JSON number, a
//                          fraction or an exponent truncated toward zero; anything else fails
//   QString                string: a JSON string, nothing else
//   bool                   boolean: true or false, nothing else (1 and 0 fail)
//   optional<QString>      text or null: read leniently (DynamicToStringNull), never fails
//   optional<qint64>       decimal text or null: written as a JSON string of decimal digits, read
//                          leniently (DynamicToIntNull), never fails
// A key that is absent or null, or whose value reads as null, takes the field's JSON default; a
// required key fails the record.
// Keys are looked up by name, so their order in a read object does not matter and unknown keys
// are ignored. In-memory fields are never written and start at their initial values when read.
// Memory: a record read takes no more than its JSON object's size; the backup document it comes
// from is bounded by the archive's unpacking limits (platform::archive::ZipLimits).
#include "platform/core/result.h"
#include "platform/json/ordered_json_object.h"
#include "platform/objectstore/field.h"

#include <QJsonObject>
#include <QJsonValue>

namespace RecordJson {

using platform::objectstore::Value;

// Field kinds as the JSON form sees them (the index of the field's member type).
enum class Kind { Integer = 0, Boolean = 1, String = 2, DecimalTextOrNull = 3, TextOrNull = 4 };

// The JSON value of one stored value of a kind.
QJsonValue write(Kind kind, const Value& value);
// Reads one present, non-null JSON value by the rule of its kind; none when the rule rejects it.
std::optional<Value> read(Kind kind, const QJsonValue& json);
// The reason given when a record cannot be read.
QString unreadableMessage(const char* recordType, const char* key);

template <class R>
platform::json::OrderedJsonObject toJson(const R& record)
{
    platform::json::OrderedJsonObject object;
    for (const auto& field : R::binding().fields)
        object.insert(QString::fromLatin1(field.name), write(Kind(field.member.index()), field.get(record)));
    return object;
}

template <class R>
platform::Result<R> fromJson(const QJsonObject& object)
{
    const auto& binding = R::binding();
    R record{};
    for (const auto& field : binding.fields) {
        const QJsonValue json = object.value(QLatin1String(field.name));
        if (json.isNull() || json.isUndefined()) {
            if (field.isJsonRequired())
                return platform::Result<R>::failure(unreadableMessage(binding.entity.name.toLatin1().constData(), field.name));
            field.set(record, field.jsonAbsentValue());
            continue;
        }
        const std::optional<Value> value = read(Kind(field.member.index()), json);
        if (!value)
            return platform::Result<R>::failure(unreadableMessage(binding.entity.name.toLatin1().constData(), field.name));
        // A value that reads leniently as null ("abc" for a number) takes the default of a null
        // key: the null it would otherwise keep is written back as null and read the next time
        // as that default, so a backup and restore would change the record.
        field.set(record, std::holds_alternative<std::monostate>(*value) ? field.jsonAbsentValue() : *value);
    }
    return record;
}

} // namespace RecordJson
