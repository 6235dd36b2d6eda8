#pragma once
// Field descriptors: per record type one table that says, for each stored field in declaration
// order, its name (also the column name and the JSON key), property id, uid and the member that
// holds it. The member's C++ type fixes the stored type and nullability:
//   qint64 -> Long, bool -> Bool, QString -> String, std::optional<…> -> the nullable form.
// The row codec, the table layout, the query properties and (later) the JSON forms are all driven
// by these tables, so a record type is described once.
#include "platform/objectstore/model.h"
#include <QString>
#include <algorithm>
#include <cassert>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

namespace platform::objectstore {

// One stored value as the store sees it. std::monostate means "absent": a nullable field that is
// null, or a property that a stored row does not have.
using Value = std::variant<std::monostate, qint64, bool, QString>;

// What a record's JSON reader takes when the object lacks the field's key or holds null there.
// Unless a table says otherwise, a non-nullable field's key is required (the record cannot be
// read without it) and a nullable field's key reads as null.
struct JsonDefault {
    enum class Kind { ByNullability, Required, Value };
    Kind kind = Kind::ByNullability;
    Value value;
};
inline JsonDefault jsonRequired() { return {JsonDefault::Kind::Required, {}}; }
inline JsonDefault jsonDefault(Value value) { return {JsonDefault::Kind::Value, std::move(value)}; }

template <class R>
struct Field {
    using Member = std::variant<qint64 R::*, bool R::*, QString R::*, std::optional<qint64> R::*,
                                std::optional<QString> R::*>;

    const char* name;
    quint32 id;
    quint64 uid;
    Member member;
    JsonDefault json = {};

    PropertyType type() const
    {
        switch (member.index()) {
        case 1: return PropertyType::Bool;
        case 2:
        case 4: return PropertyType::String;
        default: return PropertyType::Long;
        }
    }
    bool nullable() const { return member.index() >= 3; }
    bool isJsonRequired() const
    {
        return json.kind == JsonDefault::Kind::Required
               || (json.kind == JsonDefault::Kind::ByNullability && !nullable());
    }
    // The value for an absent or null key of a key that is not required.
    Value jsonAbsentValue() const { return json.kind == JsonDefault::Kind::Value ? json.value : Value(); }

    // The field's value in `record`; absent only for a null nullable field.
    Value get(const R& record) const
    {
        switch (member.index()) {
        case 0: return record.*std::get<0>(member);
        case 1: return record.*std::get<1>(member);
        case 2: return record.*std::get<2>(member);
        case 3: {
            const auto& v = record.*std::get<3>(member);
            return v ? Value(*v) : Value();
        }
        default: {
            const auto& v = record.*std::get<4>(member);
            return v ? Value(*v) : Value();
        }
        }
    }

    // Sets the field from a stored value. An absent value (or one of another kind) gives the
    // stored form's default: 0, false, "" or null. Constructor defaults do not apply here.
    void set(R& record, const Value& value) const
    {
        switch (member.index()) {
        case 0: record.*std::get<0>(member) = holds<qint64>(value) ? std::get<qint64>(value) : 0; break;
        case 1: record.*std::get<1>(member) = holds<bool>(value) && std::get<bool>(value); break;
        case 2: record.*std::get<2>(member) = holds<QString>(value) ? std::get<QString>(value) : QStringLiteral(""); break;
        case 3:
            record.*std::get<3>(member) =
                holds<qint64>(value) ? std::optional<qint64>(std::get<qint64>(value)) : std::nullopt;
            break;
        default:
            record.*std::get<4>(member) =
                holds<QString>(value) ? std::optional<QString>(std::get<QString>(value)) : std::nullopt;
            break;
        }
    }

private:
    template <class T>
    static bool holds(const Value& v) { return std::holds_alternative<T>(v); }
};

// The binding of one record type to its entity: the entity model (built from the fields) and the
// field table. A record type R exposes it as `static const EntityBinding<R>& binding()`.
template <class R>
struct EntityBinding {
    EntityModel entity;
    std::vector<Field<R>> fields; // declaration order; fields[0] is `id`

    const Field<R>* fieldById(quint32 propertyId) const
    {
        for (const Field<R>& f : fields) {
            if (f.id == propertyId)
                return &f;
        }
        return nullptr;
    }
    qint64 idOf(const R& record) const { return std::get<qint64>(fields.front().get(record)); }
    void setId(R& record, qint64 id) const { fields.front().set(record, Value(id)); }
};

// `lookups` names the fields that queries select rows by; each gets an index in the store.
template <class R>
EntityBinding<R> makeBinding(quint32 entityId, quint64 entityUid, const char* name, quint32 lastPropertyId,
                             quint64 lastPropertyUid, std::vector<Field<R>> fields,
                             std::initializer_list<const char*> lookups = {})
{
    EntityBinding<R> b;
    b.entity.id = entityId;
    b.entity.uid = entityUid;
    b.entity.name = QString::fromLatin1(name);
    b.entity.lastPropertyId = lastPropertyId;
    b.entity.lastPropertyUid = lastPropertyUid;
    for (const Field<R>& f : fields) {
        PropertyModel p;
        p.id = f.id;
        p.uid = f.uid;
        p.name = QString::fromLatin1(f.name);
        p.type = f.type();
        p.nullable = f.nullable();
        p.flags = f.id == 1 ? kIdPropertyFlags : 0;
        b.entity.properties.append(p);
    }
    for (const char* lookup : lookups) {
        const auto it = std::find_if(fields.begin(), fields.end(),
                                     [lookup](const Field<R>& f) { return std::strcmp(f.name, lookup) == 0; });
        assert(it != fields.end() && "a lookup names a field the record type does not have");
        if (it != fields.end())
            b.entity.lookupPropertyIds.append(it->id);
    }
    b.fields = std::move(fields);
    assert(!b.fields.empty() && b.fields.front().id == 1 && b.fields.front().member.index() == 0);
    return b;
}

// Adds a list index (EntityModel::ListIndex) over the named fields, in this order, of the rows
// whose yes/no field `markedBy` is yes; the fields named in `descending` are ordered high to low.
template <class R>
void addListIndex(EntityBinding<R>& b, std::initializer_list<const char*> columns, const char* markedBy,
                  std::initializer_list<const char*> descending = {})
{
    const auto idOf = [&b](const char* name) -> quint32 {
        for (const PropertyModel& p : b.entity.properties)
            if (p.name == QLatin1String(name))
                return p.id;
        assert(false && "a list index names a field the record type does not have");
        return 0;
    };
    EntityModel::ListIndex index;
    for (const char* column : columns)
        index.columns.append(idOf(column));
    for (const char* column : descending)
        index.descending.append(idOf(column));
    index.markedBy = idOf(markedBy);
    b.entity.listIndexes.append(index);
}

} // namespace platform::objectstore
