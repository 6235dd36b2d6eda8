/*
 * Drives a home controller through the events of a fake window (close, resize, blur and focus) and
 * checks what it stores, shows and runs. The fake sync, the fake editor and the exit hook append
 * to one shared log, so the order of saving, syncing and ending can be compared as a single list.
 * A sync stays under way until the test calls finishOk() or fail(), which leaves room to check the
 * state in between. A test calls start() for a run, and freshContext() before the next start() in
 * the same test, because the controller is built on the context that gets replaced.
 */
#include "app/config/app_context.h"
#include "app/pages/home/fake_home_sync.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/tools_clock.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "support/fake_desktop.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QDateTime>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An editor whose open state is a plain flag the test sets, and whose save only leaves a log
// entry. It starts closed, so a test that needs an open chapter must say so.
class FakeEditor : public EditorOnExit {
public:
    explicit FakeEditor(Log log) : _log(std::move(log)) {}
    bool isOpen() const override { return open; }
    void saveBeforeExit() override { _log->append(QStringLiteral("editor.saveBeforeExit")); }
    bool open = false;

private:
    Log _log;
};

// The home controller on a window whose events the test drives, with a sync driver, an editor and
// the end of the program recorded instead of run.
class HomeWindowEventsTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        desktop.install();
        sync = std::make_shared<FakeSync>(log);
        editor = std::make_shared<FakeEditor>(log);
        freshContext();
    }
    // A new run: its own session, which ends the program once.
    void freshContext()
    {
        // The controller was built on the old context, so it must be gone before the next line
        // destroys that context.
        controller.reset();
        ctx = std::make_unique<AppContext>();
        ctx->neighbours = HomeNeighbours{sync, {}, {}, {}};
        ctx->neighbours.editor = editor;
        // No code is asked for: the lock's success callback is kept in unlock, and a test that
        // calls it acts as the user who entered the right code. The view itself is an empty
        // widget.
        ctx->neighbours.lockView = [this](int, std::function<void()> onSuccess) {
            unlock = std::move(onSuccess);
            return new QWidget;
        };
        // Records the exit code and returns, so the test program goes on and can check what
        // happened around the exit.
        ctx->session.exitProcess = [this](int code) { log->append(QStringLiteral("exit(%1)").arg(code)); };
    }
    void TearDown() override
    {
        controller.reset();
        RvGlobal::reset();
        OverlayFixture::TearDown();
    }

    // Builds the controller, attaches the window and runs the queued ready steps, then clears the
    // log so that a test sees only what follows. A lock code stored before this call brings up the
    // start-up lock, so tests that don't want that lock store the code afterwards.
    HomeController& start()
    {
        controller = std::make_unique<HomeController>(*ctx);
        controller->start();
        controller->attachWindow(desktop.window);
        QCoreApplication::processEvents();
        log->clear();
        return *controller;
    }
    // An assertion that fails in here returns from this helper only; the calling test carries on.
    static void configureBackupAccount()
    {
        ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupAliYunPan).ok());
        ASSERT_TRUE(RvSpUtil::setInt(AliYunDiskUtil::kLoginTime, QDateTime::currentMSecsSinceEpoch()).ok());
    }
    RvConfirmDialog* dialog() const { return top<RvConfirmDialog>(); }
    // The exit confirmations open (a lock is a route too).
    int dialogs() const
    {
        int n = 0;
        // The cast gives null for a route with other content, so a timed lock under one
        // confirmation makes two routes but counts as 1.
        for (RvModalRoute* route : overlay->routes())
            n += qobject_cast<RvConfirmDialog*>(route->content()) ? 1 : 0;
        return n;
    }
    // Looks through nested children too, and needs the label's whole text to match, not a part of
    // it.
    static bool shows(QWidget* widget, const QString& text)
    {
        for (auto* label : widget->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }

    QTemporaryDir prefs;
    fakes::FakeDesktop desktop;
    Log log = std::make_shared<QStringList>();
    std::shared_ptr<FakeSync> sync;
    std::shared_ptr<FakeEditor> editor;
    std::unique_ptr<AppContext> ctx;
    // Declared after ctx, so it is destroyed before the context it was built on.
    std::unique_ptr<HomeController> controller;
    // What the lock's view calls once the right code was entered.
    std::function<void()> unlock;
};

