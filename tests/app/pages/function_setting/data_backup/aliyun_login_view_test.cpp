// The cloud drive's QR authorisation against the loopback fake as server and drive, with the
// 500 ms waits run by hand, on a window with the real overlays and toasts.
#include "../../../network/drive_fixture.h"
#include "support/overlay_fixture.h"

#include "app/pages/function_setting/data_backup/aliyun_login_view.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/widgets/qr_code_view.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_small_button.h"

#include <QBuffer>
#include <QLabel>

namespace {

// The first two paths belong to the app's server and the last two to the drive. One fake answers
// for both, so the path tells them apart.
const QString kQrPath = QStringLiteral("/Orvex/v1/vipUserWriter/getAliYunDiskAuthQrCode");
const QString kAuthPath = QStringLiteral("/Orvex/v1/vipUserWriter/aliYunDiskAuth");
const QString kDriveInfoPath = QStringLiteral("/adrive/v1.0/user/getDriveInfo");
const QString kCreatePath = QStringLiteral("/adrive/v1.0/openFile/create");

// A picture of a QR code as the server's picture address would give it.
QByteArray qrPng()
{
    // The picture is painted with the app's own code widget, so no image file is needed beside the
    // test.
    QrCodeView code(QStringLiteral("https://www.alipan.com/o/oauth/authorize?sid=demo"), 200, 10);
    code.resize(200, 200);
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    code.render(&image);
    QByteArray bytes;
    // The buffer writes straight into the byte array. The format has to be named when saving,
    // since a buffer has no file suffix to take it from.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Drives the login without real time passing. Status requests take their answers from a queue, the
// waits between them are collected instead of started, and finished logins are recorded. A typical
// test fills the queue, calls refreshCode(), waits until one wait is stored and runs it to trigger
// the next request.
class AliYunLoginTest : public DriveFixtureOn<ServerFixtureOn<OverlayFixture>> {
protected:
    void SetUp() override
    {
        DriveFixtureOn<ServerFixtureOn<OverlayFixture>>::SetUp();
        fake.on("GET", QStringLiteral("/qr/demo.png"), {200, qrPng(), {{"Content-Type", "image/png"}}});
        serveCode(QStringLiteral("sid-1"));
        // Serves the paths that have no fixed answer. Each status request uses up one entry, and
        // when the queue is empty it gets a 404, so a test must queue as many answers as it
        // expects requests.
        fake.setHandler([this](const FakeRequest& r) -> FakeAnswer {
            if (r.path.startsWith(QLatin1String("/oauth/qrcode/")) && !statuses.isEmpty())
                return statuses.takeFirst();
            return {404};
        });
    }
    void TearDown() override
    {
        // The view goes first because its callbacks write into this fixture. Objects given to
        // deleteLater() wait for the event loop, so their deletion is forced here while the server
        // and the overlay still exist.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DriveFixtureOn<ServerFixtureOn<OverlayFixture>>::TearDown();
    }

    void serveCode(const QString& sid)
    {
        // The picture address points back at the fake, so the image is loaded over the loopback as
        // well. Calling this again with another sid changes what the next refresh receives.
        fake.on("POST", kQrPath,
                {200, QStringLiteral(R"({"code":"1","msg":"ok","data":{"qrCodeUrl":"%1","sid":"%2"}})")
                          .arg(fake.url(QStringLiteral("qr/demo.png")), sid)
                          .toUtf8()});
    }
    static FakeAnswer status(const QString& value, const QString& authCode = {})
    {
        // The code for the exchange is added only when given, so the waiting and scanned states
        // come without the key.
        QJsonObject body{{"status", value}};
        if (!authCode.isEmpty())
            body.insert(QStringLiteral("authCode"), authCode);
        return {200, QJsonDocument(body).toJson(QJsonDocument::Compact)};
    }

    // A view whose waits are kept for the test to run.
    void makeView()
    {
        view = std::make_unique<AliYunLoginView>([this](const AliYunLogin& l) { logins.append(l); }, false);
        // The scheduler has to be replaced before refreshCode() runs, or the first wait would
        // bypass the list. The object passed along is ignored, so a stored callback isn't dropped
        // with it and must be run only while the view is alive.
        view->controller()->setScheduler([this](int delayMs, QObject*, std::function<void()> callback) {
            waits.append({delayMs, std::move(callback)});
        });
        view->resize(AliYunLoginView::kDialogWidth, view->sizeHint().height());
        view->show();
    }
    int statusRequests() const
    {
        // Counts the status requests for every sid and leaves out those for the code, the picture
        // and the drive.
        int n = 0;
        for (const FakeRequest& r : fake.requests())
            n += r.path.startsWith(QLatin1String("/oauth/qrcode/")) ? 1 : 0;
        return n;
    }
    QString lastStatusPath() const
    {
        // Searches from the newest request backwards, because the picture request may have been
        // recorded after the status request. The result is empty if none was made.
        for (qsizetype i = fake.requests().size() - 1; i >= 0; --i)
            if (fake.requests()[i].path.startsWith(QLatin1String("/oauth/qrcode/")))
                return fake.requests()[i].path;
        return {};
    }
    void runWait()
    {
        ASSERT_FALSE(waits.isEmpty());
        // The entry is taken out before its callback runs, since that callback may lead to a new
        // wait being appended to the same list. An empty list ends this helper but not the calling
        // test.
        auto wait = waits.takeFirst();
        EXPECT_EQ(wait.first, 500);
        wait.second();
    }
    QString shownStatus() const { return view->statusLabel()->text(); }

    std::unique_ptr<AliYunLoginView> view;
    // Answers for the status requests, used up from the front.
    QList<FakeAnswer> statuses;
    // Delay in milliseconds and callback of each wait the controller asked for and the test hasn't
    // run yet.
    QList<QPair<int, std::function<void()>>> waits;
    // Logins handed over by the view; staying empty is how a test sees that nothing was passed on.
    QList<AliYunLogin> logins;
};

TEST(AliYunLoginViewState, StatusAndButtonTexts)
{
    struct Case {
        std::optional<QString> status;
        QString text;
    };
    // No status yet reads the same as waiting for the scan, and a cancelled code reads the same as
    // an expired one.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("等待扫码")},
        {QStringLiteral("WaitLogin"), QStringLiteral("等待扫码")},
        {QStringLiteral("ScanSuccess"), QStringLiteral("扫码成功")},
        {QStringLiteral("LoginSuccess"), QStringLiteral("登录成功")},
        {QStringLiteral("QRCodeExpired"), QStringLiteral("二维码过期")},
        {QStringLiteral("Canceled"), QStringLiteral("二维码过期")},
    };
    for (const Case& c : cases) {
        AliYunLoginViewState state;
        state.status = c.status;
        EXPECT_EQ(state.statusText(), c.text) << c.status.value_or(QStringLiteral("none")).toStdString();
    }
    AliYunLoginViewState state;
    // The button text depends on whether a code address is present: without one it offers to fetch
    // a code, with one to refresh it.
    EXPECT_EQ(state.buttonText(), QStringLiteral("点击获取二维码"));
    state.qrCodeUrl = QStringLiteral("https://qr");
    EXPECT_EQ(state.buttonText(), QStringLiteral("二维码已过期，点击刷新二维码"));
}

// Steps through the poll by hand. Six answers are queued: the first is used by refreshCode(), four
// by the steps in the table and the last by the final wait.
TEST_F(AliYunLoginTest, PollAsksAgainHalfASecondAfterEachAnswerUntilTheCodeExpires)
{
    makeView();
    statuses = {status(QStringLiteral("WaitLogin")), FakeAnswer(204), FakeAnswer(200, "not json"),
                status(QStringLiteral("ScanSuccess")), status(QStringLiteral("Unknown")),
                status(QStringLiteral("QRCodeExpired"))};
    view->controller()->refreshCode();
    // A stored wait is the sign that an answer has been handled, so the texts may be read from
    // here on.
    ASSERT_TRUE(waitFor([&] { return waits.size() == 1; }));
    EXPECT_EQ(lastStatusPath(), QStringLiteral("/oauth/qrcode/sid-1/status"));
    EXPECT_EQ(shownStatus(), QStringLiteral("等待扫码"));
    EXPECT_EQ(view->picture()->address(), fake.url(QStringLiteral("qr/demo.png")));
    // isVisibleTo() asks about the button relative to the view, so the state of the surrounding
    // window plays no part.
    EXPECT_FALSE(view->refreshButton()->isVisibleTo(view.get()));

    struct Step {
        const char* name;
        QString shown;
    };
    const Step steps[] = {
        {"204 asks again, the status unchanged", QStringLiteral("等待扫码")},
        {"a body that is no JSON object keeps the status", QStringLiteral("等待扫码")},
        {"scanned", QStringLiteral("扫码成功")},
        {"an unknown status reads as expired but the poll goes on", QStringLiteral("二维码过期")},
    };
    // Begins at 1 because refreshCode() has already asked once without a wait. It stands at 5
    // after the loop, and the expired answer is the sixth.
    int asked = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(statusRequests(), asked) << "one request at a time, the next only after the wait";
        runWait();
        ++asked;
        // runWait() emptied the list, so one entry here can only be the wait that follows the new
        // answer.
        ASSERT_TRUE(waitFor([&] { return waits.size() == 1; }));
        EXPECT_EQ(shownStatus(), step.shown);
        // The shown text and this flag are separate: the unknown status already reads as expired
        // in the last step, yet the flag stays false and the poll continues.
        EXPECT_FALSE(view->controller()->state.expired);
    }
    runWait();
    ASSERT_TRUE(waitFor([&] { return view->controller()->state.expired; }));
    // Lets pending events run first, so that a wait stored late would still be noticed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(waits.isEmpty()) << "no further request once expired";
    EXPECT_TRUE(view->refreshButton()->isVisibleTo(view.get()));
    EXPECT_EQ(view->refreshButton()->label()->text(), QStringLiteral("二维码已过期，点击刷新二维码"));
    EXPECT_TRUE(view->picture()->isDimmed());

