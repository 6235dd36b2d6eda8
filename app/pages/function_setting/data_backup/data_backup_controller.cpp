/*
 * Drives the backup settings page: it switches between a WebDAV account and the cloud drive, edits
 * and tests the account, keeps the drive login and starts a sync by hand. Settings are written to
 * their stores first, and the page is then refreshed through state and update(). The password
 * store answers later, so webdavPwd tells how far a read or save has come, and testConnection()
 * turns away while one is under way. _client doubles as the mark of a running test. Callbacks that
 * arrive late check a QPointer to the page before they touch it.
 */
#include "app/pages/function_setting/data_backup/data_backup_controller.h"

#include "app/pages/function_setting/data_backup/aliyun_login_view.h"

#include "app/config/app_context.h"
#include "app/config/web_pages.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/network/api/common_api.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/backup/webdav_plain_http.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/form/rv_form_util.h"
#include "platform/webdav/client.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QVBoxLayout>

namespace data_backup_controller_detail {

const QString kHelpTitle = QStringLiteral("《Pennova》备份和同步说明");
const QString kHelpText = QStringLiteral(
    "1. 云备份有必要吗？\n\n非常有必要，在误卸载、恢复出厂设置、手机损坏、手机丢失等情况下只有云备份才能恢复数据\n\n"
    "2. 如何云备份？\n\n请参考下方【查看同步账号配置教程】，配置正确的 WebDAV 云备份账号，则每次编辑完回到首页，"
    "会自动备份全部数据到云盘，保留最近30份备份，备份目录为：【Pennova/backups】\n\n"
    "3. 如何多端同步？\n\n只要多端配置同一个云盘账号，每次进入首页或者回到首页，都会触发自动同步，也可以手动点击同步按钮。");
const QString kDeleteRecordTitle = QStringLiteral("本地删除记录说明");
const QString kDeleteRecordText =
    QStringLiteral("为了防止删除的内容再次从云盘恢复，默认情况下本地删除的章节，作品，大纲等会在本地标记，"
                   "被标记的数据不会再次同步回来，除非清空本地删除的记录。");
const QString kHandOnlyTitle = QStringLiteral("仅手动同步说明");
const QString kHandOnlyText = QStringLiteral(
    "开启后，将“不会自动触发同步”，只能“手动点击同步按钮”才能同步。\n\n确定关闭自动同步，改为仅手动同步吗？");

// The drive login expires this many calendar days after it was made.
constexpr qint64 kDriveLoginDays = 89;

// A stored preference that could not be written: the page says so where the user acted.
void tellFailure(const platform::Status& status)
{
    if (!status.ok())
        RvToast::showError(status.error());
}

// The content dialog's rows; they outlive its widgets, so "确认" reads them after it closed.
RvFormEntities contentForm()
{
    auto row = [](const QString& title, const QString& itemId, bool checked, bool hideDivider) {
        return std::make_shared<RvFormEntity>(RvFormEntity{.title = title,
                                                           .itemType = ItemType::switcher,
                                                           .itemId = itemId,
                                                           .checked = checked,
                                                           .hideDivider = hideDivider});
    };
    // The switches start from the stored preferences. syncContentConfig() looks the rows up by
    // these ids, so both places must use the same constants.
    return {row(QStringLiteral("同步自定义作品封面"), DataBackupController::kCoverItem, WriteSpUtil::isBackupCover(), false),
            row(QStringLiteral("同步自定义背景图片"), DataBackupController::kBgPicItem, WriteSpUtil::isBackupBgPic(), true)};
}

QWidget* contentView(const RvFormEntities& form)
{
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Every text travels, always: the row only says so.
    auto allText = std::make_shared<RvFormEntity>(RvFormEntity{.title = QStringLiteral("同步所有文字(默认开启)"),
                                                               .itemType = ItemType::switcher,
                                                               .editable = false,
                                                               .checked = true});
    // This row is not part of the form, so confirming never reads it; editable locks it, and the
    // fading to 70 % makes that visible.
    QWidget* fixed = RvFormUtil::renderFormWidget(allText);
    auto* faded = new QGraphicsOpacityEffect(fixed);
    faded->setOpacity(0.7);
    fixed->setGraphicsEffect(faded);
    column->addWidget(fixed);
    column->addWidget(RvFormUtil::renderFormColumn(form));
    return view;
}

} // namespace data_backup_controller_detail

