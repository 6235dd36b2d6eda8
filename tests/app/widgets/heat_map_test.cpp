// The writing heat map: levels, legends, weeks and labels as tables, then the painted widget with
// the clock just after midnight in UTC+8 (still the day before in UTC).
#include "app/utils/tools_clock.h"
#include "app/widgets/heat_grid.h"
#include "app/widgets/heat_map.h"
#include "app/widgets/vn_small_btn.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HeatGridTest, LevelsAreQuartersOfTheMaximum)
{
    struct Row {
        qint64 max, qty;
        int level;
    };
    // The steps are quarters rounded down: for a maximum of 10 a quarter is 10 / 4 = 2, so the
    // levels begin at 2, 4 and 6. Level 4 needs the maximum itself: with 8001 a quarter is 2000,
    // and 8000, though four full quarters, still gives 3. The last row doesn't fit in 32 bits, so
    // the arithmetic must stay in qint64.
    const Row rows[] = {
        {8000, 0, 0}, {8000, 1999, 0}, {8000, 2000, 1}, {8000, 5999, 2}, {8000, 6000, 3},
        {8000, 7999, 3}, {8000, 8000, 4}, {8000, 20000, 4},
        {10, 1, 0}, {10, 2, 1}, {10, 4, 2}, {10, 6, 3}, {10, 10, 4},
        {8001, 8000, 3}, {8001, 8001, 4},
        {8000, 5'000'000'000'000LL, 4},  // a synced record with a huge counter
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("max %1, qty %2").arg(row.max).arg(row.qty).toStdString());
        EXPECT_EQ(heat_grid::heatLevel(row.qty, row.max), row.level);
    }
}

TEST(HeatGridTest, LegendTextsGiveTheBoundsOfEachLevel)
{
    // The bounds are those heatLevel() uses: three rounded-down quarters, then the exact maximum,
    // so the fourth range is the one that takes up the remainder (6000 to 8001, or 6 to 10).
    EXPECT_EQ(heat_grid::heatStrings(8001),
              (QStringList{u"小于 2000 字"_s, u"2000 ~ 4000 字"_s, u"4000 ~ 6000 字"_s, u"6000 ~ 8001 字"_s, u"大于 8001 字"_s}));
    EXPECT_EQ(heat_grid::heatStrings(10),
              (QStringList{u"小于 2 字"_s, u"2 ~ 4 字"_s, u"4 ~ 6 字"_s, u"6 ~ 10 字"_s, u"大于 10 字"_s}));
}

TEST(HeatGridTest, ColoursFadeTheAccentAndStartGrey)
{
    const QColor accent(0xFF3366CCu);
    const QList<QColor> light = heat_grid::heatColors(accent, false);
    ASSERT_EQ(light.size(), 5);
    EXPECT_EQ(light[0].rgba(), 0xFFEBEDF0u);
    EXPECT_EQ(heat_grid::heatColors(accent, true)[0].rgba(), 0xFF696969u);
    const double alphas[] = {0.25, 0.5, 0.75, 1.0};
    for (int level = 1; level < 5; ++level) {
        EXPECT_EQ(light[level].rgb(), accent.rgb());
        // Alpha kept in 8 bits can't hold a quarter exactly (64 / 255 is about 0.251), so the
        // comparison allows for rounding.
        EXPECT_NEAR(light[level].alphaF(), alphas[level - 1], 0.01);
    }
}

// Today's "今" was white on the light grey of a day without writing, and could not be read.
TEST(HeatGridTest, TodaysMarkIsReadableOnEveryLevel)
{
    const QColor accent(0xFF3366CCu);
    const struct {
        const char* what;
        bool dark;
        int level;
        QRgb ink;
    } rows[] = {
        {"light theme, no writing: light grey cell", false, 0, 0xFF333333u},
        {"light theme, a quarter: pale accent", false, 1, 0xFF333333u},
        {"light theme, full accent", false, 4, 0xFFFFFFFFu},
        {"dark theme, no writing: dim grey cell", true, 0, 0xFFFFFFFFu},
        {"dark theme, full accent", true, 4, 0xFFFFFFFFu},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const QColor fill = heat_grid::heatColors(accent, row.dark).at(row.level);
        // The fills of levels 1 to 3 are translucent, so their look depends on the surface behind,
        // which is passed as the second argument. A quarter of the accent over white comes to
        // about (204, 217, 242), pale enough to need the dark ink.
        EXPECT_EQ(heat_grid::todayInk(fill, row.dark ? QColor(Qt::black) : QColor(Qt::white)).rgba(), row.ink);
    }
}

