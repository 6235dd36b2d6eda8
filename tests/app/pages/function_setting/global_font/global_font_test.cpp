// The global font page against the loopback server: the font list, downloads that arrive whole,
// are cut short or go silent, applying a downloaded or a local font (real font files that the
// toolkit loads, and files it cannot), the long-press rules, going back to the built-in font, the
// family the root application then draws with, and the way there from the settings tab.
#include "../../../network/server_fixture.h"
#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/my_app.h"
#include "app/pages/function_setting/function_setting_page.h"
#include "app/pages/function_setting/global_font/global_font_controller.h"
#include "app/pages/function_setting/global_font/global_font_page.h"
#include "app/pages/home/home_module_pages.h"
#include "app/router/route_map.h"
#include "app/widgets/vn_setting_item_view.h"
#include "lumenkit/utils/event_bus.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/button/rv_small_button.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"
#include "lumenkit/network/file_preview_http.h"
#include "platform/state/registry.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"
#include "support/scoped_env.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QBuffer>

using namespace Qt::StringLiterals;

namespace {

// SetUp stops every test here when this file is absent. The second font is checked only where a
// test reads it. It is a .ttc collection, so the two together cover a single face and a file that
// holds several.
const QString kDejaVu = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s;
const QString kUkai = u"/usr/share/fonts/truetype/arphic/ukai.ttc"_s;
const QString kDicPath = u"/Orvex/v1/dic/getDicByType"_s;

// An unreadable file gives the same empty result as an empty one. The test that serves real fonts
// therefore asserts that the source bytes are not empty before it compares anything with them.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion returns from this helper only, so the calling test goes on with the failure
// recorded. The bytes are flushed and the file closed when the local QFile goes out of scope,
// before the caller reads it back.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Collects the warnings written while it lives.
class LogCapture {
public:
    // The handler goes in before the pointer is set, and handle() drops what arrives in between
    // because it tests for null. What it takes is not passed on to the previous handler, so it
    // does not show in the test output.
    LogCapture() { _previous = qInstallMessageHandler(&LogCapture::handle); current() = this; }
    ~LogCapture()
    {
        // Qt gets its former handler back first and the pointer is cleared after that, so a later
        // message cannot reach a destroyed object through current().
        qInstallMessageHandler(_previous);
        current() = nullptr;
    }
    QStringList lines;

private:
    // Qt takes a plain function as its message handler, with no room for an object, so the live
    // instance is reached through this static. There is one slot, which means two captures must
    // not overlap.
    static LogCapture*& current()
    {
        static LogCapture* instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (current() && type >= QtWarningMsg)
            current()->lines << message;
    }
    QtMessageHandler _previous = nullptr;
};

// One entry of the served list. A null file leaves the dicNote key out of the JSON, while an empty
// one is sent as an empty string, so both forms of a missing name can be tested.
struct Row {
    QString name, file, preview, address;
};

// Puts the server, overlay and database fixtures together and adds a font folder private to each
// test. The root application is not part of every test: only those that call startApp() have one,
// and the rest look at the page, the stored name and the folder.
class GlobalFontTest : public ServerFixtureOn<OverlayFixtureOn<DaoTest>> {
protected:
    void SetUp() override
    {
        ServerFixtureOn<OverlayFixtureOn<DaoTest>>::SetUp();
        ASSERT_TRUE(temp.isValid());
        // TMPDIR has to point at the private folder before the font path is asked for.
        // QDir::tempPath() reads that variable on Unix, so a path built on it then falls inside
        // the folder that is removed with the test.
        tmpDir.emplace("TMPDIR", temp.path().toUtf8());
        fonts = Global::getFontPath();
        desktop.install();
        ASSERT_TRUE(QFileInfo::exists(kDejaVu)) << "scripts/setup installs fonts-dejavu-core";
    }
    void TearDown() override
    {
        // The pages go first, since closing one ends its download. The wait below would otherwise
        // depend on a transfer that a test left stalled.
        navigator->closeAll();
        platform::state::Registry::instance().clear();
        // The downloads go through the file server's client, which the fixture does not watch.
        EXPECT_TRUE(waitFor([] { return FilePreviewHttp::http().client().inFlight() == 0; }));
        // processEvents() leaves deleteLater() requests pending when no event loop is running, so
        // they are delivered by hand here. Objects of the closed pages are then gone before the
        // network thread is settled and the root application destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleNetworkThread(FilePreviewHttp::http().client());
        app.reset();
        // The application font is global to the process and the root application changes it.
        // Without this a later test would start with DejaVu Sans. The value is empty when
        // startApp() was never called, and then there is nothing to undo.
        if (savedFont)
            QApplication::setFont(*savedFont);
        EventFactory::destroy();
        tmpDir.reset();
        ServerFixtureOn<OverlayFixtureOn<DaoTest>>::TearDown();
    }

