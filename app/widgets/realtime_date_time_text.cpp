/*
 * Shows the clock in a label, driven by a single-shot timer. The constructor writes the first text
 * and arms the timer; each tick() reads the clock, rewrites the text if the minute differs from
 * that of _now, and arms the timer again from the fresh reading, so delays do not add up.
 */
#include "app/widgets/realtime_date_time_text.h"

#include "app/utils/tools_clock.h"

namespace {

const QString kWeekdays[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                             QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};

qint64 minuteOf(const QDateTime& local)
{
    // Minutes since the epoch in local wall time, so a change of hour or day counts too.
    return (local.toMSecsSinceEpoch() + qint64(local.offsetFromUtc()) * 1000) / 60000;
}

} // namespace

RealtimeDateTimeText::RealtimeDateTimeText(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &RealtimeDateTimeText::tick);
    _now = now();
    _displayText = format(_now);
    setText(_displayText);
    arm(_now.toMSecsSinceEpoch());
}

QString RealtimeDateTimeText::format(const QDateTime& local)
{
    // Must be a valid date: dayOfWeek() then runs from 1 for Monday to 7 for Sunday, matching the
    // table after subtracting 1.
    const QDate date = local.date();
    return QStringLiteral("%1月%2日 周%3 %4")
        .arg(date.month())
        .arg(date.day())
        .arg(kWeekdays[date.dayOfWeek() - 1], local.time().toString(QStringLiteral("HH:mm")));
}

int RealtimeDateTimeText::msToNextMinute(qint64 msSinceEpoch, const QTimeZone& zone)
{
    const qint64 local = msSinceEpoch + qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msSinceEpoch))) * 1000;
    // The second remainder keeps this within 0 to 59,999 for negative times too: -1000 becomes
    // 59,000, leaving 1000. On an exact minute the wait is 60,000, not 0.
    const qint64 into = ((local % 60000) + 60000) % 60000;
    return int(60000 - into);
}

QDateTime RealtimeDateTimeText::now() const
{
    return QDateTime::fromMSecsSinceEpoch(ToolsClock::nowMicros() / 1000, ToolsClock::timeZone());
}

void RealtimeDateTimeText::arm(qint64 msSinceEpoch)
{
    _timer.start(msToNextMinute(msSinceEpoch, ToolsClock::timeZone()));
}

void RealtimeDateTimeText::tick()
{
    const QDateTime current = now();
    // A timer that fires slightly early finds the same minute, leaves the text alone and waits for
    // the rest.
    if (minuteOf(current) != minuteOf(_now)) {
        _now = current;
        _displayText = format(_now);
        setText(_displayText);
    }
    arm(current.toMSecsSinceEpoch());
}
