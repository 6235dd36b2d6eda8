// The statistics calendar: the month summary and the day panel from the day records, the counts
// under the days by the count rule, the button back to today, and the refresh after a sync.
#include "app/pages/data_count/count_calendar_controller.h"
#include "app/pages/data_count/count_calendar_page.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/custom_calendar.h"
#include "app/widgets/custom_calendar_controller.h"
#include "data_count_fixture.h"
#include "platform/state/registry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

namespace {

using CountCalendarTest = DataCountTest;

// The tests store day records through the shared fixture and check what CountCalendarController
// makes of them, either alone or behind CountCalendarPage. The page's calendar reports the
// selected day and the shown month to the controller, and the labels follow its state. The state
// is ready when a controller call returns, while labels and the calendar's first report have to be
// awaited. That report selects today, 10 April 2025, so a day chosen earlier would be overwritten.
// Times are built in the fixture's zone, so midnight falls on the intended day whatever the
// machine's zone.
QDateTime local(QDate date, QTime time = QTime(0, 0))
{
    return QDateTime(date, time, FakeDataAccessContext::zone());
}

// The six days add up to 1 + 2 + 3 + 5 + 8 + 10 = 29, so April has 2900 characters by the first
// rule and 290 by the second, with 30 - 6 = 24 days unwritten.
TEST_F(CountCalendarTest, MonthSummariesCountEveryDayOfTheMonth)
{
    // Six written days in April (today is the 10th): the days to come count as unwritten.
    for (int day : {1, 2, 3, 5, 8, 10})
        putDay(QDate(2025, 4, day), 100 * day, 10 * day);
    putDay(QDate(2025, 4, 4), 0, 0);         // a record without characters is an unwritten day
    putDay(QDate(2025, 5, 1), 900);          // the next month does not count
    putDay(QDate(2025, 2, 28), 300, 250);    // the last day of February
    putDay(QDate(2024, 2, 29), 7, 0);        // text characters 0: unwritten by the second rule

    struct Row {
        const char* what;
        QDate date;
        // Rule 1 counts all characters and rule 2 only text characters. The rule also decides
        // whether a day counts as written: 29 February 2024 has 7 and 0, so it is written by rule
        // 1 and unwritten by rule 2.
        qint64 countType;
        QString line;
    };
    const Row rows[] = {
        {"the current month", QDate(2025, 4, 20), 1, u"4月码字 6 天，未码字 24 天，共 2900 字，加油哦！"_s},
        {"text characters", QDate(2025, 4, 1), 2, u"4月码字 6 天，未码字 24 天，共 290 字，加油哦！"_s},
        {"a 30-day month without records", QDate(2025, 6, 15), 1, u"6月码字 0 天，未码字 30 天，共 0 字，加油哦！"_s},
        {"February of a common year", QDate(2025, 2, 1), 1, u"2月码字 1 天，未码字 27 天，共 300 字，加油哦！"_s},
        {"February of a leap year, by characters", QDate(2024, 2, 3), 1, u"2月码字 1 天，未码字 28 天，共 7 字，加油哦！"_s},
        {"February of a leap year, by text", QDate(2024, 2, 3), 2, u"2月码字 0 天，未码字 29 天，共 0 字，加油哦！"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rule is a stored setting, so each row sets it before its controller reads the month.
        ASSERT_TRUE(WriteSpUtil::setTextCountShowType(row.countType).ok());
        CountCalendarController controller;
        // Any day names its whole month: 20 April also counts the records before it.
        controller.updateMonthData(row.date);
        EXPECT_EQ(controller.state.monthSummary, row.line);
    }
}

TEST_F(CountCalendarTest, SelectingADayFillsThePanelAndSaysThisMonth)
{
    // putDay stores the record and returns it; the fields set afterwards reach the store only
    // through putRow.
    WriteDayRecordBox day = putDay(QDate(2025, 3, 5), 300, 250);
    day.realWriteDuration = 90'000;
    day.writeDuration = 89'999;
    day.idleDuration = 29'999;
    day.firstWriteTime = FakeDataAccessContext::localMillis(QDate(2025, 3, 5), QTime(8, 5, 9));
    putRow(day);

    CountCalendarController controller;
    // Without a page there is no calendar to report a day, so start itself has to select today.
    controller.start();
    EXPECT_EQ(controller.state.dayTitle, u"2025年4月10日"_s) << "today is shown before the first frame";
    EXPECT_FALSE(controller.state.isNotToday);

    // Selecting a day also recounts its month: March has 31 days, one of them written, which
    // leaves 30.
    controller.updateDate(local(QDate(2025, 3, 5)));
    EXPECT_EQ(controller.state.dayTitle, u"2025年3月5日"_s);
    EXPECT_TRUE(controller.state.isNotToday);
    EXPECT_EQ(controller.state.record.writeCharCount, 300);
    EXPECT_EQ(controller.state.monthSummary, u"本月码字 1 天，未码字 30 天，共 300 字，加油哦！"_s)
        << "the fixed word 本月 stands for whatever month the day is in";

    // A new record shows whether the month is counted again: a recount would give 2 days and 305
    // characters.
    putDay(QDate(2025, 3, 6), 5);
    controller.updateDate(local(QDate(2025, 3, 5)));
    EXPECT_EQ(controller.state.monthSummary, u"本月码字 1 天，未码字 30 天，共 300 字，加油哦！"_s)
        << "the moment already selected changes nothing";

    // Going to another day and back is a real change, so the panel is filled again.
    controller.updateDate(local(QDate(2025, 4, 10), QTime(0, 0)));
    EXPECT_FALSE(controller.state.isNotToday) << "today at midnight is today";
    EXPECT_EQ(controller.state.record.writeCharCount, 0) << "a day without a record reads as zeros";
}

TEST_F(CountCalendarTest, MinutesRoundHalvesAwayFromZero)
{
    // One minute is 60 000 ms: 90 000 is exactly 1.5 and becomes 2, while 89 999 is just below the
    // half and becomes 1. The same edge lies between 29 999 and 30 000.
    const QPair<qint64, qint64> rows[] = {{90'000, 2}, {89'999, 1}, {30'000, 1}, {29'999, 0}, {0, 0}, {3'600'000, 60}};
    for (const auto& [millis, minutes] : rows)
        EXPECT_EQ(CountCalendarController::minutesOf(millis), minutes) << millis;
}

TEST_F(CountCalendarTest, ThePanelShowsTheTwelveFiguresOfTheSelectedDay)
{
    WriteDayRecordBox day = putDay(QDate(2025, 4, 2), 300, 250);
    day.writeGangCharCount = 40;
    // writeDuration is shown as the stay time and realWriteDuration as the active time. They come
    // out as 125 and 2 minutes; the idle 89 000 ms is about 1.48 and gives 1.
    day.writeDuration = 125 * 60'000;
    day.realWriteDuration = 90'000;
    day.idleDuration = 89'000;
    // Only the first writing time is set, so the last one must show as "-" and not as a time of
    // day.
    day.firstWriteTime = FakeDataAccessContext::localMillis(QDate(2025, 4, 2), QTime(8, 5, 9));
    day.createJuanCount = 1;
    day.createChapterCount = 3;
    // A count of zero is shown as 0, not as a dash.
    day.deleteJuanCount = 0;
    day.deleteChapterCount = 2;
    putRow(day);

    CountCalendarPage page;
    page.resize(900, 700);
    // The calendar's first frame selects today; the day is chosen after it.
    ASSERT_TRUE(waitUntil([&] { return page.controller()->state.monthSummary.startsWith(u"4月码字"_s); }));
    page.controller()->updateDate(local(QDate(2025, 4, 2)));
    ASSERT_TRUE(waitUntil([&] { return page.dayTitleLabel()->text() == u"2025年4月2日的码字数据"_s; }));
    const QList<QPair<QString, QString>> expected = {
        {u"正文字数(纯文字)"_s, u"250"_s},       {u"正文字数(带标点)"_s, u"300"_s},
        {u"大纲字数(带标点)"_s, u"40"_s},        {u"码字停留时长(分钟)"_s, u"125"_s},
        {u"码字活跃时长(分钟)"_s, u"2"_s},       {u"码字空闲时长(分钟)"_s, u"1"_s},
        {u"最早码字时间"_s, u"08:05:09"_s},     {u"最晚码字时间"_s, u"-"_s},
        {u"新建卷"_s, u"1"_s},                  {u"新建章"_s, u"3"_s},
        {u"删除卷"_s, u"0"_s},                  {u"删除章节"_s, u"2"_s},
    };
    // The list is compared in order, so moving a figure on the panel also means changing it here.
    EXPECT_EQ(page.dayFigures(), expected);
}

TEST_F(CountCalendarTest, TheCountUnderADayFollowsTheCountRule)
{
    putDay(QDate(2025, 4, 2), 300, 250);
    struct Row {
        qint64 countType;
        QDate date;
        QString text;
        bool written;
    };
    const Row rows[] = {
        {1, QDate(2025, 4, 2), u"300"_s, true},
        {2, QDate(2025, 4, 2), u"250"_s, true},
        {1, QDate(2025, 4, 3), u"0"_s, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.countType);
        ASSERT_TRUE(WriteSpUtil::setTextCountShowType(row.countType).ok());
        // A new page for each row, made after the rule is set, so no count read under the previous
        // rule can remain.
        CountCalendarPage page;
        const CalendarDayNote note = page.dayNote(row.date);
        EXPECT_EQ(note.text, row.text);
        // Only zero or not zero matters for the colour here, so 1 stands for any written day.
        EXPECT_EQ(note.color, CountCalendarPage::dayNoteColor(row.written ? 1 : 0, false));
        // The values are opaque ARGB: a greenish cell for a written day and a reddish one for an
        // unwritten day. The flag true in the checks below selects the darker set.
        EXPECT_EQ(page.dayColor(row.date).rgba(), row.written ? 0xFFF2FCF2u : 0xFFFCF2F2u);
    }
    EXPECT_EQ(CountCalendarPage::dayNoteColor(0, true).rgba(), 0xFF666666u);
    EXPECT_EQ(CountCalendarPage::dayNoteColor(0, false).rgba(), 0xFFBFBFBFu);
    EXPECT_EQ(CountCalendarPage::dayCellColor(1, true).rgba(), 0xFF1A301Fu);
    EXPECT_EQ(CountCalendarPage::dayCellColor(0, true).rgba(), 0xFF401D1Bu);
}

TEST_F(CountCalendarTest, TheTodayButtonShowsOnlyForAnotherDayAndBringsTodayBack)
{
    putDay(QDate(2025, 4, 10), 1200);
    auto page = std::make_unique<CountCalendarPage>();
    page->resize(900, 700);
    page->show();
    // The calendar reports only after its first frame, and that needs a window that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    CountCalendarController* controller = page->controller();
    // After the first frame the calendar reports today as selected day and as month.
    ASSERT_TRUE(waitUntil([&] { return controller->state.monthSummary.startsWith(u"4月码字"_s); }));
    EXPECT_EQ(controller->state.monthSummary, u"4月码字 1 天，未码字 29 天，共 1200 字，加油哦！"_s);
    EXPECT_TRUE(waitUntil([&] { return page->summaryLabel()->text() == controller->state.monthSummary; }));
    EXPECT_TRUE(page->todayButton()->isHidden());

    // Clicks the middle of the day's cell as a user would. The state is right straight after the
    // click, while the button appears later and is awaited.
    QTest::mouseClick(page->calendar(), Qt::LeftButton, {}, page->calendar()->dayRect(QDate(2025, 4, 3)).center());
    EXPECT_EQ(controller->state.dayTitle, u"2025年4月3日"_s);
    EXPECT_TRUE(waitUntil([&] { return page->todayButton()->isVisible(); }));

    // Two steps back from April lead to February. The arrows change the month and its summary but
    // not the selected day.
    page->calendar()->showPreviousMonth();
    page->calendar()->showPreviousMonth();
    EXPECT_EQ(page->calendar()->shownMonth(), QDate(2025, 2, 1));
    EXPECT_EQ(controller->state.dayTitle, u"2025年4月3日"_s) << "an arrow keeps the selected day in the panel";
    EXPECT_TRUE(controller->state.monthSummary.startsWith(u"2月码字"_s));

    // One click has to bring back three things: the shown month, the selected day and the panel's
    // record.
    page->todayButton()->click();
    EXPECT_EQ(page->calendar()->shownMonth(), QDate(2025, 4, 1));
    EXPECT_EQ(page->calendar()->selectedDate(), QDate(2025, 4, 10));
    EXPECT_EQ(controller->state.dayTitle, u"2025年4月10日"_s);
    EXPECT_EQ(controller->state.record.writeCharCount, 1200);
    EXPECT_TRUE(waitUntil([&] { return page->todayButton()->isHidden(); }));
    saveScreenshot(page.get(), u"count_calendar"_s);
}

TEST_F(CountCalendarTest, TheControllerIsRegisteredWhileTheTabShows)
{
    auto& registry = platform::state::Registry::instance();
    EXPECT_FALSE(registry.isRegistered<CountCalendarController>());
    // Constructing the page is enough to register its controller; it need not be shown.
    auto page = std::make_unique<CountCalendarPage>();
    ASSERT_TRUE(registry.isRegistered<CountCalendarController>());
    // The registry must hold the page's own controller, since a refresh that looks it up there has
    // to reach the visible page.
    EXPECT_EQ(registry.find<CountCalendarController>(), page->controller());
    page.reset();
    EXPECT_FALSE(registry.isRegistered<CountCalendarController>());
}

TEST_F(CountCalendarTest, TheRoutePageAndTheStatisticsTabNeverTakeEachOthersController)
{
    // Both open at once, then either closed first: the other keeps a working controller, and the
    // registration stays the tab's for as long as the tab shows.
    for (const bool closeTabFirst : {false, true}) {
        SCOPED_TRACE(closeTabFirst ? "the tab closes first" : "the route page closes first");
        auto& registry = platform::state::Registry::instance();
        // The tab comes first and takes the registration. The route page opened after it must
        // neither replace it nor share its controller.
        auto tab = std::make_unique<CountCalendarPage>();
        // The caller owns the returned widget, and the calendar page is a child inside it.
        std::unique_ptr<QWidget> route(CountCalendarPage::routePage());
        auto* routed = route->findChild<CountCalendarPage*>();
        ASSERT_NE(routed, nullptr);
        // A QPointer turns null when its object is deleted, so the test can tell whether a
        // controller outlived the other page.
        QPointer<CountCalendarController> tabController(tab->controller());
        QPointer<CountCalendarController> routeController(routed->controller());
        ASSERT_TRUE(tabController && routeController);
        EXPECT_NE(tabController, routeController);
        EXPECT_EQ(registry.findOrNull<CountCalendarController>(), tabController.data());
        tab->resize(900, 700);
        tab->show();
        route->resize(900, 700);
        route->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(route.get()));
        // Each calendar reports today after its first frame.
        for (CountCalendarController* c : {tabController.data(), routeController.data()})
            ASSERT_TRUE(waitUntil([&] { return c->state.monthSummary.startsWith(u"4月码字"_s); }));

        // From here on, left and leftController mean the page that stays open.
        CountCalendarPage* left = closeTabFirst ? routed : tab.get();
        QPointer<CountCalendarController> leftController = closeTabFirst ? routeController : tabController;
        if (closeTabFirst)
            tab.reset();
        else
            route.reset();
        ASSERT_TRUE(leftController) << "the page still open keeps its controller";
        // Closing the tab ends the registration, and the open route page does not take it over.
        // Closing the route page leaves the tab's in place.
        EXPECT_EQ(registry.findOrNull<CountCalendarController>(), closeTabFirst ? nullptr : leftController.data());
        // The 9th is not today, so the title has to change, which shows that the controller still
        // works and still reaches its label.
        leftController->updateDate(local(QDate(2025, 4, 9)));
        EXPECT_EQ(leftController->state.dayTitle, u"2025年4月9日"_s);
        EXPECT_TRUE(waitUntil([&] { return left->dayTitleLabel()->text().startsWith(u"2025年4月9日"_s); }))
            << left->dayTitleLabel()->text().toStdString() << " / " << leftController->state.dayTitle.toStdString();

        // One of the two is already empty, and resetting it again does nothing.
        tab.reset();
        route.reset();
        EXPECT_FALSE(registry.isRegistered<CountCalendarController>());
    }
}

TEST_F(CountCalendarTest, ASyncRefreshShowsTodayAndThisMonthWhateverTheCalendarShows)
{
    auto page = std::make_unique<CountCalendarPage>();
    page->resize(900, 700);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    CountCalendarController* controller = page->controller();
    ASSERT_TRUE(waitUntil([&] { return controller->state.monthSummary.startsWith(u"4月码字"_s); }));
    // Leaves today and this month on purpose, so the refresh below has something to bring back.
    page->calendar()->showPreviousMonth();
    QTest::mouseClick(page->calendar(), Qt::LeftButton, {}, page->calendar()->dayRect(QDate(2025, 3, 9)).center());
    ASSERT_EQ(controller->state.dayTitle, u"2025年3月9日"_s);

    // Records arrive from another device.
    putDay(QDate(2025, 4, 10), 800, 700);
    putDay(QDate(2025, 4, 9), 50, 40);
    auto& registry = platform::state::Registry::instance();
    ASSERT_TRUE(registry.isRegistered<CountCalendarController>());
    // Finds the controller through the registry and not through the page, so the call depends on
    // the registration alone.
    registry.find<CountCalendarController>()->refreshAfterSync();

    // 800 + 50 = 850 characters on 2 days leave 28 of April's 30. The summary uses the fixed word
    // 本月, although the calendar still shows March.
    EXPECT_EQ(controller->state.monthSummary, u"本月码字 2 天，未码字 28 天，共 850 字，加油哦！"_s);
    EXPECT_EQ(controller->state.dayTitle, u"2025年4月10日"_s);
    EXPECT_EQ(controller->state.record.writeCharCount, 800);
    // The refresh changes only the controller's state, so the calendar and the panel may show
    // different months afterwards.
    EXPECT_EQ(page->calendar()->shownMonth(), QDate(2025, 3, 1)) << "the calendar's shown month does not move";
}

} // namespace
