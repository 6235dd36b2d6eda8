#pragma once
// Waits for a condition while the event loop runs (timers, sockets, processes), polling it every
// few milliseconds; answers whether it came true before the bound. Tests wait on conditions, never
// for a fixed time. (Qt Test's QTRY_* macros are not used: outside a Qt Test run a failing one only
// returns from the test function, so GoogleTest would count the test as passed.)
#include <QDeadlineTimer>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

namespace wait_until_detail {
template <class T>
std::string shown(const T& value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value.toStdString();
    else if constexpr (std::is_same_v<T, QStringList>)
        return "{" + value.join(QStringLiteral(", ")).toStdString() + "}";
    else
        return ::testing::PrintToString(value);
}
} // namespace wait_until_detail

// Waits until actual() equals `expected`; a failure names the last value seen.
template <class Actual, class Expected>
::testing::AssertionResult waitUntilEquals(Actual actual, const Expected& expected, int timeoutMs = 15000)
{
    if (waitUntil([&] { return actual() == expected; }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still " << wait_until_detail::shown(actual()) << " after "
                                         << timeoutMs << " ms, waited for " << wait_until_detail::shown(expected);
}