namespace dbc = data_backup_controller_detail;

DataBackupController::DataBackupController(AppContext& context, QObject* parent)
    : RvPageController(parent), _context(context)
{
    readWebdavAccount();
    const qint64 lastUpload = AccountUtils::getLastBackupTimeCloud();
    // A time of 0 means no upload is on record, and lastUploadText then keeps its default.
    if (lastUpload != 0)
        state.lastUploadText = Tools::getFriendlyTimeSpanByNow(lastUpload) + QStringLiteral("上传过");
    state.storeKind = AccountUtils::getBackupCloudPanType();
}

DataBackupController::~DataBackupController() = default;

void DataBackupController::onInit()
{
    RvPageController::onInit();
    // Whatever is not the cloud drive counts as WebDAV, here and in the later checks of storeKind.
    const bool webdav = state.storeKind != AccountUtils::kBackupAliYunPan;
    if (!webdav)
        refreshAliYunDiskLoginStatus();
    // The password is read for both kinds, so its state is known when the user switches to WebDAV;
    // only WebDAV goes on to a connection test.
    readWebdavPwd(webdav);
}

void DataBackupController::onClose()
{
    // A test still under way ends without calling back.
    _client.reset();
    RvPageController::onClose();
}

void DataBackupController::readWebdavAccount()
{
    state.webdavUrl = AccountUtils::getWebdavUrl();
    const QString user = AccountUtils::getWebdavUsername();
    // A null name becomes nullopt, while an empty one stays a value, so the page can tell the two
    // apart.
    state.webdavUsername = user.isNull() ? std::nullopt : std::optional<QString>(user);
}

// Reads the password from its store and, if asked to, tests the connection once the answer is in.
// Only the state of the password is kept here, not its text.
void DataBackupController::readWebdavPwd(bool thenTest)
{
    state.webdavPwd = DataBackupState::Pwd::Reading;
    QPointer<DataBackupController> self(this);
    AccountUtils::readWebdavPwd(this, [self, thenTest](const platform::Result<QString>& read) {
        if (!self || self->isClosed())
            return;
        auto& state = self->state;
        state.webdavPwdProblem = read.ok() ? QString() : read.error();
        // The failure is checked first, because an unsuccessful result has no password to look at.
        // An empty password then gives None, and a non-empty one Stored.
        state.webdavPwd = !read.ok()          ? DataBackupState::Pwd::Unreadable
                          : read->isEmpty()   ? DataBackupState::Pwd::None
                                              : DataBackupState::Pwd::Stored;
        self->update();
        // The store kind is read anew, as the user may have switched meanwhile. With the cloud
        // drive chosen no error pops up; the reason stays in webdavPwdProblem, and
        // incompleteAccountText() gives it once WebDAV is in use.
        const bool webdav = state.storeKind != AccountUtils::kBackupAliYunPan;
        if (!read.ok() && webdav)
            RvToast::showError(read.error());
        else if (thenTest)
            self->testConnection(false);
    });
}

QString DataBackupController::webdavPwdText() const
{
    switch (state.webdavPwd) {
    case DataBackupState::Pwd::Reading:
        return kPwdReading;
    case DataBackupState::Pwd::Saving:
        return kPwdSaving;
    case DataBackupState::Pwd::Stored:
        // Six stars whatever the length of the password, so the page does not give the length
        // away.
        return QStringLiteral("******");
    case DataBackupState::Pwd::Unreadable:
        return kPwdUnreadable;
    case DataBackupState::Pwd::NotSaved:
        return kPwdNotSaved;
    case DataBackupState::Pwd::None:
        break;
    }
    return {};
}

// Puts the password store's reason in front of the general text when WebDAV is chosen, since an
// account can look incomplete merely because its password could not be read or saved.
QString DataBackupController::incompleteAccountText() const
{
    const bool webdav = state.storeKind != AccountUtils::kBackupAliYunPan;
    if (!webdav || state.webdavPwdProblem.isEmpty())
        return kIncompleteAccount;
    return state.webdavPwdProblem + QStringLiteral("。\n\n") + kIncompleteAccount;
}

// ---- Store kind and drive login ------------------------------------------------------------------

