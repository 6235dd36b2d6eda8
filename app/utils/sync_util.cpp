#include "app/utils/sync_util.h"

#include "app/config/sync_coordinator.h"
#include "app/pages/data_count/count_calendar_controller.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/recent_edit/recent_edit_controller.h"
#include "app/router/route_map.h"
#include "app/utils/account_util.h"
#include "app/utils/backup/aliyun_backup_store.h"
#include "app/utils/backup/backup_import.h"
#include "app/utils/backup/remote_failure_text.h"
#include "app/utils/backup/webdav_backup_store.h"
#include "app/utils/backup_util.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/state/registry.h"

#include <QDebug>
#include <QDir>
#include <QFile>

// One sync run: its state, the running claim and the store; deletes itself when it ends.
class SyncRun : public QObject {
public:
    SyncRun(SyncUtil& util, bool byHand, HomeSyncDriver::Handlers handlers)
        : QObject(&util), _util(util), _byHand(byHand), _handlers(std::move(handlers))
    {
    }

    void start();

private:
    void startWithAccount(bool configured);
    void list();
    void pruneFrom(QList<RemoteBackupFile> files, qsizetype index);
    void pick(const QList<RemoteBackupFile>& files);
    void download(const RemoteBackupFile& file, const QString& nameKey);
    void uploadStep();
    void report();
    void finishOk();
    void fail(const RemoteFailure& failure);
    bool seen(const QString& name, bool asSecond) const;

    SyncUtil& _util;
    bool _byHand;
    HomeSyncDriver::Handlers _handlers;
    std::unique_ptr<SyncUtil::RunClaim> _claim;
    std::unique_ptr<RemoteBackupStore> _store;
    bool _downloadAttempted = false;
    bool _downloadOk = false;
    bool _uploadNeeded = false;
    bool _uploadOk = true;
};

void SyncRun::start()
{
    // The WebDAV password comes from the credential store, which answers later (or not at all).
    AccountUtils::loadBackupAccountConfig(this, [this](bool configured) { startWithAccount(configured); });
}

void SyncRun::startWithAccount(bool configured)
{
    if (!configured) {
        if (_byHand) {
            RvToast::showNormal(QStringLiteral("您还没有配置云盘账号"));
            RouteMap::goDataBackupPage();
        }
        RvDialog::closeLoading();
        finishOk();
        return;
    }
    _claim = _util.claimRun();
    if (!_claim) {
        if (_byHand)
            RvToast::showNormal(QStringLiteral("正在同步数据，请稍后..."));
        RvDialog::closeLoading();
        deleteLater();
        return;
    }
    if (_byHand)
        RvDialog::showLoading(QStringLiteral("正在拉取..."));
    std::optional<RemoteFailure> why;
    _store = _util.chosenStore(why);
    if (!_store) {
        fail(why.value_or(RemoteFailure{QStringLiteral("未找到可用的云盘"), std::nullopt}));
        return;
    }
    _store->prepare(this, [this](const std::optional<RemoteFailure>& failure) {
        if (failure)
            fail(*failure);
        else
            list();
    });
}

void SyncRun::list()
{
    _store->listArchives(this, [this](const QList<RemoteBackupFile>& files, const std::optional<RemoteFailure>& failure) {
        if (failure) {
            fail(*failure);
            return;
        }
        if (files.isEmpty()) {
            uploadStep();
            return;
        }
        if (_store->prunesBeforeSync() && files.size() > RemoteBackupStore::kKeep)
            pruneFrom(files, RemoteBackupStore::kKeep);
        else
            pick(files);
    });
}

// Removes the archives after the newest kKeep one after the other; the list keeps them.
void SyncRun::pruneFrom(QList<RemoteBackupFile> files, qsizetype index)
{
    if (index >= files.size()) {
        pick(files);
        return;
    }
    const RemoteBackupFile file = files.at(index);
    _store->remove(file, this, [this, files = std::move(files), index](const std::optional<RemoteFailure>& failure) mutable {
        if (failure)
            fail(*failure);
        else
            pruneFrom(std::move(files), index + 1);
    });
}

bool SyncRun::seen(const QString& name, bool asSecond) const
{
    QStringList known{RvSpUtil::getString(SyncUtil::kLastSyncFileName), RvSpUtil::getString(BackupUtil::kLastUploadFileName),
                      RvSpUtil::getString(BackupUtil::kLastLastUploadFileName)};
    if (asSecond)
        known.append(RvSpUtil::getString(SyncUtil::kLastSyncFileName2));
    return known.contains(name);
}

