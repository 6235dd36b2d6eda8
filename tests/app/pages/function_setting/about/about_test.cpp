/*
 * Checks the release notes, the version text, the download code and the About page with its rows.
 * The plain tests read the release list and call the static helpers of the controller without a
 * server. The AboutTest cases answer the group request from a fake server and look at the
 * clipboard and the overlay for the result. The last case walks through the real navigator: it
 * opens the About page, taps three of its rows and ends in the update log, whose entry count must
 * match the one in the list test.
 */
#include "../../../network/server_fixture.h"
#include "app/config/app_context.h"
#include "app/config/product_links.h"
#include "app/pages/function_setting/about/about_controller.h"
#include "app/pages/function_setting/about/about_page.h"
#include "app/pages/function_setting/about/update_log_page.h"
#include "app/pages/function_setting/about/update_log_state.h"
#include "app/router/route_map.h"
#include "app/widgets/qr_code_view.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_step_line.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// "V 2.1.0 (2026年1月18日)": the version and the date without leading zeros.
const QRegularExpression kHeading(u"^V (\\d+)\\.(\\d+)\\.(\\d+) \\(([1-9]\\d{3})年([1-9]\\d?)月([1-9]\\d?)日\\)$"_s);

// The headings are parsed rather than compared as text, so order, dates and gaps are checked for
// the whole list while only a few entries are pinned word for word. Adding a release means
// changing the count and the first entry here, and the count in the page test at the end.
TEST(UpdateLogStateTest, ListsTheReleasesNewestFirstWithTheirTellingNotes)
{
    const QList<UpdateLogData> list = UpdateLogState().list;
    // This stops the test on a wrong count, since first() and last() below need a list that isn't
    // empty.
    ASSERT_EQ(list.size(), 105);
    EXPECT_EQ(list.first().title, u"V 2.1.0 (2026年1月18日)"_s);
    EXPECT_EQ(list.first().content, u"1. 优化：查找替换过程中切换章节，自动重新查找；\n"
                                    u"2. 优化：【拼字房间】选中文字删除不计入拼字字数；\n"
                                    u"3. 修复：点击【专注模式】弹出阅读本章的问题；"_s);
    EXPECT_EQ(list.last().title, u"V 1.0.0 (2023年5月28日)"_s);
    EXPECT_EQ(list.last().content, u"首次发布，欢迎体验！"_s);

    QStringList versions;
    QDate previousDate;
    // Starting at the largest int lets the first entry pass the strict comparison, as it has no
    // predecessor.
    int previousVersion = INT_MAX;
    for (const UpdateLogData& entry : list) {
        const auto heading = kHeading.match(entry.title);
        ASSERT_TRUE(heading.hasMatch()) << entry.title.toStdString();
        const QDate date(heading.captured(4).toInt(), heading.captured(5).toInt(), heading.captured(6).toInt());
        ASSERT_TRUE(date.isValid()) << entry.title.toStdString();
        // Packs the three parts into one number that sorts like the version: 2.1.0 gives 20100 and
        // 1.0.2 gives 10002. The order holds as long as the second and third parts stay below 100;
        // a third part of 100 would collide with the next second part.
        const int version = heading.captured(1).toInt() * 10000 + heading.captured(2).toInt() * 100
                            + heading.captured(3).toInt();
        EXPECT_LT(version, previousVersion) << "newest first, each version once: " << entry.title.toStdString();
        // A default QDate is invalid, so the first entry skips this check. Later dates may repeat
        // but not rise, unlike the versions, which must fall strictly.
        if (previousDate.isValid())
            EXPECT_LE(date, previousDate) << "two entries may share a date, never go forward: " << entry.title.toStdString();
        previousVersion = version;
        previousDate = date;
        versions << heading.captured(1) + u'.' + heading.captured(2) + u'.' + heading.captured(3);
        EXPECT_FALSE(entry.content.trimmed().isEmpty()) << entry.title.toStdString();
    }
    // These numbers are gaps in the sequence. The comparison uses the bare version rebuilt from
    // the captures, so the date in the heading can't cause a match.
    for (const QString& missing : {u"2.0.8"_s, u"1.8.3"_s, u"1.2.2"_s, u"1.0.4"_s, u"1.0.1"_s})
        EXPECT_FALSE(versions.contains(missing)) << missing.toStdString();
    // The space at the end of the prefix matters: without it a heading for 1.0.20 would match as
    // well.
    const auto v102 = std::find_if(list.begin(), list.end(),
                                   [](const UpdateLogData& e) { return e.title.startsWith(u"V 1.0.2 "_s); });
    ASSERT_NE(v102, list.end());
    EXPECT_EQ(v102->content, u"支持作品分类功能"_s);
}