    // A new code clears both at once and polls from the new sid; the text waits for its answer.
    serveCode(QStringLiteral("sid-2"));
    // The delay opens a gap of 300 ms in which the new code is there but its first status isn't.
    // In that gap the button and the dimming are already gone while the old text still stands.
    statuses = {FakeAnswer(200, "{}").withDelay(300)};
    RvMultiClickUtil::reset();
    tap(view->refreshButton()->inkWell());
    ASSERT_TRUE(waitFor([&] { return !view->controller()->state.expired; }));
    EXPECT_FALSE(view->picture()->isDimmed());
    EXPECT_FALSE(view->refreshButton()->isVisibleTo(view.get()));
    EXPECT_EQ(shownStatus(), QStringLiteral("二维码过期"));
    // The answer "{}" carries no status at all and still leads to another wait.
    ASSERT_TRUE(waitFor([&] { return waits.size() == 1; }));
    EXPECT_EQ(lastStatusPath(), QStringLiteral("/oauth/qrcode/sid-2/status"));
}

// Follows a login from end to end: the status brings auth-7, the exchange turns it into the
// tokens, the drive gives its id, and the two folders are requested one inside the other before
// the login is handed over.
TEST_F(AliYunLoginTest, ConfirmedCodeIsExchangedAndTheFoldersFoundOrMade)
{
    makeView();
    statuses = {status(QStringLiteral("LoginSuccess"), QStringLiteral("auth-7"))};
    fake.on("POST", kAuthPath, {200, R"({"code":"1","data":{"access_token":"at-9","refresh_token":"rt-9"}})"});
    fake.on("POST", kDriveInfoPath, {200, R"({"default_drive_id":"drive-3"})"});
    // This replaces the handler from SetUp, so the branch for the status requests has to be
    // repeated.
    fake.setHandler([this](const FakeRequest& r) -> FakeAnswer {
        if (r.path.startsWith(QLatin1String("/oauth/qrcode/")) && !statuses.isEmpty())
            return statuses.takeFirst();
        if (r.path == kCreatePath) {
            // The name in the request picks the answer. The two ids differ so that the checks
            // below can tell which folder was used as the parent and which was handed over.
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            // The folders exist already: the drive answers with them.
            return {200, body.value(QStringLiteral("name")).toString() == QLatin1String("Pennova")
                             ? R"({"file_id":"pennova-id","exist":true})"
                             : R"({"file_id":"backups-id","exist":true})"};
        }
        return {404};
    });
    view->controller()->refreshCode();
    // The login is handed over at the end of the chain, so the requests examined below have been
    // recorded by then.
    ASSERT_TRUE(waitFor([&] { return !logins.isEmpty(); }));
    EXPECT_EQ(shownStatus(), QStringLiteral("登录成功"));
    EXPECT_TRUE(waits.isEmpty()) << "no further status request";
    const AliYunLogin& login = logins.first();
    EXPECT_EQ(login.accessToken, QStringLiteral("at-9"));
    EXPECT_EQ(login.refreshToken, QStringLiteral("rt-9"));
    EXPECT_EQ(login.driveId, QStringLiteral("drive-3"));
    EXPECT_EQ(login.backupsFileId, QStringLiteral("backups-id"));
    EXPECT_EQ(lastToastText(), QStringLiteral("授权登录成功"));

    // Filled in the order of the requests, so index 0 is the outer folder and index 1 the one
    // inside it. The parents run from "root" to the id returned for the first.
    QList<QJsonObject> creates;
    for (const FakeRequest& r : fake.requests()) {
        if (r.path == kAuthPath)
            EXPECT_EQ(param(r, QStringLiteral("code")), QStringLiteral("auth-7"));
        if (r.path == kCreatePath) {
            creates.append(QJsonDocument::fromJson(r.body).object());
            // The drive receives the bare access token in this header, with no scheme word before
            // it.
            EXPECT_EQ(r.header("Authorization"), QByteArray("at-9"));
        }
    }
    ASSERT_EQ(creates.size(), 2) << "the existing pair is used, no second pair made";
    EXPECT_EQ(creates[0].value(QStringLiteral("parent_file_id")).toString(), QStringLiteral("root"));
    EXPECT_EQ(creates[1].value(QStringLiteral("name")).toString(), QStringLiteral("backups"));
    EXPECT_EQ(creates[1].value(QStringLiteral("parent_file_id")).toString(), QStringLiteral("pennova-id"));
    EXPECT_EQ(creates[1].value(QStringLiteral("drive_id")).toString(), QStringLiteral("drive-3"));
}

