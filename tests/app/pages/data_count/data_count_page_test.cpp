// The statistics page: the tab stored last opens, an unknown one opens the calendar, and choosing a
// tab makes its page anew and remembers it. It is the page of home module "3".
#include "app/config/app_context.h"
#include "app/pages/data_count/count_calendar_page.h"
#include "app/pages/data_count/count_heat_page.h"
#include "app/pages/data_count/data_count_controller.h"
#include "app/pages/data_count/data_count_page.h"
#include "app/pages/data_count/year_report_page.h"
#include "app/pages/home/home_module_pages.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "data_count_fixture.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QLabel>
#include <QPointer>

namespace {

using DataCountPageTest = DataCountTest;

// Reads the texts from the child of each segment. The cast is unchecked, so it holds only while
// the segments carry a QLabel.
QStringList segmentLabels(VnSingleToggleButtons* toggle)
{
    QStringList out;
    for (VnToggleSegment* segment : toggle->segments())
        out << static_cast<QLabel*>(segment->child())->text();
    return out;
}

// The number is stored before the page is built, because the page picks its tab during
// construction. Numbers without a tab, here 7 and -1, fall back to the calendar.
TEST_F(DataCountPageTest, TheStoredTabOpensAndAnUnknownOneOpensTheCalendar)
{
    AppContext context;
    struct Row {
        qint64 stored;
        const char* shown;
    };
    const Row rows[] = {
        {0, "countCalendarPage"}, {1, "countChartPage"}, {2, "countHeatPage"}, {3, "yearReportPage"},
        {7, "countCalendarPage"}, {-1, "countCalendarPage"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        ASSERT_TRUE(RvSpUtil::setInt(DataCountController::kLastTabKey, row.stored).ok());
        DataCountPage page(context);
        ASSERT_NE(page.tabPage(), nullptr);
        EXPECT_EQ(page.tabPage()->objectName(), QString::fromLatin1(row.shown));
        // The toggle works with positions, so the stored number is mapped through shownTab()
        // before the comparison.
        EXPECT_EQ(page.toggle()->selectedIndex(), DataCountPage::shownTab(int(row.stored)));
    }
}

TEST_F(DataCountPageTest, ChoosingATabBuildsItAnewAndRemembersIt)
{
    // Declared before the page and therefore destroyed after it, so the page never outlives the
    // context it was given.
    AppContext context;
    ASSERT_TRUE(RvSpUtil::remove(DataCountController::kLastTabKey).ok());
    auto page = std::make_unique<DataCountPage>(context);
    page->resize(1100, 760);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QStringList labels;
    for (const DataCountPage::Tab& tab : DataCountPage::tabs())
        labels << tab.label;
    EXPECT_EQ(segmentLabels(page->toggle()), labels);
    EXPECT_EQ(labels, (QStringList{u"日历"_s, u"图表"_s, u"热力图"_s, u"年报"_s}));
    ASSERT_NE(qobject_cast<CountCalendarPage*>(page->tabPage()), nullptr);
    saveScreenshot(page.get(), u"data_count_calendar"_s);

    // The first round clicks the calendar that is already open, and that too must produce a new
    // page. A tab has two numbers: its position in the toggle, and its index, which is what gets
    // stored.
    for (int position = 0; position < DataCountPage::tabs().size(); ++position) {
        const DataCountPage::Tab& tab = DataCountPage::tabs().at(position);
        SCOPED_TRACE(tab.label.toStdString());
        // A QPointer turns null when its widget is destroyed, which lets the wait below see that
        // the replaced page is really gone and doesn't pile up with each choice.
        QPointer<QWidget> before = page->tabPage();
        page->toggle()->segments().at(position)->click();
        ASSERT_TRUE(waitUntil([&] { return page->tabPage() != before.data() && page->tabPage()->isVisible(); }));
        EXPECT_EQ(RvSpUtil::getInt(DataCountController::kLastTabKey, -1), tab.index);
        EXPECT_EQ(page->toggle()->selectedIndex(), position);
        EXPECT_TRUE(waitUntil([&] { return !before; })) << "the replaced tab goes with its controller";
        QTest::qWait(50);
        saveScreenshot(page.get(), u"data_count_tab_"_s + QString::number(tab.index));
    }
}

TEST_F(DataCountPageTest, IsThePageOfTheStatisticsModule)
{
    AppContext context;
    ASSERT_TRUE(HomeModulePages::hasPage(u"3"_s));
    // The built widget has no parent to delete it here, so the test takes ownership. The cast
    // gives null if another kind of page was built.
    std::unique_ptr<QWidget> page(HomeModulePages::build(u"3"_s, context));
    EXPECT_NE(qobject_cast<DataCountPage*>(page.get()), nullptr);
}

} // namespace
