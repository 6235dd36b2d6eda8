#pragma once
// The logic of the settings tab (home module "4"): the totals of the author's work and their
// detail, the appearance switches (night mode, theme, bold text, text scale), the app lock and
// the behaviour switches, the ways out to other screens, sharing, the update check and the change
// of the storage folder. Registered while the home page lives, so the home controller, the sync
// and the login pages can ask it to recount or rebuild.
#include "app/database/db_manager/count_info.h"
#include "app/pages/function_setting/function_setting_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class StorageFolderMove;

class FunctionSettingController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kFontScalePercent = QStringLiteral("font_scale_percent");
    static inline const QString kGlobalFontBold = QStringLiteral("global_font_bold");
    static inline const QString kAutoGetTask = QStringLiteral("auto_get_task");
    static inline const QString kHasResetCharCount = QStringLiteral("has_reset_char_count");
    static constexpr int kMinScalePercent = 65;
    static constexpr int kMaxScalePercent = 135;

    explicit FunctionSettingController(AppContext& context, QObject* parent = nullptr);
    ~FunctionSettingController() override;

    FunctionSettingState state;

    void updateNightMode();
    // Rebuilds the tab (after a login or logout).
    void updateUserInfo();
    void getAppVersion();
    // Counts books, chapters and their words or characters; nothing is written.
    void countQty();
    // The first call after installation recounts every chapter's text; later ones only count.
    void resetCountOrUpdate();
    // Recomputes every chapter's and outline item's counts from its text, then counts. Only
    // counts are written: no delete record, recycle bin or backup name is touched.
    void resetTextAndCharCount(bool hint = true);
    void showChapterQtyDialog();
    // The detail dialog's text for the totals.
    static QString countDetailText(const CountInfo& info);

    void updateDeepMode(int mode);
    // The sheet of the twelve light themes; a tile stores its theme (pickTheme).
    void chooseTheme();
    void pickTheme(const QString& themeId);
    void toggleBold();
    // A whole percent from the scale slider (clamped to its range).
    void setScalePercent(int percent);
    void resetScale();

    // The dialog that sets or removes the lock code; the tab follows once the stored code changed.
    void onTapAppLock();
    void toggleAutoAppLock();
    void toggleAutoGetTask();
    void toggleAutoOpenChapter();

    void lockNow();
    void toggleFullScreen();
    void goModuleManage();
    void goDataBackup();
    void goGlobalFont();
    void goAgreement();
    void goPrivacy();
    void goAbout();
    // A new mail recommending the product (no share sheet on the desktop); the About page offers it too.
    static void pushToFriend();
    void checkUpdate();
    // The installer download's progress text of the home page; empty when there is none.
    QString updateProgressText() const;

    void showChangeLocationDialog();
    void changeSaveLocation();

    // The move of the storage folder (tests give one that fails at a chosen step).
    void setStorageFolderMove(std::unique_ptr<StorageFolderMove> move);

protected:
    void onInit() override;

private:
    void rebuildHome();
    void announceThemeChange();
    void afterFolderChosen(const std::optional<QString>& path);

    AppContext& _context;
    std::unique_ptr<StorageFolderMove> _move;
};
