#pragma once
// The arithmetic of the writing statistics: characters per hour and a duration as whole hours
// and minutes.
#include <QtGlobal>

struct HourMinute {
    qint64 hour = 0;
    qint64 minute = 0;
    bool operator==(const HourMinute&) const = default;
};

// Characters per hour, rounded to the nearest integer with halves away from zero; 0 when either
// value is 0 or less.
qint64 calcWritingSpeed(qint64 characters, qint64 milliseconds);

// The whole hours and the whole minutes left over (both truncated); 0 and 0 for 0 or less.
HourMinute millisToHourMinuteFields(qint64 milliseconds);