void SyncRun::pick(const QList<RemoteBackupFile>& files)
{
    const RemoteBackupFile& newest = files.first();
    if (!seen(newest.name, false)) {
        download(newest, SyncUtil::kLastSyncFileName);
        return;
    }
    if (_byHand && files.size() >= 2 && !seen(files.at(1).name, true)) {
        download(files.at(1), SyncUtil::kLastSyncFileName2);
        return;
    }
    uploadStep();
}

void SyncRun::download(const RemoteBackupFile& file, const QString& nameKey)
{
    _downloadAttempted = true;
    const QString localFile = FileUtil::getTempDownloadPath() + file.name;
    auto progress = [](qint64 received, qint64 total) {
        if (total > 0)
            RvDialog::showProgress(double(received) / double(total), QStringLiteral("正在拉取同步内容，请稍后..."));
    };
    _store->download(file, localFile, this, [this, file, localFile, nameKey](const std::optional<RemoteFailure>& failure) {
        if (failure) {
            QFile::remove(localFile);
            if (_store->kind() == AccountUtils::kBackupWebDav) {
                fail(*failure);
                return;
            }
            // A drive archive that cannot be had is a failed download of the report, not a failed run.
            RvToast::showNormal(QStringLiteral("备份文件下载失败，请检查网络或账号配置"));
            _downloadOk = false;
            uploadStep();
            return;
        }
        const platform::Status imported = SyncUtil::importBackupZip(file.name, localFile);
        QFile::remove(localFile);
        if (!imported) {
            fail(RemoteFailure{imported.error(), std::nullopt});
            return;
        }
        platform::ignoreResult(RvSpUtil::setString(nameKey, file.name),
                               "a name not kept makes the next run merge the same archive again, which changes nothing");
        _downloadOk = true;
        uploadStep();
    }, progress);
}

void SyncRun::uploadStep()
{
    _uploadNeeded = SyncUtil::uploadIsDue();
    if (!_uploadNeeded || (_downloadAttempted && !_downloadOk)) {
        report();
        return;
    }
    if (_byHand)
        RvDialog::showLoading(QStringLiteral("正在上传..."));
    // Drive uploads show neither progress nor the success toast.
    const bool showProgress = _byHand && _store->kind() == AccountUtils::kBackupWebDav;
    BackupUtil::cloudBackup(showProgress, *_store, this, [this](const platform::Status& uploaded) {
        if (uploaded) {
            platform::ignoreResult(AccountUtils::setLastBackupTimeCloud(Tools::currentTimeMillis()),
                                   "an upload time not kept makes the next run upload again");
        } else {
            qWarning().noquote() << "sync: upload failed:" << RemoteFailureText::clean(uploaded.error());
            _uploadOk = false;
        }
        report();
    });
}

void SyncRun::report()
{
    RvDialog::closeLoading();
    const bool downloadOk = _downloadAttempted ? _downloadOk : true;
    const bool uploadOk = _uploadNeeded ? _uploadOk : true;
    if (_downloadAttempted || _uploadNeeded) {
        QString suffix;
        if (!downloadOk)
            suffix = QStringLiteral("，下载失败，请检查网络后重试");
        else if (!uploadOk)
            suffix = QStringLiteral("，上传失败，请检查网络后重试");
        RvToast::showNormal(QStringLiteral("同步") + (downloadOk && uploadOk ? QStringLiteral("成功") : QStringLiteral("失败"))
                            + QStringLiteral("！") + suffix);
    } else if (_byHand) {
        RvToast::showNormal(QStringLiteral("无需同步，若数据未同步过来，可尝试在其他端随意编辑一下，等待其他端同步完成再同步"));
    }
    finishOk();
}

void SyncRun::finishOk()
{
    _claim.reset();
    auto handlers = std::move(_handlers);
    deleteLater();
    if (handlers.onDone)
        handlers.onDone();
    if (handlers.onFinished)
        handlers.onFinished();
}

void SyncRun::fail(const RemoteFailure& failure)
{
    _claim.reset();
    auto handlers = std::move(_handlers);
    deleteLater();
    RvDialog::closeLoading();
    SyncFailure out{RemoteFailureText::clean(failure.message), failure.responseText};
    if (handlers.onError)
        handlers.onError(out);
    if (handlers.onFinished)
        handlers.onFinished();
}

SyncUtil::RunClaim::RunClaim(SyncUtil& util) : _util(&util)
{
    util.setRunning(true);
}

