/*
 * Lists the backup archives of the chosen store and imports the one the user picks. onRefresh asks
 * WebDAV or the drive, the answer is turned into DiskFile rows, and endRefresh stores them and
 * announces the end; a WebDAV listing also starts the removal of archives beyond the shown limit.
 * onTapFile leads to importFile, which takes a sync claim, picks a Fetch for the row's store and
 * leaves the rest to a DiskFileImport. The listing and removal clients belong to the page and end
 * with it, while an import runs on by itself.
 */
#include "app/pages/function_setting/data_backup/disk_file_manage_controller.h"

#include "app/config/app_context.h"
#include "app/utils/account_util.h"
#include "app/utils/aliyun_disk_util.h"
#include "app/utils/sync_util.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/backup/backup_import.h"
#include "app/utils/backup/remote_failure_text.h"
#include "app/utils/backup/webdav_backup_store.h"
#include "app/utils/backup/webdav_plain_http.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/bottomSheet/rv_bottom_sheet_manager.h"
#include "platform/webdav/client.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

QString DiskFile::typeText(DiskType type)
{
    return type == DiskType::webdav ? QStringLiteral("DiskType.webdav") : QStringLiteral("DiskType.aliyun");
}

DiskFileManageController::DiskFileManageController(AppContext& context, QObject* parent)
    : RvPageController(parent), _context(context)
{
}

DiskFileManageController::~DiskFileManageController() = default;

void DiskFileManageController::onInit()
{
    RvPageController::onInit();
    onRefresh();
}

void DiskFileManageController::onClose()
{
    // A listing or removal under way ends without calling back.
    _lister.reset();
    _remover.reset();
    RvPageController::onClose();
}

DiskFile DiskFileManageController::webdavRow(const platform::webdav::FileInfo& file)
{
    DiskFile row;
    row.type = DiskType::webdav;
    row.name = file.name;
    row.sizeText = Tools::formatBytes(file.size);
    // The modified time is preferred, then the created one; when the server gives neither, the
    // current time is shown.
    QDateTime time = file.modified.isValid() ? file.modified : file.created;
    if (!time.isValid())
        time = QDateTime::fromMSecsSinceEpoch(Tools::currentTimeMillis());
    row.timeText = StrUtil::formatDatetimeYMDHms(time.toTimeZone(ToolsClock::timeZone()));
    row.webdavFile = file;
    return row;
}

// One refresh runs at a time. The flag is cleared only in endRefresh, so each way out of
// refreshWebdav and refreshDrive has to reach it while the page lives, or later refreshes would
// return here at once.
void DiskFileManageController::onRefresh()
{
    if (_refreshing)
        return;
    _refreshing = true;
    if (AccountUtils::isUseWabDav())
        refreshWebdav();
    else
        refreshDrive();
}

DiskFile DiskFileManageController::driveRow(const ItemsEntity& item)
{
    DiskFile row;
    row.type = DiskType::aliyun;
    row.name = item.name;
    row.sizeText = Tools::formatBytes(item.size.value_or(0));
    // A missing or unreadable time gives an empty text. A valid one is moved to the ToolsClock
    // zone: 16:30 UTC shows as 00:30 of the next day if that zone is UTC+8.
    const QDateTime created = QDateTime::fromString(item.created_at.value_or(QString()), Qt::ISODateWithMs);
    row.timeText = created.isValid() ? StrUtil::formatDatetimeYMDHms(created.toTimeZone(ToolsClock::timeZone())) : QString();
    row.driveFile = item;
    return row;
}

void DiskFileManageController::refreshDrive()
{
    QPointer<DiskFileManageController> self(this);
    // A listing that fails (also after its token renewal) gives no rows.
    AliYunDiskUtil::getNewestBackupFile(
        this,
        [self](const AliYunDiskUtil::Items& items) {
            if (!self)
                return;
            QList<DiskFile> rows;
            for (const ItemsEntity& item : items)
                rows << driveRow(item);
            self->endRefresh(rows);
        },
        kMaxShown);
}

