// An imported archive refreshes the statistics calendar while it shows: this month's summary and
// today's record, whatever month the calendar shows and whatever day it marks.
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/data_count/count_calendar_controller.h"
#include "app/pages/data_count/count_calendar_page.h"
#include "app/utils/backup/backup_import.h"
#include "app/utils/backup_util.h"
#include "app/utils/sync_util.h"
#include "app/widgets/custom_calendar.h"
#include "backup_test_fixture.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using SyncCalendarRefreshTest = OverlayFixtureOn<BackupTest>;

TEST_F(SyncCalendarRefreshTest, AnImportShowsTodayAndThisMonthInTheOpenCalendar)
{
    ctx.setLocal(QDate(2025, 4, 10), QTime(10, 0));
    // The other device wrote today.
    ASSERT_TRUE(WriteDayRecordDao::addCharCount(800, 700).ok());
    auto written = BackupUtil::localBackup();
    ASSERT_TRUE(written.ok()) << written.error().toStdString();

    use(addDevice());
    auto page = std::make_unique<CountCalendarPage>();
    page->resize(900, 700);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    CountCalendarController* controller = page->controller();
    ASSERT_TRUE(waitUntil([&] { return controller->state.monthSummary.startsWith(u"4月码字"_s); }));
    page->calendar()->showPreviousMonth();
    page->calendar()->selectDay(QDate(2025, 3, 9));
    ASSERT_EQ(controller->state.dayTitle, u"2025年3月9日"_s);

    const auto imported = SyncUtil::importBackupZip(QFileInfo(*written).fileName(), *written);
    ASSERT_TRUE(imported.ok()) << imported.error().toStdString();
    EXPECT_EQ(controller->state.monthSummary, u"本月码字 1 天，未码字 29 天，共 800 字，加油哦！"_s);
    EXPECT_EQ(controller->state.dayTitle, u"2025年4月10日"_s);
    EXPECT_EQ(controller->state.record.writeCharCount, 800);
    EXPECT_EQ(page->calendar()->shownMonth(), QDate(2025, 3, 1)) << "the shown month does not move";
}

} // namespace
