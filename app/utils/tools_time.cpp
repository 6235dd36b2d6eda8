// Clock, ids, day boundaries and time texts of Tools. Every reading goes through ToolsClock so
// that tests control the time and the time zone.
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDateTime>

namespace tools_time {

constexpr qint64 kDayMs = 24LL * 3600 * 1000;

QDateTime local(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, ToolsClock::timeZone());
}

// ms elapsed since the start of the local day, as the local clock shows it.
qint64 elapsedOfDay(qint64 ms)
{
    return local(ms).time().msecsSinceStartOfDay();
}

qint64 localStartOf(QDate day)
{
    return QDateTime(day, QTime(0, 0), ToolsClock::timeZone()).toMSecsSinceEpoch();
}

qint64 localEndOf(QDate day)
{
    return QDateTime(day, QTime(23, 59, 59, 999), ToolsClock::timeZone()).toMSecsSinceEpoch();
}

// `v` in `width` decimal digits, zeros in front. Written digit by digit when it fits: lists of
// thousands of rows (the recycle bin) write a date or a time per row.
QString zeroPadded(qint64 v, int width)
{
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    if (v < 0 || v >= limit)
        return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    QString text(width, Qt::Uninitialized);
    for (int i = width - 1; i >= 0; --i, v /= 10)
        text[i] = QChar(char16_t(u'0' + v % 10));
    return text;
}

QString hoursMinutesSeconds(qint64 totalSeconds)
{
    const qint64 hours = totalSeconds / 3600;
    const qint64 minutes = totalSeconds / 60 % 60;
    const qint64 seconds = totalSeconds % 60;
    if (hours < 1)
        return Tools::twoDigits(minutes) + u':' + Tools::twoDigits(seconds);
    return Tools::twoDigits(hours) + u':' + Tools::twoDigits(minutes) + u':' + Tools::twoDigits(seconds);
}

QString ymd(QDate d)
{
    return zeroPadded(d.year(), 4) + u'-' + Tools::twoDigits(d.month()) + u'-' + Tools::twoDigits(d.day());
}

} // namespace tools_time

using namespace tools_time;

qint64 Tools::currentTimeMillis()
{
    return ToolsClock::currentTimeMillis();
}

qint64 Tools::nanoTime()
{
    return ToolsClock::nanoTime();
}

qint64 Tools::nanoTimeBlock(qint64 count)
{
    return ToolsClock::allocateIds(count);
}

void Tools::updateEditTime()
{
    platform::ignoreResult(RvSpUtil::setInt(QStringLiteral("sp_key_of_last_edit_time"), currentTimeMillis()),
                           "a best-effort stamp: the edit itself is already stored");
}

qint64 Tools::getWeeOfToday()
{
    const qint64 now = currentTimeMillis();
    return now - elapsedOfDay(now);
}

qint64 Tools::getTomorrow()
{
    const qint64 now = currentTimeMillis();
    return now + kDayMs - elapsedOfDay(now);
}

qint64 Tools::getDayBefore(int days)
{
    return getWeeOfToday() - qint64(days) * kDayMs;
}

bool Tools::isToday(qint64 time)
{
    return local(time).date() == local(currentTimeMillis()).date();
}

qint64 Tools::daysFromNow(qint64 time)
{
    const qint64 today = getWeeOfToday();
    const qint64 thatDay = time - elapsedOfDay(time);
    return (thatDay - today) / kDayMs;
}

QStringList Tools::getAllDatesOfMonth(QDate date)
{
    QStringList out;
    const QDate first(date.year(), date.month(), 1);
    for (int d = 0; d < date.daysInMonth(); ++d)
        out << ymd(first.addDays(d));
    return out;
}

QList<Tools::TimeWindow> Tools::getLastNYearsTimestamps(int n)
{
    QList<TimeWindow> out;
    const int year = local(currentTimeMillis()).date().year();
    for (int y = year - n + 1; y <= year; ++y)
        out.append({localStartOf(QDate(y, 1, 1)), localEndOf(QDate(y, 12, 31))});
    return out;
}

QList<Tools::TimeWindow> Tools::getLastNMonthsTimestamps(int n)
{
    QList<TimeWindow> out;
    const QDate today = local(currentTimeMillis()).date();
    const QDate thisMonth(today.year(), today.month(), 1);
    for (int back = n - 1; back >= 0; --back) {
        const QDate first = thisMonth.addMonths(-back);
        out.append({localStartOf(first), localEndOf(first.addDays(first.daysInMonth() - 1))});
    }
    return out;
}

QString Tools::twoDigits(qint64 v)
{
    return tools_time::zeroPadded(v, 2);
}

QString Tools::getFriendlyTimeSpanByNow(qint64 time)
{
    const qint64 span = currentTimeMillis() - time;
    if (span < 0)
        return ymd(local(time).date());
    if (span < 1000)
        return QStringLiteral("刚刚");
    if (span < 60000)
        return QString::number(span / 1000) + QStringLiteral("秒前");
    if (span < 3600000)
        return QString::number(span / 60000) + QStringLiteral("分钟前");
    // One conversion to local time, and the clock time only when shown: lists of thousands of
    // rows (the recycle bin) write one of these per row.
    const QDateTime at = local(time);
    const qint64 wee = getWeeOfToday();
    if (time < wee - kDayMs)
        return ymd(at.date());
    const QTime clock = at.time();
    const QString hm = QString::number(clock.hour()) + u':' + Tools::twoDigits(clock.minute());
    return time >= wee ? hm : QStringLiteral("昨天 ") + hm;
}

QString Tools::formatDuration(qint64 durationMs)
{
    return hoursMinutesSeconds(durationMs / 1000);
}

QString Tools::formatDurationSeconds(qint64 durationSeconds)
{
    return hoursMinutesSeconds(durationSeconds);
}

QString Tools::updateTimeText(qint64 updateTime, const QString& shown)
{
    return updateTime == 0 ? QStringLiteral("从未修改") : shown;
}

QString Tools::formatHms(qint64 time)
{
    if (time == 0)
        return QStringLiteral("-");
    return local(time).toString(QStringLiteral("HH:mm:ss"));
}