void DiskFileManageController::refreshWebdav()
{
    // Tested before the client is made, so a refused address gets no request from here, and the
    // rows already shown stay.
    if (WebDavPlainHttp::isRefused(QUrl(AccountUtils::getWebdavUrl().trimmed()))) {
        RvToast::showNormal(WebDavPlainHttp::refusalMessage());
        endRefresh(std::nullopt);
        return;
    }
    _lister = AccountUtils::createWebdavClient();
    QPointer<DiskFileManageController> self(this);
    _lister->list(kBackupsFolder, this, [self](const QList<platform::webdav::FileInfo>& files, const auto& error) {
        if (!self)
            return;
        if (error) {
            RvToast::showNormal(kListFailed + RemoteFailureText::clean(error->message));
            self->endRefresh(std::nullopt);
            return;
        }
        // Folders and files with other names are dropped here, before the surplus is cut off, so
        // pruning only removes files named like archives.
        QList<platform::webdav::FileInfo> archives;
        for (const platform::webdav::FileInfo& file : files)
            if (!file.isDir && BackupArchiveName::isArchiveName(file.name))
                archives << file;
        // The names are the local times the archives were written, so the greatest is the newest.
        std::sort(archives.begin(), archives.end(),
                  [](const auto& a, const auto& b) { return a.name > b.name; });
        QList<DiskFile> rows;
        for (qsizetype i = 0; i < archives.size() && i < kMaxShown; ++i)
            rows << webdavRow(archives.at(i));
        // The list is newest first, so the part after kMaxShown holds the oldest: with two
        // archives too many, the last two are removed on the server.
        if (archives.size() > kMaxShown)
            self->pruneWebdav(archives.mid(kMaxShown));
        self->endRefresh(rows);
    });
}

void DiskFileManageController::pruneWebdav(QList<platform::webdav::FileInfo> surplus)
{
    if (surplus.isEmpty()) {
        _remover.reset();
        return;
    }
    if (!_remover)
        _remover = AccountUtils::createWebdavClient();
    // Taken out before the callback copies the list, so the copy holds only what is still to be
    // removed and each round is one shorter.
    const platform::webdav::FileInfo next = surplus.takeFirst();
    QPointer<DiskFileManageController> self(this);
    // One removal after the other, the newest of the surplus first; a failure ends the pruning
    // and the archives left wait for the next refresh.
    _remover->remove(next.path, this, [self, surplus](const auto& error) {
        if (!self)
            return;
        if (error) {
            qDebug() << "backup files: removing an old archive failed";
            return;
        }
        self->pruneWebdav(surplus);
    });
}

void DiskFileManageController::endRefresh(std::optional<QList<DiskFile>> rows)
{
    // On the WebDAV path this runs inside the client's own list callback, so the client is left to
    // the event loop for deletion instead of being destroyed here.
    if (_lister)
        _lister.release()->deleteLater();
    // A failed listing leaves the rows as they were.
    if (rows)
        state.list = std::move(*rows);
    // Cleared before the listeners hear of the end, so one that answers refreshEnded with another
    // onRefresh is not turned away.
    _refreshing = false;
    update();
    Q_EMIT refreshEnded();
}

void DiskFileManageController::onTapFile(int row)
{
    if (row < 0 || row >= state.list.size())
        return;
    QPointer<DiskFileManageController> self(this);
    RvBottomSheetManager::showActionList(
        {RvActionListData{.text = kImportEntry}},
        [self, row](int, const RvActionListData&) {
            if (self)
                self->importFile(row);
        },
        state.list.at(row).name.value_or(QString()));
}

namespace disk_file_manage_detail {

const QString kPulling = QStringLiteral("正在拉取同步内容，请稍后...");

void showPulling(qint64 received, qint64 total)
{
    // Without a known total there is no fraction to show, and the division by zero is avoided too;
    // 5 of 20 bytes gives 0.25.
    if (total > 0)
        RvDialog::showProgress(double(received) / double(total), kPulling);
}

// How an import gets its archive: it downloads it to the local file, then answers with none or
// the failure's text.
using Fetch = std::function<void(QObject* context, const QString& localFile,
                                 std::function<void(const std::optional<QString>& failure)> done)>;

// One import: the running claim and the downloaded file; not bound to the page, so leaving the
// page ends nothing and the import still shows its toast. Deletes itself at the end.
class DiskFileImport : public QObject {
public:
    DiskFileImport(std::unique_ptr<SyncUtil::RunClaim> claim, QString name, Fetch fetch)
        : _claim(std::move(claim)), _name(std::move(name)), _fetch(std::move(fetch))
    {
    }

