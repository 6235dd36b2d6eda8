/*
 * Runs the settings tab. The stored switches flip a saved value and call update() to have the view
 * rebuilt, while theme, bold and scale changes also go out on the event bus for the rest of the
 * program. Totals are read from the book and chapter DAOs into state. A change of storage folder
 * passes through a chain of callbacks: explanation dialog, folder picker, refusal check, move,
 * then a recount and a reload of the lists that depend on the data. The home controller is looked
 * up at each use, and callbacks that need this controller hold it by QPointer, as it may be gone
 * when they run.
 */
#include "app/pages/function_setting/function_setting_controller.h"

#include "app/config/app_context.h"
#include "app/config/global.h"
#include "app/config/product_links.h"
#include "app/database/db_manager/data_access_context.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/function_setting/about/about_controller.h"
#include "app/pages/function_setting/storage_folder_move.h"
#include "app/pages/function_setting/theme_choice_grid.h"
#include "app/pages/home/app_lock/app_lock_setting.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/recent_edit/recent_edit_controller.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/eventbus/font_bold_change_event.h"
#include "app/utils/eventbus/font_size_change_event.h"
#include "app/utils/eventbus/theme_change_event.h"
#include "app/config/web_pages.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/event_bus.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "platform/desktop/desktop_services.h"
#include "platform/state/registry.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace function_setting_controller_detail {

// Null when no home controller is registered, so callers test the result and skip their step. The
// pointer is fetched anew for each use and not kept.
HomeController* home()
{
    return platform::state::Registry::instance().findOrNull<HomeController>();
}

// Gives the fallback for a failed result and drops its error, so it suits places where a default
// is good enough to show. Where the user should see the error, test the result directly, as
// showChapterQtyDialog does.
template <class T>
T valueOr(platform::Result<T> result, T fallback)
{
    return result ? std::move(result).value() : fallback;
}

void fire(std::shared_ptr<BusEvent> event)
{
    platform::ignoreResult(EventBusUtils::global()->fire(std::move(event)),
                           "a closed bus means the program is closing: nothing left to rebuild");
}

} // namespace function_setting_controller_detail

using namespace function_setting_controller_detail;

// _move exists from construction on, and afterFolderChosen uses it without a null check. A
// replacement given to setStorageFolderMove must therefore not be null either.
FunctionSettingController::FunctionSettingController(AppContext& context, QObject* parent)
    : RvPageController(parent), _context(context), _move(std::make_unique<StorageFolderMove>())
{
}

FunctionSettingController::~FunctionSettingController() = default;

void FunctionSettingController::setStorageFolderMove(std::unique_ptr<StorageFolderMove> move)
{
    _move = std::move(move);
}

void FunctionSettingController::onInit()
{
    RvPageController::onInit();
    // With nothing stored the scale is 100, the same value resetScale writes.
    state.scalePercent = int(RvSpUtil::getInt(kFontScalePercent, 100));
    updateNightMode();
    updateUserInfo();
    getAppVersion();
    // Both branches of this call end in countQty, so the totals are in state when onInit returns.
    resetCountOrUpdate();
}

void FunctionSettingController::updateNightMode()
{
    state.nightMode = int(AccountUtils::getNightMode());
}

void FunctionSettingController::updateUserInfo()
{
    // No user data is read here; the rebuild makes the view read it again.
    update();
}

void FunctionSettingController::getAppVersion()
{
    state.version = AboutController::versionText(QCoreApplication::applicationVersion());
    // The storage folder is read along with the version, so a second call brings both up to date.
    state.storageFolder = Global::getDocumentPath();
    update();
}

// ---- Counts ------------------------------------------------------------------------------------

void FunctionSettingController::countQty()
{
    // A count the store cannot give shows 0; the next refresh asks again.
    state.bookCount = valueOr(WriteBookDao::count(), qint64(0));
    state.chapterCount = valueOr(WriteChapterDao::count(), qint64(0));
    // A show type of 1 totals characters, any other value totals words. Both land in wordCount, so
    // the view needs no case of its own.
    const bool characters = DataAccessContext::current().textCountShowType() == 1;
    state.wordCount =
        valueOr(characters ? WriteChapterDao::charCount() : WriteChapterDao::textCount(), qint64(0));
    update();
}

