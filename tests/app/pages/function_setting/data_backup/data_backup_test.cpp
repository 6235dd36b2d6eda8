// The backup settings page: its controller without a window (the WebDAV rows with the plain-http
// agreement, the connection test against rclone on 127.0.0.1, the drive's login text by calendar
// days, the content dialog, the hand-only switch, the sync by hand, the cleared delete records),
// the page offscreen with its picture, and the way there from the settings tab.
#include "../settings_fixture.h"
#include "../../home/fake_home_sync.h"

#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/pages/function_setting/data_backup/data_backup_controller.h"
#include "app/pages/function_setting/data_backup/data_backup_page.h"
#include "app/pages/function_setting/function_setting_page.h"
#include "app/pages/home/home_module_pages.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/backup/webdav_plain_http.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_setting_item_view.h"
#include "app/widgets/vn_single_toggle_buttons.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/expand/rv_details_item_view.h"
#include "lumenkit/widgets/form/rv_form_item_view.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "platform/state/registry.h"
#include "support/wait_until.h"
#include "support/webdav_peer.h"
#include "../../../utils/memory_credential_store.h"

#include <QDir>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// One day in milliseconds, 86,400,000. The LL suffix makes the whole product 64-bit, so that
// multiples such as 89 * kDayMs, about 7.7 billion, do not overflow a 32-bit int.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// Most tests here drive a bare controller from started() and answer its dialogs through the shared
// overlay; the page tests go through showPage() and the navigator. Password reads and writes are
// answered later by the store, so a test waits for the state to leave Reading or Saving before it
// judges the result.
class DataBackupTest : public SettingsTest {
protected:
    void TearDown() override
    {
        // The navigator keeps a plain pointer to the table, and TheSettingsTabOpensThePage hands
        // it one from its own stack. That table is gone once the test body ends, so the pointer
        // has to be dropped before the base class tears the rest down.
        navigator->setRouteTable(nullptr);
        SettingsTest::TearDown();
    }

    // The controller as the page starts it, without a window.
    std::unique_ptr<DataBackupController> started()
    {
        // Constructing and starting are separate steps, and the returned controller is still
        // waiting for the credential store. Several can live side by side on one context, which is
        // how the tests imitate closing and reopening the page.
        auto controller = std::make_unique<DataBackupController>(context);
        controller->start();
        return controller;
    }

    DataBackupPage* showPage()
    {
        // The page goes to the navigator as a raw pointer and no test deletes it; popping the
        // route is what ends it. One round of events is run so that pending show and layout work
        // is done before a test looks at the widgets.
        auto* page = new DataBackupPage(context);
        navigator->pushPage(page, RouteMap::dataBackup);
        QCoreApplication::processEvents();
        return page;
    }

    void useWebdavAccount(const QString& url, const QString& user, const QString& password)
    {
        // Two of the three values go through AccountUtils and the password through the credential
        // helper. Call this before started() or showPage() when the opening itself should see a
        // complete account, because the connection test on opening depends on it.
        must(AccountUtils::setDavWebdavUrl(url));
        must(AccountUtils::setWebdavUsername(user));
        must(credential_test::setWebdavPwdNow(password));
    }

