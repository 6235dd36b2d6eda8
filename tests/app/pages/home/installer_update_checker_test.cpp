/*
 * Checks how an update answer from the server turns into an installer on disk, a prompt and a
 * started setup, or into a web page to open. Table tests cover the rules for version names,
 * addresses and the file path; the fixture tests run a real checker against a loopback server.
 * There, offer() sets the server's answer, make() builds the checker from the current options, and
 * checkAndSettle() runs one check to its end. A first check downloads silently and a later one
 * prompts, so many tests call it twice. What links the two checks is the file in the temporary
 * folder plus the size and SHA-256 kept in the preferences.
 */
#include "app/network/server_fixture.h"
#include "app/pages/home/fake_installer_runner.h"
#include "app/config/app_session.h"
#include "app/config/product_links.h"
#include "app/pages/home/installer_offer.h"
#include "app/pages/home/installer_update_checker.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name becomes part of a path on disk, so whatever could leave the folder or name a drive is
// refused. A single dot passes, as in 2.3.1, while two in a row do not, even inside a name such as
// 1..2. The length limit lies between the rows of 40 and 41 characters.
TEST(InstallerOfferTest, VersionNamesThatMayBecomeAFileName)
{
    struct Row {
        const char* what;
        QString name;
        bool safe;
    };
    const Row rows[] = {
        {"nominal: dotted numbers", QStringLiteral("2.3.1"), true},
        {"nominal: letters, dash and underscore", QStringLiteral("v2.0-beta_1"), true},
        {"edge: forty characters", QString(40, u'a'), true},
        {"robustness: empty", QString(), false},
        {"robustness: forty-one characters", QString(41, u'a'), false},
        {"robustness: parent folder", QStringLiteral(".."), false},
        {"robustness: two dots inside", QStringLiteral("1..2"), false},
        {"robustness: a path", QStringLiteral("../../evil"), false},
        {"robustness: a slash", QStringLiteral("a/b"), false},
        {"robustness: a backslash", QStringLiteral("a\\b"), false},
        {"robustness: a drive", QStringLiteral("C:x"), false},
        {"robustness: a space", QStringLiteral("1 2"), false},
        {"robustness: Chinese", QStringLiteral("新版"), false},
        {"robustness: a line break", QStringLiteral("1\n2"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(InstallerOffer::isSafeVersionName(row.name), row.safe);
    }
}

// Each address is judged by two rules: one for what may be downloaded and run, one for what may
// merely be opened as a page. The installer rule is the stricter: plain http from another host and
// an address with a user in it pass as pages but not as installers.
TEST(InstallerOfferTest, InstallerAndPageAddresses)
{
    struct Row {
        const char* what;
        QString url;
        bool installer;         // with loopback http refused
        bool installerLoopback; // with loopback http allowed (tests)
        bool page;
    };
    const Row rows[] = {
        {"nominal: https", QStringLiteral("https://dl.example.com/a.exe"), true, true, true},
        {"nominal: http from this machine", QStringLiteral("http://127.0.0.1:8080/a.exe"), false, true, true},
        {"nominal: http over IPv6 loopback", QStringLiteral("http://[::1]/a.exe"), false, true, true},
        {"robustness: http from elsewhere", QStringLiteral("http://dl.example.com/a.exe"), false, false, true},
        {"robustness: a user in the address", QStringLiteral("https://a:b@dl.example.com/a.exe"), false, false, true},
        {"robustness: ftp", QStringLiteral("ftp://dl.example.com/a.exe"), false, false, false},
        {"robustness: a file", QStringLiteral("file:///C:/a.exe"), false, false, false},
        {"robustness: script", QStringLiteral("javascript:alert(1)"), false, false, false},
        {"robustness: a path", QStringLiteral("C:\\a.exe"), false, false, false},
        {"robustness: empty", QString(), false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(InstallerOffer::isInstallerAddress(row.url, false), row.installer);
        EXPECT_EQ(InstallerOffer::isInstallerAddress(row.url, true), row.installerLoopback);
        EXPECT_EQ(StrUtil::isWebAddress(row.url), row.page);
    }
}

// The path is the folder, then name, underscore, code, underscore and .exe: 2.1.0 with code 21
// gives 2.1.0_21_.exe. Both parts take part, so two builds with the same name but different codes
// get different files.
TEST(InstallerOfferTest, TheInstallerIsNamedByVersionNameAndCode)
{
    CheckUpdateResult result;
    result.downloadUrlWin32 = QStringLiteral("https://dl.example.com/a.exe");
    auto offer = InstallerOffer::of(result, QStringLiteral("/tmp/installer"), false);
    ASSERT_TRUE(offer.ok());
    // Separators are normalised before comparing, because the offer may hold the path in the
    // platform's native form.
    EXPECT_EQ(QDir::fromNativeSeparators(offer->path), QStringLiteral("/tmp/installer/1.0.0_1_.exe"))
        << "no name and no code: 1.0.0 and 1";
    result.versionName = QStringLiteral("2.1.0");
    result.versionCode = 21;
    // The folder now ends in a slash, which must not show up as a double slash in the result.
    offer = InstallerOffer::of(result, QStringLiteral("/tmp/installer/"), false);
    ASSERT_TRUE(offer.ok());
    EXPECT_EQ(QDir::fromNativeSeparators(offer->path), QStringLiteral("/tmp/installer/2.1.0_21_.exe"));
}

// The checker against the loopback server: the update answer and the installer both come from it.
class InstallerUpdateCheckerTest : public ServerFixtureOn<OverlayFixture> {
protected:
    static inline const QString kCheckPath = QStringLiteral("/Orvex/v1/upgrade/checkUpdate");
    static inline const QString kInstallerPath = QStringLiteral("/dl/setup.exe");

    // Fills the options but builds no checker, so a test can still change a limit or remove the
    // runner before it calls make().
    void SetUp() override
    {
        ServerFixtureOn<OverlayFixture>::SetUp();
        ASSERT_TRUE(folder.isValid());
        desktop.install();
        // The exit is recorded instead of carried out; the test process has to live on to compare
        // the code.
        session.exitProcess = [this](int code) { exits << code; };
        options.runner = &runner;
        options.signerName = QStringLiteral("Pennova Test");
        options.folder = folder.path();
        // The fake server speaks plain http on this machine, which the address rule refuses unless
        // this is set.
        options.allowLoopbackHttp = true;
        options.openUrl = [this](const QString& url) { opened << url; };
    }
    // The order matters: requests must have ended and the network thread be settled while the
    // checker's client still exists, then the checker goes, and the server fixture last. A test
    // may have reset the checker itself, hence the null test.
    void TearDown() override
    {
        if (checker) {
            EXPECT_TRUE(waitUntil([&] { return checker->client().inFlight() == 0; }));
            settleNetworkThread(checker->client());
        }
        checker.reset();
        ServerFixtureOn<OverlayFixture>::TearDown();
    }

    // Replaces any earlier checker, while the session, the preferences and the recorded lists
    // carry on. A test that calls it in a loop therefore gets a new checker over the old state and
    // must clear what it does not want to inherit.
    InstallerUpdateChecker& make()
    {
        checker = std::make_unique<InstallerUpdateChecker>(session, options);
        checker->setProgressSink([this](const QString& text) { progress << text; });
        return *checker;
    }

    // The server's answer to the check: the installer on the fake unless another address is given.
    void offer(QJsonObject data)
    {
        // Only a missing key is filled in. A row that sets downloadUrlWin32 itself keeps its own
        // value, which is how tests describe an answer without a usable installer.
        if (!data.contains(QStringLiteral("downloadUrlWin32")))
            data.insert(QStringLiteral("downloadUrlWin32"), fake.url(kInstallerPath));
        const QJsonObject envelope{{"code", "1"}, {"msg", "ok"}, {"data", data}};
        fake.on("GET", kCheckPath, FakeAnswer(200, QJsonDocument(envelope).toJson(QJsonDocument::Compact)));
    }
    // The default name and code are the same as those of installerFile(), so offer(version())
    // leads to the file 2.0.0_20_.exe that installerFile() points at.
    static QJsonObject version(const QString& name = QStringLiteral("2.0.0"), int code = 20)
    {
        return QJsonObject{{"versionName", name}, {"versionCode", code}, {"upgradeNote", "修复若干问题"}};
    }
    QString installerFile(const QString& name = QStringLiteral("2.0.0"), int code = 20) const
    {
        return QDir(folder.path()).filePath(QStringLiteral("%1_%2_.exe").arg(name).arg(code));
    }
    // Counts from the start of the test, not since the last check, so expected numbers add up over
    // several checks.
    int requestsTo(const QString& path) const
    {
        int n = 0;
        for (const auto& r : fake.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }
    // Checks and waits until the server's answer has been handled and any download has ended.
    void checkAndSettle(bool byHand = false)
    {
        // Taken before the call because the count is cumulative; without it, the request of an
        // earlier check would end the wait at once.
        const int before = requestsTo(kCheckPath);
        checker->checkUpdate(byHand);
        ASSERT_TRUE(waitUntil([&] { return requestsTo(kCheckPath) > before; }));
        // The request reaching the server does not mean the answer has been handled, so the shared
        // client must become idle too. Only after that can the next wait tell whether a download
        // was started.
        ASSERT_TRUE(waitUntil([&] { return network::Http::client().inFlight() == 0; }));
        // A failed ASSERT here leaves only this helper and not the calling test, which goes on to
        // its own expectations.
        ASSERT_TRUE(waitUntil([&] { return !session.isDownloadingInstaller() && checker->client().inFlight() == 0; }));
    }
    RvConfirmDialog* dialog() const { return top<RvConfirmDialog>(); }
    // Labels without text are skipped, so the result holds just what the user can read.
    static QStringList texts(QWidget* widget)
    {
        QStringList out;
        for (auto* label : widget->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                out << label->text();
        return out;
    }
    // Lower-case hex, the form in which the checker's stored hash is compared.
    static QString sha256(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    QTemporaryDir folder;
    fakes::FakeDesktop desktop;
    AppSession session;
    FakeInstallerRunner runner;
    InstallerUpdateChecker::Options options;
    // Declared after the session, runner and options it is built from, so it would be destroyed
    // before them even if TearDown() had not reset it already.
    std::unique_ptr<InstallerUpdateChecker> checker;
    QList<int> exits;
    QStringList opened, progress;
};

// The whole normal path in two checks. The first stores 307200 bytes with their size and hash and
// stays quiet; the second finds the complete file, asks, and on confirmation verifies, opens and
// exits.
TEST_F(InstallerUpdateCheckerTest, DownloadsInTheBackgroundThenOffersAndStartsTheInstallerAtTheNextCheck)
{
    const QByteArray body(300 * 1024, 'x');
    fake.on("GET", kInstallerPath, FakeAnswer(200, body));
    offer(version());
    make();
    checkAndSettle();
    EXPECT_EQ(dialog(), nullptr) << "no prompt when the download ends";
    EXPECT_EQ(QFile(installerFile()).size(), body.size());
    EXPECT_EQ(RvSpUtil::getInt(InstallerUpdateChecker::kSizeKey, -1), body.size());
    EXPECT_EQ(RvSpUtil::getString(InstallerUpdateChecker::kSha256Key), sha256(body));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), QString()) << "the progress text is cleared at the end";
    EXPECT_TRUE(progress.contains(QStringLiteral("新版下载进度：100%"))) << progress.join(u'|').toStdString();

    checkAndSettle();
    EXPECT_EQ(requestsTo(kInstallerPath), 1) << "a complete file is not downloaded again";
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(texts(dialog()).contains(QStringLiteral("新版本已下载：v2.0.0")));
    EXPECT_TRUE(texts(dialog()).contains(QStringLiteral("修复若干问题")));
    EXPECT_TRUE(texts(dialog()).contains(QStringLiteral("立即安装")));
    saveScreenshot(host.get(), QStringLiteral("installer-offer"));
    tap(dialog()->rightWell());
    // The order is part of the rule: the signer is verified before the file is opened. The name in
    // the entry comes from options.signerName.
    EXPECT_EQ(runner.calls, (QStringList{"verify Pennova Test", "open"}));
    EXPECT_EQ(runner.openedPath, installerFile());
    // Starting the installer also ends the app: exactly one exit with code 0, with the tray icon
    // and the window taken down.
    EXPECT_EQ(exits, QList<int>{0});
    EXPECT_TRUE(desktop.tray->destroyed);
    EXPECT_TRUE(desktop.window->destroyed);
}

// With no announced length, the size to remember is known only once the transfer ends. It must
// equal the 204800 bytes on disk, because a file whose length differs from the stored size is
// fetched again.
TEST_F(InstallerUpdateCheckerTest, ADownloadWithoutLengthIsStoredOnceAsTheBytesReceived)
{
    const QByteArray body(200 * 1024, 'y');
    fake.on("GET", kInstallerPath, FakeAnswer(200, body).withoutLength());
    offer(version());
    make();
    checkAndSettle();
    EXPECT_EQ(QFile(installerFile()).size(), body.size());
    EXPECT_EQ(RvSpUtil::getInt(InstallerUpdateChecker::kSizeKey, -1), body.size());
    EXPECT_EQ(RvSpUtil::getString(InstallerUpdateChecker::kSha256Key), sha256(body));

    checkAndSettle();
    EXPECT_EQ(requestsTo(kInstallerPath), 1) << "not fetched again at every start";
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(texts(dialog()).contains(QStringLiteral("新版本已下载：v2.0.0")));
}

// Two limits apply: the announced length if there is one, else maxBytesWithoutLength. Stored size
// and file are checked separately because they can differ: a transfer that breaks off leaves the
// announced size stored but no file.
TEST_F(InstallerUpdateCheckerTest, TheDownloadIsBoundedAndLeavesNoPartialFile)
{
    struct Row {
        const char* what;
        FakeAnswer answer;
        qint64 storedSize; // "dmg_or_exe_size" afterwards
        qint64 fileSize;   // -1: no file
    };
    const QByteArray body(64 * 1024, 'z');
    // The body is 65536 bytes. Announced as 1000, it is cut to 1000; without a length it exceeds
    // the cap and nothing remains; stalled after 100 bytes, it leaves size 65536 and no file; a
    // 500 answer leaves neither.
    const Row rows[] = {
        {"robustness: longer than announced keeps the announced bytes at most",
         FakeAnswer(200, body).announcing(1000), 1000, 1000},
        {"robustness: over the cap without a length", FakeAnswer(200, body).withoutLength(), -1, -1},
        {"robustness: a transfer that breaks off", FakeAnswer(200, body).stallAfter(100).withDelay(0), body.size(), -1},
        {"robustness: a server error", FakeAnswer(500, "no"), -1, -1},
    };
    // 16384 bytes, a quarter of the body, so the row without a length must hit the cap. It is set
    // before make(), which hands the options to the checker.
    options.maxBytesWithoutLength = 16 * 1024;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the size left by the row before, so that -1, the fallback of getInt below, really
        // means that this row stored nothing.
        ASSERT_TRUE(RvSpUtil::setInt(InstallerUpdateChecker::kSizeKey, std::nullopt).ok());
        fake.on("GET", kInstallerPath, row.answer);
        offer(version());
        make();
        if (row.answer.stallAfterBytes) {
            // A stalled transfer ends by the client's silence limit; here by a short one.
            checker->client().options().receiveTimeoutMs = 300;
        }
        checkAndSettle();
        EXPECT_EQ(RvSpUtil::getInt(InstallerUpdateChecker::kSizeKey, -1), row.storedSize);
        const QFileInfo file(installerFile());
        EXPECT_EQ(file.exists() ? file.size() : -1, row.fileSize);
        EXPECT_LE(file.exists() ? file.size() : 0, 1000);
        // Whatever is left apart from the installer itself would be a partial file under another
        // name.
        QStringList leftovers = QDir(folder.path()).entryList(QDir::Files);
        leftovers.removeAll(QFileInfo(installerFile()).fileName());
        EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u',').toStdString();
        EXPECT_EQ(dialog(), nullptr);
        // Either no progress was reported at all or the last text is the empty one that clears the
        // display.
        EXPECT_EQ(progress.isEmpty() ? QString() : progress.last(), QString());
        // The 1000-byte file of the first row would otherwise be taken for a finished download by
        // the next one.
        QFile::remove(installerFile());
        settleNetworkThread(checker->client());
    }
}

// Three points of failure after the user has confirmed, in the order in which they are reached:
// content, signature, opening. Each ends alike, with the file deleted, a toast shown and the app
// still running.
TEST_F(InstallerUpdateCheckerTest, AnInstallerThatChangedOrFailsItsChecksIsDeletedAndNotStarted)
{
    struct Row {
        const char* what;
        bool alter;        // the file's bytes change after the download (same length)
        bool signatureOk;
        bool openOk;
        QStringList calls;
    };
    // The calls show how far each row gets. A changed file is rejected before the runner is asked
    // at all, a bad signature stops before the opening, and the last row reaches both steps.
    const Row rows[] = {
        {"robustness: changed after the download", true, true, true, {}},
        {"robustness: fails the signature check", false, false, true, {"verify Pennova Test"}},
        {"robustness: cannot be opened", false, true, false, {"verify Pennova Test", "open"}},
    };
    const QByteArray body(10 * 1024, 'q');
    fake.on("GET", kInstallerPath, FakeAnswer(200, body));
    offer(version());
    make();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        runner.calls.clear();
        runner.signatureOk = row.signatureOk;
        runner.openOk = row.openOk;
        // Each row ends with the file deleted, so this check downloads it anew and the second one
        // below brings up the prompt.
        checkAndSettle();
        ASSERT_TRUE(QFile::exists(installerFile()));
        if (row.alter) {
            QFile file(installerFile());
            // ReadWrite keeps the existing content. One q becomes Q at offset 10 and the length
            // stays 10240, so the prompt still appears and only the comparison of the content can
            // notice the change. The file is closed at the end of the block, before the next
            // check.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.seek(10);
            file.write("Q");
        }
        checkAndSettle();
        ASSERT_NE(dialog(), nullptr);
        tap(dialog()->rightWell());
        EXPECT_EQ(runner.calls, row.calls);
        EXPECT_FALSE(QFile::exists(installerFile()));
        EXPECT_EQ(lastToastText(), QStringLiteral("安装失败，请重试"));
        EXPECT_TRUE(exits.isEmpty());
    }
}

// Covers two ways to a new download: the file is gone because the user declined, or it is there
// with a length other than the stored one.
TEST_F(InstallerUpdateCheckerTest, CancellingDeletesAndAFileOfAnotherLengthIsFetchedAgain)
{
    const QByteArray body(10 * 1024, 'c');
    fake.on("GET", kInstallerPath, FakeAnswer(200, body));
    offer(version());
    make();
    checkAndSettle();
    checkAndSettle();
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->leftWell());
    EXPECT_FALSE(QFile::exists(installerFile()));
    EXPECT_TRUE(runner.calls.isEmpty());

    checkAndSettle();
    EXPECT_EQ(requestsTo(kInstallerPath), 2);
    QFile file(installerFile());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("more");
    // Closed explicitly because the object lives on to the end of the test; the four added bytes,
    // 10244 in all, must be on disk before the next check looks at the length.
    file.close();
    checkAndSettle();
    // The check that replaces the file behaves like a first one: it downloads and does not ask.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(requestsTo(kInstallerPath), 3) << "a file of another length is replaced";
    EXPECT_EQ(QFile(installerFile()).size(), body.size());
}

