/*
 * Does calendar arithmetic on plain year, month and day numbers, with weeks that start on Monday.
 * MonthGrid::of() works out a month's offset and rows once, and dayAt() and dateAt() read cells
 * from them.
 */
#include "app/widgets/month_grid.h"

#include "app/utils/tools_clock.h"

#include <QDateTime>

int month_grid::monthLength(int year, int month)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Q_ASSERT(month >= 1 && month <= 12);
    // A century counts only when divisible by 400: 2000 has a 29 February, 1900 has none.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kLengths[month - 1];
}

QDate month_grid::previousMonth(QDate date)
{
    return date.month() == 1 ? QDate(date.year() - 1, 12, 1) : QDate(date.year(), date.month() - 1, 1);
}

QDate month_grid::nextMonth(QDate date)
{
    return date.month() == 12 ? QDate(date.year() + 1, 1, 1) : QDate(date.year(), date.month() + 1, 1);
}

QString month_grid::monthTitle(QDate date)
{
    return QStringLiteral("%1年%2月").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0'));
}

MonthGrid MonthGrid::of(QDate date)
{
    MonthGrid grid;
    grid.first = QDate(date.year(), date.month(), 1);
    grid.days = month_grid::monthLength(date.year(), date.month());
    // Qt numbers Monday 1 to Sunday 7. March 2025 starts on a Saturday, so the offset is (6 + 6) %
    // 7 = 5 and the rows are (5 + 31 + 6) / 7 = 6, rounded up by the added 6.
    grid.offset = (grid.first.dayOfWeek() + 6) % 7;
    grid.rows = (grid.offset + grid.days + 6) / 7;
    return grid;
}

int MonthGrid::dayAt(int row, int column) const
{
    // In that month row 0, column 5 gives 5 - 5 + 1 = 1, and column 4 gives 0, an empty cell.
    const int day = row * 7 + column - offset + 1;
    return day >= 1 && day <= days ? day : 0;
}

QDate MonthGrid::dateAt(int row, int column) const
{
    const int day = dayAt(row, column);
    return day == 0 ? QDate() : QDate(first.year(), first.month(), day);
}

QDate month_grid::localToday()
{
    return QDateTime::fromMSecsSinceEpoch(ToolsClock::currentTimeMillis(), ToolsClock::timeZone()).date();
}
