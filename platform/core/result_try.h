#pragma once
// Passing a failure up: TRY and LET return the error of a failed Result/Status from the enclosing
// function (which returns a Result or Status itself), so that a chain of steps reads as the steps.
#include "platform/core/result.h"

#include <utility>

// Returns the error of a failed Result/Status from the enclosing function. (Variadic, so that
// template arguments with commas need no extra parentheses.)
#define TRY(...)                                                                                   \
    do {                                                                                           \
        auto&& try_result = (__VA_ARGS__);                                                         \
        if (!try_result)                                                                           \
            return ::platform::Error{try_result.error()};                                          \
    } while (false)

// Declares `var` with the value of a Result, or returns its error from the enclosing function.
#define LET(var, ...)                                                                              \
    auto var##_let_result = (__VA_ARGS__);                                                         \
    if (!var##_let_result)                                                                         \
        return ::platform::Error{var##_let_result.error()};                                        \
    auto var = std::move(var##_let_result).value()