TEST_F(AliYunLoginTest, FailedExchangeHandsNothingOver)
{
    struct Case {
        const char* name;
        FakeAnswer auth;
        FakeAnswer driveInfo;
    };
    // Each case breaks the chain one step later: the server refuses the code, the tokens lack the
    // access token, and the drive names a resource drive but no default one.
    const Case cases[] = {
        {"server refuses", {200, R"({"code":"0","msg":"授权码无效"})"}, {200, R"({"default_drive_id":"d"})"}},
        {"no access token", {200, R"({"code":"1","data":{"refresh_token":"r"}})"}, {200, R"({"default_drive_id":"d"})"}},
        {"no drive", {200, R"({"code":"1","data":{"access_token":"a"}})"}, {200, R"({"resource_drive_id":"x"})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new view destroys the one from the previous case, so each case starts with a
        // fresh state.
        makeView();
        logins.clear();
        fake.on("POST", kAuthPath, c.auth);
        fake.on("POST", kDriveInfoPath, c.driveInfo);
        const qsizetype before = fake.requests().size();
        // Enters at the exchange itself, so neither a code nor a status answer is needed.
        view->controller()->aliYunDiskAuth(QStringLiteral("code"));
        // Both clients are also idle before the first request goes out, so the wait needs a new
        // request on top of that. The pause after it leaves time for a login that comes late.
        ASSERT_TRUE(waitFor([&] {
            return network::Http::client().inFlight() == 0 && RawHttp::client().inFlight() == 0
                && fake.requests().size() > before;
        }));
        QTest::qWait(50);
        EXPECT_TRUE(logins.isEmpty());
    }
}

// Unlike the 204 and the unreadable body in the poll test, a server error ends the poll.
TEST_F(AliYunLoginTest, FailedStatusRequestEndsThePollWithItsText)
{
    makeView();
    statuses = {FakeAnswer(500)};
    view->controller()->refreshCode();
    // The toast shows that the failure has been handled; only then does an empty list of waits
    // mean that no retry was planned.
    ASSERT_TRUE(waitFor([&] { return !lastToastText().isEmpty(); }));
    EXPECT_EQ(lastToastText(), QStringLiteral("服务器异常"));
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(AliYunLoginTest, ClosingDuringAStatusRequestSaysCancelledOnce)
{
    // This request gets no answer, so it is still open when the dialog closes. The queue is filled
    // before the dialog appears because the dialog fetches its code and starts polling on its own.
    statuses = {FakeAnswer::hang()};
    int closed = 0;
    AliYunLoginView::showDialog([](const AliYunLogin&) {}, [&] { ++closed; });
    ASSERT_TRUE(waitFor([&] { return statusRequests() == 1; }));
    ASSERT_TRUE(overlay->popTop());
    ASSERT_TRUE(waitFor([&] { return lastToastText() == QStringLiteral("已取消登录"); }));
    ASSERT_TRUE(waitFor([&] { return closed == 1; }));
    // Leaves room for a second message, which the count of toasts below would reveal.
    QTest::qWait(50);
    EXPECT_EQ(overlay->toasts().size(), 1);
}

TEST_F(AliYunLoginTest, LoginThatEndsAfterTheDialogClosedIsStoredButClosesNoOtherDialog)
{
    statuses = {status(QStringLiteral("LoginSuccess"), QStringLiteral("late"))};
    fake.on("POST", kAuthPath, {200, R"({"code":"1","data":{"access_token":"at-late","refresh_token":"rt-late"}})"});
    // The delay of 400 ms holds the exchange at the drive request, which gives the test time to
    // close the dialog and open another one.
    fake.on("POST", kDriveInfoPath, FakeAnswer(200, R"({"default_drive_id":"d-late"})").withDelay(400));
    fake.setHandler([this](const FakeRequest& r) -> FakeAnswer {
        if (r.path.startsWith(QLatin1String("/oauth/qrcode/")) && !statuses.isEmpty())
            return statuses.takeFirst();
        // Both folders get the same id here, as their nesting is covered by the test of the
        // confirmed code.
        if (r.path == kCreatePath)
            return {200, R"({"file_id":"folder-id"})"};
        return {404};
    });
    int closed = 0;
    AliYunLoginView::showDialog(
        [](const AliYunLogin& login) {
            // Storing is left to this callback, and it captures nothing, so it can still run after
            // the dialog is gone.
            ASSERT_TRUE(credential_test::saveDriveLoginNow(login.accessToken, login.refreshToken, login.driveId,
                                                  login.backupsFileId)
                            .ok());
        },
        [&] { ++closed; });
    // Once this request is seen, the tokens have arrived but the drive id hasn't, so the login is
    // half done when the dialog is closed.
    ASSERT_TRUE(waitFor([&] {
        for (const FakeRequest& r : fake.requests())
            if (r.path == kDriveInfoPath)
                return true;
        return false;
    }));
    ASSERT_TRUE(overlay->popTop()) << "the user closes the QR dialog while the exchange runs";
    RvDialog::showMsgDialog(QStringLiteral("另一个对话框"));
    // Remembers the route of the second dialog. If the finished login closed whatever lies on top,
    // this one would go instead of the QR dialog.
    RvModalRoute* other = overlay->topRoute();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(waitFor([] { return AliYunDiskUtil::isLogin(); }));
    QTest::qWait(50);
    EXPECT_EQ(AliYunDiskUtil::getAccessToken(), QStringLiteral("at-late"));
    EXPECT_EQ(AliYunDiskUtil::getDriveId(), QStringLiteral("d-late"));
    EXPECT_EQ(overlay->topRoute(), other) << "the other dialog stays open";
    EXPECT_FALSE(other->isClosed());
    // The one call comes from closing the dialog; the login that ends later must not report a
    // second one.
    EXPECT_EQ(closed, 1);
}

TEST_F(AliYunLoginTest, DialogAsTheUserSeesIt)
{
    statuses = {status(QStringLiteral("WaitLogin"))};
    AliYunLoginView::showDialog([](const AliYunLogin&) {}, {});
    // The dialog builds its view itself, so the test looks it up in the window.
    auto* shown = host->findChild<AliYunLoginView*>();
    ASSERT_NE(shown, nullptr);
    // Set in the same turn as showDialog(), before the event loop can deliver an answer, so the
    // first wait already lands in the list.
    shown->controller()->setScheduler([this](int delayMs, QObject*, std::function<void()> callback) {
        waits.append({delayMs, std::move(callback)});
    });
    // The status and the picture arrive through separate requests, so both are awaited before the
    // screenshot.
    ASSERT_TRUE(waitFor([&] { return !waits.isEmpty() && !shown->picture()->isLoading(); }));
    QTest::qWait(100);
    host->grab().save(QStringLiteral("/tmp/aliyun_login_waiting.png"));
    saveScreenshot(host.get(), QStringLiteral("aliyun_login_waiting"));

    // Sets the expired state by hand instead of polling for it. Changing the fields isn't enough:
    // the signal makes the view read them again.
    shown->controller()->state.expired = true;
    shown->controller()->state.status = AliYunLoginViewState::kQrCodeExpired;
    Q_EMIT shown->controller()->changed();
    QTest::qWait(50);
    host->grab().save(QStringLiteral("/tmp/aliyun_login_expired.png"));
    EXPECT_EQ(shown->statusLabel()->text(), QStringLiteral("二维码过期"));
    EXPECT_TRUE(shown->refreshButton()->isVisible());
    // The refresh button has the longest text in this state, and the dialog must be at least as
    // wide as it.
    EXPECT_GE(shown->width(), shown->refreshButton()->width());
    overlay->popTop();
}

} // namespace
