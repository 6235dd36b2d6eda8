// The statistics queries over the day records: per-day entries, period sums and the best day and
// month. They only read: nothing is stored, stamped or made.
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/writing_speed.h"

#include <QDateTime>
#include <algorithm>

using platform::Result;
using DayQ = WriteDayRecordBox_;

namespace write_day_record_stats_cpp {

// The zone comes from ToolsClock here as in startOfDay and endOfDay, so a timestamp falls on the
// same day whether it is labelled or matched against a period.
QDate localDate(qint64 millis)
{
    return QDateTime::fromMSecsSinceEpoch(millis, ToolsClock::timeZone()).date();
}

// QDate::startOfDay gives the first moment that exists on that day, which is later than 00:00 in a
// zone whose clocks skip midnight.
qint64 startOfDay(QDate day)
{
    return day.startOfDay(ToolsClock::timeZone()).toMSecsSinceEpoch();
}

// Gives the day's last millisecond, not the next day's first, so as the upper bound of a between
// it keeps the next midnight out.
qint64 endOfDay(QDate day)
{
    return day.endOfDay(ToolsClock::timeZone()).toMSecsSinceEpoch();
}

// The fields are joined without padding: one hour and five minutes reads 1时5分.
QString durationText(qint64 millis)
{
    const HourMinute hm = millisToHourMinuteFields(millis);
    return QString::number(hm.hour) + QStringLiteral("时") + QString::number(hm.minute) + QStringLiteral("分");
}

QString speedText(qint64 speed)
{
    return QString::number(speed) + QStringLiteral("字/小时");
}

Result<QList<WriteDayRecordBox>> rowsCreatedIn(qint64 start, qint64 end)
{
    // Ascending id: the store's own order, which decides among equals.
    return dao::box<WriteDayRecordBox>().query(DayQ::createTime.between(start, end)).order(DayQ::id, dao::kAsc).find();
}

// One calendar month's totals while the best month is sought.
struct MonthStat {
    // Runs from 1 to 12 once set from QDate::month; the default 0 stands for no calendar month.
    int month = 0;
    qint64 charQty = 0;
    qint64 durationMillis = 0;
};

} // namespace write_day_record_stats_cpp

namespace day_stats = write_day_record_stats_cpp;


// Builds a row in memory to carry the totals of a period; it is never stored. A period without
// rows still gives a result with the label and start time set, so a chart keeps its place for it.
Result<WriteDayRecordBox> WriteDayRecordDao::sumPeriod(qint64 start, qint64 end, const QString& label)
{
    // Summed by SQLite in one pass over the period's rows: a chart of eight years reads no row.
    LET(sums,
        dao::box<WriteDayRecordBox>()
            .query(DayQ::createTime.between(start, end))
            .sums({DayQ::writeDuration, DayQ::realWriteDuration, DayQ::idleDuration, DayQ::writeCharCount,
                   DayQ::writeTextCount, DayQ::createBookCount}));
    WriteDayRecordBox sum;
    // Only a made-up id: sums built within the same millisecond share it, so it must not serve as
    // a key or for a lookup.
    sum.id = ToolsClock::currentTimeMillis();
    sum.date = label;
    sum.createTime = start;
    sum.updateTime = start;
    // The indexes follow the order of the property list passed to sums above. Adding or moving a
    // property there means changing these six lines with it.
    sum.writeDuration = sums[0];
    sum.realWriteDuration = sums[1];
    sum.idleDuration = sums[2];
    sum.writeCharCount = sums[3];
    sum.writeTextCount = sums[4];
    sum.createBookCount = sums[5];
    return sum;
}

