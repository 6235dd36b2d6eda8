/*
 * Keeps a count of wrong lock codes and the time at which input opens again, both in the
 * preferences. recordWrong() raises the count and sets that time from waitAfter(); remainingMs()
 * measures it against the clock, and waitText() puts the rest into words.
 */
#include "app/pages/home/app_lock/app_lock_back_off.h"

#include "app/utils/tools_clock.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/core/result.h"

#include <algorithm>

qint64 AppLockBackOff::waitAfter(qint64 wrongCount)
{
    if (wrongCount <= kFreeTries)
        return 0;
    // 30 s, 60 s, 120 s, … : past the fifth doubling the longest wait is reached anyway.
    const qint64 doublings = std::min<qint64>(wrongCount - kFreeTries - 1, 10);
    // The 5th wrong code shifts by 0 and gives 30 s, the 9th by 4 and gives 480 s; the 10th would
    // give 960 s and is cut to 900 s. The bound of 10 above keeps a huge count from overflowing
    // the shift.
    return std::min(kFirstWaitMs << doublings, kLongestWaitMs);
}

qint64 AppLockBackOff::remainingMs()
{
    const qint64 until = RvSpUtil::getInt(kWaitUntilKey, 0);
    if (until <= 0)
        return 0;
    return std::clamp<qint64>(until - ToolsClock::currentTimeMillis(), 0, kLongestWaitMs);
}

void AppLockBackOff::recordWrong()
{
    // A negative stored count is taken as 0, so it grants no extra free tries.
    const qint64 count = std::max<qint64>(RvSpUtil::getInt(kWrongCountKey, 0), 0) + 1;
    platform::ignoreResult(RvSpUtil::setInt(kWrongCountKey, count),
                           "the count holds for this run; a failed write only loses it at a restart");
    if (const qint64 wait = waitAfter(count))
        platform::ignoreResult(RvSpUtil::setInt(kWaitUntilKey, ToolsClock::currentTimeMillis() + wait),
                               "the wait holds for this run; a failed write only loses it at a restart");
}

void AppLockBackOff::recordRight()
{
    if (RvSpUtil::contains(kWrongCountKey))
        platform::ignoreResult(RvSpUtil::remove(kWrongCountKey), "an old count only shortens the free tries");
    if (RvSpUtil::contains(kWaitUntilKey))
        platform::ignoreResult(RvSpUtil::remove(kWaitUntilKey), "a wait already over is not waited again");
}

QString AppLockBackOff::waitText(qint64 remainingMs)
{
    // Rounds up, so a last remaining millisecond still reads as 1 second, not 0.
    const qint64 seconds = (remainingMs + 999) / 1000;
    const QString left = seconds >= 60 ? QStringLiteral("%1 分 %2 秒").arg(seconds / 60).arg(seconds % 60)
                                       : QStringLiteral("%1 秒").arg(seconds);
    return QStringLiteral("错误次数过多，请在 ") + left + QStringLiteral("后重试");
}