// Numbered notes count up from 1 on their own lines.
TEST(UpdateLogStateTest, NumberedNotesCountUpLineByLine)
{
    // Needs digits at the line start, a dot, one space and then some text, so an empty note such
    // as "3. " doesn't count as numbered.
    const QRegularExpression numbered(u"^(\\d+)\\. \\S"_s);
    for (const UpdateLogData& entry : UpdateLogState().list) {
        const QStringList lines = entry.content.split(u'\n');
        // The first line decides for the whole entry. A single plain note such as the one of 1.0.0
        // is skipped, but once the first line is numbered every further line must be too, so a
        // note wrapped onto a second line fails.
        if (!numbered.match(lines.first()).hasMatch())
            continue;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto line = numbered.match(lines.at(i));
            ASSERT_TRUE(line.hasMatch()) << entry.title.toStdString() << " line " << i;
            EXPECT_EQ(line.captured(1).toInt(), i + 1) << entry.title.toStdString();
        }
    }
}

TEST(AboutControllerTest, ShowsTheVersionNameWithoutTheBuildNumber)
{
    // Everything from the plus sign on is dropped, and the "v" is put in front only when something
    // is left: "2.1.0+210" gives "v2.1.0", while "+7" gives an empty text and not a lone "v".
    const struct {
        QString platform, shown;
    } cases[] = {
        {u"2.1.0+210"_s, u"v2.1.0"_s},
        {u"2.1.0"_s, u"v2.1.0"_s},
        {u""_s, u""_s},
        {u"+7"_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AboutController::versionText(c.platform), c.shown) << c.platform.toStdString();
}

// Checks the widget's properties for both themes first, then lets an outside reader decode the
// painted picture. The second part catches a code that has the right text stored but can't be
// scanned.
TEST(AboutControllerTest, TheDownloadCodeIsBlackByDayAndWhiteByNightAndReadsAsTheDownloadPage)
{
    for (const bool dark : {false, true}) {
        // The test owns the returned widget, and the code found inside is its child, so that
        // pointer is good only until the end of the round.
        std::unique_ptr<QWidget> content(AboutController::downloadCode(dark));
        auto* code = content->findChild<QrCodeView*>();
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(code->text(), ProductLinks::downloadPage);
        EXPECT_EQ(code->size(), QSize(200, 200));
        EXPECT_EQ(code->color(), dark ? QColor(Qt::white) : QColor(Qt::black)) << dark;
        ASSERT_NE(content->findChild<QLabel*>(), nullptr);
        EXPECT_EQ(content->findChild<QLabel*>()->text(), AboutController::kDownloadCaption);
    }
    const QString reader = QStandardPaths::findExecutable(u"zbarimg"_s);
    // A missing reader fails the test instead of skipping it, so the scan can't drop out of a run
    // unnoticed.
    ASSERT_FALSE(reader.isEmpty()) << "zbarimg (zbar-tools) is installed by scripts/setup test";
    std::unique_ptr<QWidget> content(AboutController::downloadCode(false));
    auto* code = content->findChild<QrCodeView*>();
    QImage picture(code->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before painting. White suits the black
    // day code; the white night code would vanish on it.
    picture.fill(Qt::white);
    code->render(&picture);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"download.png"_s);
    ASSERT_TRUE(picture.save(file));
    QProcess scan;
    // With --raw the reader prints the content without the type prefix, and -q drops its summary.
    // What remains is the text and a line end, which trimmed() removes before the comparison.
    scan.start(reader, {u"--raw"_s, u"-q"_s, file});
    ASSERT_TRUE(scan.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()).trimmed(), ProductLinks::downloadPage);
}

// Joins the fake server with the overlay window, so a test can set an answer, run the request and
// then look for a sheet or a copied text.
class AboutTest : public ServerFixtureOn<OverlayFixture> {
protected:
    void TearDown() override
    {
        // The registry is shared by the whole process, so it is emptied here to keep one test's
        // state out of the next. The base teardown has to be called by hand, as this override
        // replaces it.
        platform::state::Registry::instance().clear();
        ServerFixtureOn<OverlayFixture>::TearDown();
    }