// Returns the days oldest first, ending with today: n = 3 on 10 May gives 8, 9 and 10 May. For n
// of zero or less the loop does not run and the list is empty.
Result<QList<WriteDayRecordBox>> WriteDayRecordDao::getCountBeforeDays(int n)
{
    // Calendar days, not 24-hour steps: a day on which the clocks change lasts 23 or 25 hours.
    QList<WriteDayRecordBox> out;
    // Read once before the loop, so that a call running over midnight still counts back from a
    // single day and neither repeats nor skips a date.
    const QDate today = day_stats::localDate(ToolsClock::currentTimeMillis());
    for (int back = n - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        const QString key = day.toString(QStringLiteral("yyyy-MM-dd"));
        LET(found, findByDate(key));
        if (found) {
            out.append(*found);
            continue;
        }
        WriteDayRecordBox placeholder;
        // The loop can make several placeholders within one millisecond, so an id in milliseconds
        // would repeat.
        placeholder.id = ToolsClock::nanoTime();
        placeholder.date = key;
        placeholder.createTime = day_stats::startOfDay(day);
        placeholder.updateTime = ToolsClock::currentTimeMillis();
        out.append(placeholder);
    }
    return out;
}

Result<QList<WriteDayRecordBox>> WriteDayRecordDao::getCountBeforeMonths(int n)
{
    QList<WriteDayRecordBox> out;
    for (const Tools::TimeWindow& month : Tools::getLastNMonthsTimestamps(n)) {
        const QDate first = day_stats::localDate(month.startTime);
        // March 2025 gives 2025 % 100 = 25 and the label 25/03. The month is read in the
        // ToolsClock zone, since another zone could put the first instant of a month into the
        // month before.
        const QString label = Tools::twoDigits(first.year() % 100) + u'/' + Tools::twoDigits(first.month());
        LET(row, sumPeriod(month.startTime, month.endTime, label));
        out.append(row);
    }
    return out;
}

// Works like getCountBeforeMonths, with the full year number as label, so years a century apart
// stay distinct.
Result<QList<WriteDayRecordBox>> WriteDayRecordDao::getCountBeforeYears(int n)
{
    QList<WriteDayRecordBox> out;
    for (const Tools::TimeWindow& year : Tools::getLastNYearsTimestamps(n)) {
        LET(row, sumPeriod(year.startTime, year.endTime, QString::number(day_stats::localDate(year.startTime).year())));
        out.append(row);
    }
    return out;
}

// Covers 1 January to the last millisecond of 31 December in the ToolsClock zone, also for a year
// still running or without rows.
Result<WriteDayRecordBox> WriteDayRecordDao::countYearData(int year)
{
    return sumPeriod(day_stats::startOfDay(QDate(year, 1, 1)), day_stats::endOfDay(QDate(year, 12, 31)), QString::number(year));
}

// The store does the ranking, so only the winning row is loaded. The second order by ascending id
// settles ties: with counts 500, 800 and 800 for ids 1, 2 and 3, id 2 wins. The result is none()
// only when the period has no row at all; rows whose counts are all zero still yield a day.
Result<WriteHighlight> WriteDayRecordDao::bestDay(qint64 start, qint64 end, bool byTime)
{
    LET(best, dao::box<WriteDayRecordBox>()
                      .query(DayQ::createTime.between(start, end))
                      .order(byTime ? DayQ::realWriteDuration : DayQ::writeCharCount, dao::kDesc)
                      .order(DayQ::id, dao::kAsc)
                      .findFirst());
    if (!best)
        return WriteHighlight::none();
    // Taken from createTime, the field the period was matched on, and not from the row's own date
    // text.
    const QDate day = day_stats::localDate(best->createTime);
    return WriteHighlight{Tools::twoDigits(day.month()) + QStringLiteral("月") + Tools::twoDigits(day.day())
                              + QStringLiteral("日"),
                          best->writeCharCount, day_stats::durationText(best->realWriteDuration),
                          day_stats::speedText(calcWritingSpeed(best->writeCharCount, best->realWriteDuration))};
}

Result<WriteHighlight> WriteDayRecordDao::mostQtyDayOfDuration(qint64 start, qint64 end)
{
    return bestDay(start, end, false);
}

Result<WriteHighlight> WriteDayRecordDao::mostTimeDayOfDuration(qint64 start, qint64 end)
{
    return bestDay(start, end, true);
}

