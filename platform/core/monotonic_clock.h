#pragma once
// One process-wide monotonic clock for code that measures intervals (double clicks, animations,
// undo grouping). Callers keep their own injectable clock for tests and fall back to this one, so
// the real clock is written once and every interval is measured from the same start.
#include <QtGlobal>

namespace platform {

// Milliseconds since the first call in this process; never goes backwards.
qint64 monotonicMs();

// Microseconds on the same clock, for intervals shorter than a few milliseconds.
qint64 monotonicUs();

} // namespace platform
