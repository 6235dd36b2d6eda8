#pragma once
// The one clock of the application and the one allocator of record ids.
//
// Creation and update times, day boundaries and record ids all come from here, so that tests can
// replace the wall clock and the local time zone in one place, and so that no two records made in
// this process ever get the same id, however quickly they are made.
#include <QTimeZone>
#include <QtGlobal>
#include <functional>

class ToolsClock {
public:
    // Microseconds since 1970-01-01 00:00 UTC.
    using MicrosSource = std::function<qint64()>;

    // The current reading of the time source in microseconds (not an id: it may repeat).
    static qint64 nowMicros();
    // The time zone of "local" dates and times.
    static QTimeZone timeZone();

    // The current time in ms since the epoch: creation and update times of records.
    static qint64 currentTimeMillis();
    // The id of a new record (a block of one).
    static qint64 nanoTime();

    // A block of `count` consecutive ids, none of which was handed out before in this process:
    // the first id is the clock in microseconds, or one past the last id handed out when the
    // clock has not moved on since. Returns the first id of the block.
    static qint64 allocateIds(qint64 count);

    // Replaces the time source and the time zone while it lives (tests). The id allocator keeps
    // its memory, so ids stay unique across overrides.
    class Override {
    public:
        Override(MicrosSource source, const QTimeZone& zone = QTimeZone::systemTimeZone());
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        MicrosSource _previousSource;
        QTimeZone _previousZone;
    };
};