void DataBackupController::refreshAliYunDiskLoginStatus()
{
    // show() looks at the stored token again each time, so the page reflects the store. It also
    // runs after a failed removal, when the tokens may still be there.
    QPointer<DataBackupController> self(this);
    auto show = [self] {
        if (!self)
            return;
        self->state.driveLoggedIn = !AliYunDiskUtil::getAccessToken().isEmpty();
        self->update();
    };
    // A login exactly kLoginValidMs old still counts; one millisecond more and its tokens are
    // removed.
    if (Tools::currentTimeMillis() - AliYunDiskUtil::getLoginTime() <= AliYunDiskUtil::kLoginValidMs) {
        show();
        return;
    }
    AliYunDiskUtil::removeTokens(this, [show](const platform::Status& removed) {
        dbc::tellFailure(removed);
        show();
    });
}

void DataBackupController::confirmDoAliYunLogin()
{
    if (!state.driveLoggedIn) {
        doAliYunLogin();
        return;
    }
    QPointer<DataBackupController> self(this);
    RvDialog::showConfirmDialog(QStringLiteral("当前处于登录状态，是否重新登录？"), [self] {
        if (self)
            self->doAliYunLogin();
    });
}

void DataBackupController::doAliYunLogin()
{
    // The save runs with the application as its context and not with this page, so a login that
    // finishes after the page has gone can still be stored; the guarded pointer merely skips the
    // refresh.
    QPointer<DataBackupController> self(this);
    // A login that could not be stored whole leaves the stored one as it was and says why.
    AliYunLoginView::showDialog(
        [self](const AliYunLogin& login) {
            // The store answers later: the login state is read again once it has the tokens.
            AliYunDiskUtil::saveLogin(login.accessToken, login.refreshToken, login.driveId, login.backupsFileId,
                                      QCoreApplication::instance(), [self](const platform::Status& saved) {
                dbc::tellFailure(saved);
                if (self)
                    self->refreshAliYunDiskLoginStatus();
            });
        },
        [self] {
            // Runs for a finished login too, and may then still read the earlier tokens because
            // the save answers later; the refresh in the save's own callback settles it.
            if (self)
                self->refreshAliYunDiskLoginStatus();
        });
}

// Describes the login by its date and the days it has left. With daysFromNow() at -10 the rest is
// 79 days; at -89 it is 0 and the login reads as expired.
QString DataBackupController::aliYunLoginText(bool loggedIn, qint64 loginTime)
{
    if (!loggedIn)
        return QStringLiteral("未登录");
    // A login without a recorded time is dated now, so the text shows today's date instead of one
    // from 1970.
    const qint64 time = loginTime != 0 ? loginTime : Tools::currentTimeMillis();
    const qint64 left = Tools::daysFromNow(time) + dbc::kDriveLoginDays;
    const QString date = StrUtil::formatDatetimeYMD(QDateTime::fromMSecsSinceEpoch(time, ToolsClock::timeZone()));
    const QString expiry = left <= 0 ? QStringLiteral("已过期，需重新登录")
                                     : QString::number(left) + QStringLiteral("天后登录过期需重新登录");
    return QStringLiteral("已登录(登录日期：") + date + QStringLiteral("，") + expiry + QStringLiteral(")");
}

QString DataBackupController::aliYunLoginText() const
{
    return aliYunLoginText(state.driveLoggedIn, AliYunDiskUtil::getLoginTime());
}

// Stores the choice and then reads it back, so after a failed write the page shows the kind that
// is really stored. Switching to the drive also checks its login, whose tokens may have run out.
void DataBackupController::updateBackupType(int kind)
{
    dbc::tellFailure(AccountUtils::setBackupCloudPanType(kind));
    if (kind == AccountUtils::kBackupAliYunPan)
        refreshAliYunDiskLoginStatus();
    updateBackupCloudPanType();
}

void DataBackupController::updateBackupCloudPanType()
{
    state.storeKind = AccountUtils::getBackupCloudPanType();
    update();
}

// ---- WebDAV account ------------------------------------------------------------------------------

