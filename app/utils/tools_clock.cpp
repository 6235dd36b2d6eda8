/*
 * Serves the time, the local time zone and record ids out of process-wide statics. An empty time
 * source means the system clock. An override swaps in its own source and zone and puts the earlier
 * pair back on destruction, so nested overrides must end in reverse order.
 */
#include "app/utils/tools_clock.h"

#include <QDateTime>
#include <atomic>
#include <chrono>

namespace tools_clock {

qint64 wallClockMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

ToolsClock::MicrosSource& source()
{
    static ToolsClock::MicrosSource s;
    return s;
}

QTimeZone& zone()
{
    static QTimeZone z = QTimeZone::systemTimeZone();
    return z;
}

std::atomic<qint64>& lastId()
{
    static std::atomic<qint64> last{0};
    return last;
}

} // namespace tools_clock

qint64 ToolsClock::nowMicros()
{
    const auto& s = tools_clock::source();
    return s ? s() : tools_clock::wallClockMicros();
}

qint64 ToolsClock::currentTimeMillis()
{
    return nowMicros() / 1000;
}

qint64 ToolsClock::nanoTime()
{
    return allocateIds(1);
}

QTimeZone ToolsClock::timeZone()
{
    return tools_clock::zone();
}

qint64 ToolsClock::allocateIds(qint64 count)
{
    Q_ASSERT(count >= 1);
    auto& last = tools_clock::lastId();
    const qint64 now = nowMicros();
    qint64 seen = last.load();
    qint64 first = 0;
    do {
        // With the last id at 100, a clock of 90 and a count of 3, first is 101 and 103 is stored.
        // A failed exchange reloads seen, and the block is worked out again.
        first = std::max(now, seen + 1);
    } while (!last.compare_exchange_weak(seen, first + count - 1));
    return first;
}

ToolsClock::Override::Override(MicrosSource source, const QTimeZone& zone)
    : _previousSource(tools_clock::source()), _previousZone(tools_clock::zone())
{
    tools_clock::source() = std::move(source);
    tools_clock::zone() = zone;
}

ToolsClock::Override::~Override()
{
    tools_clock::source() = std::move(_previousSource);
    tools_clock::zone() = _previousZone;
}
