// The month calendar: the month arithmetic as tables, then the painted widget with the clock set
// just after midnight in UTC+8 (still the day before in UTC) so that "today" must be local.
#include "app/utils/tools_clock.h"
#include "app/widgets/custom_calendar.h"
#include "app/widgets/custom_calendar_controller.h"
#include "app/widgets/month_grid.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The offset is the number of empty cells before the 1st, counted from Monday, and the rows are
// the weeks needed for offset plus days. March 2025 starts on a Saturday: 5 + 31 = 36 cells, one
// more than five weeks hold, so it takes six rows. February 2021 fills exactly 28 cells, or four
// rows.
TEST(MonthGridTest, MonthsLayOutFromMonday)
{
    struct Row {
        const char* what;
        int year, month;
        int offset, days, rows;
    };
    const Row rows[] = {
        {"first day a Monday starts in the first column", 2024, 1, 0, 31, 5},
        {"first day a Sunday starts in the seventh column", 2024, 9, 6, 30, 6},
        {"February of a leap year", 2024, 2, 3, 29, 5},
        {"February of a century that is no leap year", 2100, 2, 0, 28, 4},
        {"February of a century divisible by 400", 2000, 2, 1, 29, 5},
        {"31 days from a Saturday take six rows", 2025, 3, 5, 31, 6},
        {"a common February from a Monday takes four rows", 2021, 2, 0, 28, 4},
        {"December", 2025, 12, 0, 31, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A day in the middle of the month is passed, so the grid has to find the 1st by itself.
        const MonthGrid grid = MonthGrid::of(QDate(row.year, row.month, 17));
        EXPECT_EQ(grid.first, QDate(row.year, row.month, 1));
        EXPECT_EQ(grid.offset, row.offset);
        EXPECT_EQ(grid.days, row.days);
        EXPECT_EQ(grid.days, QDate(row.year, row.month, 1).daysInMonth());
        EXPECT_EQ(grid.rows, row.rows);

        // Every day stands once, in order, in the cell after the offset; the other cells are empty.
        int cells = 0;
        // Walks all cells of the grid, where a day of 0 marks an empty one. Counting the filled
        // cells as well as checking their places catches a day that is missing.
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < 7; ++c)
                if (const int day = grid.dayAt(r, c); day != 0) {
                    ++cells;
                    // For March 2025 the 3rd must stand in cell 5 + 3 - 1 = 7, the first of the
                    // second row.
                    EXPECT_EQ(r * 7 + c, grid.offset + day - 1);
                    // Qt numbers the weekdays from 1 for Monday, so column 0 matches weekday 1.
                    EXPECT_EQ(grid.dateAt(r, c).dayOfWeek(), c + 1);
                } else {
                    EXPECT_FALSE(grid.dateAt(r, c).isValid());
                }
        EXPECT_EQ(cells, row.days);
        EXPECT_EQ(grid.dayAt(0, grid.offset), 1);
    }
}

TEST(MonthGridTest, MonthsBeforeAndAfterCrossTheYearAndTitlesHaveTwoDigitMonths)
{
    EXPECT_EQ(month_grid::previousMonth(QDate(2025, 1, 20)), QDate(2024, 12, 1));
    // From the 31st the neighbouring month may have no such day. The result is the 1st, so the
    // missing 31 February does not matter.
    EXPECT_EQ(month_grid::previousMonth(QDate(2025, 3, 31)), QDate(2025, 2, 1));
    EXPECT_EQ(month_grid::nextMonth(QDate(2025, 12, 31)), QDate(2026, 1, 1));
    EXPECT_EQ(month_grid::nextMonth(QDate(2025, 1, 31)), QDate(2025, 2, 1));
    EXPECT_EQ(month_grid::monthTitle(QDate(2025, 3, 7)), u"2025年03月"_s);
    EXPECT_EQ(month_grid::monthTitle(QDate(2025, 11, 7)), u"2025年11月"_s);
}

// Shows a calendar under a fixed clock and records its notices. Both callbacks write to one list,
// so tests can check the order between day and month as well as the dates.
class CustomCalendarTest : public ::testing::Test {
protected:
    static constexpr int kZoneSeconds = 8 * 3600;
    // 2025-03-31 16:30 UTC is 2025-04-01 00:30 in UTC+8.
    qint64 micros = QDateTime(QDate(2025, 3, 31), QTime(16, 30), Qt::UTC).toMSecsSinceEpoch() * 1000;
    // The override reads micros through this fixture, so the time is declared before it. Members
    // are destroyed in reverse order, which means the calendar goes first, then its controller,
    // and the clock is restored after both.
    ToolsClock::Override clock{[this] { return micros; }, QTimeZone(kZoneSeconds)};
    const QDate today{2025, 4, 1};

    QStringList calls;
    CustomCalendarController controller;
    // Built in SetUp and not here, because it needs the callbacks, and declared last so that the
    // controller it points to outlives it.
    std::unique_ptr<CustomCalendar> calendar;

