#pragma once
// What the store's connections share (the store's own and the aside writer's): binding values and
// the user's text for SQLite's error.
#include "platform/core/result.h"
#include "platform/objectstore/field.h"
#include <QByteArray>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::objectstore::store_detail {

// Binds `v` at `index`; a text is converted to UTF-8 into `keep`, which must outlive the step.
Status bindValue(sqlite3_stmt* s, int index, const Value& v, std::vector<QByteArray>& keep);
// The last error of `db` as the user reads it.
QString errorText(sqlite3* db);

} // namespace platform::objectstore::store_detail