TEST_F(InstallerUpdateCheckerTest, ACheckDuringADownloadSaysSoOnlyByHand)
{
    // Ten of 1024 bytes arrive and then nothing, which holds the download open while the further
    // checks are made.
    fake.on("GET", kInstallerPath, FakeAnswer(200, QByteArray(1024, 'h')).stallAfter(10));
    offer(version());
    make();
    // Called directly, since checkAndSettle() would wait for the very download that has to stay
    // open.
    checker->checkUpdate(false);
    ASSERT_TRUE(waitUntil([&] { return session.isDownloadingInstaller(); }));
    const int checks = requestsTo(kCheckPath);
    checker->checkUpdate(false);
    EXPECT_EQ(lastToastText(), QString());
    checker->checkUpdate(true);
    EXPECT_EQ(lastToastText(), QStringLiteral("正在下载安装包，请稍后..."));
    EXPECT_EQ(requestsTo(kCheckPath), checks) << "no second check or download";
    checker->client().options().receiveTimeoutMs = 1; // lets the stalled download end
    // Resetting here makes TearDown() skip its waiting. With the checker gone, the test lowers the
    // session's download flag itself.
    checker.reset();
    session.setIsDownloadingInstaller(false);
}

// When no installer can be used, the user is asked about a page instead, and no row may request or
// store an installer.
TEST_F(InstallerUpdateCheckerTest, WithoutAnInstallerToDownloadThePageIsOffered)
{
    struct Row {
        const char* what;
        bool runner;
        QJsonObject data;
        QString opens; // the page opened on confirmation; empty: nothing is asked
    };
    const QString page = QStringLiteral("https://pennova.example.com/download");
    // Takes the object by value and returns the changed copy, so calls can be nested to set
    // several keys.
    auto with = [](QJsonObject data, const char* key, const QString& value) {
        data.insert(QLatin1String(key), value);
        return data;
    };
    // The product's own page steps in only where there is no runner: the third row opens it, while
    // the last row, with a runner but neither installer nor page, asks nothing. A refused name or
    // address falls back to the page in the answer.
    const Row rows[] = {
        {"nominal: only a page", true, with(with(version(), "downloadUrlWin32", ""), "downloadUrl", page), page},
        {"nominal: no installer backend (Linux)", false, with(version(), "downloadUrl", page), page},
        {"nominal: no installer backend and no page: the product's page", false, version(),
         ProductLinks::downloadPage},
        {"robustness: a bad version name downloads nothing", true,
         with(version(QStringLiteral("../evil")), "downloadUrl", page), page},
        {"robustness: an installer over plain http downloads nothing", true,
         with(with(version(), "downloadUrlWin32", "http://dl.example.com/a.exe"), "downloadUrl", page), page},
        {"robustness: a page that is no web address", true,
         with(with(version(), "downloadUrlWin32", ""), "downloadUrl", "file:///C:/Windows/calc.exe"), {}},
        {"nominal: nothing offered", true, with(version(), "downloadUrlWin32", ""), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        opened.clear();
        // A null runner stands for a platform that cannot start installers; the installer address
        // is then ignored even though the fake's own is in the answer.
        options.runner = row.runner ? &runner : nullptr;
        offer(row.data);
        make();
        checkAndSettle(true);
        // The count covers all rows so far, so a single request in any of them would fail this.
        EXPECT_EQ(requestsTo(kInstallerPath), 0);
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
        if (row.opens.isEmpty()) {
            EXPECT_EQ(dialog(), nullptr);
            continue;
        }
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(texts(dialog()).contains(QStringLiteral("发现新版本，是否去下载新版？")));
        saveScreenshot(host.get(), QStringLiteral("download-page-offer"));
        tap(dialog()->rightWell());
        EXPECT_EQ(opened, QStringList{row.opens});
    }
}

// The data holds a page that would be offered after a success, so the missing dialog shows that
// the code decides. The envelope is built here because offer() always writes code 1.
TEST_F(InstallerUpdateCheckerTest, AnAnswerOtherThanSuccessDoesNothing)
{
    const QJsonObject envelope{{"code", "0"}, {"msg", "维护中"},
                               {"data", QJsonObject{{"downloadUrl", "https://pennova.example.com/"}}}};
    fake.on("GET", kCheckPath, FakeAnswer(200, QJsonDocument(envelope).toJson()));
    make();
    checkAndSettle();
    EXPECT_EQ(dialog(), nullptr);
}

} // namespace
