#pragma once
// The backup settings page's logic: the store kind, the WebDAV account and its connection test,
// the cloud drive's login state, what travels with the archive, the hand-only switch, the sync by
// hand, the way to the remote archives and the clearing of the local delete records.
//
// The WebDAV password never passes through here in readable form: the page only learns whether
// one is stored, or why the credential store could not read or keep it, which it says at once; a
// password the store did not take pre-fills the next password dialog. A plain-http address off
// this machine is stored only after the user agreed that the password crosses the network
// unencrypted, and the connection test refuses one that was not agreed to on this device (an
// address that came with restored settings, say); WebDavPlainHttp keeps the agreements.
#include "app/pages/function_setting/data_backup/data_backup_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <memory>

struct AppContext;

namespace platform::webdav {
class Client;
}

class DataBackupController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("数据云备份与多端同步设置");
    static inline const QString kConnected = QStringLiteral("连接成功!");
    static inline const QString kConnectFailed = QStringLiteral("连接失败!");
    static inline const QString kConnectedToast = QStringLiteral("连接成功！");
    static inline const QString kConnectFailedToast = QStringLiteral("连接失败，请检查账号密码是否配置正确！");
    static inline const QString kIncompleteWebdav = QStringLiteral("您没有配置完整的 WebDAV 账号信息");
    static inline const QString kIncompleteAccount =
        QStringLiteral("您没有配置完整的云盘账号信息，请先配置完整，如有疑问可以查看《查看同步账号配置教程》");
    static inline const QString kSyncRunning = QStringLiteral("正在同步数据，请稍后...");
    static inline const QString kNotStored = QStringLiteral("设置保存失败，请检查数据目录是否可写");
    static inline const QString kClearAsk =
        QStringLiteral("清空后，本地已删除的章节、作品、大纲等可能在下次同步时从云盘恢复。\n\n确定清空本地删除记录吗？");
    static inline const QString kLessonDicType = QStringLiteral("pennovaSyncLessonOfPhone");
    static inline const QString kLessonTitle = QStringLiteral("《Pennova》云备份和同步账号配置教程");
    static inline const QString kBackupFolder = QStringLiteral("/Pennova");
    static inline const QString kBackupsFolder = QStringLiteral("/Pennova/backups");
    // The content dialog's switch rows.
    static inline const QString kCoverItem = QStringLiteral("item1");
    static inline const QString kBgPicItem = QStringLiteral("item2");

    explicit DataBackupController(AppContext& context, QObject* parent = nullptr);
    ~DataBackupController() override;

    DataBackupState state;

    // Drops the drive's tokens once its login is older than 89 days and reads the login state.
    void refreshAliYunDiskLoginStatus();
    // Pings the server and makes the backup folders; by hand, an incomplete account is told.
    void testConnection(bool byHand);
    bool isTestingConnection() const { return _client != nullptr; }
    void updateBackupType(int kind);
    // "阿里云盘登录": asks first while logged in, then opens the QR authorisation dialog, which
    // stores a finished login; however it closes, the login state is read again.
    void confirmDoAliYunLogin();
    void doAliYunLogin();
    void updateBackupCloudPanType();

    // The three WebDAV rows open their input dialogs; the apply steps take the confirmed text.
    void changeUrl();
    void changeAccount();
    void changePwd();
    void applyUrl(const QString& typed);
    void applyAccount(const QString& typed);
    void applyPwd(const QString& typed);

    void goManageCloudDiskList();
    void getLessonUrl();
    // The content dialog; applyContentConfig stores its two switches (a missing row counts as on).
    void syncContentConfig();
    static void applyContentConfig(bool cover, bool bgPic);
    // "仅手动同步": off at once, on after its confirmation.
    void toggleOnlyHandSync();
    void exportBackup();
    void showHelp();
    // "清空本地删除记录": asks first, then forgets every delete record.
    void clearDeleteRecords();
    static void showDeleteRecordHelp();

    static inline const QString kPwdReading = QStringLiteral("读取中…");
    static inline const QString kPwdSaving = QStringLiteral("保存中…");
    static inline const QString kPwdUnreadable = QStringLiteral("无法读取");
    static inline const QString kPwdNotSaved = QStringLiteral("未保存");
    static inline const QString kPwdBusy = QStringLiteral("正在读取 WebDAV 密码，请稍后...");

    // What the rows show.
    QString webdavPwdText() const;
    static QString syncContentText();
    // The drive login row: "未登录", or the login date and the days left until it must be renewed
    // (loginTime 0 counts as now).
    static QString aliYunLoginText(bool loggedIn, qint64 loginTime);
    QString aliYunLoginText() const;

protected:
    void onInit() override;
    void onClose() override;

private:
    void readWebdavAccount();
    // Reads the password from the credential store; an unreadable one is told while WebDAV is
    // chosen, and the first connection test waits for the answer.
    void readWebdavPwd(bool thenTest);
    // The incomplete-account text, after why the password is missing when the store said so.
    QString incompleteAccountText() const;
    void storeUrl(const QString& url);
    void endConnectionTest(bool ok);

    AppContext& _context;
    std::unique_ptr<platform::webdav::Client> _client;
    // A password that the credential store did not take: it pre-fills the next password dialog.
    QString _unsavedPwd;
};
