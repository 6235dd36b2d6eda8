#pragma once
// Typed access to the records of one type R (see store.h for the store itself). R is a plain
// record with a default constructor whose in-memory fields start at their initial values, and a
// `static const EntityBinding<R>& binding()` (field.h). A read builds a new R and fills every
// stored field from the row (absent: 0, false, "" or null), so in-memory fields are never
// carried through the store.
#include "platform/objectstore/store.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace platform::objectstore {

template <class R>
class Query {
public:
    Query(Store* store, std::shared_ptr<const ConditionNode> condition) : _store(store)
    {
        _spec.condition = std::move(condition);
    }

    // Orders by `property`; call again for further keys. Flags: OrderFlag values or-ed together.
    Query& order(const Property<R>& property, unsigned flags = Ascending)
    {
        _spec.orders.append(OrderSpec{property.id(), flags});
        return *this;
    }
    Query& offset(qint64 n) { _spec.offset = n; return *this; }
    Query& limit(qint64 n) { _spec.limit = n; return *this; } // 0: no limit
    // Leaves `property` unread: the found records hold it absent (0, false, "" or null). Never
    // write such a record back, it would store the absent value.
    Query& without(const Property<R>& property)
    {
        _spec.unread.append(property.id());
        return *this;
    }
    // Reads the id and these properties alone, as without() leaves the others.
    Query& only(std::initializer_list<std::reference_wrapper<const Property<R>>> properties)
    {
        for (const PropertyModel& p : entity().properties) {
            const bool read = p.id == 1
                || std::any_of(properties.begin(), properties.end(),
                               [&p](const Property<R>& wanted) { return wanted.id() == p.id; });
            if (!read)
                _spec.unread.append(p.id);
        }
        return *this;
    }
    // Reads only the first `characters` characters (code points, not UTF-16 units) of the text
    // `property`. Never write such a record back, it would store the cut text.
    Query& startOf(const StringProperty<R>& property, qint64 characters)
    {
        _spec.textStarts.append({property.id(), characters});
        return *this;
    }

    // What the store runs for it (sql::select compiles it).
    const QueryPlan& plan() const { return _spec; }

    Result<QList<R>> find() const
    {
        auto rows = _store->findRows(entity(), _spec);
        if (!rows)
            return Error{rows.error()};
        QList<R> out;
        out.reserve(qsizetype(rows->size()));
        for (const Row& row : *rows)
            out.append(decode(row));
        return out;
    }
    // find() on the store's reading thread (Store::readAside): `done` gets the records on this
    // thread, unless `context` is gone by then; a newer read of the same `line` not begun yet
    // replaces this one, which is then never answered.
    void findAside(QByteArray line, QObject* context, std::function<void(Result<QList<R>>)> done) const
    {
        _store->readAside(entity(), _spec, std::move(line), context,
                          [done = std::move(done)](Result<std::vector<Row>> rows) {
                              if (!rows) {
                                  done(Error{rows.error()});
                                  return;
                              }
                              QList<R> out;
                              out.reserve(qsizetype(rows->size()));
                              for (const Row& row : *rows)
                                  out.append(decode(row));
                              done(std::move(out));
                          });
    }
    Result<std::optional<R>> findFirst() const
    {
        QueryPlan first = _spec;
        first.limit = 1;
        auto rows = _store->findRows(entity(), first);
        if (!rows)
            return Error{rows.error()};
        if (rows->empty())
            return std::optional<R>();
        return std::optional<R>(decode(rows->front()));
    }
    Result<QList<qint64>> findIds() const
    {
        auto ids = _store->findIds(entity(), _spec);
        if (!ids)
            return Error{ids.error()};
        return QList<qint64>(ids->begin(), ids->end());
    }
    // Counted by the store, without loading rows.
    Result<qint64> count() const { return _store->countRows(entity(), _spec); }
    // Sum of an integer property over the matches (absent values count 0).
    Result<qint64> sum(const LongProperty<R>& property) const
    {
        auto sums = this->sums({property});
        if (!sums)
            return Error{sums.error()};
        return sums->first();
    }
    // The same for several properties at once, in their order: one pass over the matches.
    Result<QList<qint64>> sums(std::initializer_list<LongProperty<R>> properties) const
    {
        QList<quint32> ids;
        for (const LongProperty<R>& property : properties)
            ids.append(property.id());
        return _store->sumRows(entity(), _spec, ids);
    }
    // Removes the matches; returns how many were removed.
    Result<qint64> remove() const { return _store->removeRows(entity(), _spec); }

    static R decode(const Row& row)
    {
        R record{};
        const auto& fields = R::binding().fields;
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i].set(record, row[i]);
        return record;
    }
    static Row encode(const R& record)
    {
        const auto& fields = R::binding().fields;
        Row row;
        row.reserve(fields.size());
        for (const Field<R>& f : fields)
            row.push_back(f.get(record));
        return row;
    }

private:
    static const EntityModel& entity() { return R::binding().entity; }

    Store* _store;
    QueryPlan _spec;
};