void FunctionSettingController::resetCountOrUpdate()
{
    if (RvSpUtil::getBool(kHasResetCharCount, false)) {
        countQty();
        return;
    }
    platform::ignoreResult(RvSpUtil::setBool(kHasResetCharCount, true),
                           "an unstored flag only means the next start recounts once more");
    // Passing false keeps this automatic recount quiet; the toast is meant for a recount the user
    // asked for.
    resetTextAndCharCount(false);
}

void FunctionSettingController::resetTextAndCharCount(bool hint)
{
    // The recount has to come before countQty, which reads the totals; the other way round the tab
    // would show the old numbers until the next count.
    platform::ignoreResult(WriteChapterDao::resetCharCount(),
                           "counts that could not be saved keep their old values and are counted as they are");
    countQty();
    if (hint)
        RvToast::showNormal(u"字数已重新统计完成"_s);
}

QString FunctionSettingController::countDetailText(const CountInfo& info)
{
    // One block of six lines, the last being the sum of the two word figures: 5000 chapter words
    // and 800 outline words give 5800.
    auto block = [](const QString& heading, qint64 chapters, qint64 gangs, qint64 chapterWords, qint64 gangWords) {
        return QStringList{heading,
                           u"章节数："_s + QString::number(chapters),
                           u"大纲数："_s + QString::number(gangs),
                           u"章节字数："_s + QString::number(chapterWords),
                           u"大纲字数："_s + QString::number(gangWords),
                           u"章节+大纲字数："_s + QString::number(chapterWords + gangWords)}
            .join(u'\n');
    };
    // The first block adds the recycle bin to the live work, and the other two show the parts.
    // With 10 live chapters and 2 deleted ones the blocks read 12, 10 and 2.
    return QStringList{
        block(u"一、我的作品+废纸篓"_s, info.chapterQty + info.deleteChapterQty, info.gangQty + info.deleteGangQty,
              info.chapterCharQty + info.deleteChapterCharQty, info.gangCharQty + info.deleteGangCharQty),
        block(u"二、我的作品"_s, info.chapterQty, info.gangQty, info.chapterCharQty, info.gangCharQty),
        block(u"三、废纸篓"_s, info.deleteChapterQty, info.deleteGangQty, info.deleteChapterCharQty,
              info.deleteGangCharQty)}
        .join(u"\n\n"_s);
}

void FunctionSettingController::showChapterQtyDialog()
{
    auto info = WriteChapterDao::getCountData();
    if (!info) {
        // A failed read shows its error and opens no dialog, since zeros here would look like real
        // totals.
        RvToast::showError(info.error());
        return;
    }
    RvMsgDialogOptions options;
    options.title = u"详细信息"_s;
    options.msgTextAlign = Qt::AlignLeft;
    // Keeps the dialog 160 shorter than the window: a height of 600 allows 440, while 100 gives 0
    // instead of -60. Without a window the option keeps its default.
    if (auto* window = platform::desktop::DesktopServices::current().window.get())
        options.maxHeight = std::max(0, window->size().height() - 160);
    RvDialog::showMsgDialog(countDetailText(*info), options);
}

// ---- Appearance ----------------------------------------------------------------------------------

void FunctionSettingController::rebuildHome()
{
    if (auto* h = home())
        h->update();
}

void FunctionSettingController::announceThemeChange()
{
    // The theme id is brought up to date first, because the event's listeners and both rebuilds
    // that follow draw with the current theme.
    ThemeUtils::updateThemeConfigId(ThemeUtils::systemIsDark());
    fire(ThemeChangeEvent::getInstance());
    update();
    rebuildHome();
}

void FunctionSettingController::updateDeepMode(int mode)
{
    platform::ignoreResult(AccountUtils::setNightMode(mode), "the mode holds for the run even when unstored");
    // state.nightMode is read back from the account settings before the announcement, so the
    // rebuild it causes shows the new mode.
    updateNightMode();
    announceThemeChange();
}

void FunctionSettingController::chooseTheme()
{
    QPointer<FunctionSettingController> self(this);
    // The sheet calls back when a tile is picked, possibly after this controller has gone; the
    // QPointer then makes the pick do nothing.
    RvBottomSheetManager::showBottomSheet(u"选择主题色"_s, new ThemeChoiceGrid([self](const QString& id) {
                                              if (self)
                                                  self->pickTheme(id);
                                          }));
}

