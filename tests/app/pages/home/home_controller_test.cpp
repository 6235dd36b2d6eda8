/*
 * Runs HomeController against fakes of its neighbours that append to one shared log, so the order
 * of calls across them can be compared as a single list of strings. The controller's ready steps
 * run on later turns of the event loop, so the tests wait for entries before they compare. The
 * fake sync holds the handlers of a run until the test calls finishOk() or fail(), which lets a
 * test act while a run is under way. The syncing flag is in the context and not in the controller,
 * so it outlives one controller and is shared by several.
 */
#include "app/config/app_context.h"
#include "app/pages/home/fake_home_sync.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/registry.h"
#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QDateTime>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FakeUpdate : public UpdateChecker {
public:
    explicit FakeUpdate(Log log) : _log(std::move(log)) {}
    // The bool is formatted as 0 or 1, so the check at start reads "checkUpdate(byHand=0)".
    void checkUpdate(bool byHand) override { _log->append(QStringLiteral("checkUpdate(byHand=%1)").arg(byHand)); }

private:
    Log _log;
};

class FakeRoom : public WritingRoomConnection {
public:
    explicit FakeRoom(Log log) : _log(std::move(log)) {}
    void initSocket() override
    {
        _log->append(QStringLiteral("initSocket"));
        connected = true;
    }
    bool hasSocket() const override { return connected; }
    void disposeSocket() override
    {
        _log->append(QStringLiteral("disposeSocket"));
        connected = false;
    }
    // Follows initSocket() and disposeSocket(), so hasSocket() answers true just between the two.
    bool connected = false;

private:
    Log _log;
};

class FakeLastChapter : public LastChapterOpener {
public:
    explicit FakeLastChapter(Log log) : _log(std::move(log)) {}
    void openLastEditedChapter() override { _log->append(QStringLiteral("openLastChapter")); }

private:
    Log _log;
};

// On a window with the overlay host, so the toasts can be read.
class HomeControllerTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        // The preferences must be on the temporary folder before a test stores a value. A fatal
        // failure in here makes gtest skip the test body, so no test runs without them.
        OverlayFixture::SetUp();
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        sync = std::make_shared<FakeSync>(log);
        // The fakes are given by position, so their order must match the fields of HomeNeighbours.
        // The sync is also kept in the fixture because the tests end its runs by hand.
        context.neighbours = HomeNeighbours{sync, std::make_shared<FakeUpdate>(log), std::make_shared<FakeRoom>(log),
                                            std::make_shared<FakeLastChapter>(log)};
    }
    void TearDown() override
    {
        // The controller goes first, while the preferences and the overlay still exist for
        // whatever its destructor does.
        controller.reset();
        RvGlobal::reset();
        OverlayFixture::TearDown();
    }

    // A configured backup account: the cloud drive, signed in just now.
    static void configureBackupAccount()
    {
        ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupAliYunPan).ok());
        // The time has to be recent: a login older than kLoginValidMs leads to a notice to
        // authorise again and not to a sync.
        ASSERT_TRUE(RvSpUtil::setInt(AliYunDiskUtil::kLoginTime, QDateTime::currentMSecsSinceEpoch()).ok());
    }

    HomeController& start()
    {
        controller = std::make_unique<HomeController>(context);
        controller->start();
        return *controller;
    }
    // Lets the next-turn steps (onReady, after-next-frame work) run.
    static void settle() { QCoreApplication::processEvents(); }

    // gtest builds a new fixture object for each test, so the preferences start out empty every
    // time.
    QTemporaryDir prefs;
    Log log = std::make_shared<QStringList>();
    std::shared_ptr<FakeSync> sync;
    AppContext context;
    std::unique_ptr<HomeController> controller;
};

