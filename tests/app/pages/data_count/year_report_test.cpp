// The year report: the styled spans of its figures, the year's sums from the store, which cards
// show, and the export of the picture through the save dialog (cancelled, written, and a failed
// write that leaves the file already there whole).
#include "app/database/db_manager/note_dao.h"
#include "app/pages/data_count/smart_metric_text.h"
#include "app/pages/data_count/tarro_year_report_page.h"
#include "app/pages/data_count/year_report_controller.h"
#include "app/pages/data_count/year_report_page.h"
#include "app/config/app_context.h"
#include "app/utils/account_util.h"
#include "app/widgets/vn_drop_button.h"
#include "data_count_fixture.h"
#include "lumenkit/utils/dialog_util.h"
#include "support/fake_desktop.h"
#include "support/file_size_limit.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"

#include <QFile>
#include <QImageReader>

namespace {

using Kind = MetricSpan::Kind;

// Digits count as a number only when a known unit follows. The unit is given one space on either
// side, and a space before it in the text is absorbed: "120 字" gives "120" and " 字 ". What lies
// between such pairs is kept as other text, such as the "/小时" left after 字 has matched.
TEST(SmartMetricTextTest, NumbersAndUnitsAreStyledApart)
{
    struct Row {
        const char* what;
        QString text;
        QList<MetricSpan> spans;
    };
    const Row rows[] = {
        {"stay time of 3 hours 5 minutes", u"3时 5分"_s,
         {{Kind::number, u"3"_s}, {Kind::unit, u" 时 "_s}, {Kind::other, u" "_s}, {Kind::number, u"5"_s}, {Kind::unit, u" 分 "_s}}},
        {"a speed: 字 is tried before 字/小时", u"120 字/小时"_s,
         {{Kind::number, u"120"_s}, {Kind::unit, u" 字 "_s}, {Kind::other, u"/小时"_s}}},
        {"a highlight", u"03月05日 · 1200 字 · 2时5分"_s,
         {{Kind::number, u"03"_s}, {Kind::unit, u" 月 "_s}, {Kind::number, u"05"_s}, {Kind::unit, u" 日 "_s},
          {Kind::other, u" · "_s}, {Kind::number, u"1200"_s}, {Kind::unit, u" 字 "_s}, {Kind::other, u" · "_s},
          {Kind::number, u"2"_s}, {Kind::unit, u" 时 "_s}, {Kind::number, u"5"_s}, {Kind::unit, u" 分 "_s}}},
        {"no figure", u"- · 0 字 · -"_s,
         {{Kind::other, u"- · "_s}, {Kind::number, u"0"_s}, {Kind::unit, u" 字 "_s}, {Kind::other, u" · -"_s}}},
        {"digits without a unit stay plain", u"第12话"_s, {{Kind::other, u"第12话"_s}}},
        {"empty", QString(), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(smart_metric::spans(row.text, smart_metric::reportUnits()), row.spans);
    }
}

class YearReportTest : public DataCountTest {
protected:
    void SetUp() override
    {
        DataCountTest::SetUp();
        desktop.install();
    }

    // A day record with its characters and active time.
    void putDayWithTime(QDate date, qint64 chars, qint64 activeMillis)
    {
        // putDay() has already stored the row, and putting it again under the same id replaces it,
        // so the characters aren't counted twice. The time at the desk is the active time plus one
        // minute, and the idle time is 30 seconds.
        WriteDayRecordBox row = putDay(date, chars);
        row.realWriteDuration = activeMillis;
        row.writeDuration = activeMillis + 60'000;
        row.idleDuration = 30'000;
        row.createBookCount = 1;
        putRow(row);
    }

    fakes::FakeDesktop desktop;
    QTemporaryDir folder;
};

// The active times add up to 90 + 150 = 240 minutes, or 4:00, and the stay to 91 + 151 = 242, or
// 4:02. The idle time is summed before it is cut to minutes: twice 30 s make 0:01. The day with 0
// characters isn't a writing day, and the row of 31 December 2024 stays out of the sums.
TEST_F(YearReportTest, AYearWithWritingOnlyInMarch)
{
    putDayWithTime(QDate(2025, 3, 5), 1200, 90 * 60'000);
    putDayWithTime(QDate(2025, 3, 20), 300, 150 * 60'000);
    putDay(QDate(2025, 3, 21), 0);
    putDay(QDate(2024, 12, 31), 5000);  // last year
    // The note is created at the fixture's clock, in April 2025, and so counts for the reported
    // year.
    ASSERT_TRUE(NoteDao::addNote(u"灵感"_s, std::nullopt, 0).ok());

    YearReportController controller;
    const TarroYearReport report = controller.countDataForYear(2025).value();
    EXPECT_EQ(report.writeCharCount, 1500);
    EXPECT_EQ(report.writeDays, 2);
    EXPECT_EQ(report.createBookCount, 2);
    EXPECT_EQ(report.createNoteCount, 1);
    EXPECT_EQ(report.createChapterCount, 0);
    EXPECT_EQ(report.activeTime, (HourMinute{4, 0}));
    EXPECT_EQ(report.stayTime, (HourMinute{4, 2}));
    EXPECT_EQ(report.idleTime, (HourMinute{0, 1}));
    // The two days differ on purpose: the 5th has the most characters, the 20th the longest active
    // time. Both best months are March and carry the month's total of 1500.
    ASSERT_EQ(report.dayHighlights.size(), 2);
    EXPECT_EQ(report.dayHighlights[0].title, u"码字最多的一天"_s);
    EXPECT_EQ(report.dayHighlights[0].date, u"03月05日"_s);
    EXPECT_EQ(report.dayHighlights[0].qty, 1200);
    EXPECT_EQ(report.dayHighlights[1].title, u"码字最久的一天"_s);
    EXPECT_EQ(report.dayHighlights[1].date, u"03月20日"_s);
    ASSERT_EQ(report.monthHighlights.size(), 2);
    for (const MonthHighlight& month : report.monthHighlights) {
        SCOPED_TRACE(month.title.toStdString());
        EXPECT_EQ(month.date, u"3月"_s);
        EXPECT_EQ(month.qty, 1500);
    }
    EXPECT_EQ(report.monthHighlights[0].title, u"码字最多的月份"_s);
    EXPECT_EQ(report.monthHighlights[1].title, u"码字最久的月份"_s);
    EXPECT_FALSE(report.daysSinceRegistration) << "no registration time stored";
}

// January has the most characters but one active minute; February has 100 characters and five
// hours. The month of the longest time must therefore show its own 100 characters and not the 9000
// of the other best month.
TEST_F(YearReportTest, EachBestMonthShowsItsOwnMonth)
{
    putDayWithTime(QDate(2025, 1, 10), 9000, 60'000);
    putDayWithTime(QDate(2025, 2, 10), 100, 5 * 3'600'000);
    YearReportController controller;
    const TarroYearReport report = controller.countDataForYear(2025).value();
    EXPECT_EQ(report.monthHighlights[0].date, u"1月"_s);
    EXPECT_EQ(report.monthHighlights[0].qty, 9000);
    EXPECT_EQ(report.monthHighlights[1].date, u"2月"_s);
    EXPECT_EQ(report.monthHighlights[1].qty, 100);
    EXPECT_EQ(report.monthHighlights[1].duration, u"5时0分"_s);
}

TEST_F(YearReportTest, AYearWithoutRecordsShowsNoOverviewCard)
{
    YearReportController controller;
    const TarroYearReport report = controller.countDataForYear(2023).value();
    EXPECT_EQ(report.writeCharCount, 0);
    EXPECT_EQ(report.activeTime, (HourMinute{0, 0}));
    // Day and month highlights are copied into one list of their common base, so a single loop can
    // check that all four have placeholders.
    QList<HighlightBase> highlights(report.dayHighlights.begin(), report.dayHighlights.end());
    highlights.append(QList<HighlightBase>(report.monthHighlights.begin(), report.monthHighlights.end()));
    EXPECT_EQ(highlights.size(), 4);
    for (const HighlightBase& h : highlights) {
        EXPECT_EQ(h.date, u"-"_s);
        EXPECT_EQ(h.qty, 0);
        EXPECT_EQ(h.duration, u"-"_s);
    }
    TarroYearReportPage view(YearReportController::userName(), u"2023"_s, report);
    EXPECT_EQ(view.titleText(), u"未登录的2023年度写作数据"_s);
    // The cards for counts are left out when their figures are 0, while the three times and the
    // four highlights stay, showing zeros or dashes.
    EXPECT_EQ(view.cardLabels(), (QStringList{u"活跃"_s, u"空闲"_s, u"停留"_s, u"码字最多的一天"_s, u"码字最久的一天"_s,
                                              u"码字最多的月份"_s, u"码字最久的月份"_s}));
    EXPECT_EQ(view.cardValue(u"停留"_s), u"0时 0分"_s);
    EXPECT_EQ(view.cardValue(u"码字最多的月份"_s), u"- · 0 字 · -"_s);
    EXPECT_TRUE(view.closingLine().isEmpty()) << "without a registration time the line is left out";
}

// The row of 2024 gives the page a second year to switch to. Registration is 8 days and 22 hours
// before the fixture's clock, and only full days count, so the line says 8 although the dates are
// 9 apart.
TEST_F(YearReportTest, CardsShowForFiguresAboveZeroAndTheDaysSinceRegistrationStay)
{
    putDayWithTime(QDate(2025, 3, 5), 1200, 90 * 60'000);
    putDayWithTime(QDate(2024, 6, 1), 10, 60'000);
    ASSERT_TRUE(AccountUtils::setUsername(u"夜行"_s).ok());
    ASSERT_TRUE(AccountUtils::setRegisterDate(FakeDataAccessContext::localMillis(QDate(2025, 4, 1), QTime(12, 0))).ok());

    YearReportPage page(*std::make_unique<AppContext>());
    const TarroYearReportPage* view = page.report();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleText(), u"夜行的2025年度写作数据"_s);
    EXPECT_EQ(view->cardLabels().mid(0, 3), (QStringList{u"码字个数"_s, u"码字天数"_s, u"新建作品"_s}));
    EXPECT_EQ(view->cardValue(u"码字个数"_s), u"1200 字"_s);
    EXPECT_EQ(view->cardValue(u"活跃"_s), u"1时 30分"_s);
    EXPECT_EQ(view->cardValue(u"码字最多的一天"_s), u"03月05日 · 1200 字 · 1时30分"_s);
    EXPECT_EQ(view->closingLine(), u"与Pennova相识 8 天"_s) << "from 1 April noon to 10 April 10:00";

    page.controller()->setYear(2024);
    // Changing the year replaces the report, so it is fetched afresh, with a null check first, and
    // the earlier view pointer is no longer used.
    ASSERT_TRUE(waitUntil([&] { return page.report() && page.report()->titleText() == u"夜行的2024年度写作数据"_s; }));
    EXPECT_EQ(page.report()->cardValue(u"码字个数"_s), u"10 字"_s);
    // The days since registration are counted up to today and not to the end of the shown year, so
    // they are the same for 2024.
    EXPECT_EQ(page.report()->closingLine(), u"与Pennova相识 8 天"_s);
    EXPECT_EQ(page.controller()->state.years(), (QList<int>{2024, 2025}));
}

class YearReportExportTest : public YearReportTest {
protected:
    void SetUp() override
    {
        YearReportTest::SetUp();
        // Stored before the page is made, so that the report it opens with already has figures.
        putDayWithTime(QDate(2025, 3, 5), 1200, 90 * 60'000);
        page = std::make_unique<YearReportPage>(context);
        page->resize(1000, 900);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        ASSERT_TRUE(waitUntil([&] { return page->report() && page->report()->isVisible(); }));
        // Records the path in place of the page's own way of opening the result, so a test can
        // tell whether and with what it was called.
        page->controller()->openResult = [this](const QString& path) { opened.append(path); };
    }
    void TearDown() override
    {
        // The page goes first, while the store and the global state it works with still exist; the
        // base class resets them afterwards.
        page.reset();
        YearReportTest::TearDown();
    }

    AppContext context;
    std::unique_ptr<YearReportPage> page;
    QStringList opened;
};

// No answer is queued, which the fake dialog treats as a cancel. The suggested name is the
// report's title with a suffix, and the loading display must not remain.
TEST_F(YearReportExportTest, ACancelledDialogWritesNothing)
{
    page->controller()->shareLongPic();
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"导出年报图片"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].fileName, u"未登录的2025年度写作数据_Pennova.png"_s);
    EXPECT_EQ(lastToastText(), u"已取消导出"_s);
    EXPECT_FALSE(RvDialog::isLoadingShown());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(YearReportExportTest, ThePictureIsWrittenAndShown)
{
    ASSERT_TRUE(AccountUtils::setUsername(u"a/b:c"_s).ok());
    // The name is read when the file name is made, so a nickname set after the page was built
    // counts. The slash and the colon each become an underscore.
    EXPECT_EQ(page->controller()->exportFileName(), u"a_b_c的2025年度写作数据_Pennova.png"_s)
        << "a nickname never points into another folder";
    const QString path = folder.filePath(u"年报.png"_s);
    desktop.fileDialogs->answers = {path};
    page->controller()->shareLongPic();
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_FALSE(RvDialog::isLoadingShown());
    const QImage image = QImageReader(path).read();
    ASSERT_FALSE(image.isNull());
    // A lower bound, since the picture may have more pixels than the widget's logical width.
    EXPECT_GE(image.width(), page->report()->width());
}

TEST_F(YearReportExportTest, AFailedWriteLeavesTheOldFileWholeAndSaysSo)
{
    const QString path = folder.filePath(u"年报.png"_s);
    const QByteArray old("the picture exported last year");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    desktop.fileDialogs->answers = {path};
    {
        // The limit of 64 bytes is too small for the picture, so writing fails partway. It lasts
        // for this block only and is lifted before the results are checked.
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied());
        page->controller()->shareLongPic();
    }
    EXPECT_EQ(lastToastText(), u"导出失败，请重试"_s);
    EXPECT_FALSE(RvDialog::isLoadingShown());
    EXPECT_TRUE(opened.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old bytes must be unchanged, and the listing below must show a single file, so a
    // temporary file used for writing has to be removed on failure too.
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"年报.png"_s}) << "no partial file stays";
}

// Follows the whole path of a user: a right click on the report, the menu with its single entry,
// then the save dialog. A page of its own is used here in place of the fixture's.
TEST_F(YearReportExportTest, AClickOnTheReportOffersTheExport)
{
    // On the window's navigator, where the menu can open.
    auto* shown = new YearReportPage(context);
    navigator->pushPage(shown, u"/Report"_s);
    ASSERT_TRUE(waitUntil([&] { return shown->report() && shown->report()->isVisible(); }));
    shown->controller()->openResult = [this](const QString& path) { opened.append(path); };
    QTest::mouseClick(shown->report(), Qt::RightButton, {}, QPoint(60, 40));
    RvPopupMenuCard* card = nullptr;
    // The condition also keeps the found card, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (card = top<RvPopupMenuCard>()) != nullptr; }));
    // Puts the menu at its end state right away, so the picture and the tap don't depend on how
    // far its opening has come.
    card->setProgress(1);
    ASSERT_EQ(card->entries().size(), 1);
    saveScreenshot(host.get(), u"year_report"_s);
    tap(card->entries().first());
    ASSERT_TRUE(waitUntil([&] { return !desktop.fileDialogs->requests.isEmpty(); }));
    EXPECT_EQ(desktop.fileDialogs->requests.first().title, u"导出年报图片"_s);
    // As no answer was queued, the export ends as cancelled, which shows that the menu entry leads
    // to the same export as a direct call.
    EXPECT_EQ(lastToastText(), u"已取消导出"_s);
}

} // namespace