    static QStringList labels(QWidget* widget)
    {
        // The search is recursive and takes hidden labels too. That is why a check that a text is
        // absent from a page also covers the card that is not on display at the moment.
        QStringList texts;
        for (QLabel* label : widget->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    template <class Dialog>
    Dialog* waitForDialog()
    {
        // Google Test allows ASSERT_ macros only in functions returning void, so a timeout is
        // recorded with EXPECT_ and the result is then null. Callers therefore check the pointer
        // before they use it.
        EXPECT_TRUE(waitUntil([&] { return top<Dialog>() != nullptr; }));
        return top<Dialog>();
    }

    void waitClosed()
    {
        // Waits for an overlay without any route, so it suits tests with one dialog at a time. A
        // failed ASSERT_ leaves this helper only, not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    }

    // Confirms an input dialog with the given text.
    void typeAndConfirm(const QString& text)
    {
        // Works whether the dialog is already open or still on its way, since the wait returns at
        // once for one that is on top. The text replaces what the field held, and the call ends
        // after the dialog has closed, so results may be checked right after it.
        auto* dialog = waitForDialog<RvInputDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->field()->controller()->setText(text);
        tap(dialog->confirmWell());
        waitClosed();
    }

    // Declared before the override that refers to it: members are built in order and destroyed in
    // reverse, so the override is gone before the store it points to. Both exist before SetUp()
    // and outlive TearDown().
    MemoryCredentialStore credentials;
    CredentialStore::Override useMemoryCredentials{credentials};
};

// ---- Opening and the connection test ------------------------------------------------------------

TEST_F(DataBackupTest, OpeningWithoutAPasswordTestsNothingAndTheRowThenSaysWhatIsMissing)
{
    must(AccountUtils::setWebdavUsername(u"writer"_s));
    auto c = started();
    EXPECT_EQ(c->state.webdavUrl, AccountUtils::kDefaultWebdavUrl);
    EXPECT_EQ(c->state.webdavUsername, u"writer"_s);
    // No event loop has run since start(), so the answer cannot have arrived and the row must show
    // its waiting text. From here the state moves to None, as a user name alone comes with no
    // password.
    EXPECT_EQ(c->webdavPwdText(), DataBackupController::kPwdReading) << "the credential store answers later";
    ASSERT_TRUE(waitUntil([&] { return c->state.webdavPwd != DataBackupState::Pwd::Reading; }));
    EXPECT_EQ(c->state.webdavPwd, DataBackupState::Pwd::None);
    EXPECT_EQ(c->webdavPwdText(), u""_s);
    EXPECT_FALSE(c->isTestingConnection());
    EXPECT_EQ(overlay->loading(), nullptr);
    EXPECT_EQ(lastToast(), u""_s) << "no toast on opening";

    // The same incomplete account is silent on opening but answered with a toast when the test is
    // asked for by hand. No status is set, because no connection was tried.
    c->testConnection(true);
    EXPECT_EQ(lastToast(), DataBackupController::kIncompleteWebdav);
    EXPECT_FALSE(c->state.connectionStatus.has_value());
}

TEST_F(DataBackupTest, TheConnectionTestMakesTheBackupFoldersOrSaysItFailed)
{
    WebDavPeer peer;
    ASSERT_TRUE(peer.start().ok());
    useWebdavAccount(peer.address().toString(), peer.options().user, peer.options().password);

    auto c = started();
    // The wait is needed since the password has to be read before the test can begin. The loading
    // overlay and the status are then checked as two separate ends: the status may be set while
    // the overlay is still closing.
    ASSERT_TRUE(waitUntil([&] { return c->isTestingConnection(); })) << "opening with an account tests it";
    EXPECT_NE(overlay->loading(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return c->state.connectionStatus.has_value(); }));
    EXPECT_EQ(c->state.connectionStatus, DataBackupController::kConnected);
    EXPECT_EQ(lastToast(), DataBackupController::kConnectedToast);
    // Looked up on the disk behind the server and not through the controller, so it proves that
    // the folders were really made there.
    EXPECT_TRUE(QDir(peer.root() + u"/Pennova/backups"_s).exists());
    ASSERT_TRUE(waitUntil([&] { return overlay->loading() == nullptr; }));

    // A second test by hand finds the folders there already.
    c->testConnection(true);
    // The status still holds the result of the previous test, and the wait below would accept it
    // at once. Clearing it after the call works because the new result comes in while waitUntil
    // runs events; the same order is used for the two tests further down.
    c->state.connectionStatus.reset();
    ASSERT_TRUE(waitUntil([&] { return c->state.connectionStatus.has_value(); }));
    EXPECT_EQ(c->state.connectionStatus, DataBackupController::kConnected);

    // The password is changed behind the controller's back, directly in the store. The failure
    // that follows shows that a test by hand uses the password kept now and not one remembered
    // from the opening.
    must(credential_test::setWebdavPwdNow(u"wrong"_s));
    c->testConnection(true);
    c->state.connectionStatus.reset();
    ASSERT_TRUE(waitUntil([&] { return c->state.connectionStatus.has_value(); }));
    EXPECT_EQ(c->state.connectionStatus, DataBackupController::kConnectFailed);
    EXPECT_EQ(lastToast(), DataBackupController::kConnectFailedToast) << "the toast names no address or password";
    ASSERT_TRUE(waitUntil([&] { return overlay->loading() == nullptr; }));

    peer.stop();
    // The right password is put back first, so that the failure can come only from the stopped
    // server and not from the wrong password of the step before.
    must(credential_test::setWebdavPwdNow(peer.options().password));
    c->testConnection(true);
    c->state.connectionStatus.reset();
    ASSERT_TRUE(waitUntil([&] { return c->state.connectionStatus.has_value(); }));
    EXPECT_EQ(c->state.connectionStatus, DataBackupController::kConnectFailed) << "a server that is gone";
}

TEST_F(DataBackupTest, AnUnconfirmedPlainHttpAddressIsNeverGivenThePassword)
{
    // An address that came with settings restored from another device; never contacted.
    useWebdavAccount(u"http://nas.example.com/dav/"_s, u"writer"_s, u"pw"_s);
    auto c = started();
    // With a full account the opening would normally start a test, as in the case above. Here the
    // refusal text appears in its place, and neither the running flag nor the loading overlay is
    // ever raised.
    EXPECT_TRUE(waitUntilEquals([&] { return lastToast(); }, WebDavPlainHttp::refusalMessage()));
    EXPECT_FALSE(c->isTestingConnection());
    EXPECT_EQ(overlay->loading(), nullptr);
    c->testConnection(true);
    // Checked straight after the call without waiting: the refusal is decided before a request
    // starts, so there is no moment in which the controller counts as testing.
    EXPECT_FALSE(c->isTestingConnection());
    EXPECT_FALSE(c->state.connectionStatus.has_value());
}

// ---- The WebDAV rows -----------------------------------------------------------------------------

TEST_F(DataBackupTest, TheAddressRowTrimsAndAsksBeforeAPlainHttpAddressIsStored)
{
    auto c = started();
    // Goes through the dialog once to prove its title, its starting text and the trimming. The
    // later steps call applyUrl() directly, which is the part that runs after the dialog is
    // confirmed.
    c->changeUrl();
    auto* input = waitForDialog<RvInputDialog>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(labels(input).contains(u"设置WebDAV服务器地址"_s));
    EXPECT_EQ(input->field()->controller()->text(), AccountUtils::kDefaultWebdavUrl) << "the stored address to start from";
    typeAndConfirm(u"  https://dav.example.org/dav/ "_s);
    EXPECT_EQ(AccountUtils::getWebdavUrl(), u"https://dav.example.org/dav/"_s);
    EXPECT_EQ(c->state.webdavUrl, u"https://dav.example.org/dav/"_s);
    EXPECT_EQ(overlay->topRoute(), nullptr) << "no test follows";

    c->applyUrl(u"   "_s);
    EXPECT_EQ(AccountUtils::getWebdavUrl(), u""_s) << "only spaces store an empty address";

    // Plain http alone does not raise the question; the host matters as well. The address is
    // stored within the call, so the check needs no wait, while for the other host below the
    // storing waits for the user's answer.
    c->applyUrl(u"http://127.0.0.1:8080/dav/"_s);
    EXPECT_EQ(overlay->topRoute(), nullptr) << "loopback needs no agreement";
    EXPECT_EQ(AccountUtils::getWebdavUrl(), u"http://127.0.0.1:8080/dav/"_s);

    // Refused: the address stays as it was.
    c->applyUrl(u"http://nas.example.com/dav/"_s);
    auto* ask = waitForDialog<RvConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(labels(ask).contains(WebDavPlainHttp::confirmQuestion()));
    // The left button declines. Two things must stay untouched: the stored address, still the
    // loopback one from the step before, and the list of agreed addresses, or the next attempt
    // would skip the question.
    tap(ask->leftWell());
    waitClosed();
    EXPECT_EQ(AccountUtils::getWebdavUrl(), u"http://127.0.0.1:8080/dav/"_s);
    EXPECT_FALSE(WebDavPlainHttp::isConfirmed(QUrl(u"http://nas.example.com/dav/"_s)));

    // Agreed: stored, and not asked again for that address.
    c->applyUrl(u"http://nas.example.com/dav/"_s);
    ask = waitForDialog<RvConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    tap(ask->rightWell());
    waitClosed();
    EXPECT_EQ(AccountUtils::getWebdavUrl(), u"http://nas.example.com/dav/"_s);
    EXPECT_EQ(c->state.webdavUrl, u"http://nas.example.com/dav/"_s);
    // The agreement was given for the address ending in a slash and is asked about without it.
    // Both spellings have to count as the same address, so storing the second one below opens no
    // dialog.
    EXPECT_FALSE(WebDavPlainHttp::isRefused(QUrl(u"http://nas.example.com/dav"_s)));
    c->applyUrl(u"http://nas.example.com/dav"_s);
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(DataBackupTest, TheAccountAndPasswordRowsStoreTrimmedTextsAndThePasswordOnlyInTheCredentialStore)
{
    auto c = started();
    c->changeAccount();
    auto* account = waitForDialog<RvInputDialog>();
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(labels(account).contains(u"设置WebDAV账号"_s));
    typeAndConfirm(u" writer@example.com "_s);
    EXPECT_EQ(c->state.webdavUsername, u"writer@example.com"_s);

    c->changePwd();
    auto* pwd = waitForDialog<RvInputDialog>();
    ASSERT_NE(pwd, nullptr);
    EXPECT_TRUE(labels(pwd).contains(u"设置WebDAV密码"_s));
    EXPECT_EQ(pwd->field()->lineEdit()->echoMode(), QLineEdit::Password);
    typeAndConfirm(u"app-pass "_s);
    // The dialog closes without waiting for the credential store, so the row passes through a
    // saving text before it becomes Stored. Code that reads the state directly after the
    // confirmation must expect this in-between value.
    EXPECT_EQ(c->webdavPwdText(), DataBackupController::kPwdSaving);
    ASSERT_TRUE(waitUntil([&] { return c->state.webdavPwd == DataBackupState::Pwd::Stored; }));
    EXPECT_EQ(credentials.secrets.value(AccountUtils::kWebdavPwd), u"app-pass"_s);
    EXPECT_FALSE(RvSpUtil::contains(AccountUtils::kWebdavPwd)) << "never in the preferences";
    EXPECT_EQ(c->webdavPwdText(), u"******"_s);

    // An empty text removes the entry instead of keeping an empty password, so the state ends at
    // None and the row is blank. That is the same state as for an account that never had a
    // password.
    c->applyPwd(u""_s);
    ASSERT_TRUE(waitUntil([&] { return c->state.webdavPwd == DataBackupState::Pwd::None; }));
    EXPECT_FALSE(credentials.secrets.contains(AccountUtils::kWebdavPwd)) << "an empty text is accepted";
    EXPECT_EQ(c->webdavPwdText(), u""_s);
}

// ---- Every state of the credential store ----------------------------------------------------------

TEST_F(DataBackupTest, BBackupPageOpensAndExplainsInEveryCredentialStoreState)
{
    using B = MemoryCredentialStore::Behaviour;
    using F = CredentialStore::Failure;
    // Each row pairs what the store does with the failure the page has to report. Two different
    // behaviours, no store and no secret service, lead to the same Unavailable, so the user reads
    // the same explanation for both.
    const struct {
        const char* name;
        B behaviour;
        std::optional<F> failure; // none: the store answers
    } rows[] = {
        {"nominal: the store answers, no password kept", B::Answers, std::nullopt},
        {"robustness: no credential store installed", B::Unreachable, F::Unavailable},
        {"robustness: no secret service on the session bus", B::NoSecretService, F::Unavailable},
        {"robustness: the store refuses access", B::Refuses, F::Refused},
        {"robustness: the user cancels the store's prompt", B::Cancels, F::Cancelled},
        {"robustness: the store never answers", B::NeverAnswers, F::NoAnswer},
    };
    // Shortens the store's time limit to 150 ms, so that the row in which it never answers ends in
    // NoAnswer well within the waits below.
    credentials.setAnswerTimeoutMs(150);
    must(AccountUtils::setWebdavUsername(u"a"_s)); // an account name, no password needed yet
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        credentials.reset();
        credentials.behaviour = row.behaviour;
        // Toasts from earlier steps can still be the last one, so the answering row compares with
        // the text before the opening and not with an empty string.
        const QString toastBefore = lastToast();
        auto* page = showPage();
        // The page is there at once, whatever the store does.
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(labels(page).contains(DataBackupController::kPwdReading));
        // The page makes its own controller and registers it, so the test fetches that one here.
        // It belongs to the page and must not be used after the pop at the end of the loop.
        auto* c = platform::state::Registry::instance().findOrNull<DataBackupController>();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(waitUntil([&] { return c->state.webdavPwd != DataBackupState::Pwd::Reading; }));
        if (!row.failure) {
            EXPECT_EQ(c->state.webdavPwd, DataBackupState::Pwd::None);
            EXPECT_EQ(lastToast(), toastBefore) << "nothing to explain";
        } else {
            // The text depends on the failure and on the operation: a failed read is explained
            // differently from a failed save, which the next test covers. The same reason must
            // then turn up in three places: the toast on opening, the toast of the test by hand
            // and the message for the archives.
            const QString why = CredentialStore::failureText(*row.failure, CredentialStore::Operation::Read);
            EXPECT_TRUE(waitUntilEquals([&] { return lastToast(); }, why)) << "told at once";
            EXPECT_TRUE(waitUntil([&] { return labels(page).contains(DataBackupController::kPwdUnreadable); }));
            c->testConnection(true);
            EXPECT_EQ(lastToast(), why) << "the test by hand names the reason, not only \"incomplete\"";
            c->goManageCloudDiskList();
            auto* message = waitForDialog<RvMsgDialog>();
            ASSERT_NE(message, nullptr);
            EXPECT_TRUE(labels(message).contains(why + u"。\n\n"_s + DataBackupController::kIncompleteAccount));
            tap(message->buttonWell());
            waitClosed();
        }
        // The page still answers: it closes as any page.
        EXPECT_TRUE(navigator->pop());
        // The next round registers a controller of the same type. Waiting until this one has left
        // the registry makes sure the lookup above cannot find the old page's controller.
        ASSERT_TRUE(waitUntil([&] { return !platform::state::Registry::instance().isRegistered<DataBackupController>(); }));
    }
}

TEST_F(DataBackupTest, BAPasswordTheStoreDoesNotTakeIsToldAtOnceAndTheTextIsKept)
{
    using B = MemoryCredentialStore::Behaviour;
    using F = CredentialStore::Failure;
    const struct {
        const char* name;
        B behaviour;
        F failure;
    } rows[] = {
        {"the store refuses access", B::Refuses, F::Refused},
        {"the user cancels the store's prompt", B::Cancels, F::Cancelled},
        {"no credential store can be reached", B::Unreachable, F::Unavailable},
        {"the store never answers", B::NeverAnswers, F::NoAnswer},
    };
    credentials.setAnswerTimeoutMs(150);
    must(AccountUtils::setWebdavUsername(u"a"_s));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The round before ended with a stored password. Without the reset this opening would read
        // it and end in Stored, and the wait for None below would time out.
        credentials.reset();
        auto c = started();
        ASSERT_TRUE(waitUntil([&] { return c->state.webdavPwd == DataBackupState::Pwd::None; }));
        // Changed only after the opening has finished reading, so the failure hits the save alone.
        // Set earlier, it would make the read fail too and its toast would mix with the one under
        // test.
        credentials.behaviour = row.behaviour;
        c->applyPwd(u" typed-pw "_s);
        ASSERT_TRUE(waitUntil([&] { return c->state.webdavPwd == DataBackupState::Pwd::NotSaved; }));
        const QString why = CredentialStore::failureText(row.failure, CredentialStore::Operation::Save);
        EXPECT_EQ(lastToast(), why);
        EXPECT_EQ(c->webdavPwdText(), DataBackupController::kPwdNotSaved);
        EXPECT_FALSE(RvSpUtil::contains(AccountUtils::kWebdavPwd)) << "never kept in the clear instead";
        // The controller remembers why the save failed. The test by hand repeats that reason,
        // although by now the account looks just like one without a password.
        c->testConnection(true);
        EXPECT_EQ(lastToast(), why) << "later the page still says why the account is incomplete";

        // The typed text waits in the next password dialog; once the store takes it, it is kept.
        c->changePwd();
        auto* pwd = waitForDialog<RvInputDialog>();
        ASSERT_NE(pwd, nullptr);
        EXPECT_EQ(pwd->field()->controller()->text(), u"typed-pw"_s);
        // The store recovers while the dialog is open, so confirming the text that was waiting
        // there is enough to save it. The value expected at the end has lost the spaces of \"
        // typed-pw \", which were trimmed before it was kept.
        credentials.behaviour = B::Answers;
        typeAndConfirm(pwd->field()->controller()->text());
        ASSERT_TRUE(waitUntil([&] { return c->state.webdavPwd == DataBackupState::Pwd::Stored; }));
        EXPECT_EQ(credentials.secrets.value(AccountUtils::kWebdavPwd), u"typed-pw"_s);
    }
}

// ---- Store kind and the drive's login ------------------------------------------------------------

TEST_F(DataBackupTest, TheDriveLoginTextCountsCalendarDays)
{
    // 2024-03-10 12:00 local time.
    const QTimeZone zone("Asia/Shanghai");
    // The clock override works in microseconds, hence the factor 1000 on this millisecond value.
    // The fixed zone goes to the clock as well, so the calendar days do not depend on the machine
    // running the test.
    const qint64 now = QDateTime(QDate(2024, 3, 10), QTime(12, 0), zone).toMSecsSinceEpoch();
    ToolsClock::Override clock([now] { return now * 1000; }, zone);
    struct Case {
        const char* name;
        bool loggedIn;
        qint64 loginTime;
        QString text;
    };
    // The days left are 89 minus the calendar days since the login. A login on 2023-12-13 at 23:59
    // is only 87 full days and 12 hours old at noon on 2024-03-10, but 88 dates back, so 1 day is
    // left; counting full days would give 2. At 89 dates the result is 0, which already reads as
    // expired.
    const Case cases[] = {
        {"nominal: not logged in", false, now, u"未登录"_s},
        {"nominal: logged in today", true, now, u"已登录(登录日期：2024-03-10，89天后登录过期需重新登录)"_s},
        {"edge: 88 days ago, late in the evening", true,
         QDateTime(QDate(2023, 12, 13), QTime(23, 59), zone).toMSecsSinceEpoch(),
         u"已登录(登录日期：2023-12-13，1天后登录过期需重新登录)"_s},
        {"edge: 89 days ago", true, now - 89 * kDayMs, u"已登录(登录日期：2023-12-12，已过期，需重新登录)"_s},
        {"edge: 90 days ago", true, now - 90 * kDayMs, u"已登录(登录日期：2023-12-11，已过期，需重新登录)"_s},
        {"robustness: no login time counts as now", true, 0, u"已登录(登录日期：2024-03-10，89天后登录过期需重新登录)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataBackupController::aliYunLoginText(c.loggedIn, c.loginTime), c.text);
    }
}

TEST_F(DataBackupTest, SwitchingTheStoreKindKeepsTheLastUploadTextOfTheOpening)
{
    // Five minutes ago, 300,000 ms, written under the key for store kind 0. The time is kept per
    // kind, so this entry gives a text for the WebDAV store and none for the drive.
    must(RvSpUtil::setInt(AccountUtils::kLastBackupTimeCloudPrefix + u"0"_s, Tools::currentTimeMillis() - 5 * 60000));
    auto c = started();
    ASSERT_TRUE(c->state.lastUploadText.has_value());
    const QString shown = *c->state.lastUploadText;
    EXPECT_TRUE(shown.endsWith(u"上传过"_s)) << shown.toStdString();

    // The choice goes to the preferences and to the controller's state in one call, and the test
    // checks both. The upload text is deliberately left out of the switch.
    c->updateBackupType(1);
    EXPECT_EQ(AccountUtils::getBackupCloudPanType(), 1);
    EXPECT_TRUE(AccountUtils::isUseAliYunPan());
    EXPECT_EQ(c->state.storeKind, 1);
    EXPECT_FALSE(c->state.driveLoggedIn);
    EXPECT_EQ(c->aliYunLoginText(), u"未登录"_s);
    EXPECT_EQ(c->state.lastUploadText, shown) << "computed when the page opened";

    c->updateBackupType(0);
    EXPECT_EQ(c->state.storeKind, 0);
    auto reopened = started();
    EXPECT_EQ(reopened->state.lastUploadText, shown);
    // Writing the preference directly imitates a page opened later with the drive chosen. As no
    // time is stored under that kind, the new controller has no text at all, not an empty one.
    must(AccountUtils::setBackupCloudPanType(1));
    EXPECT_FALSE(started()->state.lastUploadText.has_value()) << "nothing uploaded to the drive yet";
}

// ---- Content, hand-only sync, sync by hand -------------------------------------------------------

TEST_F(DataBackupTest, TheContentDialogStoresBothSwitchesOnConfirmOnly)
{
    auto c = started();
    EXPECT_EQ(DataBackupController::syncContentText(), u"所有文字+作品封面"_s) << "covers travel by default";
    c->syncContentConfig();
    auto* dialog = waitForDialog<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    QStringList titles = labels(dialog);
    EXPECT_TRUE(titles.contains(u"同步内容设置"_s));
    EXPECT_TRUE(titles.contains(u"同步所有文字(默认开启)"_s));
    QList<RvFormItemView*> rows = dialog->findChildren<RvFormItemView*>();
    ASSERT_EQ(rows.size(), 3);
    // Flips the cover and background switches and then leaves with the left button. The flips live
    // in the dialog's own rows, so the stored settings, and the text built from them, must not
    // move.
    for (RvFormItemView* row : rows)
        if (row->entity()->title != u"同步所有文字(默认开启)"_s)
            row->entity()->toggleSwitcher();
    tap(dialog->leftWell());
    waitClosed();
    EXPECT_EQ(DataBackupController::syncContentText(), u"所有文字+作品封面"_s) << "closed without storing";

    c->syncContentConfig();
    dialog = waitForDialog<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    rows = dialog->findChildren<RvFormItemView*>();
    // The dialog opens again from the stored values: text on, cover on, background off. After one
    // flip each, the text row is still on, cover is off and background is on. Had the cancelled
    // flips been kept, cover and background would end the other way round.
    for (RvFormItemView* row : rows) {
        row->entity()->toggleSwitcher();
        EXPECT_EQ(row->entity()->checked, row->entity()->title != u"同步自定义作品封面"_s)
            << "the text row does not change";
    }
    tap(dialog->rightWell());
    waitClosed();
    EXPECT_FALSE(WriteSpUtil::isBackupCover());
    EXPECT_TRUE(WriteSpUtil::isBackupBgPic());
    EXPECT_EQ(DataBackupController::syncContentText(), u"所有文字+背景图片"_s);
}

TEST_F(DataBackupTest, HandOnlySyncNeedsAConfirmationToTurnOnAndNoneToTurnOff)
{
    auto c = started();
    c->toggleOnlyHandSync();
    auto* ask = waitForDialog<RvConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(labels(ask).contains(u"仅手动同步说明"_s));
    tap(ask->leftWell());
    waitClosed();
    EXPECT_FALSE(context.settings.onlyHandSync());

    c->toggleOnlyHandSync();
    ask = waitForDialog<RvConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    tap(ask->rightWell());
    waitClosed();
    EXPECT_TRUE(context.settings.onlyHandSync());
    // The fallback is false here and true in the check after switching off, the opposite of the
    // expected value in both cases. A setting that was never written would therefore fail the
    // check and not pass by its default.
    EXPECT_TRUE(RvSpUtil::getBool(AppSettings::kOnlyHandSync, false));
    EXPECT_EQ(lastToast(), u"已改为手动同步"_s);

    c->toggleOnlyHandSync();
    // Turning the switch off takes effect within the call, so the setting, the preference and the
    // toast are checked without waiting for a dialog.
    EXPECT_EQ(overlay->topRoute(), nullptr);
    EXPECT_FALSE(context.settings.onlyHandSync());
    EXPECT_FALSE(RvSpUtil::getBool(AppSettings::kOnlyHandSync, true));
    EXPECT_EQ(lastToast(), u"已改为自动同步"_s);
}

TEST_F(DataBackupTest, TheSyncByHandNeedsAnAccountRunsOnceAndShowsNoSecretInItsError)
{
    auto log = std::make_shared<QStringList>();
    // The fake replaces the real sync in the shared context and writes its calls to the log. It
    // completes nothing by itself: a run stays open until the test calls finishOk() or fail(),
    // which is what makes the second request during a run testable.
    auto sync = std::make_shared<FakeSync>(log);
    context.neighbours.sync = sync;
    auto c = started();

    c->exportBackup();
    auto* missing = waitForDialog<RvMsgDialog>();
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(labels(missing).contains(u"同步提醒"_s));
    EXPECT_TRUE(labels(missing).contains(DataBackupController::kIncompleteAccount));
    tap(missing->buttonWell());
    waitClosed();
    EXPECT_TRUE(log->isEmpty());

    // A plain-http address on loopback: no agreement needed, no request made by the page itself.
    useWebdavAccount(u"http://127.0.0.1:9/dav/"_s, u"writer"_s, u"pw"_s);
    // The controller was started before this account existed and was not told of it, so the export
    // has to look at the account when it is called. With the fake in place nothing contacts the
    // address.
    c->exportBackup();
    EXPECT_EQ(*log, QStringList{u"sync(byHand=1)"_s});
    EXPECT_TRUE(context.sync.isSyncing());
    c->exportBackup();
    EXPECT_EQ(lastToast(), DataBackupController::kSyncRunning);
    EXPECT_EQ(log->size(), 1) << "one run at a time";
    sync->finishOk();
    EXPECT_FALSE(context.sync.isSyncing());

    c->exportBackup();
    // The error carries the login twice, inside the address and in an Authorization header. The
    // toast must keep the useful part, with the address reduced to host and path, and drop both
    // \"writer:pw@\" and the encoded value.
    sync->fail({u"Error transferring https://writer:pw@dav.example.com/dav/ Authorization: Basic abc"_s, {}});
    EXPECT_FALSE(context.sync.isSyncing());
    const QString shown = lastToast();
    EXPECT_TRUE(shown.startsWith(u"同步失败，请检查账号是否配置正确，错误信息：Error transferring https://dav.example.com/dav/"_s))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"pw"_s) || shown.contains(u"abc"_s)) << shown.toStdString();
    c->exportBackup();
    // Here the answer's body decides and not the status alone: a 403 that says the rate is
    // exhausted gets its own advice in place of the general text about a wrong account. The run
    // before had to end first, or this export would be turned away as already running.
    sync->fail({u"403"_s, u"<error>rate is exhausted</error>"_s});
    EXPECT_EQ(lastToast(), u"同步失败，坚果云的上传或下载流量已用完，建议切换阿里云盘"_s);
}

