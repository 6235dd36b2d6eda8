/*
 * Loads the home page's state, then runs the start-up steps and starts or skips sync runs. onInit
 * fills the state; doReady follows from onReady, or from onUnlocked when a lock code is set. From
 * there, tab changes and returns to the page also lead to oneKeySync, usually a turn later through
 * afterNextFrame. The syncing flag in the shared AppContext keeps runs from overlapping, and
 * callbacks that can outlive the controller hold QPointers.
 */
#include "app/pages/home/home_controller.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/card_controller.h"
#include "app/pages/my_book/book_detail/timeline_controller.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/recent_edit/recent_edit_controller.h"
#include "app/router/page_route_observer.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "app/utils/tools_util.h"
#include "platform/desktop/window_control.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

HomeController::HomeController(AppContext& context, QObject* parent) : RvPageController(parent), _context(context)
{
}

HomeController::~HomeController()
{
    PageRouteObserver::instance().unsubscribe(this);
    // Covers destruction without onClose having run. A window that went first has already nulled
    // the QPointer.
    if (_window)
        _window->setPreventClose(false);
}

void HomeController::onInit()
{
    RvPageController::onInit();
    state.isLogin = AccountUtils::isLogin();
    state.lockType = int(RvSpUtil::getInt(kAppLockType, 0));
    const QString pwd = WriteSpUtil::getAppLockPwd();
    // A null code becomes nullopt while an empty one is kept as a value; isLocked treats both as
    // not locked.
    state.lockPwd = pwd.isNull() ? std::nullopt : std::optional<QString>(pwd);
    getOpenModules();
    updateUserInfo();
    if (auto& update = _context.neighbours.update) {
        // The update checker is shared and can outlive this controller, so its sink must not hold
        // a bare this.
        QPointer<HomeController> self(this);
        update->setProgressSink([self](const QString& text) {
            if (self)
                self->state.updateProgress = text;
        });
    }
}

void HomeController::onReady()
{
    // With a lock code the ready steps wait until the overlay has been opened.
    if (!isLocked())
        doReady();
}

void HomeController::onClose()
{
    PageRouteObserver::instance().unsubscribe(this);
    // Without the home page nothing would answer a close request: the window closes plainly again.
    if (_window) {
        _window->setPreventClose(false);
        _window->disconnect(this);
    }
    if (auto& room = _context.neighbours.writingRoom; room && room->hasSocket())
        room->disposeSocket();
    RvPageController::onClose();
}

void HomeController::afterNextFrame(std::function<void()> step)
{
    // With this as context, Qt drops the step if the controller is destroyed first; isClosed
    // covers one that is closed but still alive.
    QTimer::singleShot(0, this, [this, step = std::move(step)] {
        if (!isClosed())
            step();
    });
}

void HomeController::doReady()
{
    // What start-up got past (a preferences file restored from its copy, say) is told once, on
    // the page and past the lock.
    if (const QStringList notices = _context.startupNotices.take(); !notices.isEmpty()) {
        RvMsgDialogOptions options;
        options.title = QStringLiteral("启动提示");
        options.msgTextAlign = Qt::AlignLeft;
        RvDialog::showMsgDialog(notices.join(QStringLiteral("\n\n")), options);
    }
    const auto& neighbours = _context.neighbours;
    if (RvSpUtil::getBool(kAutoConnectPinZi, false) && neighbours.writingRoom)
        neighbours.writingRoom->initSocket();
    checkUpdate();
    // The WebDAV password comes from the credential store, which answers through the event loop
    // (or not at all): the ready steps go on from its answer, never wait for it here, where the
    // unlock's key press may still be under way.
    AccountUtils::loadBackupAccountConfig(this, [this](bool configured) {
        if (isClosed())
            return;
        // With an account the chapter reopens only after the sync, so the editor opens on merged
        // rows; without one there is nothing to wait for.
        if (configured)
            oneKeySync(false, true);
        else
            autoJumpLastChapter();
    });
}

void HomeController::checkUpdate(bool byHand)
{
    if (auto& update = _context.neighbours.update)
        update->checkUpdate(byHand);
}

void HomeController::getOpenModules()
{
    state.modules = MoldManageEntity::openModulesOf(AccountUtils::getString(MoldManageEntity::kOpenedTabIds));
    if (!state.modules.isEmpty())
        state.currentModule = state.modules.first();
    update();
}

