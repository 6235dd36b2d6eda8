/*
 * Turns stored day records into the calendar's texts. Selecting a day and showing a month both go
 * through sumMonth, which reads the month's records once and walks its days; they differ in how
 * the summary names the month. Selecting a day also loads its record and title. Today comes from
 * ToolsClock throughout, and a failed read shows a toast.
 */
#include "app/pages/data_count/count_calendar_controller.h"

#include "app/database/db_manager/write_day_record_dao.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/custom_calendar_controller.h"
#include "app/widgets/month_grid.h"
#include "lumenkit/utils/toast_util.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace count_calendar_controller_detail {

// The key under which day records are looked up. The zero padding makes text order match date
// order: 2024-03-05 comes before 2024-03-12.
QString dateKey(QDate date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(ToolsClock::currentTimeMillis(), ToolsClock::timeZone());
}

QString summaryLine(const QString& month, const CountCalendarController::MonthSums& sums)
{
    return u"%1码字 %2 天，未码字 %3 天，共 %4 字，加油哦！"_s.arg(month).arg(sums.writtenDays).arg(sums.unwrittenDays).arg(sums.total);
}

} // namespace count_calendar_controller_detail

using namespace count_calendar_controller_detail;

CountCalendarController::CountCalendarController(QObject* parent)
    : RvPageController(parent), _calendar(new CustomCalendarController(this))
{
    state.countType = WriteSpUtil::getTextCountShowType();
}

void CountCalendarController::onInit()
{
    // The panel shows today before the first frame; the calendar then reports today again.
    updateDate(now());
}

qint64 CountCalendarController::countOf(const WriteDayRecordBox& record, qint64 countType)
{
    return countType == 1 ? record.writeCharCount : record.writeTextCount;
}

// 90000 ms is 1.5 minutes and gives 2, while 89999 ms gives 1.
qint64 CountCalendarController::minutesOf(qint64 millis)
{
    return qint64(std::round(double(millis) / 1000.0 / 60.0));
}

QString CountCalendarController::dayTitleOf(QDate date)
{
    return u"%1年%2月%3日"_s.arg(date.year()).arg(date.month()).arg(date.day());
}

std::optional<CountCalendarController::MonthSums> CountCalendarController::sumMonth(QDate date)
{
    const QDate first(date.year(), date.month(), 1);
    const QDate last(date.year(), date.month(), month_grid::monthLength(date.year(), date.month()));
    auto rows = WriteDayRecordDao::dayRecordsOfDates(dateKey(first), dateKey(last));
    if (!rows.ok()) {
        RvToast::showNormal(rows.error());
        return std::nullopt;
    }
    MonthSums sums;
    // Every day of the month counts, those still to come as days without writing.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const auto it = rows.value().constFind(dateKey(day));
        // A day without a record counts as 0, just like a record whose count is 0. A month of 30
        // days with records of 500, 300 and 0 gives 2 written days, 28 unwritten and a total of
        // 800.
        const qint64 count = it == rows.value().constEnd() ? 0 : countOf(*it, state.countType);
        if (count > 0)
            ++sums.writtenDays;
        else
            ++sums.unwrittenDays;
        sums.total += count;
    }
    return sums;
}

void CountCalendarController::updateMonthData(QDate date)
{
    // When the read fails, the former summary stays and no update is sent.
    if (const auto sums = sumMonth(date)) {
        state.monthSummary = summaryLine(u"%1月"_s.arg(date.month()), *sums);
        update();
    }
}

void CountCalendarController::updateDate(const QDateTime& date)
{
    // Compares whole moments, not days: 09:00 and 09:01 of the same day both pass, so a later
    // moment today reads the records again.
    if (state.selectedDate && *state.selectedDate == date)
        return;
    state.selectedDate = date;
    const QDate day = date.date();
    if (const auto sums = sumMonth(day))
        state.monthSummary = summaryLine(u"本月"_s, *sums);
    // Compared by day key, so the time of day plays no part.
    state.isNotToday = dateKey(day) != dateKey(now().date());
    state.dayTitle = dayTitleOf(day);
    auto record = WriteDayRecordDao::getDay(dateKey(day));
    if (record.ok())
        state.record = std::move(record).value();
    else
        RvToast::showNormal(record.error());
    update();
}

void CountCalendarController::goToday()
{
    _calendar->jumpTo(now().date());
}

void CountCalendarController::refreshAfterSync()
{
    // One moment serves both calls, so summary and panel can't fall on different days around
    // midnight. updateDate comes second, and its form of the summary replaces the one naming the
    // month.
    const QDateTime moment = now();
    updateMonthData(moment.date());
    updateDate(moment);
}
