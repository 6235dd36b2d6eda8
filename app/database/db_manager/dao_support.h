#pragma once
// What every data-access class shares: the open store's boxes, one transaction per user action,
// the context (clock, ids, edit stamp, preferences) and the error propagation of store results.
// A store failure is never caught here: it goes back to the caller, and a transaction rolls back.
#include "app/database/db_manager/data_access_context.h"
#include "app/utils/tools_clock.h"
#include "platform/core/result.h"
#include "platform/objectstore/box.h"

#include <functional>

// Returns the error of a failed Result/Status from the enclosing function. (Variadic, so that
// template arguments with commas need no extra parentheses.)
#define DAO_TRY(...)                                                                               \
    do {                                                                                           \
        auto&& dao_try_result = (__VA_ARGS__);                                                     \
        if (!dao_try_result)                                                                       \
            return ::platform::Error{dao_try_result.error()};                                      \
    } while (false)

// Declares `var` with the value of a Result, or returns its error from the enclosing function.
#define DAO_LET(var, ...)                                                                          \
    auto var##_dao_result = (__VA_ARGS__);                                                         \
    if (!var##_dao_result)                                                                         \
        return ::platform::Error{var##_dao_result.error()};                                        \
    auto var = std::move(var##_dao_result).value()

namespace dao {

inline DataAccessContext& context() { return DataAccessContext::current(); }

// The store that the process-wide holder keeps open.
platform::objectstore::Store& store();

template <class R>
platform::objectstore::Box<R> box()
{
    return store().template box<R>();
}

// Runs `work` as one transaction (nested calls join the outer one).
inline platform::Status inTransaction(const std::function<platform::Status()>& work)
{
    return store().transaction(work);
}

// Shorthands for the query order flags.
inline constexpr unsigned kAsc = platform::objectstore::Ascending;
inline constexpr unsigned kDesc = platform::objectstore::Descending;

} // namespace dao