    // Encodes the rows as the list answer. Several tests call this again for the same path inside
    // a loop and rely on the newest answer being the one served.
    void answerRows(const QList<Row>& rows, const QByteArray& code = "1")
    {
        QJsonArray data;
        for (const Row& r : rows) {
            QJsonObject row{{u"dicName"_s, r.name}, {u"dicNote3"_s, r.preview}, {u"dicNote4"_s, r.address}};
            if (!r.file.isNull())
                row.insert(u"dicNote"_s, r.file);
            data.append(row);
        }
        const QJsonObject body{{u"code"_s, QString::fromLatin1(code)}, {u"msg"_s, u"ok"_s}, {u"data"_s, data}};
        fake.on("GET", kDicPath, FakeAnswer(200, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }

    // The page on the navigator once its list has arrived.
    GlobalFontPage* open(GlobalFontController::Options options = {.stallTimeoutMs = 400})
    {
        // The count is taken before the page exists. Nothing is in flight at that moment either,
        // so a wait on the in-flight count alone would pass before the list had even been asked
        // for.
        const qsizetype asked = fake.requests().size();
        auto* shown = new GlobalFontPage(new GlobalFontController(options));
        navigator->pushPage(shown, RouteMap::globalFont);
        EXPECT_TRUE(waitFor([&] { return fake.requests().size() > asked && network::Http::client().inFlight() == 0; }));
        // Two passes, so that work which the first one posts, such as a rebuild of the rows, gets
        // its turn before the test looks at the page.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return shown;
    }

    // A tap as a person makes it, far enough from the last one for the repeated-click guard.
    static void click(QWidget* widget)
    {
        RvMultiClickUtil::reset();
        tap(widget);
    }
    // The texts come in row order. 应用 (apply) marks a row whose file is in the folder and 下载
    // (download) one whose file is not, so this list is how the tests read the state of each row.
    static QStringList buttonTexts(GlobalFontPage* page)
    {
        QStringList texts;
        for (RvSmallButton* button : page->rowButtons())
            texts << button->label()->text();
        return texts;
    }
    // Presses the row's button and waits until a download it started has ended.
    void press(GlobalFontPage* page, int row)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_LT(row, page->rowButtons().size());
        click(page->rowButtons().at(row)->inkWell());
        // A press that applies a font starts no download, so the wait passes at once. For a press
        // that downloads, the controller must already report the download when click() returns.
        ASSERT_TRUE(waitFor([&] { return !page->controller()->isDownloading(); }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    int requestsFor(const QString& path) const
    {
        int count = 0;
        // The comparison adds 1 or 0. The recorded path does not include the query, so a download
        // from "/files/dejavu.ttf?token=secret" counts for "/files/dejavu.ttf".
        for (const FakeRequest& r : fake.requests())
            count += r.path == path;
        return count;
    }
    // Hidden files are listed too, so a partial download left under a name with a leading dot
    // would also be found.
    QStringList fontFiles() const { return QDir(fonts).entryList(QDir::Files | QDir::Hidden); }

    // A root application on this test's preferences, to see the family it draws with.
    MyApp& startApp()
    {
        // The font is saved before the root application is built, because afterwards it may
        // already be the one the application has set.
        savedFont = QApplication::font();
        MyApp::Options options;
        // An empty home page keeps the real one and its requests out of these tests, and the empty
        // exit function keeps the application from ending the test process.
        options.homePage = [] { return new QWidget; };
        options.exitProgram = [](int) {};
        app = std::make_unique<MyApp>(nullptr, desktop.services, context, std::move(options));
        return *app;
    }
    // Waits for the root application's next rebuild after `before`.
    bool rebuiltAfter(int before) { return waitFor([&] { return app->buildCount() > before; }); }

    QTemporaryDir temp;
    std::optional<ScopedEnv> tmpDir;
    QString fonts;
    fakes::FakeDesktop desktop;
    AppContext context;
    std::unique_ptr<MyApp> app;
    // Holds a value only after startApp(). TearDown() uses that to tell whether the font has to be
    // put back.
    std::optional<QFont> savedFont;
    // Must stay above the override, which binds to it: members are built in the order of
    // declaration and destroyed in reverse, so the recorder outlives its use.
    FeedbackRecorder feedback;
    ApiFeedback::Override useFeedback{feedback};
};

// Four rows, and only the first has a file that counts. The others have no file, a name that
// climbs out of the folder, and no name at all.
TEST_F(GlobalFontTest, TheListMarksTheFontsWhoseFilesAreThere)
{
    writeFile(fonts + u"have.ttf"_s, "x");
    // This file really exists where the row's "../" is meant to lead. The row must show 下载 because
    // its name is refused, not because nothing was found.
    writeFile(temp.filePath(u"outside.ttf"_s), "x");
    answerRows({{u"已下载"_s, u"have.ttf"_s, {}, fake.url(u"/have.ttf"_s)},
                {u"未下载"_s, u"new.ttf"_s, {}, fake.url(u"/new.ttf"_s)},
                {u"外面的"_s, u"../outside.ttf"_s, {}, fake.url(u"/o.ttf"_s)},
                {u"无名"_s, QString(), {}, fake.url(u"/n.ttf"_s)}});
    GlobalFontPage* page = open();
    const FakeRequest& asked = fake.requests().last();
    EXPECT_EQ(param(asked, u"dicType"_s), u"noteFonts"_s);
    EXPECT_EQ(param(asked, u"isNight"_s), u"false"_s);
    EXPECT_EQ(buttonTexts(page), (QStringList{u"应用"_s, u"下载"_s, u"下载"_s, u"下载"_s}))
        << "a name that leaves the folder, or none, is no downloaded file";
    EXPECT_FALSE(page->showsEmptyView());
    EXPECT_EQ(page->currentFontLabel()->text(), u"当前字体：楷体(默认)"_s);
}

// An empty list, a null list, a refusal with code 0 and a body that cannot be parsed must all end
// in the same view. The page is closed after each case, so the next one starts with a fresh
// controller.
TEST_F(GlobalFontTest, NoListShowsTheEmptyView)
{
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"no rows", R"({"code":"1","data":[]})"},
        {"no data", R"({"code":"1","data":null})"},
        {"refused", R"({"code":"0","msg":"维护中"})"},
        {"not JSON", "<html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.on("GET", kDicPath, FakeAnswer(200, c.body));
        GlobalFontPage* page = open();
        EXPECT_TRUE(page->showsEmptyView());
        EXPECT_TRUE(page->rowButtons().isEmpty());
        navigator->closeAll();
        QCoreApplication::processEvents();
    }
}

TEST_F(GlobalFontTest, ADownloadedFontIsAppliedLaterWithoutASecondDownload)
{
    const QByteArray font = bytesOf(kDejaVu);
    fake.on("GET", u"/files/dejavu.ttf"_s, FakeAnswer(200, font));
    answerRows({{u"DejaVu"_s, u"dejavu.ttf"_s, {}, fake.url(u"/files/dejavu.ttf?token=secret"_s)}});
    MyApp& root = startApp();
    GlobalFontPage* page = open();
    ASSERT_EQ(buttonTexts(page), QStringList{u"下载"_s});

    // A plain click instead of press(), because press() returns only after the download has ended
    // and the overlay could no longer be seen.
    click(page->rowButtons().at(0)->inkWell());
    ASSERT_NE(overlay->loading(), nullptr) << "the download blocks input while it runs";
    EXPECT_TRUE(overlay->loading()->progress().has_value());
    ASSERT_TRUE(waitFor([&] { return !page->controller()->isDownloading(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(lastToastText(), u"下载成功！"_s);
    EXPECT_EQ(bytesOf(fonts + u"dejavu.ttf"_s), font);
    EXPECT_EQ(fontFiles(), QStringList{u"dejavu.ttf"_s}) << "no temporary file stays";
    EXPECT_EQ(buttonTexts(page), QStringList{u"应用"_s});
    EXPECT_TRUE(AccountUtils::getCustomFontName().isEmpty()) << "a download does not apply the font";

    // The count is read just before applying, so that a rebuild from an earlier cause cannot
    // satisfy the wait further down.
    const int builds = root.buildCount();
    press(page, 0);
    // Still one request after the second press: applying reads the file in the folder and does not
    // fetch it again.
    EXPECT_EQ(requestsFor(u"/files/dejavu.ttf"_s), 1);
    EXPECT_EQ(AccountUtils::getCustomFontName(), u"dejavu.ttf"_s) << "the file name is stored, as other devices read it";
    EXPECT_EQ(Global::fontFamilyOf(u"dejavu.ttf"_s), u"DejaVu Sans"_s);
    EXPECT_EQ(page->currentFontLabel()->text(), u"当前字体：dejavu.ttf"_s);
    ASSERT_TRUE(rebuiltAfter(builds)) << "applying announces a theme change";
    EXPECT_EQ(MyApp::customFontFamily(), u"DejaVu Sans"_s) << "the root application draws with the font's family";
    // The custom family stands first and the built-in one second, so Qt can take characters the
    // first lacks, such as Chinese ones in DejaVu Sans, from the second.
    EXPECT_EQ(QApplication::font().families().value(0), u"DejaVu Sans"_s);
    EXPECT_EQ(QApplication::font().families().value(1), MyApp::kDefaultFontFamily);
}

TEST_F(GlobalFontTest, RealFontFilesComeFromTheServerAndLoad)
{
    const struct {
        QString source, file, family;
    } cases[] = {
        {kDejaVu, u"DejaVuSans.ttf"_s, u"DejaVu Sans"_s},
        {kUkai, u"楷体.ttc"_s, u"AR PL UKai"_s},
    };
    // One root application serves both cases, so the second font also has to replace the first one
    // and not only the built-in font.
    MyApp& root = startApp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QByteArray bytes = bytesOf(c.source);
        ASSERT_FALSE(bytes.isEmpty()) << "scripts/setup installs the font packages";
        // The served path keeps the source's own name while the row carries another: ukai.ttc is
        // served and must be stored as 楷体.ttc. This shows that the stored name comes from the row
        // and not from the address.
        const QString path = u"/f/"_s + QFileInfo(c.source).fileName();
        fake.on("GET", path, FakeAnswer(200, bytes));
        answerRows({{c.family, c.file, {}, fake.url(path)}});
        // Ten seconds in place of the usual 400 ms, so that a slow moment while a whole font file
        // is being sent is not taken for silence.
        GlobalFontPage* page = open({.stallTimeoutMs = 10000});
        press(page, 0);
        ASSERT_EQ(bytesOf(fonts + c.file), bytes);
        const int builds = root.buildCount();
        press(page, 0);
        EXPECT_EQ(AccountUtils::getCustomFontName(), c.file);
        ASSERT_TRUE(rebuiltAfter(builds));
        // Only the start is compared, since the faces in a collection carry longer names, such as
        // "AR PL UKai CN" for "AR PL UKai".
        EXPECT_TRUE(MyApp::customFontFamily().startsWith(c.family)) << MyApp::customFontFamily().toStdString();
        navigator->closeAll();
        QCoreApplication::processEvents();
    }
}

// Four ways for a download to fail: the connection closes early, it falls silent part way, no
// answer comes, or the server says 404. The user must see the same message for all of them, and
// the folder must stay empty.
TEST_F(GlobalFontTest, ACutShortOrSilentDownloadLeavesNoFileAndSaysSo)
{
    const QByteArray font = bytesOf(kDejaVu);
    const struct {
        const char* name;
        FakeAnswer answer;
    } cases[] = {
        {"closed after 1000 bytes", FakeAnswer(200, font).closeAfter(1000)},
        {"silent after 1000 bytes", FakeAnswer(200, font).stallAfter(1000)},
        {"no answer at all", FakeAnswer::hang()},
        {"refused", FakeAnswer(404, "missing")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.on("GET", u"/f.ttf"_s, c.answer);
        answerRows({{u"F"_s, u"f.ttf"_s, {}, fake.url(u"/f.ttf?sign=secret"_s)}});
        // The silent cases end only through this limit, so it is kept short. The first and the
        // last case end by themselves.
        GlobalFontPage* page = open({.stallTimeoutMs = 300});
        // Starts after the page has opened, so it holds only what the press writes.
        LogCapture log;
        press(page, 0);
        EXPECT_EQ(overlay->loading(), nullptr) << "the overlay always goes";
        EXPECT_EQ(lastToastText(), u"字体下载失败，请稍后重试"_s);
        EXPECT_TRUE(fontFiles().isEmpty());
        EXPECT_EQ(buttonTexts(page), QStringList{u"下载"_s});
        EXPECT_TRUE(AccountUtils::getCustomFontName().isEmpty());
        const QString logged = log.lines.join(u'\n');
        // This check gives the next one its meaning, because an empty log would also be free of
        // the query.
        EXPECT_TRUE(logged.contains(u"font download"_s)) << logged.toStdString();
        EXPECT_FALSE(logged.contains(u"secret"_s)) << "the address's query stays out of the log";
        navigator->closeAll();
        QCoreApplication::processEvents();
    }
}

// The first four rows have a good address and a bad name, the last two a plain name and a bad
// address. Each must be refused before a request goes out, which the count for "/a.ttf" proves for
// the rows that point there.
TEST_F(GlobalFontTest, ARowWithoutAPlainFileNameOrAWebAddressIsRefused)
{
    const QList<Row> rows = {
        {u"无文件名"_s, QString(), {}, fake.url(u"/a.ttf"_s)},
        {u"空文件名"_s, u""_s, {}, fake.url(u"/a.ttf"_s)},
        {u"上级目录"_s, u"../a.ttf"_s, {}, fake.url(u"/a.ttf"_s)},
        {u"子目录"_s, u"sub/a.ttf"_s, {}, fake.url(u"/a.ttf"_s)},
        {u"无地址"_s, u"a.ttf"_s, {}, u""_s},
        {u"本地地址"_s, u"a.ttf"_s, {}, u"file:///etc/hostname"_s},
    };
    answerRows(rows);
    GlobalFontPage* page = open();
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        press(page, i);
        EXPECT_EQ(lastToastText(), u"字体资源异常，请换个字体下载"_s);
        EXPECT_EQ(overlay->loading(), nullptr);
    }
    EXPECT_EQ(requestsFor(u"/a.ttf"_s), 0);
    EXPECT_TRUE(fontFiles().isEmpty());
}

TEST_F(GlobalFontTest, AFileTheToolkitCannotLoadNeverReplacesTheFontInUse)
{
    // Copied before the page opens, so row 0 starts as 应用 and its first press applies the font.
    // Row 1 starts as 下载 and needs two presses, one to download and one to apply.
    ASSERT_TRUE(QFile::copy(kDejaVu, fonts + u"good.ttf"_s));
    fake.on("GET", u"/junk.ttf"_s, FakeAnswer(200, "this is no font"));
    answerRows({{u"好"_s, u"good.ttf"_s, {}, fake.url(u"/good.ttf"_s)},
                {u"坏"_s, u"junk.ttf"_s, {}, fake.url(u"/junk.ttf"_s)}});
    MyApp& root = startApp();
    GlobalFontPage* page = open();
    int builds = root.buildCount();
    press(page, 0);
    ASSERT_EQ(AccountUtils::getCustomFontName(), u"good.ttf"_s);
    ASSERT_TRUE(rebuiltAfter(builds));

    // Downloaded whole, so it is kept; applying it fails and changes nothing.
    press(page, 1);
    EXPECT_EQ(lastToastText(), u"下载成功！"_s);
    // Read again after the good font's rebuild. Everything below must leave this number as it is.
    builds = root.buildCount();
    press(page, 1);
    EXPECT_EQ(lastToastText(), u"字体文件无法识别，请换个字体"_s);
    EXPECT_EQ(AccountUtils::getCustomFontName(), u"good.ttf"_s);
    EXPECT_EQ(page->currentFontLabel()->text(), u"当前字体：good.ttf"_s);

    // A local file that is no font, under the name of the font in use, replaces nothing.
    const QString junk = QDir(temp.path()).filePath(u"pick/good.ttf"_s);
    QDir().mkpath(QFileInfo(junk).path());
    writeFile(junk, "no font either");
    desktop.fileDialogs->answers = {junk};
    page->controller()->chooseLocalFont();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastToastText(), u"字体文件无法识别，请换个字体"_s);
    EXPECT_EQ(bytesOf(fonts + u"good.ttf"_s), bytesOf(kDejaVu));
    EXPECT_EQ(AccountUtils::getCustomFontName(), u"good.ttf"_s);
    // There is no condition to wait for when nothing should happen, so a rebuild that was
    // announced late gets 50 ms to show itself.
    QTest::qWait(50);
    EXPECT_EQ(root.buildCount(), builds) << "nothing was announced";
    EXPECT_EQ(MyApp::customFontFamily(), u"DejaVu Sans"_s);
}

TEST_F(GlobalFontTest, ALocalFontIsCopiedAppliedAndCountsForTheOnlineRowOfItsName)
{
    answerRows({{u"DejaVu"_s, u"DejaVuSans.ttf"_s, {}, fake.url(u"/d.ttf"_s)}});
    GlobalFontPage* page = open();
    ASSERT_EQ(buttonTexts(page), QStringList{u"下载"_s});

    // No value stands for a dialog that the user cancelled.
    desktop.fileDialogs->answers = {std::nullopt};
    click(page->pickButton()->inkWell());
    QCoreApplication::processEvents();
    ASSERT_EQ(desktop.fileDialogs->requests.size(), 1);
    EXPECT_EQ(desktop.fileDialogs->requests[0].title, u"选择字体"_s);
    EXPECT_EQ(desktop.fileDialogs->requests[0].extensions, (QStringList{u"ttf"_s, u"otf"_s}));
    EXPECT_TRUE(fontFiles().isEmpty()) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(AccountUtils::getCustomFontName().isEmpty());

    desktop.fileDialogs->answers = {kDejaVu};
    click(page->pickButton()->inkWell());
    QCoreApplication::processEvents();
    EXPECT_EQ(bytesOf(fonts + u"DejaVuSans.ttf"_s), bytesOf(kDejaVu));
    EXPECT_EQ(AccountUtils::getCustomFontName(), u"DejaVuSans.ttf"_s);
    EXPECT_EQ(Global::fontFamilyOf(u"DejaVuSans.ttf"_s), u"DejaVu Sans"_s);
    // The file is in the folder by now, but the row keeps its old text until getFonts() has
    // fetched the list again.
    EXPECT_EQ(buttonTexts(page), QStringList{u"下载"_s}) << "the list is not read again at once";
    page->controller()->getFonts();
    ASSERT_TRUE(waitFor([&] { return buttonTexts(page) == QStringList{u"应用"_s}; }));

    // Picking the folder's own file copies nothing and applies it.
    ASSERT_TRUE(page->controller()->state.fonts.size() == 1);
    // Clears the stored name first. Otherwise the name from the earlier pick would still be there
    // and the check below would pass without anything being applied.
    page->controller()->resetFont();
    desktop.fileDialogs->answers = {fonts + u"DejaVuSans.ttf"_s};
    page->controller()->chooseLocalFont();
    QCoreApplication::processEvents();
    // Source and target are the same file here, so a copy that removed or truncated its target
    // first would lose the font. The bytes must be unchanged.
    EXPECT_EQ(bytesOf(fonts + u"DejaVuSans.ttf"_s), bytesOf(kDejaVu));
    EXPECT_EQ(AccountUtils::getCustomFontName(), u"DejaVuSans.ttf"_s);
    EXPECT_EQ(fontFiles(), QStringList{u"DejaVuSans.ttf"_s});
}

TEST_F(GlobalFontTest, LongPressOffersToDeleteOnlyADownloadedFontNotInUse)
{
    ASSERT_TRUE(QFile::copy(kDejaVu, fonts + u"used.ttf"_s));
    ASSERT_TRUE(QFile::copy(kDejaVu, fonts + u"spare.ttf"_s));
    answerRows({{u"在用"_s, u"used.ttf"_s, {}, fake.url(u"/u.ttf"_s)},
                {u"备用"_s, u"spare.ttf"_s, {}, fake.url(u"/s.ttf"_s)},
                {u"未下载"_s, u"absent.ttf"_s, {}, fake.url(u"/a.ttf"_s)}});
    GlobalFontPage* page = open();
    press(page, 0);
    ASSERT_EQ(AccountUtils::getCustomFontName(), u"used.ttf"_s);

    // Row 0 is the font in use and row 2 has no file, so neither has anything that may be deleted.
    for (int row : {0, 2}) {
        page->controller()->onLongPress(row);
        EXPECT_EQ(top<RvConfirmDialog>(), nullptr) << "row " << row << " offers nothing";
    }

    // A real long press on the spare row: cancel keeps the file, confirm deletes it.
    RvInkWell* surface = page->rowSurfaces().at(1);
    // The button stays down until the dialog appears and is released only then, since an early
    // release would make this an ordinary click.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(waitFor([&] { return top<RvConfirmDialog>() != nullptr; }));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(20, 10));
    RvConfirmDialog* ask = top<RvConfirmDialog>();
    ASSERT_TRUE(ask->findChild<QLabel*>() != nullptr);
    QStringList texts;
    // Every label is searched, so the test does not depend on where the dialog places its
    // question.
    for (QLabel* label : ask->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(u"确定删除该字体本地缓存吗？"_s)) << texts.join(u'|').toStdString();
    tap(ask->leftWell());
    ASSERT_TRUE(waitFor([&] { return top<RvConfirmDialog>() == nullptr; }));
    EXPECT_TRUE(QFileInfo::exists(fonts + u"spare.ttf"_s));

    // The gesture has been proven above, so the second round calls the controller directly and
    // tests the confirming side.
    page->controller()->onLongPress(1);
    ASSERT_NE(top<RvConfirmDialog>(), nullptr);
    tap(top<RvConfirmDialog>()->rightWell());
    // The row's text changes only after the file has been deleted and the row brought up to date,
    // so it is the last effect to wait for.
    ASSERT_TRUE(waitFor([&] { return buttonTexts(page).value(1) == u"下载"_s; }));
    EXPECT_FALSE(QFileInfo::exists(fonts + u"spare.ttf"_s));
    EXPECT_TRUE(QFileInfo::exists(fonts + u"used.ttf"_s));
    EXPECT_EQ(buttonTexts(page), (QStringList{u"应用"_s, u"下载"_s, u"下载"_s}));
}

TEST_F(GlobalFontTest, TheBuiltInFontComesBackAndDownloadedFilesStay)
{
    ASSERT_TRUE(QFile::copy(kDejaVu, fonts + u"d.ttf"_s));
    answerRows({{u"D"_s, u"d.ttf"_s, {}, fake.url(u"/d.ttf"_s)}});
    MyApp& root = startApp();
    GlobalFontPage* page = open();
    press(page, 0);
    ASSERT_EQ(AccountUtils::getCustomFontName(), u"d.ttf"_s);
    const int builds = root.buildCount();
    click(page->resetButton()->inkWell());
    QCoreApplication::processEvents();
    // The key must be gone, not merely hold an empty name.
    EXPECT_FALSE(RvGlobal::preferences()->contains(AccountUtils::kCustomFontName));
    EXPECT_EQ(page->currentFontLabel()->text(), u"当前字体：楷体(默认)"_s);
    EXPECT_EQ(buttonTexts(page), QStringList{u"应用"_s});
    EXPECT_TRUE(QFileInfo::exists(fonts + u"d.ttf"_s));
    ASSERT_TRUE(rebuiltAfter(builds));
    EXPECT_TRUE(MyApp::customFontFamily().isEmpty());
    EXPECT_EQ(QApplication::font().families().value(0), MyApp::kDefaultFontFamily);
}

TEST_F(GlobalFontTest, TheSettingsTabOpensThePageAndItLooksRight)
{
    // A preview picture drawn in the font it shows, served like the server's.
    QImage preview(280, 50, QImage::Format_ARGB32);
    preview.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is saved.
        QPainter p(&preview);
        QFont font(u"AR PL UKai CN"_s);
        font.setPixelSize(36);
        p.setFont(font);
        p.drawText(preview.rect(), Qt::AlignLeft | Qt::AlignVCenter, u"落霞与孤鹜齐飞"_s);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    preview.save(&buffer, "PNG");
    fake.on("GET", u"/preview.png"_s, FakeAnswer(200, png, {{"Content-Type", "image/png"}}));
    ASSERT_TRUE(QFile::copy(kDejaVu, fonts + u"DejaVuSans.ttf"_s));
    // The first row's file is not in the folder and the second row's is, so one screenshot shows
    // both button texts.
    answerRows({{u"楷体（AR PL UKai）"_s, u"ukai.ttc"_s, fake.url(u"/preview.png"_s), fake.url(u"/u.ttc"_s)},
                {u"DejaVu Sans"_s, u"DejaVuSans.ttf"_s, fake.url(u"/preview.png"_s), fake.url(u"/d.ttf"_s)}});

    context.neighbours = HomeNeighbours{};
    const platform::state::RouteTable table = RouteMap::routeTable(context);
    navigator->setRouteTable(&table);
    auto* settings = qobject_cast<FunctionSettingPage*>(HomeModulePages::build(u"4"_s, context));
    ASSERT_NE(settings, nullptr);
    navigator->pushPage(settings, u"/Settings"_s);
    QCoreApplication::processEvents();
    VnSettingItemView* row = settings->row(u"全局字体"_s);
    ASSERT_NE(row, nullptr);
    // Taken before the click, so the wait below needs a request that the newly opened page made
    // itself.
    const qsizetype asked = fake.requests().size();
    click(row->row()->surface());
    ASSERT_TRUE(waitFor([&] { return navigator->current() && navigator->current()->name == RouteMap::globalFont; }));
    auto* page = qobject_cast<GlobalFontPage*>(navigator->current()->page);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitFor([&] { return fake.requests().size() > asked && page->rowButtons().size() == 2; }));
    // Both rows show the same picture, and two requests mean that each has asked for it. The pause
    // that follows leaves time to decode and paint before the screenshot.
    ASSERT_TRUE(waitFor([&] { return requestsFor(u"/preview.png"_s) >= 2; }));
    QTest::qWait(200);
    EXPECT_EQ(buttonTexts(page), (QStringList{u"下载"_s, u"应用"_s}));
    host->grab().save(u"/tmp/global_font_page.png"_s);
    saveScreenshot(host.get(), u"global_font_page"_s);

    // The download's progress form, frozen half way.
    fake.on("GET", u"/u.ttc"_s, FakeAnswer(200, bytesOf(kDejaVu)).stallAfter(400000));
    click(page->rowButtons().at(0)->inkWell());
    const bool halfWay = waitFor([&] { return overlay->loading() && overlay->loading()->progress().value_or(0) > 0.1; });
    // In the failure message -1 means an overlay without progress and -2 no overlay at all.
    ASSERT_TRUE(halfWay) << (overlay->loading() ? overlay->loading()->progress().value_or(-1) : -2);
    QTest::qWait(100);
    host->grab().save(u"/tmp/global_font_download.png"_s);
    navigator->closeAll();
    ASSERT_TRUE(waitFor([] { return FilePreviewHttp::http().client().inFlight() == 0; }));
    EXPECT_EQ(overlay->loading(), nullptr) << "closing the page ends the download and its overlay";
    // The navigator was given a pointer to the local route table, so it must let go before the
    // table is destroyed.
    navigator->setRouteTable(nullptr);
}

} // namespace
