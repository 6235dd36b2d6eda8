#pragma once
// Waits for a condition while the event loop runs (timers, sockets, processes), polling it the way
// QTRY_VERIFY does; answers whether it came true before the bound. Tests wait on conditions, never
// for a fixed time.
#include <QDeadlineTimer>
#include <QTest>
#include <functional>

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