QString HomeController::getPage()
{
    // An index can outlast a list that has shrunk: position 4 with 3 modules left falls back to 0
    // and is stored that way. With no modules the index becomes 0 too.
    if (state.currentIndex >= state.modules.size())
        state.currentIndex = 0;
    if (state.modules.isEmpty())
        return QStringLiteral("0");
    return state.modules.at(state.currentIndex).id;
}

void HomeController::onTapChange(int index)
{
    if (state.modules.isEmpty())
        return;
    // An index past the end picks the first module, matching getPage: with 3 modules, index 5
    // gives module 0 here, and getPage later resets the stored 5 to 0.
    const bool inside = index >= 0 && index < state.modules.size();
    state.currentModule = state.modules.at(inside ? index : 0);
    // Sent before currentIndex changes, so a directly connected slot must use the id it receives;
    // getPage would still answer for the previous tab.
    Q_EMIT moduleChosen(state.currentModule->id);
    state.currentIndex = index;
    update();
    afterNextFrame([this] { oneKeySync(false); });
}

void HomeController::updateUserInfo()
{
    state.isLogin = AccountUtils::isLogin();
    state.avatar = AccountUtils::getAvatar();
    if (state.avatar.isNull())
        state.avatar = QStringLiteral("");
    const QString name = AccountUtils::getUsername();
    state.userName = name.isNull() ? std::nullopt : std::optional<QString>(name);
    state.userNo = AccountUtils::getUserNo();
    if (state.userNo.isNull())
        state.userNo = QStringLiteral("");
    update();
}

void HomeController::oneKeySync(bool byHand, bool autoJump)
{
    // In hand-only mode an automatic trigger moves no data: it only refreshes the sync-due mark,
    // and still reopens the chapter if asked.
    if (!byHand && _context.settings.onlyHandSync() && AccountUtils::isBackupAccountConfig()) {
        onlyJudgeNeedSync();
        if (autoJump)
            autoJumpLastChapter();
        return;
    }
    startRotate();
    // The icons keep turning on this return because a run is under way; the handlers of a run
    // started below stop them when it ends. Only a request by hand gets the toast.
    if (_context.sync.isSyncing()) {
        if (byHand)
            RvToast::showNormal(QStringLiteral("正在同步数据，请稍后..."));
        return;
    }
    auto driver = _context.neighbours.sync;
    if (!driver) {
        // Nothing can sync in this program yet: the run ends at once as one without an account.
        stopRotate();
        if (autoJump)
            autoJumpLastChapter();
        onlyJudgeNeedSync();
        return;
    }
    // Set before the driver is called, so a trigger arriving during the run stops at the check
    // above. onDone and onError clear it but onFinished does not, so the driver has to report one
    // of those two.
    _context.sync.setIsSyncing(true);
    // The run may outlive this controller (the home page closed meanwhile), never the coordinator.
    QPointer<HomeController> self(this);
    QPointer<SyncCoordinator> coordinator(&_context.sync);
    HomeSyncDriver::Handlers handlers;
    // The flag is cleared before the check on self, so a home page closed during the run does not
    // leave the coordinator marked as syncing.
    handlers.onDone = [self, coordinator, autoJump] {
        if (coordinator)
            coordinator->setIsSyncing(false);
        RvDialog::closeLoading();
        if (!self)
            return;
        self->stopRotate();
        if (autoJump)
            self->autoJumpLastChapter();
        self->onlyJudgeNeedSync();
        self->refreshEditPageData();
    };
    handlers.onFinished = [self] {
        RvDialog::closeLoading();
        if (self)
            self->stopRotate();
    };
    handlers.onError = [self, coordinator](const SyncFailure& failure) {
        if (coordinator)
            coordinator->setIsSyncing(false);
        if (self)
            self->stopRotate();
        RvDialog::closeLoading();
        showSyncFailure(failure);
    };
    driver->oneKeySync(byHand, std::move(handlers));
}

void HomeController::showSyncFailure(const SyncFailure& failure)
{
    RvToast::showNormal(failure.toastText());
}