TEST_F(HomeWindowEventsTest, TheHomePageHoldsEveryCloseRequest)
{
    start();
    EXPECT_TRUE(desktop.window->preventClose);
    desktop.window->close();
    // Attaching the window set preventClose, so the request opens the confirmation and leaves the
    // window standing.
    EXPECT_FALSE(desktop.window->destroyed);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(shows(dialog(), QStringLiteral("确定退出Pennova吗?")));
    saveScreenshot(host.get(), QStringLiteral("exit-confirm"));
    controller->dispose();
    EXPECT_FALSE(desktop.window->preventClose) << "without the home page the window closes plainly";
}

TEST_F(HomeWindowEventsTest, CloseRequests)
{
    // Which lock is up when the close request comes: startUp is raised through doLock(), timed
    // through showTimedLock(). The two lead to different close paths.
    enum class Lock { none, startUp, timed };
    struct Row {
        const char* what;
        bool syncing;
        Lock lock;
        bool editorOpen;
        bool confirm;          // tap "确认" on the dialog when there is one
        int dialogs;           // exit confirmations shown after two requests
        QStringList steps;     // what ran, in order
        QString toast;
    };
    const Row rows[] = {
        {"nominal: confirmed with the editor open saves, syncs, then ends", false, Lock::none, true, true, 1,
         {"editor.saveBeforeExit", "sync(byHand=0)", "exit(0)"}, {}},
        {"nominal: confirmed with no editor open syncs, then ends", false, Lock::none, false, true, 1,
         {"sync(byHand=0)", "exit(0)"}, {}},
        {"nominal: two requests show one confirmation; cancelled, nothing runs", false, Lock::none, true, false, 1, {}, {}},
        {"edge: during a sync the window stays", true, Lock::none, false, false, 0, {}, QStringLiteral("正在同步数据，请稍后...")},
        {"edge: with the start-up lock up it ends at once", false, Lock::startUp, true, false, 0, {"exit(0)"}, {}},
        {"edge: with the timed lock up it asks, saves and syncs as always (ATimedLockKeepsTheClosePath)", false,
         Lock::timed, true, true, 1, {"editor.saveBeforeExit", "sync(byHand=0)", "exit(0)"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& home = start();
        // The overlay is shared by the rows, so an old toast would otherwise be read as this row's
        // by lastToastText().
        for (QWidget* toast : overlay->toasts())
            overlay->removeToast(toast);
        editor->open = row.editorOpen;
        ctx->sync.setIsSyncing(row.syncing);
        // Stored after start(), because a code that is already there would make start() raise the
        // start-up lock in the timed row as well.
        if (row.lock != Lock::none)
            ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QStringLiteral("1234")).ok());
        if (row.lock == Lock::startUp)
            home.doLock();
        if (row.lock == Lock::timed)
            ASSERT_TRUE(home.showTimedLock());
        // Two requests in a row: the second must find the first confirmation open and not add
        // another.
        desktop.window->close();
        desktop.window->close();
        EXPECT_EQ(dialogs(), row.dialogs);
        if (row.dialogs > 0) {
            EXPECT_TRUE(ctx->session.isExitDialogShowing());
            tap(row.confirm ? dialog()->rightWell() : dialog()->leftWell());
            // The answer to the dialog arrives through the event loop; the flag going false shows
            // that the close path has taken it.
            ASSERT_TRUE(waitUntil([&] { return !ctx->session.isExitDialogShowing(); }));
        }
        // Confirming starts the sync but must not end the program yet. In the first row the log
        // holds the save and the sync here, and "exit(0)" joins them only after finishOk().
        if (row.confirm) {
            EXPECT_TRUE(ctx->sync.isSyncing()) << "the close path's sync is under way";
            EXPECT_FALSE(log->contains("exit(0)")) << "the window stays until the sync has ended";
            sync->finishOk();
        }
        EXPECT_EQ(*log, row.steps);
        EXPECT_EQ(lastToastText(), row.toast);
        // Window and tray must go exactly in the rows that reach the exit; a cancelled or refused
        // request leaves both standing.
        EXPECT_EQ(desktop.window->destroyed, row.steps.contains("exit(0)"));
        EXPECT_EQ(desktop.tray->destroyed, row.steps.contains("exit(0)"));
        // The next row starts from a fresh run, window and no lock.
        while (overlay->popTop()) {
        }
        // A code left behind would make the next row's start() raise the start-up lock.
        ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QString()).ok());
        // The fake desktop lives through the whole test, so its destroyed flags have to be set
        // back by hand.
        desktop.window->destroyed = desktop.tray->destroyed = false;
        freshContext();
    }
}