template <class R>
class Box {
public:
    explicit Box(Store* store) : _store(store) {}

    // Stores the record under its id, replacing a stored one. Id 0 asks the store for a new id,
    // which is written back into the record. Returns the id. Texts of the record already in
    // UTF-8 may come in `prepared` (see Utf8Text).
    Result<qint64> put(R& record, std::span<const Utf8Text> prepared = {})
    {
        auto id = _store->putRow(entity(), Query<R>::encode(record), prepared);
        if (id)
            R::binding().setId(record, *id);
        return id;
    }
    // One record of a write aside (Store::writeAside). The record must carry its id: no record is
    // kept to write a new one back into.
    static AsideChanges::Put asidePut(const R& record) { return {&entity(), Query<R>::encode(record)}; }
    static AsideChanges::Removal asideRemoval(QList<qint64> ids) { return {&entity(), std::move(ids)}; }
    // The stored row `id` with the properties `set` at `values` and `steppedUp` one higher.
    static AsideChanges::Update asideUpdate(qint64 id, QList<quint32> set, QList<Value> values,
                                            QList<quint32> steppedUp = {})
    {
        return {&entity(), id, std::move(set), std::move(values), std::move(steppedUp)};
    }
    // Stores all records in one transaction (all or none) and writes new ids back. `prepared`,
    // when not empty, holds for each record, in the same order, its texts already in UTF-8.
    Status putMany(QList<R>& records, const QList<QList<Utf8Text>>& prepared = {})
    {
        if (records.isEmpty())
            return Status::success();
        assert(prepared.isEmpty() || prepared.size() == records.size());
        return _store->transaction([&]() -> Status {
            for (qsizetype i = 0; i < records.size(); ++i) {
                auto id = prepared.isEmpty()
                              ? put(records[i])
                              : put(records[i], std::span(prepared[i].constData(), size_t(prepared[i].size())));
                if (!id)
                    return Error{id.error()};
            }
            return Status::success();
        });
    }
    // Writes only `properties` of a stored record (not its id), leaving the other columns as
    // stored: a record read without some of its properties may be written back this way, and a
    // small change of a record with a long text does not write the text again. Returns false, and
    // writes nothing, when no record has the record's id.
    Result<bool> putOnly(const R& record, const QList<Property<R>>& properties)
    {
        QList<quint32> ids;
        QList<Value> values;
        ids.reserve(properties.size());
        values.reserve(properties.size());
        for (const Property<R>& property : properties) {
            const Field<R>* field = R::binding().fieldById(property.id());
            ids.append(field->id);
            values.append(field->get(record));
        }
        return _store->updateRow(entity(), R::binding().idOf(record), ids, values);
    }
    Result<std::optional<R>> get(qint64 id)
    {
        auto row = _store->getRow(entity(), id);
        if (!row)
            return Error{row.error()};
        if (!row->has_value())
            return std::optional<R>();
        return std::optional<R>(Query<R>::decode(**row));
    }
    // One entry per id, in the given order; an id that is not stored gives an empty entry.
    Result<QList<std::optional<R>>> getMany(const QList<qint64>& ids)
    {
        QList<std::optional<R>> out;
        out.reserve(ids.size());
        for (qint64 id : ids) {
            auto r = get(id);
            if (!r)
                return Error{r.error()};
            out.append(std::move(r).value());
        }
        return out;
    }
    Result<QList<R>> getAll() { return query().find(); }
    Result<bool> contains(qint64 id) { return _store->hasRow(entity(), id); }
    // See Store::textEquals.
    Result<std::optional<bool>> textEquals(qint64 id, const Property<R>& property, QByteArrayView utf8)
    {
        return _store->textEquals(entity(), id, property.id(), utf8);
    }
    Result<std::optional<bool>> textEquals(qint64 id, const Property<R>& property, QStringView text)
    {
        return _store->textEquals(entity(), id, property.id(), text);
    }
    // Removing an id that is not stored does nothing. Returns whether a record was removed.
    Result<bool> remove(qint64 id)
    {
        auto n = _store->removeIds(entity(), {id});
        if (!n)
            return Error{n.error()};
        return *n > 0;
    }
    Result<qint64> removeMany(const QList<qint64>& ids) { return _store->removeIds(entity(), ids); }
    Result<qint64> removeAll() { return query().remove(); }
    Result<qint64> count() { return query().count(); }
    Result<bool> isEmpty()
    {
        auto n = count();
        if (!n)
            return Error{n.error()};
        return *n == 0;
    }

    Query<R> query() { return Query<R>(_store, nullptr); }
    Query<R> query(const QueryCondition<R>& condition) { return Query<R>(_store, condition.node()); }

private:
    static const EntityModel& entity() { return R::binding().entity; }

    Store* _store;
};

template <class R>
Box<R> Store::box()
{
    assert(_model.entity(R::binding().entity.id) != nullptr);
    return Box<R>(this);
}

} // namespace platform::objectstore