TEST_F(HomeControllerTest, ReadyStepsRunInOrderThenReopenTheChapterAfterTheSync)
{
    ASSERT_TRUE(RvSpUtil::setBool(HomeController::kAutoConnectPinZi, true).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoOpenLastChapter(true).ok());
    configureBackupAccount();
    start();
    // start() merely schedules the ready steps; the log fills once the event loop turns.
    EXPECT_TRUE(log->isEmpty()) << "nothing runs before the first frame";
    ASSERT_TRUE(waitUntil([&] { return log->size() >= 3; }));
    EXPECT_EQ(*log, (QStringList{"initSocket", "checkUpdate(byHand=0)", "sync(byHand=0)"}));
    EXPECT_TRUE(context.sync.isSyncing());

    sync->finishOk();
    EXPECT_FALSE(context.sync.isSyncing());
    // mid(3) skips the three start-up entries. The end of the run reopens the chapter and then
    // asks isNeedBackup(), whose default answer of true sets the needSync() mark checked below.
    EXPECT_EQ(log->mid(3), (QStringList{"openLastChapter", "isNeedBackup"}));
    EXPECT_TRUE(context.sync.needSync());
}

TEST_F(HomeControllerTest, ReadyStepsWithoutAccountReopenAtOnceAndSkipTheWritingRoomWhenNotAsked)
{
    ASSERT_TRUE(WriteSpUtil::setAutoOpenLastChapter(true).ok());
    start();
    ASSERT_TRUE(waitUntil([&] { return log->size() >= 2; }));
    // With no backup account there is no sync to wait for, so the chapter follows the update check
    // directly. initSocket is absent because its preference was not stored.
    EXPECT_EQ(*log, (QStringList{"checkUpdate(byHand=0)", "openLastChapter"}));
}

TEST_F(HomeControllerTest, AFailedStartUpSyncDoesNotReopenTheChapterAndSaysWhy)
{
    ASSERT_TRUE(WriteSpUtil::setAutoOpenLastChapter(true).ok());
    configureBackupAccount();
    start();
    ASSERT_TRUE(waitUntil([&] { return log->contains("sync(byHand=0)"); }));
    // The second field decides the toast here: "upload rate is exhausted" becomes the message
    // about used-up traffic, and "boom" is not shown. The later failure has no second field, so
    // the general message ends with the first one, "401 Unauthorized".
    sync->fail({QStringLiteral("boom"), QStringLiteral("upload rate is exhausted")});
    EXPECT_FALSE(context.sync.isSyncing());
    EXPECT_FALSE(log->contains("openLastChapter"));
    EXPECT_EQ(lastToastText(), "同步失败，坚果云的上传或下载流量已用完，建议切换阿里云盘");

    context.sync.setIsSyncing(false);
    controller->oneKeySync(true);
    sync->fail({QStringLiteral("401 Unauthorized"), std::nullopt});
    EXPECT_EQ(lastToastText(), "同步失败，请检查账号是否配置正确，错误信息：401 Unauthorized");
}

TEST_F(HomeControllerTest, HandOnlyModeRefreshesTheMarkAndStillReopensWithoutSyncing)
{
    ASSERT_TRUE(context.settings.setOnlyHandSync(true).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoOpenLastChapter(true).ok());
    configureBackupAccount();
    start();
    ASSERT_TRUE(waitUntil([&] { return log->contains("openLastChapter"); }));
    // The fake's isNeedSync() calls back at once with needBackup, which is true. That sets the
    // mark, and no sync entry appears.
    EXPECT_EQ(*log, (QStringList{"checkUpdate(byHand=0)", "isNeedSync", "openLastChapter"}));
    EXPECT_TRUE(context.sync.needSync());
}

TEST_F(HomeControllerTest, AStoredLockCodeHoldsTheReadyStepsUntilUnlocked)
{
    // onUnlocked() is called below without a code being entered, so it matters that a code is
    // stored and not which one.
    ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QStringLiteral("1234")).ok());
    ASSERT_TRUE(WriteSpUtil::setAutoOpenLastChapter(true).ok());
    auto& home = start();
    // Nothing can be waited for when nothing should happen, so the event loop gets two turns; the
    // second serves a step that the first one queued.
    settle();
    settle();
    EXPECT_TRUE(home.isLocked());
    EXPECT_TRUE(log->isEmpty()) << "no update check, sync or reopening before the code";

    home.onUnlocked();
    EXPECT_FALSE(home.isLocked());
    // The reopening waits for the credential store's word on the backup account.
    ASSERT_TRUE(waitUntil([&] { return log->size() >= 2; }));
    EXPECT_EQ(*log, (QStringList{"checkUpdate(byHand=0)", "openLastChapter"}));
}

