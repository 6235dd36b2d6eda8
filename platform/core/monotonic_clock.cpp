/*
 * Both readings come from one function-local static timer, started by whichever call comes first,
 * so they share a zero point.
 */
#include "platform/core/monotonic_clock.h"

#include <QElapsedTimer>

namespace platform {

namespace {

const QElapsedTimer& processTimer()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

qint64 monotonicMs()
{
    return processTimer().elapsed();
}

qint64 monotonicUs()
{
    return processTimer().nsecsElapsed() / 1000;
}

} // namespace platform
