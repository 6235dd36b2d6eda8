#pragma once
// The home page's controller: the open modules of the bar and the chosen one, the user card, the
// start-up lock, the ready steps after start-up, and every automatic sync trigger with the mark
// that a sync is due and the reopening of the last edited chapter once per run.
#include "app/pages/function_setting/module_manage/mold_manage_entity.h"
#include "app/pages/home/home_neighbours.h"
#include "lumenkit/page/rv_page_controller.h"
#include "platform/state/route_observer.h"
#include "platform/state/rx.h"

#include <optional>

struct HomeState {
    int currentIndex = 0;
    QList<MoldManageEntity> modules;
    std::optional<MoldManageEntity> currentModule;
    bool isLogin = false;
    QString avatar;
    platform::state::Rx<QString> updateProgress; // installer download progress
    std::optional<QString> userName;
    QString userNo;
    std::optional<QString> lockPwd;               // while non-empty the lock overlay covers the page
    int lockType = 0;                             // 0 gesture pattern, 1 PIN
    qint64 blurTime = 0;                          // ms when the window lost focus; 0 when not away
};

class HomeController : public RvPageController, public platform::state::RouteAware {
    Q_OBJECT
public:
    static inline const QString kAppLockType = QStringLiteral("app_lock_type");
    static inline const QString kAutoConnectPinZi = QStringLiteral("auto_connect_pin_zi");

    // Process-wide flags (the hand-only mode is AppCache::onlyHandSync).
    static inline bool isSyncing = false;
    static inline bool needSync = false;
    static inline bool canAutoJump = true;
    static inline bool isAppLockShowing = false;
    static inline bool isExitDialogShowing = false;
    static inline bool isDownloadingInstaller = false;

    explicit HomeController(QObject* parent = nullptr);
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
    void startRotate();
    void stopRotate();
    void refreshEditPageData();
    void autoJumpLastChapter();
    void judgeNeedSync();
    void checkAliYunOverDated();
    // The settings tab's "立即锁定(应用锁)".
    void doLock();
    // The lock overlay took the right code.
    void onUnlocked();
    void checkUpdate(bool byHand = false);

    void didPopNext() override;

Q_SIGNALS:
    // The pages with a sync icon turn it while a run is under way.
    void rotateChanged(bool rotating);
    // needSync was recomputed: the pages with a sync button redraw its mark.
    void needSyncChanged();
    // A sync merged data: the open chapter tree, outline, pinned panes, cards and timelines reload.
    void editPageDataRefreshNeeded();
    // The chosen module needs its list reloaded (recent edits) or its counts redone (settings).
    void moduleChosen(const QString& moduleId);

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void afterNextFrame(std::function<void()> step);
};