void HomeController::onlyJudgeNeedSync()
{
    auto driver = _context.neighbours.sync;
    // Without an account or a driver no sync can be due, so a mark left from earlier is removed.
    if (!AccountUtils::isBackupAccountConfig() || !driver) {
        _context.sync.setNeedSync(false);
        return;
    }
    if (_context.settings.onlyHandSync()) {
        QPointer<SyncCoordinator> coordinator(&_context.sync);
        // The answer comes through a callback, hence the guarded coordinator. Here either
        // direction counts: needBackup false with needDownload true sets the mark, whereas the
        // local check below would leave it off in the same situation.
        driver->isNeedSync([coordinator](bool needBackup, bool needDownload) {
            if (coordinator)
                coordinator->setNeedSync(needBackup || needDownload);
        });
        return;
    }
    _context.sync.setNeedSync(driver->isNeedBackup());
}

void HomeController::startRotate() { turnSyncIcons(true); }

void HomeController::stopRotate() { turnSyncIcons(false); }

void HomeController::turnSyncIcons(bool on)
{
    // A generic lambda serves both controller types without a common base; findOrNull gives null
    // for a page that is not registered.
    auto turn = [on](auto* page) {
        if (page)
            on ? page->startRotate() : page->stopRotate();
    };
    auto& registry = platform::state::Registry::instance();
    turn(registry.findOrNull<MyBookController>());
    turn(registry.findOrNull<RecentEditController>());
    Q_EMIT rotateChanged(on);
}

void HomeController::refreshEditPageData()
{
    // Every open screen that shows synced rows reads them again, so that what it shows, and any
    // sort or move started from it, works on the rows as merged.
    auto& registry = platform::state::Registry::instance();
    if (auto* detail = registry.findOrNull<BookDetailController>())
        detail->getBookDetail();
    if (auto* tree = registry.findOrNull<BookMenuController>())
        tree->onRefresh();
    if (auto* outline = registry.findOrNull<BookGangController>())
        outline->onRefresh();
    // The pinned panes and the settings totals listen.
    Q_EMIT editPageDataRefreshNeeded();
    if (auto* cards = registry.findOrNull<CardController>())
        cards->refreshData();
    if (auto* timelines = registry.findOrNull<TimelineController>())
        timelines->refreshData();
}

void HomeController::autoJumpLastChapter()
{
    // The once-per-run flag is spent only when the setting is on. It is cleared before the opener
    // is called, so a failed or absent opener is not tried again by a later sync.
    if (!_context.session.canAutoJump() || !WriteSpUtil::isAutoOpenLastChapter())
        return;
    _context.session.setCanAutoJump(false);
    if (auto& opener = _context.neighbours.lastChapter)
        opener->openLastEditedChapter();
}

void HomeController::didPopNext()
{
    // Runs when the page above this one has been popped; the wait lets that pop finish before a
    // sync or a dialog starts.
    afterNextFrame([this] { judgeNeedSync(); });
}

void HomeController::judgeNeedSync()
{
    if (AccountUtils::isBackupAccountConfig())
        oneKeySync(false);
    else
        checkAliYunOverDated();
}

void HomeController::checkAliYunOverDated()
{
    // isNeedReAuth alone decides whether the login has expired; the 90 days appear only in the
    // dialog's text.
    if (!AccountUtils::isUseAliYunPan() || !AliYunDiskUtil::isNeedReAuth())
        return;
    afterNextFrame([] {
        RvConfirmDialogOptions options;
        options.rightBtnText = QStringLiteral("去授权");
        RvDialog::showConfirmDialog(QStringLiteral("阿里云盘授权登录超过90天，已过期，请重新登录。"),
                                    [] { RouteMap::goDataBackupPage(); }, options);
    });
}

void HomeController::doLock()
{
    // Code and kind are read again because they may have been changed in the settings since
    // onInit. With a null or empty code isLocked stays false and nothing is covered.
    const QString pwd = WriteSpUtil::getAppLockPwd();
    state.lockPwd = pwd.isNull() ? std::nullopt : std::optional<QString>(pwd);
    state.lockType = int(RvSpUtil::getInt(kAppLockType, 0));
    update();
}

void HomeController::onUnlocked()
{
    // Only the copy in the state is dropped; the stored code remains for the next lock. It goes
    // before update() so that listeners already find the page unlocked.
    state.lockPwd.reset();
    _context.session.setIsAppLockShowing(false);
    // Ends the spell away. With focus lost at 1,000 ms and this left standing, a focus at 62,000
    // ms would count 61,000 ms, over the 30,000 limit, and could bring up the timed lock right
    // after the unlock.
    state.blurTime = 0;
    update();
    // Also reached after a lock set by doLock, so the ready steps must bear running more than
    // once.
    doReady();
}