TEST_F(DataBackupTest, ClearingTheDeleteRecordsAsksFirst)
{
    // Two records, so that the count tells apart nothing cleared (2) and everything cleared (0).
    // The count is read from the database box itself, not from the controller.
    must(LocalDeleteRecordDao::addRecords({11, 12}));
    auto c = started();
    c->clearDeleteRecords();
    auto* ask = waitForDialog<RvConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    tap(ask->leftWell());
    waitClosed();
    EXPECT_EQ(must(box<LocalDeleteRecordBox>().count()), 2) << "nothing cleared without the confirmation";

    c->clearDeleteRecords();
    ask = waitForDialog<RvConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    tap(ask->rightWell());
    waitClosed();
    EXPECT_EQ(must(box<LocalDeleteRecordBox>().count()), 0);
    EXPECT_EQ(lastToast(), u"清空成功"_s);
}

TEST_F(DataBackupTest, TheArchivesNeedAnAccount)
{
    auto c = started();
    // Without a full account the list of archives is not opened; a message takes its place. As no
    // read failed here, the text is the plain one without a reason in front, unlike in the
    // credential store rows above.
    c->goManageCloudDiskList();
    auto* dialog = waitForDialog<RvMsgDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(labels(dialog).contains(u"提示"_s));
    EXPECT_TRUE(labels(dialog).contains(DataBackupController::kIncompleteAccount));
}