    void SetUp() override
    {
        CustomCalendar::Settings settings;
        // Days divisible by 3 get a note and a background of their own, the others an empty note,
        // so the painted month contains both kinds. The 3rd, for example, shows 3 × 431 = 1293.
        settings.dayBuilder = [](QDate date) {
            return date.day() % 3 == 0 ? CalendarDayNote{QStringLiteral("%1字").arg(date.day() * 431), QColor(0xFF2E7D32u)}
                                       : CalendarDayNote{};
        };
        settings.dayColorBuilder = [](QDate date) { return date.day() % 3 == 0 ? QColor(0xFFE8F5E9u) : QColor(0xFFF5F5F5u); };
        settings.onDaySelected = [this](QDate d) { calls << u"day "_s + d.toString(Qt::ISODate); };
        settings.onMonthChanged = [this](QDate d) { calls << u"month "_s + d.toString(Qt::ISODate); };
        calendar = std::make_unique<CustomCalendar>(settings, &controller);
        calendar->resize(560, 520);
        calendar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(calendar.get()));
        // Pending events are handled before a test body starts. The notices of the first display
        // are in the list by then, which is why later tests clear it before they act.
        QCoreApplication::processEvents();
    }

    void click(QPoint at) { QTest::mouseClick(calendar.get(), Qt::LeftButton, {}, at); }
};

TEST_F(CustomCalendarTest, StartsOnTheLocalTodayAndTellsTheOwnerDayThenMonth)
{
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 4, 1));
    EXPECT_EQ(calendar->selectedDate(), today);
    EXPECT_EQ(calls, (QStringList{u"day 2025-04-01"_s, u"month 2025-04-01"_s}));
}

TEST_F(CustomCalendarTest, ATapSelectsADayAndLeavesTheMonth)
{
    calls.clear();
    // Asks the widget where the day is painted, so the click does not depend on the sizes used in
    // the layout.
    click(calendar->dayRect(QDate(2025, 4, 10)).center());
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 4, 10));
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 4, 1));
    EXPECT_EQ(calls, QStringList{u"day 2025-04-10"_s});

    calls.clear();
    click(QPoint(calendar->width() / 2, 20));  // the title is no button
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(CustomCalendarTest, ArrowsChangeTheMonthClearTheMarkAndDoNotSelect)
{
    calls.clear();
    click(calendar->previousArrowRect().center());
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 3, 1));
    // Changing the month by arrow drops the selection, and the single notice below shows that no
    // day is reported for it.
    EXPECT_FALSE(calendar->selectedDate());
    EXPECT_EQ(calls, QStringList{u"month 2025-03-01"_s});

    calls.clear();
    // Three steps from March lead through February and January to December of the year before; the
    // step forward then crosses the year again.
    for (int i = 0; i < 3; ++i)
        click(calendar->previousArrowRect().center());
    EXPECT_EQ(calendar->shownMonth(), QDate(2024, 12, 1));
    click(calendar->nextArrowRect().center());
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 1, 1));
    EXPECT_EQ(calls, (QStringList{u"month 2025-02-01"_s, u"month 2025-01-01"_s, u"month 2024-12-01"_s, u"month 2025-01-01"_s}));
    // A day outside the shown month has no cell, so its rectangle is empty.
    EXPECT_TRUE(calendar->dayRect(QDate(2025, 4, 1)).isEmpty());
}

TEST_F(CustomCalendarTest, AJumpBringsBackTheMonthWithTheDayMarkedOnce)
{
    // Two steps forward to June clear the mark, so the jump has both a month and a selection to
    // restore.
    click(calendar->nextArrowRect().center());
    click(calendar->nextArrowRect().center());
    calls.clear();

    controller.jumpTo(today);
    EXPECT_EQ(calendar->shownMonth(), QDate(2025, 4, 1));
    EXPECT_EQ(calendar->selectedDate(), today);
    EXPECT_EQ(calls, (QStringList{u"day 2025-04-01"_s, u"month 2025-04-01"_s}));
    // The calendar takes the pending date while handling the jump. If it stayed behind, a later
    // notice would repeat the jump.
    EXPECT_FALSE(controller.consumeJumpDate());

    calls.clear();
    Q_EMIT controller.jumpRequested();  // a notice with nothing pending
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(CustomCalendarTest, ListensOnlyToItsCurrentController)
{
    CustomCalendarController other;
    calendar->setController(&other);
    calls.clear();
    // The calendar no longer listens here, so the date stays pending, and consuming it below
    // returns it.
    controller.jumpTo(QDate(2024, 2, 29));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(controller.consumeJumpDate(), QDate(2024, 2, 29));  // left pending for its own listener
    other.jumpTo(QDate(2024, 2, 29));
    EXPECT_EQ(calendar->shownMonth(), QDate(2024, 2, 1));
    // After a jump the month notice carries the date jumped to, whereas an arrow reports the 1st
    // of the month.
    EXPECT_EQ(calls, (QStringList{u"day 2024-02-29"_s, u"month 2024-02-29"_s}));
}

TEST_F(CustomCalendarTest, EveryDayOfASixRowMonthFitsInsideTheWidget)
{
    // The month has to be shown first, as days of other months have no rectangle. Six rows are the
    // tallest layout, so if these cells fit, shorter months do too.
    controller.jumpTo(QDate(2025, 3, 31));  // March 2025 takes six rows
    const QRect inside = calendar->rect();
    for (int day = 1; day <= 31; ++day)
        EXPECT_TRUE(inside.contains(calendar->dayRect(QDate(2025, 3, day)))) << day;
    // The 1st is in the sixth column of the first row and the 7th in the fifth column of the
    // second, so the earlier day stands further right.
    EXPECT_GT(calendar->dayRect(QDate(2025, 3, 1)).left(), calendar->dayRect(QDate(2025, 3, 7)).left())
        << "Saturday the 1st stands right of Friday the 7th";
    EXPECT_TRUE(calendar->grab().save(u"/tmp/custom_calendar.png"_s));
}

}  // namespace