TEST_F(HomeWindowEventsTest, ASyncThatFailsOnClosingStillEndsTheProgramAfterItsToast)
{
    start();
    desktop.window->close();
    tap(dialog()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return log->contains("sync(byHand=0)"); }));
    // Ends the run with an error in place of finishOk(). The message becomes the tail of the
    // toast, and the exit must still follow, once.
    sync->fail(SyncFailure{QStringLiteral("网络不可用"), std::nullopt});
    EXPECT_EQ(lastToastText(), QStringLiteral("同步失败，请检查账号是否配置正确，错误信息：网络不可用"));
    EXPECT_FALSE(ctx->sync.isSyncing());
    EXPECT_EQ(log->count("exit(0)"), 1);
}

TEST_F(HomeWindowEventsTest, TheSizeIsStoredOnceResizingPausesAndOnClose)
{
    start();
    desktop.window->setSize(QSize(1001, 701));
    Q_EMIT desktop.window->resized(QSize(1000, 700));
    Q_EMIT desktop.window->resized(QSize(1001, 701));
    // -1 is the fallback for a missing key, so this proves that nothing has been written yet.
    EXPECT_EQ(RvSpUtil::getDouble(QStringLiteral("lastWindowWidth"), -1), -1) << "not while resizing";
    // Once the pause is over the last size is stored: 1001, not the 1000 of the first signal.
    ASSERT_TRUE(waitUntil([] { return RvSpUtil::getDouble(QStringLiteral("lastWindowWidth"), -1) == 1001; }));
    EXPECT_EQ(RvSpUtil::getDouble(QStringLiteral("lastWindowHeight"), -1), 701);

    Q_EMIT desktop.window->resized(QSize(900, 650));
    desktop.window->setSize(QSize(900, 650));
    // The checks follow without a wait, so the close has to write the size itself and not leave it
    // to the delay.
    desktop.window->close();
    EXPECT_EQ(RvSpUtil::getDouble(QStringLiteral("lastWindowWidth"), -1), 900) << "a close stores it at once";
    EXPECT_EQ(RvSpUtil::getDouble(QStringLiteral("lastWindowHeight"), -1), 650);

    Q_EMIT desktop.window->resized(QSize(0, 650));
    // Waits 50 ms past the store delay, so a write of the empty size would have happened by now
    // and replaced the 900.
    QTest::qWait(HomeController::kSizeStoreDelayMs + 50);
    EXPECT_EQ(RvSpUtil::getDouble(QStringLiteral("lastWindowWidth"), -1), 900) << "an empty size is not stored";
}