TEST_F(HomeControllerTest, StartUpNoticesAreToldOnceAfterTheLockIsOpened)
{
    context.startupNotices.add(QStringLiteral("设置文件无法读取（坏了），已从备份恢复设置。"));
    ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QStringLiteral("1234")).ok());
    auto& home = start();
    settle();
    settle();
    EXPECT_EQ(overlay->topRoute(), nullptr) << "nothing is told over the lock";

    home.onUnlocked();
    // Read without waiting: the dialog is already open when onUnlocked() returns.
    auto* dialog = top<RvMsgDialog>();
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("启动提示")));
    EXPECT_TRUE(texts.contains(QStringLiteral("设置文件无法读取（坏了），已从备份恢复设置。")));
    // Showing the notices empties the list, so the second unlock below has nothing to tell.
    EXPECT_TRUE(context.startupNotices.isEmpty());

    home.doLock();
    home.onUnlocked();
    settle();
    // A second dialog would be on top with another address, so comparing pointers shows that none
    // was opened.
    EXPECT_EQ(top<RvMsgDialog>(), dialog) << "told once: no second dialog over the first";
}

TEST_F(HomeControllerTest, TheLastChapterOpensOncePerProcessEvenAfterLockNow)
{
    ASSERT_TRUE(WriteSpUtil::setAutoOpenLastChapter(true).ok());
    auto& home = start();
    ASSERT_TRUE(waitUntil([&] { return log->contains("openLastChapter"); }));
    // The code is stored after the first ready steps have run; present at the start, it would have
    // held them back.
    ASSERT_TRUE(WriteSpUtil::setAppLockPwd(QStringLiteral("1234")).ok());
    home.doLock();
    EXPECT_TRUE(home.isLocked());
    home.onUnlocked();
    EXPECT_EQ(log->count("openLastChapter"), 1);
    EXPECT_EQ(log->count("checkUpdate(byHand=0)"), 2) << "the ready steps run again after the lock-now overlay";
}

TEST_F(HomeControllerTest, ASecondHandSyncDuringARunStartsNothing)
{
    configureBackupAccount();
    auto& home = start();
    // Neither finishOk() nor fail() is called, so the run stays open and the request by hand meets
    // the syncing flag still set.
    ASSERT_TRUE(waitUntil([&] { return log->contains("sync(byHand=0)"); }));
    home.oneKeySync(true);
    EXPECT_EQ(log->count("sync(byHand=1)"), 0);
    EXPECT_EQ(lastToastText(), "正在同步数据，请稍后...");
}

TEST_F(HomeControllerTest, ASyncRunThatOutlivesTheHomeControllerStillEndsForTheRestOfTheProgram)
{
    configureBackupAccount();
    start();
    ASSERT_TRUE(waitUntil([&] { return context.sync.isSyncing(); }));
    controller.reset();
    // The fake still holds the handlers after the controller is gone. They must lower the flag in
    // the context without touching the destroyed controller.
    sync->finishOk();
    EXPECT_FALSE(context.sync.isSyncing()) << "a later run must not be refused forever";
}

TEST_F(HomeControllerTest, TwoHomeControllersOfOneRunShareTheGuardAgainstASecondSync)
{
    configureBackupAccount();
    start();
    ASSERT_TRUE(waitUntil([&] { return context.sync.isSyncing(); }));
    // This controller is not started, so it has no ready steps of its own. It is refused because
    // of the flag that the first one set in the shared context.
    HomeController other(context);
    other.oneKeySync(true);
    EXPECT_EQ(log->count("sync(byHand=1)"), 0);
    EXPECT_EQ(lastToastText(), "正在同步数据，请稍后...");
}