SyncUtil::RunClaim::~RunClaim()
{
    if (_util)
        _util->setRunning(false);
}

SyncUtil::Stores SyncUtil::programStores()
{
    Stores stores;
    stores.webDav = [](std::optional<RemoteFailure>& why) { return WebDavBackupStore::forAccount(why); };
    stores.drive = [](std::optional<RemoteFailure>& why) { return AliYunBackupStore::forAccount(why); };
    return stores;
}

SyncUtil::SyncUtil(SyncCoordinator& coordinator, Stores stores, QObject* parent)
    : QObject(parent), _coordinator(coordinator), _stores(std::move(stores))
{
}

SyncUtil::~SyncUtil() = default;

void SyncUtil::setRunning(bool running)
{
    _running = running;
    _coordinator.setIsSyncing(running);
}

std::unique_ptr<SyncUtil::RunClaim> SyncUtil::claimRun()
{
    if (_running)
        return nullptr;
    return std::unique_ptr<RunClaim>(new RunClaim(*this));
}

std::unique_ptr<RemoteBackupStore> SyncUtil::chosenStore(std::optional<RemoteFailure>& why) const
{
    const RemoteBackupStoreFactory& factory = AccountUtils::isUseWabDav() ? _stores.webDav : _stores.drive;
    if (!factory) {
        why = RemoteFailure{QStringLiteral("暂不支持所选的云盘，请在备份设置中改用 WebDAV"), std::nullopt};
        return nullptr;
    }
    return factory(why);
}

void SyncUtil::oneKeySync(bool byHand, Handlers handlers)
{
    (new SyncRun(*this, byHand, std::move(handlers)))->start();
}

bool SyncUtil::uploadIsDue()
{
    const qint64 lastEdit = RvSpUtil::getInt(kLastEditTime, 0);
    const qint64 lastUpload = AccountUtils::getLastBackupTimeCloud();
    return lastEdit == 0 || lastUpload < lastEdit || lastUpload < WriteSpUtil::getSettingUpdateTime();
}

bool SyncUtil::isNeedBackup()
{
    if (!AccountUtils::isBackupAccountConfig())
        return false;
    _cachedNeedBackup = uploadIsDue();
    return _cachedNeedBackup;
}

void SyncUtil::isNeedSync(std::function<void(bool needBackup, bool needDownload)> callback)
{
    if (_checking) {
        callback(_cachedNeedBackup, _cachedNeedDownload);
        return;
    }
    _checking = true;
    const bool needBackup = isNeedBackup();
    std::optional<RemoteFailure> why;
    std::shared_ptr<RemoteBackupStore> store = chosenStore(why);
    if (!store) {
        _checking = false;
        qWarning().noquote() << "sync check:" << why.value_or(RemoteFailure{}).message;
        return;
    }
    store->prepare(this, [this, store, needBackup, callback = std::move(callback)](const std::optional<RemoteFailure>& failure) {
        if (failure) {
            _checking = false;
            qWarning().noquote() << "sync check:" << failure->message;
            return;
        }
        store->listArchives(this, [this, store, needBackup, callback](const QList<RemoteBackupFile>& files,
                                                                      const std::optional<RemoteFailure>& failure) {
            _checking = false;
            if (failure) {
                qWarning().noquote() << "sync check:" << failure->message;
                return;
            }
            bool needDownload = false;
            if (!files.isEmpty()) {
                const QString newest = files.first().name;
                needDownload = newest != RvSpUtil::getString(kLastSyncFileName)
                    && newest != RvSpUtil::getString(BackupUtil::kLastUploadFileName)
                    && newest != RvSpUtil::getString(BackupUtil::kLastLastUploadFileName);
            }
            _cachedNeedDownload = needDownload;
            callback(needBackup, needDownload);
        });
    });
}

platform::Status SyncUtil::importBackupZip(const QString& fileName, const QString& archivePath)
{
    RvDialog::showLoading(QStringLiteral("正在导入同步内容..."));
    const platform::Status imported = BackupImport::importArchive(fileName, archivePath);
    if (!imported)
        return imported;
    auto& registry = platform::state::Registry::instance();
    if (auto* shelf = registry.findOrNull<MyBookController>())
        shelf->searchBook();
    if (auto* recent = registry.findOrNull<RecentEditController>())
        recent->search(QString());
    if (auto* settings = registry.findOrNull<FunctionSettingController>())
        settings->countQty();
    if (auto* calendar = registry.findOrNull<CountCalendarController>())
        calendar->refreshAfterSync();
    return imported;
}
