#pragma once
// What every data-access class shares: the open store's boxes, one transaction per user action,
// the context (clock, ids, edit stamp, preferences). A store failure is never caught here: it goes
// back to the caller (TRY/LET), and a transaction rolls back.
#include "app/database/db_manager/data_access_context.h"
#include "app/utils/tools_clock.h"
#include "platform/core/result.h"
#include "platform/core/result_try.h"
#include "platform/objectstore/box.h"

#include <functional>

namespace dao {

inline DataAccessContext& context() { return DataAccessContext::current(); }

// The store that the process-wide holder keeps open.
platform::objectstore::Store& store();

template <class R>
platform::objectstore::Box<R> box()
{
    return store().template box<R>();
}

// Runs `work` as one transaction (nested calls join the outer one). The chapter changes it
// announces reach their listeners, and the edit stamp it asks for is written, once the outermost
// transaction committed, and never when the work failed.
platform::Status inTransaction(const std::function<platform::Status()>& work);

// Notes that the user changed stored data (the stamp that makes a backup upload due). Outside a
// transaction the stamp is written at once; inside one it is written once, when the outermost
// transaction commits, however often the work asked, and not at all when the level that asked
// rolled back: a stamp must never claim a change that the store undid, and an operation over
// thousands of rows must not rewrite the preferences file thousands of times.
void stampEditTime();

// Shorthands for the query order flags.
inline constexpr unsigned kAsc = platform::objectstore::Ascending;
inline constexpr unsigned kDesc = platform::objectstore::Descending;

} // namespace dao