void DataBackupController::testConnection(bool byHand)
{
    // _client is set from the start of a test to its end, so a second call during one is ignored.
    if (_client)
        return;
    using Pwd = DataBackupState::Pwd;
    // The password is not settled yet, so a test now could run with an outdated or missing one. A
    // test started by the page keeps quiet here; one asked for by the user explains itself.
    if (state.webdavPwd == Pwd::Reading || state.webdavPwd == Pwd::Saving) {
        if (byHand)
            RvToast::showNormal(kPwdBusy);
        return;
    }
    if (!AccountUtils::isWebDavConfigured()) {
        // Without the password because the store could not give or keep it: that is the reason.
        if (byHand)
            RvToast::showNormal(state.webdavPwdProblem.isEmpty() ? kIncompleteWebdav : state.webdavPwdProblem);
        return;
    }
    // Reported for automatic tests too: an unencrypted address that the user has not confirmed
    // gets no request from here.
    if (WebDavPlainHttp::isRefused(QUrl(AccountUtils::getWebdavUrl().trimmed()))) {
        RvToast::showNormal(WebDavPlainHttp::refusalMessage());
        return;
    }
    RvDialog::showLoading();
    _client = AccountUtils::createWebdavClient();
    QPointer<DataBackupController> self(this);
    // Returns true when the step failed, so the caller stops; the test has then already been
    // ended.
    auto failed = [self](const std::optional<platform::webdav::Error>& error) {
        if (error && self)
            self->endConnectionTest(false);
        return error.has_value();
    };
    // The steps are nested because each may start only after the one before succeeded: ping, then
    // kBackupFolder, then kBackupsFolder. Making the folders also tries out whether the account
    // may write.
    _client->ping(this, [self, failed](const auto& error) {
        if (!self || failed(error))
            return;
        self->_client->makeFolder(kBackupFolder, self, [self, failed](const auto& error) {
            if (!self || failed(error))
                return;
            self->_client->makeFolder(kBackupsFolder, self, [self, failed](const auto& error) {
                if (self && !failed(error))
                    self->endConnectionTest(true);
            });
        });
    });
}

// Common end of a test, reached from inside a callback of the client. release() empties _client at
// once, which lets a new test start before the old client is deleted.
void DataBackupController::endConnectionTest(bool ok)
{
    // The client goes after its callback has returned.
    if (_client)
        _client.release()->deleteLater();
    state.connectionStatus = ok ? kConnected : kConnectFailed;
    update();
    RvToast::showNormal(ok ? kConnectedToast : kConnectFailedToast);
    RvDialog::closeLoading();
}

void DataBackupController::changeUrl()
{
    RvInputDialogOptions options;
    options.defValue = AccountUtils::getWebdavUrl();
    QPointer<DataBackupController> self(this);
    RvDialog::showInputDialog(QStringLiteral("设置WebDAV服务器地址"), [self](const QString& text) {
        if (self)
            self->applyUrl(text);
    }, options);
}

// Stores the typed address directly or, for an unencrypted one not yet confirmed, asks first.
// Cancelling leaves the stored address untouched.
void DataBackupController::applyUrl(const QString& typed)
{
    const QString url = typed.trimmed();
    if (!WebDavPlainHttp::isRefused(QUrl(url))) {
        storeUrl(url);
        return;
    }
    RvConfirmDialogOptions options;
    options.title = QStringLiteral("未加密的连接");
    options.msgTextAlign = Qt::AlignLeft;
    options.rightBtnText = QStringLiteral("仍然使用");
    QPointer<DataBackupController> self(this);
    RvDialog::showConfirmDialog(WebDavPlainHttp::confirmQuestion(), [self, url] {
        // The confirmation is recorded before the address is stored, since testConnection() checks
        // isRefused() again and would turn the address down without it. If it cannot be recorded,
        // the address is not stored either.
        if (!WebDavPlainHttp::confirm(QUrl(url))) {
            RvToast::showError(kNotStored);
            return;
        }
        if (self)
            self->storeUrl(url);
    }, options);
}

void DataBackupController::storeUrl(const QString& url)
{
    dbc::tellFailure(AccountUtils::setDavWebdavUrl(url));
    // Read back from the store, so after a failed write the page shows the address that is still
    // in force.
    state.webdavUrl = AccountUtils::getWebdavUrl();
    update();
}

void DataBackupController::changeAccount()
{
    RvInputDialogOptions options;
    options.defValue = AccountUtils::getWebdavUsername();
    QPointer<DataBackupController> self(this);
    RvDialog::showInputDialog(QStringLiteral("设置WebDAV账号"), [self](const QString& text) {
        if (self)
            self->applyAccount(text);
    }, options);
}

void DataBackupController::applyAccount(const QString& typed)
{
    dbc::tellFailure(AccountUtils::setWebdavUsername(typed.trimmed()));
    // The name, too, comes from the store and not from the typed text, so a failed write does not
    // look done.
    readWebdavAccount();
    update();
}

