#pragma once
// Builds the SQL of the store's statements from the model and a query. Identifiers come from the
// model only; every value is a bound parameter, never text in the statement.
#include "platform/objectstore/store.h"
#include <QByteArray>

namespace platform::objectstore::sql {

struct Statement {
    QByteArray sql;
    QList<Value> params;
};

enum class Select { Rows, Ids, Count, Sum };

QByteArray quoted(const QString& identifier);
QByteArray createTable(const EntityModel& entity);
// The store's own lookup indexes carry this prefix; an index of that name the model no longer
// declares is dropped when the store is opened.
inline constexpr char kLookupIndexPrefix[] = "lookup_";
QString lookupIndexName(const EntityModel& entity, const PropertyModel& property);
QByteArray createLookupIndex(const EntityModel& entity, const PropertyModel& property);
QString listIndexName(const EntityModel& entity, const EntityModel::ListIndex& index);
QByteArray createListIndex(const EntityModel& entity, const EntityModel::ListIndex& index);
QByteArray columnType(PropertyType type);
QByteArray insert(const EntityModel& entity);
QByteArray selectById(const EntityModel& entity);
// Whether a row of the id is stored, reading no column of it.
QByteArray selectIdExists(const EntityModel& entity);
// Sets `propertyIds` (parameters 1…n) of the row whose id is parameter n + 1, and adds one to each
// of `steppedUp` (absent counting as 0).
QByteArray update(const EntityModel& entity, const QList<quint32>& propertyIds, const QList<quint32>& steppedUp = {});
// With Select::Sum, one column per property of `sumPropertyIds`: the sum of its values over the
// matches, absent values counting 0.
Statement select(const EntityModel& entity, const QueryPlan& query, Select what,
                 const QList<quint32>& sumPropertyIds = {});
Statement remove(const EntityModel& entity, const QueryPlan& query);
// The first characters (the first parameter) of one row's text (the second, its id).
QByteArray textStartById(const EntityModel& entity, quint32 propertyId);

} // namespace platform::objectstore::sql