TEST_F(HomeWindowEventsTest, TheTimedLockAfterASpellAway)
{
    struct Row {
        const char* what;
        bool autoLock;
        bool code;
        // Time from the first loss of focus to its return, in milliseconds; the lock needs more
        // than 30000.
        qint64 awayMs;
        bool locks;
    };
    const Row rows[] = {
        {"nominal: 20 s away does not lock", true, true, 20000, false},
        {"edge: exactly 30 s away does not lock", true, true, 30000, false},
        {"nominal: 31 s away locks", true, true, 31000, true},
        {"nominal: auto-lock off never locks", false, true, 31000, false},
        {"edge: no lock code set never locks", true, false, 31000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        qint64 now = 1'700'000'000'000;
        // The clock gives microseconds, hence the factor 1000. The lambda holds now by reference,
        // so adding to now moves the controller's clock without any waiting.
        ToolsClock::Override clock([&] { return now * 1000; });
        ASSERT_TRUE(WriteSpUtil::setAutoAppLock(row.autoLock).ok());
        auto& home = start();
        ASSERT_TRUE(WriteSpUtil::setAppLockPwd(row.code ? QStringLiteral("1234") : QString()).ok());
        Q_EMIT desktop.window->blurred();
        EXPECT_EQ(home.state.blurTime, now);
        now += 5000;
        Q_EMIT desktop.window->blurred();
        EXPECT_EQ(home.state.blurTime, now - 5000) << "the spell is measured from the first loss of focus";
        // Brings the total since the first blur to awayMs: for 31000 that is 5000 + 26000.
        // Measured from the second blur it would be 26000, under the limit, and the row that
        // expects a lock would fail.
        now += row.awayMs - 5000;
        Q_EMIT desktop.window->focused();
        QCoreApplication::processEvents();
        EXPECT_EQ(overlay->routes().size(), row.locks ? 1 : 0) << "on the window, over every page";
        EXPECT_FALSE(home.isLocked()) << "the start-up lock and the ready steps are not involved";
        EXPECT_EQ(ctx->session.isAppLockShowing(), row.locks);
        EXPECT_EQ(home.state.blurTime != 0, row.locks) << "blurTime stays while the lock is up";
        if (row.locks) {
            // blurTime is still set and the clock has not moved, so the 31 s still count as too
            // long; only the lock already showing keeps a second one away.
            Q_EMIT desktop.window->focused();
            QCoreApplication::processEvents();
            EXPECT_EQ(overlay->routes().size(), 1) << "a second spell away shows no second lock";
            unlock();
            EXPECT_TRUE(overlay->routes().isEmpty());
            EXPECT_FALSE(ctx->session.isAppLockShowing());
            EXPECT_EQ(home.state.blurTime, 0);
        }
        freshContext();
        // Cleared before the next row's start(), which would otherwise raise the start-up lock.
        ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QString()).ok());
    }
}

TEST_F(HomeWindowEventsTest, FocusWhileTheStartUpLockIsUpShowsNoTimedLock)
{
    ToolsClock::Override clock([] { return qint64(1'700'000'000'000) * 1000; });
    ASSERT_TRUE(WriteSpUtil::setAutoAppLock(true).ok());
    // Set before start(), unlike in the test above, so that the start-up lock comes up.
    ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QStringLiteral("1234")).ok());
    auto& home = start();
    ASSERT_TRUE(home.isLocked()) << "the start-up lock";
    // With the clock at 1'700'000'000'000 ms this is a spell far beyond 30 s, so the start-up lock
    // is the only thing that can hold the timed lock back.
    home.state.blurTime = 1;
    Q_EMIT desktop.window->focused();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ctx->session.isAppLockShowing());
    EXPECT_EQ(home.state.blurTime, 1) << "untouched while the overlay is up";
}

TEST_F(HomeWindowEventsTest, FocusSyncsOnlyWhileNoChapterIsOpen)
{
    // Comes before start(), so that the start-up sync finds an account to run with.
    configureBackupAccount();
    start();
    // The start-up sync, once the account's password has come back from the credential store.
    ASSERT_TRUE(waitUntil([&] { return log->contains("sync(byHand=0)"); }));
    // The start-up run has to end first; otherwise the focus events below would meet a sync still
    // under way.
    sync->finishOk();
    log->clear();
    editor->open = true;
    Q_EMIT desktop.window->focused();
    EXPECT_FALSE(log->contains("sync(byHand=0)"));
    editor->open = false;
    Q_EMIT desktop.window->focused();
    // This sync may be logged only after some turns of the event loop, so the check waits for it.
    EXPECT_TRUE(waitUntil([&] { return log->contains("sync(byHand=0)"); }));
}

} // namespace
