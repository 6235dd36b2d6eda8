// The QR login: the poll timer, expiry and refresh, one sign-in however many polls succeed, and
// the code on the page read back by a QR reader.
#include "account_screen_fixture.h"

#include "app/pages/function_setting/login/qr_code_login_controller.h"
#include "app/pages/function_setting/login/qr_code_login_page.h"
#include "app/widgets/qr_code_view.h"
#include "app/widgets/vn_small_btn.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

using QrCodeLoginTest = AccountScreenTest;

// Reads the code back out of a poll's form body. Full decoding is needed because the code contains
// a colon, which may arrive percent-encoded and would then differ from the controller's text.
QString scanCodeOf(const FakeRequest& request)
{
    return QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(u"scanCode"_s, QUrl::FullyDecoded);
}

// Drives the polls by calling tick() by hand, so 55 seconds of polling take no real time. The real
// timer fires only every 5 s and is checked through its interval.
TEST_F(QrCodeLoginTest, PollsElevenTimesThenShowsTheCodeExpiredUntilRefreshed)
{
    fake.setFallback({200, R"({"code":"0","msg":"waiting"})"});
    QrCodeLoginController c(context.settings);
    c.start();
    // The text is "authCode:" (9 characters) and a random version 4 UUID (36), 45 bytes in all,
    // the size the module count in the last test rests on.
    static const QRegularExpression code(u"^authCode:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    EXPECT_TRUE(code.match(c.state.codeText).hasMatch()) << c.state.codeText.toStdString();
    EXPECT_TRUE(c.isPolling()) << "opening the page starts polling";
    EXPECT_EQ(c.timer()->interval(), 5000);
    EXPECT_FALSE(c.state.expired);

    for (int poll = 1; poll <= 10; ++poll)
        c.tick();
    EXPECT_FALSE(c.state.expired) << "ten polls, 50 s: still valid";
    EXPECT_TRUE(c.isPolling());
    c.tick();
    EXPECT_TRUE(c.state.expired) << "expired right after the 11th poll, at 55 s";
    EXPECT_FALSE(c.isPolling());
    // The count starts again from zero on expiry, so the next code gets its full number of polls.
    EXPECT_EQ(c.state.pollCount, 0);
    ASSERT_TRUE(fake.waitForRequests(11));
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    // Expiry leaves the code itself in place. Read after the 11th poll, it can still be compared
    // with all 11 requests.
    const QString first = c.state.codeText;
    for (const auto& r : fake.requests()) {
        EXPECT_EQ(r.path, serverPath("vipUserWriter/scanAuthLogin"));
        EXPECT_EQ(scanCodeOf(r), first);
    }
    EXPECT_TRUE(feedback.toasts().isEmpty()) << "polls stay silent";

    c.startTimer();
    EXPECT_NE(c.state.codeText, first) << "a refresh shows a new code";
    EXPECT_FALSE(c.state.expired);
    EXPECT_TRUE(c.isPolling());
    c.tick();
    // The server counts requests over the whole test: 11 for the first code and one for the new
    // code.
    ASSERT_TRUE(fake.waitForRequests(12));
    EXPECT_EQ(scanCodeOf(fake.requests().last()), c.state.codeText);
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));

    c.dispose();
    EXPECT_FALSE(c.isPolling()) << "a closed page polls no more";
}

// Checks the same expiry on the real page, where the widgets follow the controller's state a
// little later and therefore have to be waited for.
TEST_F(QrCodeLoginTest, TheExpiredPageFadesTheCodeAndItsButtonMakesANewOne)
{
    fake.setFallback({200, R"({"code":"0","msg":"waiting"})"});
    RouteMap::goLoginPage();
    ASSERT_TRUE(AccountUtils::setAgreePrivacy(true).ok());
    navigator->replaceNamed(RouteMap::qrCodeLogin);
    auto* page = topPage<QrCodeLoginPage>();
    ASSERT_NE(page, nullptr);
    auto* c = page->controller();
    EXPECT_TRUE(page->refreshButton()->isHidden());
    EXPECT_DOUBLE_EQ(page->codeView()->opacity(), 1.0);
    host->grab().save(u"/tmp/account_qr_login.png"_s);
    // kLastPoll is 11, so this loop ends with the poll that makes the code expire.
    for (int poll = 1; poll <= QrCodeLoginController::kLastPoll; ++poll)
        c->tick();
    ASSERT_TRUE(waitFor([&] { return !page->refreshButton()->isHidden(); }));
    EXPECT_DOUBLE_EQ(page->codeView()->opacity(), 0.4);
    host->grab().save(u"/tmp/account_qr_login_expired.png"_s);
    // Taken before the press, since the refresh overwrites the code in the state.
    const QString old = c->state.codeText;
    press(page->refreshButton());
    ASSERT_TRUE(waitFor([&] { return page->refreshButton()->isHidden(); }));
    EXPECT_NE(page->codeView()->text(), old);
    EXPECT_EQ(page->codeView()->text(), c->state.codeText);
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
}

