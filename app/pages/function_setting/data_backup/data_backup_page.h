#pragma once
// "/DataBackup", "数据云备份与多端同步设置": in one scrolling column, the store kind (WebDAV or the
// cloud drive) with the drive's login and its archives, the WebDAV account rows with the
// connection test, the tutorial, what travels with the archive, the hand-only switch, the sync by
// hand and the clearing of the local delete records. The rows are built once and refreshed in
// place on each update of the controller.
#include <QHash>
#include <QWidget>

struct AppContext;
class DataBackupController;
class QLabel;
class RvDetailsItemView;
class RvPageBuilderBase;
class VnHeadButton;
class VnSingleToggleButtons;
class VnSwitchButton;

class DataBackupPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRowKind = QStringLiteral("选择云盘类型");
    static inline const QString kRowDriveLogin = QStringLiteral("阿里云盘登录");
    static inline const QString kRowDriveFiles = QStringLiteral("云盘备份文件查看");
    static inline const QString kRowUrl = QStringLiteral("WebDav 服务器");
    static inline const QString kRowAccount = QStringLiteral("WebDav 账号");
    static inline const QString kRowPwd = QStringLiteral("WebDav 应用密码");
    static inline const QString kRowTest = QStringLiteral("WebDav 连通性测试");
    // The WebDAV card's own row to the archives (the same title as the drive's).
    static inline const QString kRowWebdavFiles = QStringLiteral("webdav:云盘备份文件查看");
    static inline const QString kRowLesson = QStringLiteral("查看同步账号配置教程");
    static inline const QString kRowContent = QStringLiteral("同步内容设置");
    static inline const QString kRowHandOnly = QStringLiteral("仅手动同步");
    static inline const QString kRowSync = QStringLiteral("一键同步数据");
    static inline const QString kRowClear = QStringLiteral("清空本地删除记录");

    // The controller is registered by type; none given makes one on the context.
    explicit DataBackupPage(AppContext& context, DataBackupController* controller = nullptr, QWidget* parent = nullptr);

    DataBackupController* controller() const;
    // A row by its constant above; the value each row shows on its right.
    RvDetailsItemView* row(const QString& key) const { return _rows.value(key); }
    QLabel* value(const QString& key) const { return _values.value(key); }
    VnSingleToggleButtons* kindControl() const { return _kind; }
    VnSwitchButton* handOnlySwitch() const { return _handOnly; }
    VnHeadButton* helpButton() const { return _help; }
    QWidget* deleteRecordHelp() const { return _clearHelp; }
    QWidget* driveCard() const { return _driveRows; }
    QWidget* webdavCard() const { return _webdavCard; }

private:
    QWidget* buildView(DataBackupController& controller);
    void refresh(DataBackupController& controller);
    QWidget* addRow(const QString& key, const QString& title, bool arrow, std::function<void()> onTap,
                    QWidget* trailing = nullptr, QWidget* titleSuffix = nullptr);

    AppContext& _context;
    RvPageBuilderBase* _builder = nullptr;
    QWidget* _view = nullptr;
    QHash<QString, RvDetailsItemView*> _rows;
    QHash<QString, QLabel*> _values;
    VnSingleToggleButtons* _kind = nullptr;
    VnSwitchButton* _handOnly = nullptr;
    VnHeadButton* _help = nullptr;
    QWidget* _clearHelp = nullptr;
    QWidget* _driveRows = nullptr;
    QWidget* _webdavCard = nullptr;
};