// ---- The page ------------------------------------------------------------------------------------

TEST_F(DataBackupTest, ThePageShowsTheRowsOfTheChosenStoreAndTheirValues)
{
    useWebdavAccount(u"https://dav.example.org/dav/"_s, u"writer"_s, u"secret"_s);
    // Opened with the drive chosen, so the page tests no connection to this address (never
    // contacted: tests reach no host but this machine).
    must(AccountUtils::setBackupCloudPanType(1));
    DataBackupPage* page = showPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(platform::state::Registry::instance().isRegistered<DataBackupController>());
    // isVisibleTo() asks whether the card would show if the page did, so the answer does not
    // depend on the state of the windows around it.
    EXPECT_TRUE(page->driveCard()->isVisibleTo(page));
    EXPECT_FALSE(page->webdavCard()->isVisibleTo(page));
    EXPECT_EQ(page->kindControl()->selectedIndex(), 1);
    EXPECT_EQ(page->value(DataBackupPage::kRowDriveLogin)->text(), u"未登录"_s);
    host->grab().save(u"/tmp/data_backup_page_drive.png"_s);

    tap(page->kindControl()->segments().at(0));
    ASSERT_TRUE(waitUntil([&] { return page->webdavCard()->isVisibleTo(page); }));
    EXPECT_FALSE(page->driveCard()->isVisibleTo(page));
    // The tap on the segment has to reach the stored choice too, not just swap the cards, since
    // the next opening starts from it.
    EXPECT_EQ(AccountUtils::getBackupCloudPanType(), 0);
    EXPECT_EQ(page->value(DataBackupPage::kRowUrl)->text(), u"https://dav.example.org/dav/"_s);
    EXPECT_EQ(page->value(DataBackupPage::kRowAccount)->text(), u"writer"_s);
    EXPECT_EQ(page->value(DataBackupPage::kRowPwd)->text(), u"******"_s);
    EXPECT_EQ(page->value(DataBackupPage::kRowContent)->text(), u"所有文字+作品封面"_s);
    EXPECT_EQ(page->value(DataBackupPage::kRowLesson)->text(), u"不会设置看这里"_s);
    EXPECT_FALSE(page->handOnlySwitch()->value());
    for (const QString& text : labels(page))
        EXPECT_FALSE(text.contains(u"secret"_s)) << "the password is never shown";

    // The switch follows the row's tap (after its confirmation).
    tap(page->row(DataBackupPage::kRowHandOnly)->surface());
    auto* ask = waitForDialog<RvConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    tap(ask->rightWell());
    waitClosed();
    // The tap goes to the row and not to the switch. The switch moves only after the confirmation
    // has changed the setting, so its value proves that it follows the setting and not the click.
    ASSERT_TRUE(waitUntil([&] { return page->handOnlySwitch()->value(); }));
    QTest::qWait(300);
    host->grab().save(u"/tmp/data_backup_page.png"_s);
    saveScreenshot(host.get(), u"data_backup_page"_s);

    // The help texts.
    tap(page->helpButton()->findChild<RvInkWell*>());
    auto* help = waitForDialog<RvMsgDialog>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(labels(help).contains(u"《Pennova》备份和同步说明"_s));
    QTest::qWait(200);
    host->grab().save(u"/tmp/data_backup_help.png"_s);
    tap(help->buttonWell());
    waitClosed();
    tap(page->deleteRecordHelp());
    auto* records = waitForDialog<RvMsgDialog>();
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(labels(records).contains(u"本地删除记录说明"_s));
    tap(records->buttonWell());
    waitClosed();
    EXPECT_EQ(must(box<LocalDeleteRecordBox>().count()), 0);

    navigator->pop();
    // Leaving the page must also take its controller out of the registry, and this happens a
    // little after the pop, hence the wait.
    ASSERT_TRUE(waitUntil([] { return !platform::state::Registry::instance().isRegistered<DataBackupController>(); }));
}

TEST_F(DataBackupTest, TheSettingsTabOpensThePage)
{
    const platform::state::RouteTable table = RouteMap::routeTable(context);
    // The navigator does not copy the table, so this local one must outlive the navigation below;
    // TearDown() clears the pointer afterwards.
    navigator->setRouteTable(&table);
    auto* settings = qobject_cast<FunctionSettingPage*>(HomeModulePages::build(u"4"_s, context));
    ASSERT_NE(settings, nullptr);
    navigator->pushPage(settings, u"/Settings"_s);
    QCoreApplication::processEvents();
    VnSettingItemView* row = settings->row(DataBackupController::kTitle);
    ASSERT_NE(row, nullptr);
    tap(row->row()->surface());
    // current() can be null while the route changes, so it is tested before its name is read. The
    // check after it looks at the page's type, since a route name alone would not prove that the
    // right page was built.
    ASSERT_TRUE(waitUntil([&] { return navigator->current() && navigator->current()->name == RouteMap::dataBackup; }));
    EXPECT_NE(qobject_cast<DataBackupPage*>(navigator->current()->page), nullptr);
    // Closes both pages while the local route table still exists.
    navigator->closeAll();
}

} // namespace
