// The home controller's part that listens to the window: focus and the timed lock, the stored
// window size, and the close path that saves, syncs and ends the program.
#include "app/config/app_context.h"
#include "app/pages/com_service/pin_zi/pin_zi_home_controller.h"
#include "app/pages/home/app_lock/app_lock_cover.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/overlay/rv_modal_route.h"
#include "platform/desktop/window_control.h"
#include "platform/state/registry.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <memory>

using platform::desktop::WindowControl;

void HomeController::attachWindow(WindowControl* window)
{
    if (_window)
        _window->disconnect(this);
    _window = window;
    if (!window)
        return;
    if (!_sizeTimer) {
        _sizeTimer = new QTimer(this);
        _sizeTimer->setSingleShot(true);
        _sizeTimer->setInterval(kSizeStoreDelayMs);
        connect(_sizeTimer, &QTimer::timeout, this, [this] { storeWindowSize(_pendingSize); });
    }
    window->setPreventClose(true);
    connect(window, &WindowControl::focused, this, &HomeController::onWindowFocus);
    connect(window, &WindowControl::blurred, this, &HomeController::onWindowBlur);
    connect(window, &WindowControl::resized, this, &HomeController::onWindowResized);
    connect(window, &WindowControl::closeRequested, this, &HomeController::onWindowClose);
}

void HomeController::onWindowFocus()
{
    if (isClosed())
        return;
    if (!RvDialog::isLoadingShown())
        update();
    // The rooms may have changed while the window was away.
    if (auto* rooms = platform::state::Registry::instance().findOrNull<PinZiHomeController>())
        rooms->refreshData();
    if (state.blurTime != 0 && !isLocked()) {
        if (Tools::currentTimeMillis() - state.blurTime <= kTimedLockAfterMs) {
            state.blurTime = 0;
        } else {
            // With the timed lock up, blurTime stays until the lock is opened (which clears it).
            afterNextFrame([this] {
                if (!(WriteSpUtil::getAutoAppLock() && showTimedLock()))
                    state.blurTime = 0;
            });
        }
    }
    // The editor saves on its own; a sync under it could replace the chapter being typed.
    const auto& editor = _context.neighbours.editor;
    if (!editor || !editor->isOpen())
        judgeNeedSync();
}

void HomeController::onWindowBlur()
{
    if (!isClosed() && state.blurTime == 0)
        state.blurTime = Tools::currentTimeMillis();
}

bool HomeController::showTimedLock()
{
    if (_timedLock || _context.session.isAppLockShowing())
        return true;
    const auto& factory = _context.neighbours.lockView;
    // Without a code or without views to ask for it there is nothing to lock with.
    if (WriteSpUtil::getAppLockPwd().isEmpty() || !factory)
        return false;
    QPointer<HomeController> self(this);
    auto route = std::make_shared<QPointer<RvModalRoute>>();
    QWidget* view = factory(int(RvSpUtil::getInt(kAppLockType, 0)), [self, route] {
        // The spell away ends before the lock goes: closing gives the window its focus back,
        // which would otherwise find the old spell and lock again.
        if (self)
            self->state.blurTime = 0;
        if (*route)
            (*route)->close();
    });
    *route = AppLockCover::showOverWindow(view);
    if (!*route)
        return false;
    _timedLock = true;
    _context.session.setIsAppLockShowing(true);
    // However the lock ends (its code, the program's end), it no longer shows.
    AppSession* session = &_context.session;
    connect(*route, &RvModalRoute::closed, session, [self, session] {
        session->setIsAppLockShowing(false);
        if (self)
            self->_timedLock = false;
    });
    return true;
}

void HomeController::onWindowResized(const QSize& size)
{
    _pendingSize = size;
    if (_sizeTimer)
        _sizeTimer->start();
    else
        storeWindowSize(size);
}

void HomeController::storeWindowSize(const QSize& size)
{
    if (_sizeTimer)
        _sizeTimer->stop();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const auto width = RvSpUtil::setDouble(QStringLiteral("lastWindowWidth"), std::ceil(double(size.width())));
    const auto height = RvSpUtil::setDouble(QStringLiteral("lastWindowHeight"), std::ceil(double(size.height())));
    // The next start opens at the default size instead: nothing the user wrote is at stake.
    if (!width || !height)
        qWarning().noquote() << "window size not stored:" << (width ? height.error() : width.error());
}

void HomeController::onWindowClose()
{
    if (_window)
        storeWindowSize(_window->size());
    if (_context.sync.isSyncing()) {
        RvToast::showNormal(QStringLiteral("正在同步数据，请稍后..."));
        return;
    }
    if (isLocked()) {
        // Whoever is at the window cannot open the lock: nothing is saved or synced for them.
        _context.session.endProgram(0);
        return;
    }
    if (_context.session.isExitDialogShowing())
        return;
    _context.session.setIsExitDialogShowing(true);
    QPointer<AppSession> session(&_context.session);
    RvConfirmDialogOptions options;
    options.onDismiss = [session] {
        if (session)
            session->setIsExitDialogShowing(false);
    };
    QPointer<HomeController> self(this);
    RvDialog::showConfirmDialog(QStringLiteral("确定退出Pennova吗?"), [self] {
        if (self)
            self->exitAfterSync();
    }, options);
}

void HomeController::exitAfterSync()
{
    if (const auto& editor = _context.neighbours.editor; editor && editor->isOpen())
        editor->saveBeforeExit();
    auto driver = _context.neighbours.sync;
    if (!driver) {
        _context.session.endProgram(0);
        return;
    }
    // Whatever the hand-only setting says: the driver decides whether anything moves.
    _context.sync.setIsSyncing(true);
    QPointer<SyncCoordinator> coordinator(&_context.sync);
    QPointer<AppSession> session(&_context.session);
    auto ended = std::make_shared<bool>(false);
    auto end = [session, ended] {
        if (std::exchange(*ended, true))
            return;
        if (session)
            session->endProgram(0);
    };
    HomeSyncDriver::Handlers handlers;
    handlers.onDone = [coordinator, end] {
        if (coordinator)
            coordinator->setIsSyncing(false);
        RvDialog::closeLoading();
        end();
    };
    handlers.onFinished = [end] {
        RvDialog::closeLoading();
        end();
    };
    handlers.onError = [coordinator, end](const SyncFailure& failure) {
        if (coordinator)
            coordinator->setIsSyncing(false);
        RvDialog::closeLoading();
        showSyncFailure(failure);
        end();
    };
    driver->oneKeySync(false, std::move(handlers));
}