TEST(HeatGridTest, WeeksCoverNineMonthsWidenedToWholeWeeks)
{
    struct Row {
        const char* what;
        QDate today, firstMonday, lastSunday;
    };
    // The window is the month of today and the eight before it. For 15 September 2025 that is 1
    // January, a Wednesday, to 30 September, a Tuesday; going back to a Monday and on to a Sunday
    // gives 30 December and 5 October.
    const Row rows[] = {
        {"15 September: from the Monday on or before 1 January", QDate(2025, 9, 15), QDate(2024, 12, 30), QDate(2025, 10, 5)},
        {"15 March: from July of the year before", QDate(2025, 3, 15), QDate(2024, 7, 1), QDate(2025, 4, 6)},
        {"a window starting on a Sunday and ending on one", QDate(2025, 8, 31), QDate(2024, 11, 25), QDate(2025, 8, 31)},
        {"31 December", QDate(2025, 12, 31), QDate(2025, 3, 31), QDate(2026, 1, 4)},
        {"1 January of a leap year", QDate(2024, 1, 1), QDate(2023, 5, 1), QDate(2024, 2, 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QList<QDate> weeks = heat_grid::heatWeeks(row.today);
        ASSERT_FALSE(weeks.isEmpty());
        EXPECT_EQ(weeks.first(), row.firstMonday);
        // The list holds Mondays, so the window's last day is six days after the last entry.
        EXPECT_EQ(weeks.last().addDays(6), row.lastSunday);
        for (int i = 1; i < weeks.size(); ++i)
            EXPECT_EQ(weeks[i - 1].daysTo(weeks[i]), 7);
        for (const QDate& monday : weeks)
            EXPECT_EQ(monday.dayOfWeek(), 1);
    }
}

TEST(HeatGridTest, OnlyAWeekHoldingAFirstDayHasAMonthLabel)
{
    // The label names the month whose first day falls in the week, which need not be the Monday's
    // own month: the week of 29 September holds 1 October. The week of 22 September ends on the
    // 28th and stays without one.
    EXPECT_EQ(heat_grid::monthLabel(QDate(2025, 9, 1)), u"9月"_s);    // the first is the Monday
    EXPECT_EQ(heat_grid::monthLabel(QDate(2025, 9, 29)), u"10月"_s);  // the first is the Wednesday
    EXPECT_EQ(heat_grid::monthLabel(QDate(2024, 12, 30)), u"1月"_s);  // across the year
    EXPECT_EQ(heat_grid::monthLabel(QDate(2025, 9, 8)), QString());
    EXPECT_EQ(heat_grid::monthLabel(QDate(2025, 9, 22)), QString());
}

TEST(HeatGridTest, TodaysTooltipSaysTodayOthersTheirDate)
{
    const QDate today(2025, 4, 1);
    EXPECT_EQ(heat_grid::cellTooltip(today, today, 1234), u"今天(字数：1234)"_s);
    EXPECT_EQ(heat_grid::cellTooltip(QDate(2025, 3, 31), today, 0), u"2025-03-31(字数：0)"_s);
}

class HeatMapTest : public ::testing::Test {
protected:
    // 2025-03-31 16:30 UTC is 2025-04-01 00:30 in UTC+8.
    qint64 micros = QDateTime(QDate(2025, 3, 31), QTime(16, 30), Qt::UTC).toMSecsSinceEpoch() * 1000;
    // A fixed offset in seconds, so no daylight saving can shift the day. The lambda reads
    // `micros`, declared before it, and `map` is declared last, so the widget is destroyed while
    // the clock and the lists its callbacks use still exist.
    ToolsClock::Override clock{[this] { return micros; }, QTimeZone(8 * 3600)};
    const QDate today{2025, 4, 1};

    QList<QPair<QDate, QDate>> asked;  // the windows read
    int taps = 0;
    std::unique_ptr<HeatMap> map;

    void SetUp() override
    {
        HeatMap::Settings settings;
        // Answers with one entry per day, both ends included, in date order, and records each
        // request in `asked`.
        settings.heatsOfDates = [this](QDate first, QDate last) {
            asked.append({first, last});
            QList<HeatOfDate> heats;
            for (QDate date = first; date <= last; date = date.addDays(1)) {
                // Repeatable amounts from 0 to 10999, some of them above the maximum of 8000. 1
                // April is day 91: 91 * 7919 = 720629, which leaves 5629, level 2.
                const qint64 qty = (date.dayOfYear() * 7919) % 11000;
                // Out-of-range levels are drawn clamped.
                const int heat = date == QDate(2025, 1, 6) ? 9 : date == QDate(2025, 1, 7) ? -2 : heat_grid::heatLevel(qty, 8000);
                heats.append(HeatOfDate{heat, qty});
            }
            return heats;
        };
        settings.maxQty = 8000;
        settings.onMaxQtyTap = [this] { ++taps; };
        map = std::make_unique<HeatMap>(settings);
        map->resize(820, map->heightForWidth(820));
        map->show();
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs on a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(map.get()));
    }
};

TEST_F(HeatMapTest, ReadsTheShownWindowOnceAndTheWeeksFollowTheLocalDay)
{
    EXPECT_EQ(map->today(), today);
    // The choice of day matters here: 31 March, the UTC date, would start the window on 1 July
    // 2024, while 1 April starts it at the Monday before 1 August, 29 July.
    EXPECT_EQ(map->weeks(), heat_grid::heatWeeks(today));
    const QPair<QDate, QDate> window{map->weeks().first(), map->weeks().last().addDays(6)};
    // A single entry means that being shown and painted caused no further reads.
    EXPECT_EQ(asked, (QList<QPair<QDate, QDate>>{window}));

    asked.clear();
    // The callback delivers finished levels along with the amounts, so the levels already read are
    // outdated once the maximum changes.
    map->setMaxQty(10);
    EXPECT_EQ(asked, (QList<QPair<QDate, QDate>>{window})) << "a new maximum reads the days again";
}

TEST_F(HeatMapTest, TooltipsNameTheDayAndTheLegendBounds)
{
    const qint64 todayQty = (today.dayOfYear() * 7919) % 11000;
    EXPECT_EQ(map->toolTipAt(map->cellRect(today).center()), QStringLiteral("今天(字数：%1)").arg(todayQty));
    const QDate monday = map->weeks().first();
    EXPECT_EQ(map->toolTipAt(map->cellRect(monday).center()),
              QStringLiteral("2024-07-29(字数：%1)").arg((monday.dayOfYear() * 7919) % 11000));
    EXPECT_EQ(map->toolTipAt(map->swatchRect(0).center()), u"小于 2000 字"_s);
    EXPECT_EQ(map->toolTipAt(map->swatchRect(4).center()), u"大于 8000 字"_s);
    // QRectF::right() is the true edge, unlike QRect's, so two units past it is already between
    // the columns.
    EXPECT_EQ(map->toolTipAt(QPointF(map->cellRect(monday).right() + 2, map->cellRect(monday).center().y())), QString())
        << "the gap between two weeks has no tooltip";

    // toolTipAt() was called directly above; this sends a real help event through the widget, and
    // sendEvent() returns true only if it was handled.
    QHelpEvent help(QEvent::ToolTip, map->cellRect(today).center().toPoint(), map->mapToGlobal(map->cellRect(today).center().toPoint()));
    EXPECT_TRUE(QCoreApplication::sendEvent(map.get(), &help));
}

TEST_F(HeatMapTest, TheGridAndLegendFitAndTheButtonAsksForANewMaximum)
{
    const QRectF inside = QRectF(map->rect()).adjusted(-1e-6, -1e-6, 1e-6, 1e-6);  // the last column ends at the edge
    // Monday and Sunday are the ends of a week's column, so checking these two covers the days
    // between them.
    for (const QDate& monday : map->weeks()) {
        EXPECT_TRUE(inside.contains(map->cellRect(monday))) << monday.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(inside.contains(map->cellRect(monday.addDays(6))))
            << monday.toString(Qt::ISODate).toStdString();
    }
    for (int level = 0; level < 5; ++level)
        EXPECT_TRUE(inside.contains(map->swatchRect(level)));
    const QRect button = map->maxQtyButton()->geometry();
    EXPECT_TRUE(map->rect().contains(button));
    EXPECT_LT(button.right(), map->swatchRect(0).left());
    // Sunday is the bottom row of the grid, so the button lies below every day cell and, by the
    // check above, left of the legend.
    EXPECT_GT(button.top(), map->cellRect(map->weeks().first().addDays(6)).bottom());

    // The click state is static and shared by the whole process, so it is cleared before the click
    // that is counted.
    RvMultiClickUtil::reset();
    // QTest delivers the event to the very widget it is given, without looking for a child under
    // the cursor, so the click must go to the ink well that handles it.
    QTest::mouseClick(map->maxQtyButton()->inkWell(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(map->grab().save(u"/tmp/heat_map.png"_s));
}

}  // namespace