    void start()
    {
        RvDialog::showLoading(DiskFileManageController::kImporting);
        const QString localFile = FileUtil::getTempDownloadPath() + _name;
        _fetch(this, localFile, [this, localFile](const std::optional<QString>& failure) {
            if (failure) {
                QFile::remove(localFile);
                finish(platform::Status::failure(*failure));
                return;
            }
            const platform::Status imported = SyncUtil::importBackupZip(_name, localFile).status();
            // Imported or not, the copy has done its work; one that failed is never used again.
            QFile::remove(localFile);
            finish(imported);
        });
    }

private:
    // Success and failure both end here. The object deletes itself, so nothing may use it
    // afterwards.
    void finish(const platform::Status& imported)
    {
        RvDialog::closeLoading();
        if (imported)
            RvToast::showNormal(DiskFileManageController::kImported);
        else
            RvToast::showNormal(DiskFileManageController::kImportFailed + RemoteFailureText::clean(imported.error()));
        // Given up now and not with the deletion, which waits for the event loop, so another sync
        // or import can claim at once.
        _claim.reset();
        deleteLater();
    }

    std::unique_ptr<SyncUtil::RunClaim> _claim;
    QString _name;
    Fetch _fetch;
};

// The archive of a WebDAV row, through the store of the saved account.
Fetch webdavFetch(std::shared_ptr<RemoteBackupStore> store, const RemoteBackupFile& file)
{
    // Both lambdas hold the store, which keeps it alive until the download has called back.
    return [store, file](QObject* context, const QString& localFile, auto done) {
        store->download(file, localFile, context, [store, done](const std::optional<RemoteFailure>& failure) {
            done(failure ? std::optional<QString>(failure->message) : std::nullopt);
        }, &showPulling);
    };
}

// The archive of a drive row, with the stored login.
Fetch driveFetch(const ItemsEntity& item)
{
    // The entry is copied, so a refresh that replaces the rows does not affect a running download;
    // the token and the drive id are read when the fetch runs.
    return [item](QObject* context, const QString& localFile, auto done) {
        AliYunDiskUtil::downloadFile(
            AliYunDiskUtil::getAccessToken(), AliYunDiskUtil::getDriveId(), item, &showPulling,
            FileUtil::getTempDownloadPath(), context, [done, localFile](const std::optional<QString>& path) {
                // The import reads localFile, so a download counts as done only if it ended at
                // that path. QFileInfo compares the files and not the spelling of the paths; no
                // path at all counts as a failure.
                if (path && QFileInfo(*path) == QFileInfo(localFile))
                    done(std::nullopt);
                else
                    done(DiskFileManageController::kDriveDownloadFailed);
            });
    };
}

} // namespace disk_file_manage_detail

void DiskFileManageController::importFile(int row)
{
    namespace dfm = disk_file_manage_detail;
    if (row < 0 || row >= state.list.size())
        return;
    const DiskFile file = state.list.at(row);
    const QString name = file.name.value_or(QString());
    // Only an archive's bare name ever becomes a local path.
    if (!BackupArchiveName::isArchiveName(name))
        return;
    // Without a claim nothing is downloaded. A sync object of another type makes the cast null and
    // ends with the same message as a running sync.
    auto util = std::dynamic_pointer_cast<SyncUtil>(_context.neighbours.sync);
    std::unique_ptr<SyncUtil::RunClaim> claim = util && !_context.sync.isSyncing() ? util->claimRun() : nullptr;
    if (!claim) {
        RvToast::showNormal(kSyncRunning);
        return;
    }
    dfm::Fetch fetch;
    if (file.type == DiskType::webdav) {
        std::optional<RemoteFailure> why;
        std::shared_ptr<RemoteBackupStore> store = WebDavBackupStore::forAccount(why);
        // Returning here destroys the claim as well, so the failed attempt does not keep a sync
        // out.
        if (!store) {
            RvToast::showNormal(kImportFailed + (why ? why->message : QString()));
            return;
        }
        fetch = dfm::webdavFetch(store, RemoteBackupFile{name, file.webdavFile.path, file.webdavFile.size});
    } else {
        fetch = dfm::driveFetch(file.driveFile);
    }
    (new dfm::DiskFileImport(std::move(claim), name, std::move(fetch)))->start();
}