void FunctionSettingController::pickTheme(const QString& themeId)
{
    platform::ignoreResult(AccountUtils::setThemeId(themeId), "the theme holds for the run even when unstored");
    announceThemeChange();
    // In dark mode the choice is still stored and announced; the toast explains why nothing seems
    // to change.
    if (ThemeUtils::isDarkMode())
        RvToast::showNormal(u"深色模式下切换主题风格没有效果哦，建议先关闭深色模式"_s);
}

void FunctionSettingController::toggleBold()
{
    // The new value is worked out once, before the write, so the stored flag and the event carry
    // the same one.
    const bool bold = !RvSpUtil::getBool(kGlobalFontBold, false);
    platform::ignoreResult(RvSpUtil::setBool(kGlobalFontBold, bold), "bold text holds for the run even when unstored");
    update();
    fire(FontBoldChangeEvent::getInstance(bold));
}

void FunctionSettingController::setScalePercent(int percent)
{
    // Values outside 65 to 135 are pulled to the nearer end. State and storage keep a whole
    // percent while the event carries a factor: 150 becomes 135 and is sent as 1.35.
    state.scalePercent = std::clamp(percent, kMinScalePercent, kMaxScalePercent);
    update();
    platform::ignoreResult(RvSpUtil::setInt(kFontScalePercent, state.scalePercent),
                           "the scale holds for the run even when unstored");
    fire(FontSizeChangeEvent::getInstance(state.scalePercent / 100.0));
}

void FunctionSettingController::resetScale()
{
    // The same sequence as setScalePercent with 100: state, rebuild, storage, event.
    state.scalePercent = 100;
    update();
    platform::ignoreResult(RvSpUtil::setInt(kFontScalePercent, 100), "the scale holds for the run even when unstored");
    fire(FontSizeChangeEvent::getInstance(1.0));
}

// ---- Lock and behaviour ------------------------------------------------------------------------

void FunctionSettingController::onTapAppLock()
{
    QPointer<FunctionSettingController> self(this);
    AppLockSetting::show([self] {
        if (self)
            self->update();
    });
}

void FunctionSettingController::toggleAutoAppLock()
{
    platform::ignoreResult(WriteSpUtil::setAutoAppLock(!WriteSpUtil::getAutoAppLock()),
                           "the switch holds for the run even when unstored");
    update();
}

void FunctionSettingController::toggleAutoGetTask()
{
    // With nothing stored the switch counts as on, so the first toggle turns it off. Code that
    // reads this key needs the same default, or the first tap would seem to have no effect.
    platform::ignoreResult(RvSpUtil::setBool(kAutoGetTask, !RvSpUtil::getBool(kAutoGetTask, true)),
                           "the switch holds for the run even when unstored");
    update();
}

void FunctionSettingController::toggleAutoOpenChapter()
{
    platform::ignoreResult(WriteSpUtil::setAutoOpenLastChapter(!WriteSpUtil::isAutoOpenLastChapter()),
                           "the switch holds for the run even when unstored");
    update();
}

void FunctionSettingController::lockNow()
{
    if (auto* h = home())
        h->doLock();
}

void FunctionSettingController::toggleFullScreen()
{
    // The state is asked from the window itself and not remembered here, so the toggle stays right
    // when full screen was changed some other way.
    if (auto* window = platform::desktop::DesktopServices::current().window.get())
        window->setFullScreen(!window->isFullScreen());
}

// ---- Ways out ----------------------------------------------------------------------------------

void FunctionSettingController::goModuleManage()
{
    RouteMap::goModuleManagePage();
}

void FunctionSettingController::goDataBackup()
{
    QPointer<FunctionSettingController> self(this);
    RouteMap::goDataBackupPage([self] {
        if (self)
            self->update();
        // Kept outside the check on self, so the home page is updated even if this controller has
        // gone by then.
        if (auto* h = home())
            h->updateUserInfo();
    });
}

void FunctionSettingController::goGlobalFont()
{
    RouteMap::goGlobalFontPage();
}

void FunctionSettingController::goAgreement()
{
    RouteMap::goWebPage(u"《Pennova》用户协议"_s, ThemeUtils::wrapUrlWithDarkMode(ProductLinks::agreementPage));
}