// Reads the rows of the year and adds them up per month here, then picks the month by time or by
// characters. The text and the speed describe that month's totals, not its best day.
Result<WriteHighlight> WriteDayRecordDao::bestMonth(int year, bool byTime)
{
    LET(rows, day_stats::rowsCreatedIn(day_stats::startOfDay(QDate(year, 1, 1)), day_stats::endOfDay(QDate(year, 12, 31))));
    if (rows.isEmpty())
        return WriteHighlight::none();
    // Groups in the order in which their first row comes.
    QList<day_stats::MonthStat> months;
    for (const WriteDayRecordBox& row : rows) {
        const int month = day_stats::localDate(row.createTime).month();
        // A plain search is enough, since the rows come from one year and the list holds at most
        // twelve months.
        auto it = std::find_if(months.begin(), months.end(), [month](const day_stats::MonthStat& m) { return m.month == month; });
        if (it == months.end()) {
            months.append(day_stats::MonthStat{month, 0, 0});
            // The append may move the list's storage and invalidates the iterator, so it is taken
            // anew and points at the group just added.
            it = months.end() - 1;
        }
        it->charQty += row.writeCharCount;
        it->durationMillis += row.realWriteDuration;
    }
    // There is a first group, because the empty case has returned above and the loop opens a group
    // for the first row.
    day_stats::MonthStat best = months.first();
    for (const day_stats::MonthStat& m : months) {
        // The comparison is strict, so among equal months the group met first stays: totals of
        // 300, 500 and 500 choose the second. As the rows come by ascending id, that is the month
        // with the lowest first id.
        if (byTime ? m.durationMillis > best.durationMillis : m.charQty > best.charQty)
            best = m;
    }
    // A month with characters but no recorded time gets speed 0, and calcWritingSpeed is not
    // called with a zero duration.
    const qint64 speed = best.durationMillis > 0 ? calcWritingSpeed(best.charQty, best.durationMillis) : 0;
    return WriteHighlight{QString::number(best.month) + QStringLiteral("月"), best.charQty,
                          day_stats::durationText(best.durationMillis), day_stats::speedText(speed)};
}

Result<WriteHighlight> WriteDayRecordDao::mostQtyMonthOfYear(int year)
{
    return bestMonth(year, false);
}

Result<WriteHighlight> WriteDayRecordDao::mostTimeMonthOfYear(int year)
{
    return bestMonth(year, true);
}

// Counts rows, and only those with characters written: a day on which nothing but time was
// recorded does not count.
Result<qint64> WriteDayRecordDao::writeDaysOfDuration(qint64 start, qint64 end)
{
    return dao::box<WriteDayRecordBox>()
        .query(DayQ::createTime.between(start, end) && DayQ::writeCharCount.greaterThan(0))
        .count();
}

// The range is compared as text, which matches calendar order because yyyy-MM-dd has fixed width
// and puts the year first. Both bounds must therefore have that form. Dates without a row are
// absent from the hash.
Result<QHash<QString, WriteDayRecordBox>> WriteDayRecordDao::dayRecordsOfDates(const QString& firstDate,
                                                                            const QString& lastDate)
{
    LET(rows, dao::box<WriteDayRecordBox>().query(DayQ::date.between(firstDate, lastDate)).find());
    QHash<QString, WriteDayRecordBox> days;
    const QString format = QStringLiteral("yyyy-MM-dd");
    for (WriteDayRecordBox& row : rows) {
        // A synced key not in the date form can sort inside the range, yet equals no date of it.
        if (QDate::fromString(row.date, format).toString(format) != row.date)
            continue;
        // Several rows can carry one date. The one with more characters stays, and on a tie the
        // one with the smaller id, so the result does not depend on the order of the unsorted
        // query: ids 7, 3 and 9 with counts 120, 120 and 80 leave id 3.
        auto it = days.find(row.date);
        if (it == days.end())
            days.insert(row.date, std::move(row));
        else if (row.writeCharCount > it->writeCharCount || (row.writeCharCount == it->writeCharCount && row.id < it->id))
            *it = std::move(row);
    }
    return days;
}
