#pragma once
// The remote backup files page's logic: reading the archives of the chosen store (WebDAV or the
// cloud drive) newest first, keeping the WebDAV folder to its newest 50 archives, and importing a
// chosen archive.
//
// Only entries whose whole name is an archive's (BackupArchiveName) count: anything else in the
// folder is neither listed nor removed. The WebDAV password goes only to an address the
// user may give it to (WebDavPlainHttp).
#include "app/pages/function_setting/data_backup/disk_file_manage_state.h"
#include "lumenkit/page/rv_page_controller.h"

#include <memory>

struct AppContext;

namespace platform::webdav {
class Client;
}

class DiskFileManageController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kBackupsFolder = QStringLiteral("/Pennova/backups");
    static constexpr int kMaxShown = 50;
    static inline const QString kImportEntry = QStringLiteral("导入该备份");
    static inline const QString kImporting = QStringLiteral("正在导入，请稍后...");
    static inline const QString kListFailed = QStringLiteral("获取云盘备份文件失败：");
    static inline const QString kImported = QStringLiteral("导入成功！");
    static inline const QString kImportFailed = QStringLiteral("导入失败！");
    static inline const QString kDriveDownloadFailed = QStringLiteral("备份文件下载失败，请检查网络或账号配置");
    static inline const QString kSyncRunning = QStringLiteral("正在同步数据，请稍后...");

    explicit DiskFileManageController(AppContext& context, QObject* parent = nullptr);
    ~DiskFileManageController() override;

    DiskFileManageState state;

    // Reads the archives of the chosen store into the rows; a refresh under way is not started
    // again. refreshEnded follows every refresh.
    void onRefresh();
    bool isRefreshing() const { return _refreshing; }
    // The row's action sheet, titled with its name, with "导入该备份".
    void onTapFile(int row);
    // Downloads the row's archive and imports it, holding the sync driver's running claim; a
    // downloaded copy is deleted afterwards, imported or not. The names of the last synced and
    // uploaded archives stay as they were.
    void importFile(int row);

    // A WebDAV entry as a row.
    static DiskFile webdavRow(const platform::webdav::FileInfo& file);
    // A drive item as a row (its creation time read as ISO 8601, shown in local time).
    static DiskFile driveRow(const ItemsEntity& item);

Q_SIGNALS:
    void refreshEnded();

protected:
    void onInit() override;
    void onClose() override;

private:
    void refreshWebdav();
    void refreshDrive();
    void pruneWebdav(QList<platform::webdav::FileInfo> surplus);
    void endRefresh(std::optional<QList<DiskFile>> rows);

    AppContext& _context;
    std::unique_ptr<platform::webdav::Client> _lister;
    std::unique_ptr<platform::webdav::Client> _remover;
    bool _refreshing = false;
};