    static QJsonObject group(const QString& name, std::optional<QString> note)
    {
        // Without a note the key is left out altogether, which is a different answer from a note
        // with an empty text.
        QJsonObject row{{u"dicName"_s, name}};
        if (note)
            row.insert(u"dicNote"_s, *note);
        return row;
    }
    void answerGroups(const QString& code, std::optional<QJsonArray> rows)
    {
        // The error text is sent with every code, so a success must be told by the code alone.
        // With no rows the "data" key is missing, while an empty array sends it as [].
        QJsonObject body{{u"code"_s, code}, {u"msg"_s, u"服务器繁忙"_s}};
        if (rows)
            body.insert(u"data"_s, *rows);
        fake.on("GET", u"/Orvex/v1/dic/getDicByType"_s,
                FakeAnswer(200, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    // Runs the group request and waits for its answer to be handled.
    void askForGroups(AboutController& controller)
    {
        // The fake keeps the requests of earlier rounds, so the wait looks for growth over this
        // count. The request being recorded doesn't mean the answer has arrived, hence the short
        // pause after it.
        const qsizetype before = fake.requests().size();
        controller.addQQGroup();
        ASSERT_TRUE(waitFor([&] { return fake.requests().size() > before; }));
        QTest::qWait(50);
    }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(AboutTest, TheGroupListDecidesWhatIsCopied)
{
    // The failed case carries a good row on purpose: with code "0" its note 111 must not reach the
    // clipboard.
    const struct {
        const char* name;
        QString code;
        std::optional<QJsonArray> rows;
        QString copied;
    } cases[] = {
        {"no list: the built-in number", u"1"_s, std::nullopt, ProductLinks::builtInQqGroup},
        {"an empty list: the built-in number", u"1"_s, QJsonArray{}, ProductLinks::builtInQqGroup},
        {"one row: its note without a choice", u"1"_s, QJsonArray{group(u"一群"_s, u"111"_s)}, u"111"_s},
        {"one row without a note: empty", u"1"_s, QJsonArray{group(u"一群"_s, std::nullopt)}, u""_s},
        {"a failed answer copies nothing", u"0"_s, QJsonArray{group(u"一群"_s, u"111"_s)}, u"unchanged"_s},
    };
    AboutController controller;
    controller.start();
    for (const auto& c : cases) {
        // The marker is set anew in each round. The first two cases expect the same number, so
        // without it the second would pass on the text left by the first.
        QGuiApplication::clipboard()->setText(u"unchanged"_s);
        answerGroups(c.code, c.rows);
        askForGroups(controller);
        EXPECT_EQ(clipboard(), c.copied) << c.name;
        EXPECT_EQ(overlay->topRoute(), nullptr) << c.name << ": no choice is offered";
        EXPECT_EQ(fake.requests().last().query.queryItemValue(u"dicType"_s), AboutController::kGroupDicType);
        EXPECT_EQ(fake.requests().last().query.queryItemValue(u"isNight"_s), u"false"_s);
    }
}

TEST_F(AboutTest, SeveralGroupsAreOfferedByNameAndTheChosenNoteIsCopied)
{
    AboutController controller;
    controller.start();
    QGuiApplication::clipboard()->setText(u"unchanged"_s);
    // Two rows are enough to bring up the sheet; a single row, as in the test above, is copied at
    // once.
    answerGroups(u"1"_s, QJsonArray{group(u"一群（已满）"_s, u"111"_s), group(u"二群"_s, u"222"_s)});
    askForGroups(controller);
    auto* sheet = top<RvActionListBottomSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->rows().size(), 2);
    EXPECT_EQ(sheet->rows()[0]->findChild<QLabel*>()->text(), u"一群（已满）"_s);
    EXPECT_EQ(sheet->rows()[1]->findChild<QLabel*>()->text(), u"二群"_s);
    EXPECT_EQ(clipboard(), u"unchanged"_s) << "nothing is copied before the choice";
    // The second row is tapped because its note 222 differs from the first one's 111, which shows
    // that the choice counts and not the position of the default.
    tap(sheet->rows()[1]);
    EXPECT_EQ(clipboard(), u"222"_s);
}

TEST_F(AboutTest, AnAnswerAfterThePageClosedChangesNothing)
{
    answerGroups(u"1"_s, QJsonArray{group(u"一群"_s, u"111"_s)});
    fake.on("GET", u"/Orvex/v1/dic/getDicByType"_s,
            FakeAnswer(200, R"({"code":"1","data":[{"dicName":"a","dicNote":"111"}]})").withDelay(200));
    QGuiApplication::clipboard()->setText(u"unchanged"_s);
    {
        // The block ends the controller's life after the request has reached the fake but before
        // its answer, which is held back for 200 ms.
        AboutController controller;
        controller.start();
        controller.addQQGroup();
        ASSERT_TRUE(waitFor([&] { return !fake.requests().isEmpty(); }));
    }
    // Waiting 400 ms outlasts the 200 ms delay, so the late answer has had its chance to touch the
    // clipboard.
    QTest::qWait(400);
    EXPECT_EQ(clipboard(), u"unchanged"_s);
}

TEST_F(AboutTest, ThePagesShowTheVersionTheFourRowsAndTheWholeLog)
{
    // The version is set for the whole application and must be in place before the page opens; the
    // end of the test puts it back to empty.
    QCoreApplication::setApplicationVersion(u"2.1.0+210"_s);
    AppContext context;
    context.neighbours = HomeNeighbours{};
    // The navigator gets a pointer to this local table, so it has to let go of it before the
    // function returns.
    const platform::state::RouteTable table = RouteMap::routeTable(context);
    navigator->setRouteTable(&table);
    RouteMap::goAboutPage();
    QTest::qWait(50);
    auto* about = qobject_cast<AboutPage*>(navigator->current()->page);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->versionLabel()->text(), u"v2.1.0"_s);
    QStringList titles;
    // The cast isn't checked at run time: a row whose title view is no QLabel would be undefined
    // behaviour here, not a failed expectation.
    for (RvDetailsItemView* row : about->rows())
        titles << static_cast<QLabel*>(row->titleView())->text();
    EXPECT_EQ(titles, (QStringList{u"加入用户QQ群"_s, u"App下载"_s, u"推荐给好友"_s, u"更新日志"_s}));
    host->grab().save(u"/tmp/about_page.png"_s);

    QStringList opened;
    // The replacement records the address and reports success, so no mail program is started. It
    // holds a reference to the local list and is therefore taken out again right after the tap.
    RouteMap::setUrlOpener([&opened](const QString& url) { opened << url; return true; });
    tap(about->rows()[2]->surface());
    RouteMap::setUrlOpener({});
    ASSERT_EQ(opened.size(), 1) << "the third row recommends the product by mail";
    EXPECT_TRUE(opened.first().startsWith(u"mailto:"_s));
    // The link sits percent-encoded inside the mail address, so it is decoded before the search.
    EXPECT_TRUE(QUrl::fromPercentEncoding(opened.first().toUtf8()).contains(ProductLinks::downloadPage));

    tap(about->rows()[1]->surface());
    ASSERT_NE(overlay->topRoute(), nullptr) << "the second row shows the download code";
    EXPECT_NE(overlay->topRoute()->content()->findChild<QrCodeView*>(), nullptr);
    QTest::qWait(300);
    host->grab().save(u"/tmp/about_download_dialog.png"_s);
    overlay->popTop();
    QTest::qWait(300);


    tap(about->rows()[3]->surface());
    QTest::qWait(50);
    // current() may be null, so it is tested before its page is read; a page of another type also
    // ends as null through the cast.
    auto* log = qobject_cast<UpdateLogPage*>(navigator->current() ? navigator->current()->page : nullptr);
    ASSERT_NE(log, nullptr) << "the last row opens the update log";
    const QList<RvStepLine*> entries = log->entries();
    ASSERT_EQ(entries.size(), 105);
    // The connecting line must not stick out at either end: the first entry has no line above it
    // and the last none below.
    EXPECT_FALSE(entries.first()->showsTopLine());
    EXPECT_TRUE(entries.first()->showsBottomLine());
    EXPECT_TRUE(entries.last()->showsTopLine());
    EXPECT_FALSE(entries.last()->showsBottomLine());
    host->grab().save(u"/tmp/update_log_page.png"_s);
    // The pages are closed while the table still exists, and then the pointer to it is cleared.
    navigator->closeAll();
    navigator->setRouteTable(nullptr);
    QCoreApplication::setApplicationVersion(QString());
}

} // namespace
