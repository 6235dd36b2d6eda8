// The shared monotonic clock: both units read one timer that never goes backwards.
#include "platform/core/monotonic_clock.h"

#include <gtest/gtest.h>

TEST(MonotonicClock, neverGoesBackwardsAndBothUnitsReadTheSameTimer)
{
    const qint64 ms1 = platform::monotonicMs();
    const qint64 us = platform::monotonicUs();
    const qint64 ms2 = platform::monotonicMs();
    EXPECT_GE(ms1, 0);
    EXPECT_LE(ms1, ms2);
    EXPECT_GE(us / 1000, ms1);
    EXPECT_LE(us / 1000, ms2);
}