// Two guards are checked in turn: an answer belongs to the code it was asked for, and of several
// successes for the same code only the first one signs in and closes the page.
TEST_F(QrCodeLoginTest, OverlappingSuccessesSignInOnceAndAnOlderCodesAnswerIsIgnored)
{
    // Every poll succeeds, slowly enough for the next one to be sent before the first answer.
    fake.setFallback(profileAnswer(u"扫码登录成功"_s).withDelay(300));
    bool returned = false;
    RouteMap::goLoginPage();
    RouteMap::goQrCodeLoginPage([&] { returned = true; });
    auto* page = topPage<QrCodeLoginPage>();
    ASSERT_NE(page, nullptr);
    auto* c = page->controller();
    QSignalSpy closing(c, &AccountPageController::closeRequested);

    // The answer to a code that was replaced counts for nothing.
    c->tick();
    // The poll above is still waiting for its answer when the code is replaced here. Its success
    // then arrives for the old code and must leave polling running.
    c->startTimer();
    ASSERT_TRUE(fake.waitForRequests(1));
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    EXPECT_FALSE(AccountUtils::isLogin());
    EXPECT_EQ(closing.count(), 0);
    EXPECT_TRUE(c->isPolling());

    // Three polls go out before the first answer is back, so three successes arrive for one code.
    // Without a guard the profile would be stored three times and the page closed three times.
    c->tick();
    c->tick();
    c->tick();
    ASSERT_TRUE(waitFor([&] { return stack() == QStringList{u"/Page"_s}; }));
    // The stack is back at "/Page" after the first success already; the other two answers must
    // have come in too before the counts below prove anything.
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(followerCalls, 1) << "the profile is stored once";
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(returned) << "closing the QR page runs its return callback";
    EXPECT_EQ(AccountUtils::getLoginStyle(), 5);
    EXPECT_EQ(AccountUtils::getUserId(), u"u-7"_s);
    // The toast shows the server's own message; the e-mail login stays silent at this point.
    EXPECT_EQ(shownToast(), u"扫码登录成功"_s);
}

// Expiry stops the polling but does not replace the code, so an answer still on its way belongs to
// the code shown and counts. Only a refresh makes it stale.
TEST_F(QrCodeLoginTest, ASuccessAfterTheCodeExpiredStillSignsIn)
{
    fake.setHandler([](const FakeRequest&) { return FakeAnswer(200, R"({"code":"0"})"); });
    QrCodeLoginController c(context.settings);
    c.start();
    for (int poll = 1; poll < QrCodeLoginController::kLastPoll; ++poll)
        c.tick();
    // The first ten polls must be answered before the handler is changed, or one of them could
    // receive the success meant for the 11th.
    ASSERT_TRUE(fake.waitForRequests(10));
    ASSERT_TRUE(waitFor([&] { return noRequestRunning(); }));
    fake.setHandler([](const FakeRequest&) { return profileAnswer().withDelay(200); });
    c.tick();
    EXPECT_TRUE(c.state.expired);
    ASSERT_TRUE(waitFor([&] { return c.isSignedIn(); }));
    EXPECT_TRUE(AccountUtils::isLogin());
}

// Reads the picture with a separate program, so an error in drawing the code cannot be hidden by
// the same error in checking it.
TEST_F(QrCodeLoginTest, AQrReaderReadsTheCodeThePageShows)
{
    const QString reader = QStandardPaths::findExecutable(u"zbarimg"_s);
    ASSERT_FALSE(reader.isEmpty()) << "zbarimg (zbar-tools) is installed by scripts/setup test";
    fake.setFallback({200, R"({"code":"0"})"});
    navigator->pushNamed(RouteMap::qrCodeLogin);
    auto* page = topPage<QrCodeLoginPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->codeView()->size(), QSize(200, 200));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"code.png"_s);
    // The code is drawn on a transparent background: the page behind it gives the contrast.
    ASSERT_TRUE(page->grab().save(file));
    QProcess scan;
    // With --raw the reader prints only the content, without the name of the code type in front,
    // and -q drops its summary. The line break left at the end is trimmed below.
    scan.start(reader, {u"--raw"_s, u"-q"_s, file});
    ASSERT_TRUE(scan.waitForFinished(30000));
    EXPECT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()).trimmed(), page->controller()->state.codeText);
    // A QR code of version v has 17 + 4v modules a side, so version 3 gives 29. At level L,
    // version 2 holds 32 bytes and version 3 holds 53.
    EXPECT_EQ(page->codeView()->moduleCount(), 29) << "level L, version 3: the smallest that holds 45 bytes";
}

} // namespace
