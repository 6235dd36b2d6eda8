#pragma once
// What the store's connections share (the store's own, the aside writer's and the aside reader's):
// the SQL functions, binding values, reading rows and the user's text for SQLite's error.
#include "platform/core/result.h"
#include "platform/objectstore/field.h"
#include "platform/objectstore/store.h"
#include <QByteArray>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::objectstore::store_detail {

// The functions the store's conditions call (casefold).
void addFunctions(sqlite3* db);
// Binds `v` at `index`; a text is converted to UTF-8 into `keep`, which must outlive the step.
Status bindValue(sqlite3_stmt* s, int index, const Value& v, std::vector<QByteArray>& keep);
// The last error of `db` as the user reads it.
QString errorText(sqlite3* db);
// Whether each column of `entity` is left unread by `query` (selected as NULL).
QList<bool> unreadColumns(const EntityModel& entity, const QueryPlan& query);
// The current result row of a select of `entity`'s columns; the `unread` ones are not asked for.
// A stored text that is not valid UTF-8 is an error.
Result<Row> readRow(sqlite3_stmt* s, const EntityModel& entity, const QList<bool>& unread = {});

} // namespace platform::objectstore::store_detail