void DataBackupController::changePwd()
{
    RvInputDialogOptions options;
    // Text left over from a failed save is offered first, so the user need not type it again.
    options.defValue = _unsavedPwd.isEmpty() ? AccountUtils::getWebdavPwd() : _unsavedPwd;
    options.password = true;
    QPointer<DataBackupController> self(this);
    RvDialog::showInputDialog(QStringLiteral("设置WebDAV密码"), [self](const QString& text) {
        if (self)
            self->applyPwd(text);
    }, options);
}

// Saves the typed password. Spaces at both ends are cut off, so " ab " becomes "ab", and saving an
// empty entry ends in the state None.
void DataBackupController::applyPwd(const QString& typed)
{
    const QString password = typed.trimmed();
    // Makes testConnection() turn away until the store has answered.
    state.webdavPwd = DataBackupState::Pwd::Saving;
    update();
    QPointer<DataBackupController> self(this);
    AccountUtils::setWebdavPwd(password, this, [self, password](const platform::Status& saved) {
        if (!self || self->isClosed())
            return;
        auto& state = self->state;
        if (saved.ok()) {
            // Both leftovers of an earlier failure go: the kept text, which changePwd() would
            // prefer, and the reason, which incompleteAccountText() would repeat.
            self->_unsavedPwd.clear();
            state.webdavPwdProblem.clear();
            state.webdavPwd = password.isEmpty() ? DataBackupState::Pwd::None : DataBackupState::Pwd::Stored;
        } else {
            // Nothing was stored, neither in the store nor in the clear: the typed text stays
            // for the next try and the user learns why at once.
            self->_unsavedPwd = password;
            // Kept beside the toast because testConnection() and incompleteAccountText() give this
            // reason later on.
            state.webdavPwdProblem = saved.error();
            state.webdavPwd = DataBackupState::Pwd::NotSaved;
            RvToast::showError(saved.error());
        }
        self->update();
    });
}

// ---- Ways out ------------------------------------------------------------------------------------

void DataBackupController::goManageCloudDiskList()
{
    if (!AccountUtils::isBackupAccountConfig()) {
        RvMsgDialogOptions options;
        options.title = QStringLiteral("提示");
        RvDialog::showMsgDialog(incompleteAccountText(), options);
        return;
    }
    RouteMap::goDiskFileManagePage();
}

// Opens the tutorial at the address the server names. An answer without rows leaves the built-in
// address and title; a row that lacks one of the two replaces just the other.
void DataBackupController::getLessonUrl()
{
    CommonApi::getDicByType(
        kLessonDicType, ThemeUtils::isDarkMode(), this,
        [](const ApiResponse<QList<GetDicByTypeEntity>>& answer) {
            // Another answer has been reported by the request itself.
            if (!answer.isSuccess())
                return;
            const QList<GetDicByTypeEntity> rows = answer.data.value_or(QList<GetDicByTypeEntity>());
            QString url = WebPages::dataSyncLessonUrl();
            QString title = kLessonTitle;
            if (!rows.isEmpty()) {
                url = rows.first().dicNote.value_or(url);
                title = rows.first().dicName.value_or(title);
            }
            RouteMap::goWebPage(title, ThemeUtils::wrapUrlWithDarkMode(url));
        },
        createCancelToken());
}

// ---- Archive content and hand-only sync ----------------------------------------------------------

QString DataBackupController::syncContentText()
{
    // With both switches on the text is "所有文字+作品封面+背景图片"; with both off only the first part
    // remains.
    QString text = QStringLiteral("所有文字");
    if (WriteSpUtil::isBackupCover())
        text += QStringLiteral("+作品封面");
    if (WriteSpUtil::isBackupBgPic())
        text += QStringLiteral("+背景图片");
    return text;
}

void DataBackupController::syncContentConfig()
{
    // The builder and the confirm handler share these rows. The handler can therefore read them
    // when the widgets are gone, and it writes the preferences even if the page has closed; only
    // the update needs the page.
    const RvFormEntities form = dbc::contentForm();
    RvCustomDialogOptions options;
    options.title = QStringLiteral("同步内容设置");
    options.width = 400;
    QPointer<DataBackupController> self(this);
    options.onRightTap = [self, form] {
        applyContentConfig(RvFormUtil::isCheckedOr(form, kCoverItem, true), RvFormUtil::isCheckedOr(form, kBgPicItem, true));
        if (self)
            self->update();
    };
    RvDialog::showCustomDialog([form] { return dbc::contentView(form); }, options);
}