TEST_F(HomeControllerTest, ChoosingAModuleKeepsThePositionAndTriesASync)
{
    ASSERT_TRUE(AccountUtils::setString(MoldManageEntity::kOpenedTabIds, QStringLiteral("0,1,4")).ok());
    configureBackupAccount();
    auto& home = start();
    ASSERT_TRUE(waitUntil([&] { return log->contains("sync(byHand=0)"); }));
    // The first run has to end here, or the sync that the tap asks for would be refused as a
    // second one.
    sync->finishOk();
    log->clear();

    // The index counts positions in the opened list and not module ids: position 2 of "0,1,4" is
    // the module "4".
    home.onTapChange(2);
    EXPECT_EQ(home.state.currentIndex, 2);
    EXPECT_EQ(home.getPage(), "4");
    ASSERT_TRUE(waitUntil([&] { return log->contains("sync(byHand=0)"); }));

    // A shorter list from the module manager: the position beyond it shows the first module.
    ASSERT_TRUE(AccountUtils::setString(MoldManageEntity::kOpenedTabIds, QStringLiteral("1,4")).ok());
    home.getOpenModules();
    EXPECT_EQ(home.getPage(), "1");
    EXPECT_EQ(home.state.currentIndex, 0);
}

TEST_F(HomeControllerTest, NeitherPreferenceStoredGivesAllFiveModules)
{
    auto& home = start();
    QStringList ids;
    for (const auto& m : home.state.modules)
        ids << m.id;
    EXPECT_EQ(ids, (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(home.getPage(), "0");
}

TEST_F(HomeControllerTest, ReturningToHomeWithAnExpiredDriveLoginAsksToAuthoriseInsteadOfSyncing)
{
    ASSERT_TRUE(AccountUtils::setBackupCloudPanType(AccountUtils::kBackupAliYunPan).ok());
    // One second past the validity, so the account is configured but its login has just expired.
    ASSERT_TRUE(RvSpUtil::setInt(AliYunDiskUtil::kLoginTime,
                                 QDateTime::currentMSecsSinceEpoch() - AliYunDiskUtil::kLoginValidMs - 1000)
                    .ok());
    auto& home = start();
    settle();
    // Cleared so that the check below covers what judgeNeedSync() does and not the steps at start.
    log->clear();
    home.judgeNeedSync();
    ASSERT_TRUE(waitUntil([&] { return !overlay->routes().isEmpty(); })) << "the re-authorisation notice";
    EXPECT_FALSE(log->contains("sync(byHand=0)"));
}

TEST_F(HomeControllerTest, ClosingDisposesTheWritingRoomSocket)
{
    ASSERT_TRUE(RvSpUtil::setBool(HomeController::kAutoConnectPinZi, true).ok());
    auto& home = start();
    // The room must be connected first, so that dispose() finds a socket to close.
    ASSERT_TRUE(waitUntil([&] { return log->contains("initSocket"); }));
    home.dispose();
    EXPECT_TRUE(log->contains("disposeSocket"));
}

TEST_F(HomeControllerTest, UserCardFollowsTheAccount)
{
    auto& home = start();
    EXPECT_FALSE(home.state.isLogin);
    EXPECT_EQ(home.state.avatar, "");
    ASSERT_TRUE(AccountUtils::setUserId(QStringLiteral("42")).ok());
    ASSERT_TRUE(AccountUtils::setUsername(QStringLiteral("林")).ok());
    ASSERT_TRUE(AccountUtils::setUserNo(QStringLiteral("No.7")).ok());
    // The stored account is read into home.state here; the checks that follow compare that state
    // and not the preferences.
    home.updateUserInfo();
    EXPECT_TRUE(home.state.isLogin);
    EXPECT_EQ(home.state.userName, QStringLiteral("林"));
    EXPECT_EQ(home.state.userNo, "No.7");
}

} // namespace
