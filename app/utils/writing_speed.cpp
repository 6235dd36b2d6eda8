#include "app/utils/writing_speed.h"

#include <cmath>
#include <limits>

qint64 calcWritingSpeed(qint64 characters, qint64 milliseconds)
{
    if (characters <= 0 || milliseconds <= 0)
        return 0;
    constexpr qint64 kHourMs = 3600000;
    // Exact integer rounding (half up on positive values) wherever the product fits, which covers
    // every real count; beyond that the nearest double is as good as the input.
    if (characters <= (std::numeric_limits<qint64>::max() - milliseconds) / (2 * kHourMs))
        return (2 * characters * kHourMs + milliseconds) / (2 * milliseconds);
    const double speed = std::round(double(characters) * double(kHourMs) / double(milliseconds));
    return speed >= 9.0e18 ? std::numeric_limits<qint64>::max() : qint64(speed);
}

HourMinute millisToHourMinuteFields(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return {};
    const qint64 minutes = milliseconds / 60000;
    return {minutes / 60, minutes % 60};
}