void FunctionSettingController::goPrivacy()
{
    // The login pages' consent link opens the same page.
    RouteMap::goWebPage(WebPages::kPrivacyPolicyTitle, ThemeUtils::wrapUrlWithDarkMode(WebPages::privacyPolicyUrl()));
}

void FunctionSettingController::goAbout()
{
    RouteMap::goAboutPage();
}

void FunctionSettingController::pushToFriend()
{
    // No share sheet on the desktop: a new mail with the subject and text.
    RouteMap::goNewMail(u"发现一个写作码字神器"_s, u"发现一个写作码字神器 - 《Pennova》！下载链接：\n"_s + ProductLinks::downloadPage);
}

void FunctionSettingController::checkUpdate()
{
    if (auto* h = home())
        h->checkUpdate(true);
}

QString FunctionSettingController::updateProgressText() const
{
    auto* h = home();
    return h ? h->state.updateProgress.value() : QString();
}

// ---- Storage folder ------------------------------------------------------------------------------

void FunctionSettingController::showChangeLocationDialog()
{
    RvConfirmDialogOptions options;
    options.title = u"更换数据存储目录说明"_s;
    options.msgTextAlign = Qt::AlignLeft;
    options.rightBtnText = u"开始选择"_s;
    QPointer<FunctionSettingController> self(this);
    RvDialog::showConfirmDialog(u"【更换数据存储目录】会将【Pennova的所有本地数据(包括数据库)】都迁移到选中的目录，"
                                "请选择一个空文件夹，非空文件夹不会迁移数据哦，请谨慎操作。"_s,
                                [self] {
                                    // Confirming moves nothing yet; it leads to the sync check and
                                    // the folder picker in changeSaveLocation.
                                    if (self)
                                        self->changeSaveLocation();
                                },
                                options);
}

void FunctionSettingController::changeSaveLocation()
{
    // A sync reads and writes the store it started on; the store is not swapped under it.
    if (_context.sync.isSyncing()) {
        RvToast::showNormal(u"正在同步数据，请稍后..."_s);
        return;
    }
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    if (!dialogs)
        return;
    // Shown after the early returns above, which would otherwise leave it open. From here
    // afterFolderChosen takes over and closes it on each of its paths, and a new path there must
    // do the same.
    RvDialog::showLoading();
    QPointer<FunctionSettingController> self(this);
    dialogs->pickFolder(u"更换存储目录"_s, Global::getDocumentPath(), this, [self](std::optional<QString> path) {
        if (self)
            self->afterFolderChosen(path);
    });
}

void FunctionSettingController::afterFolderChosen(const std::optional<QString>& path)
{
    // No path and an empty path are treated alike, as no folder chosen.
    if (!path || path->isEmpty()) {
        RvDialog::closeLoading();
        RvToast::showNormal(u"未选择文件夹～"_s);
        return;
    }
    // The chosen folder is checked against the current one before anything is moved. A refusal
    // brings its own text and says whether it is shown as an error or as a plain notice.
    if (auto refusal = StorageFolderMove::refusalFor(*path, Global::getDocumentPath())) {
        RvDialog::closeLoading();
        if (refusal->asError)
            RvToast::showError(refusal->text);
        else
            RvToast::showNormal(refusal->text);
        return;
    }
    auto moved = _move->moveTo(*path);
    // Closed before the result is looked at, so success and failure both pass through it.
    RvDialog::closeLoading();
    if (!moved) {
        RvToast::showNormal(u"更换出错了："_s + moved.error());
        return;
    }
    // State takes the folder the move returns, not the path that was picked, so the tab names the
    // one really in use.
    state.storageFolder = *moved;
    RvToast::showSuccess(u"已切换到 "_s + *moved + u" 存储目录"_s);
    // The totals, the shelf and the recent edits show the new folder's data.
    countQty();
    // The shelf and the recent edits may not be registered; one that is absent is skipped. Both
    // are reloaded after the move has succeeded, since before that they would read the old folder.
    auto& registry = platform::state::Registry::instance();
    if (auto* shelf = registry.findOrNull<MyBookController>())
        shelf->onRefresh();
    if (auto* recent = registry.findOrNull<RecentEditController>())
        recent->onRefresh();
}
