#pragma once
// The home page's controller: the open modules of the bar and the chosen one, the user card, the
// start-up lock, the ready steps after start-up, and every automatic sync trigger with the mark
// that a sync is due and the reopening of the last edited chapter once per run. The run-wide flags
// it reads and sets live in the application's AppContext (SyncCoordinator, AppSession), which it
// receives when it is made.
#include "app/pages/function_setting/module_manage/mold_manage_entity.h"
#include "app/pages/home/home_neighbours.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/state/route_observer.h"
#include "platform/state/rx.h"

#include <QPointer>
#include <QSize>
#include <optional>

struct AppContext;
struct SyncFailure;
class QTimer;
namespace platform::desktop {
class WindowControl;
}

struct HomeState {
    int currentIndex = 0;
    QList<MoldManageEntity> modules;
    std::optional<MoldManageEntity> currentModule;
    bool isLogin = false;
    QString avatar;
    platform::state::Rx<QString> updateProgress; // installer download progress
    std::optional<QString> userName;
    QString userNo;
    std::optional<QString> lockPwd;               // while non-empty the start-up lock covers the page
    int lockType = 0;                             // 0 gesture pattern, 1 PIN
    qint64 blurTime = 0;                          // ms when the window lost focus; 0 when not away
};

class HomeController : public RvPageController, public platform::state::RouteAware {
    Q_OBJECT
public:
    static inline const QString kAppLockType = QStringLiteral("app_lock_type");
    static inline const QString kAutoConnectPinZi = WritingRoomConnection::kAutoConnectPinZi;

    explicit HomeController(AppContext& context, QObject* parent = nullptr);
    ~HomeController() override;

    HomeState state;

    bool isLocked() const { return state.lockPwd && !state.lockPwd->isEmpty(); }

    void doReady();
    void getOpenModules();
    // The id of the module whose page the content area shows (the first module's when the
    // position is beyond the list); "0" when there is no module.
    QString getPage();
    void onTapChange(int index);
    void updateUserInfo();
    void oneKeySync(bool byHand, bool autoJump = false);
    void onlyJudgeNeedSync();
    // Turn or stop the sync icons of the open shelf and recent edits; the other pages with a sync
    // icon follow rotateChanged.
    void startRotate();
    void stopRotate();
    void refreshEditPageData();
    void autoJumpLastChapter();
    void judgeNeedSync();
    void checkAliYunOverDated();
    // The settings tab's "立即锁定(应用锁)".
    void doLock();
    // The start-up or lock-now lock took the right code.
    void onUnlocked();
    // The settings tab's "检查更新" calls this by hand; the download's progress shows in
    // state.updateProgress.
    void checkUpdate(bool byHand = false);

    // ---- Window events --------------------------------------------------------------------------
    static constexpr qint64 kTimedLockAfterMs = 30000;
    // The window's size is stored once resizing has paused this long.
    static constexpr int kSizeStoreDelayMs = 500;
    // Listens to the window's focus, size and close requests and holds its close requests (the
    // close path below ends the program).
    void attachWindow(platform::desktop::WindowControl* window);
    void onWindowFocus();
    void onWindowBlur();
    void onWindowResized(const QSize& size);
    // Stores the window's size now (after a resize has paused, and on a close request).
    void storeWindowSize(const QSize& size);
    // The only orderly end of the program: refused during a sync, at once while the lock overlay
    // is up, else after the confirmation, the editor's save and a sync.
    void onWindowClose();
    // The lock after a spell away, over the window and all its pages; false without a lock code.
    bool showTimedLock();

    void didPopNext() override;

Q_SIGNALS:
    // The pages with a sync icon turn it while a run is under way.
    void rotateChanged(bool rotating);
    // A sync merged data: the pinned panes and the settings totals reload (the registered book
    // detail, chapter tree, outline, cards and timelines are reloaded by refreshEditPageData).
    void editPageDataRefreshNeeded();
    // The chosen module needs its list reloaded (recent edits) or its counts redone (settings).
    void moduleChosen(const QString& moduleId);

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    AppContext& _context;

    void afterNextFrame(std::function<void()> step);
    void turnSyncIcons(bool on);
    void exitAfterSync();
    static void showSyncFailure(const SyncFailure& failure);

    QPointer<platform::desktop::WindowControl> _window;
    QTimer* _sizeTimer = nullptr;
    QSize _pendingSize;
    bool _timedLock = false; // the timed lock is up
};