// The two writes are independent: a failure of the first is reported and the second is still
// tried.
void DataBackupController::applyContentConfig(bool cover, bool bgPic)
{
    dbc::tellFailure(WriteSpUtil::setBackupCover(cover));
    dbc::tellFailure(WriteSpUtil::setBackupBgPic(bgPic));
}

// Switches between automatic and hand-only sync. Going back to automatic happens at once, while
// hand-only is confirmed first, since nothing syncs by itself from then on.
void DataBackupController::toggleOnlyHandSync()
{
    if (_context.settings.onlyHandSync()) {
        dbc::tellFailure(_context.settings.setOnlyHandSync(false));
        update();
        RvToast::showNormal(QStringLiteral("已改为") + QStringLiteral("自动") + QStringLiteral("同步"));
        return;
    }
    RvConfirmDialogOptions options;
    options.title = dbc::kHandOnlyTitle;
    options.msgTextAlign = Qt::AlignLeft;
    QPointer<DataBackupController> self(this);
    RvDialog::showConfirmDialog(dbc::kHandOnlyText, [self] {
        if (!self)
            return;
        dbc::tellFailure(self->_context.settings.setOnlyHandSync(true));
        self->update();
        RvToast::showNormal(QStringLiteral("已改为") + QStringLiteral("手动") + QStringLiteral("同步"));
    }, options);
}

// ---- Sync by hand --------------------------------------------------------------------------------

void DataBackupController::exportBackup()
{
    if (!AccountUtils::isBackupAccountConfig()) {
        RvMsgDialogOptions options;
        options.title = QStringLiteral("同步提醒");
        RvDialog::showMsgDialog(incompleteAccountText(), options);
        return;
    }
    if (_context.sync.isSyncing()) {
        RvToast::showNormal(kSyncRunning);
        return;
    }
    auto driver = _context.neighbours.sync;
    // Must come before setIsSyncing(true): returning afterwards would leave the flag set with no
    // handler to clear it, and later attempts would end at kSyncRunning.
    if (!driver)
        return;
    _context.sync.setIsSyncing(true);
    // The run may outlive the page, never the coordinator.
    QPointer<SyncCoordinator> coordinator(&_context.sync);
    // The handlers hold the coordinator and not the page, so the flag is cleared even when the
    // page has gone. onDone and onError clear it; onFinished just takes the loading indicator
    // away.
    HomeSyncDriver::Handlers handlers;
    handlers.onDone = [coordinator] {
        if (coordinator)
            coordinator->setIsSyncing(false);
        RvDialog::closeLoading();
    };
    handlers.onFinished = [] { RvDialog::closeLoading(); };
    handlers.onError = [coordinator](const SyncFailure& failure) {
        if (coordinator)
            coordinator->setIsSyncing(false);
        RvDialog::closeLoading();
        RvToast::showNormal(failure.toastText());
    };
    driver->oneKeySync(true, std::move(handlers));
}

// ---- Help and delete records ---------------------------------------------------------------------

void DataBackupController::showHelp()
{
    RvMsgDialogOptions options;
    options.title = dbc::kHelpTitle;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(dbc::kHelpText, options);
}

void DataBackupController::showDeleteRecordHelp()
{
    RvMsgDialogOptions options;
    options.title = dbc::kDeleteRecordTitle;
    options.msgTextAlign = Qt::AlignLeft;
    RvDialog::showMsgDialog(dbc::kDeleteRecordText, options);
}

// Asks, then deletes the local records of deleted items. These keep deleted content from coming
// back out of the cloud, so after clearing, a sync may restore it. The handler uses nothing of the
// page and works without it.
void DataBackupController::clearDeleteRecords()
{
    RvConfirmDialogOptions options;
    options.title = QStringLiteral("清空本地删除记录");
    options.msgTextAlign = Qt::AlignLeft;
    options.rightBtnText = QStringLiteral("清空");
    RvDialog::showConfirmDialog(kClearAsk, [] {
        const auto cleared = LocalDeleteRecordDao::clearAll();
        if (!cleared.ok()) {
            RvToast::showError(cleared.error());
            return;
        }
        RvToast::showNormal(QStringLiteral("清空成功"));
    }, options);
}
