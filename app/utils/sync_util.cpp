/*
 * Brings this device's data in line with a remote backup store: it merges an archive the device
 * has not seen, then uploads a new one when local changes are newer than the last upload. SyncUtil
 * chooses the store, holds the running state and answers whether a sync is needed, while
 * oneKeySync() hands the work to a SyncRun. The run moves by callbacks from account to claim,
 * store, list, pick, download, upload and report, and ends in finishOk() or fail() unless another
 * run holds the claim. Runs are linked by archive names kept in the settings: download() stores
 * them and isKnownArchive() compares against them.
 */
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
#include "app/utils/backup/unreadable_archives.h"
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
    // The run is a QObject child of `util`, so it cannot outlive the SyncUtil it refers to.
    SyncRun(SyncUtil& util, bool byHand, HomeSyncDriver::Handlers handlers)
        : QObject(&util), _util(util), _byHand(byHand), _handlers(std::move(handlers))
    {
    }

    void start();

private:
    void startWithAccount(bool configured);
    void list();
    void pruneFrom(QList<RemoteBackupFile> files, qsizetype index);
    void pick(QList<RemoteBackupFile> files);
    void download(const RemoteBackupFile& file, const QString& nameKey, QList<RemoteBackupFile> files);
    void passOver(const RemoteBackupFile& file, const QString& why, QList<RemoteBackupFile> files);
    void uploadStep();
    void report();
    void finishOk();
    void fail(const RemoteFailure& failure);

    SyncUtil& _util;
    bool _byHand;
    HomeSyncDriver::Handlers _handlers;
    // Held from startWithAccount() until the run ends; stays null when no account is set up or
    // another run is active.
    std::unique_ptr<SyncUtil::RunClaim> _claim;
    std::unique_ptr<RemoteBackupStore> _store;
    bool _merged = false;
    bool _downloadFailed = false;
    // Set in uploadStep() even when a failed download then skips the upload, so report() still has
    // something to tell.
    bool _uploadNeeded = false;
    bool _uploadOk = true;
    // What the report adds: the archives passed over (name and why), pictures not restored.
    QStringList _notes;
};

void SyncRun::start()
{
    // The WebDAV password comes from the credential store, which answers later (or not at all).
    AccountUtils::loadBackupAccountConfig(this, [this](bool configured) { startWithAccount(configured); });
}

// No account counts as a normal end: onDone runs, not onError, and a run started by hand also
// leads to the backup page.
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
    // Claimed only once the account answer is in, so a credential store that never answers leaves
    // no running state behind.
    _claim = _util.claimRun();
    if (!_claim) {
        if (_byHand)
            RvToast::showNormal(QStringLiteral("正在同步数据，请稍后..."));
        // The other run keeps the claim, and this one goes away without calling any of its
        // handlers.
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
        // With nothing to merge, the run goes straight to the upload, which creates the first
        // archive if one is due.
        if (files.isEmpty()) {
            uploadStep();
            return;
        }
        // Pruning starts at index kKeep, the first entry beyond the newest kKeep, and must finish
        // before pick(). With kKeep + 2 files, two removals run one after the other.
        if (_store->prunesBeforeSync() && files.size() > RemoteBackupStore::kKeep)
            pruneFrom(files, RemoteBackupStore::kKeep);
        else
            pick(files);
    });
}

// Removes the archives after the newest kKeep one after the other; the list keeps them.
void SyncRun::pruneFrom(QList<RemoteBackupFile> files, qsizetype index)
{
    // Each successful removal calls back with the next index, so reaching the list's end is what
    // leads on to pick(). One failed removal ends the whole run through fail().
    if (index >= files.size()) {
        pick(files);
        return;
    }
    // A copy, because the list itself is moved into the callback below.
    const RemoteBackupFile file = files.at(index);
    _store->remove(file, this, [this, files = std::move(files), index](const std::optional<RemoteFailure>& failure) mutable {
        if (failure)
            fail(*failure);
        else
            pruneFrom(std::move(files), index + 1);
    });
}

// The newest readable archive is merged when this device has not seen it; unreadable ones are as
// if they were not there.
void SyncRun::pick(QList<RemoteBackupFile> files)
{
    // Relies on the list being newest first, and filtering keeps that order. passOver() comes back
    // here with a shorter list, so the next readable archive then counts as the newest.
    files = UnreadableArchives::without(std::move(files));
    if (files.isEmpty()) {
        uploadStep();
        return;
    }
    const RemoteBackupFile newest = files.first();
    if (!SyncUtil::isKnownArchive(newest.name, false)) {
        download(newest, SyncUtil::kLastSyncFileName, std::move(files));
        return;
    }
    // Only a run started by hand looks one archive further back. With C and B listed and C known,
    // an unknown B is merged and stored under the second key; the next run by hand finds both
    // known and goes to the upload. At most one archive is merged per run.
    if (_byHand && files.size() >= 2 && !SyncUtil::isKnownArchive(files.at(1).name, true)) {
        const RemoteBackupFile second = files.at(1);
        download(second, SyncUtil::kLastSyncFileName2, std::move(files));
        return;
    }
    uploadStep();
}

// An archive that can never be imported is remembered, named in the report, and the run goes on
// with the archives left: it neither stops this run nor is fetched by the next.
void SyncRun::passOver(const RemoteBackupFile& file, const QString& why, QList<RemoteBackupFile> files)
{
    qWarning().noquote() << "sync: passed over the unreadable archive" << file.name << ":" << why;
    platform::ignoreResult(UnreadableArchives::remember(file.name),
                           "a name not kept makes the next run fetch the archive once more and pass over it again");
    _notes << QStringLiteral("已跳过无法导入的备份文件“%1”（%2）").arg(file.name, why);
    // Taken out here as well as remembered: the list shrinks with every round of pick(),
    // download() and passOver(), so the rounds end even when the name could not be stored.
    files.removeIf([&](const RemoteBackupFile& listed) { return listed.name == file.name; });
    pick(std::move(files));
}

// `nameKey` is the setting that receives the archive's name once its records are merged; `files`
// is carried along only so that passOver() can go on with the rest.
void SyncRun::download(const RemoteBackupFile& file, const QString& nameKey, QList<RemoteBackupFile> files)
{
    const QString localFile = FileUtil::getTempDownloadPath() + file.name;
    auto progress = [](qint64 received, qint64 total) {
        if (total > 0)
            RvDialog::showProgress(double(received) / double(total), QStringLiteral("正在拉取同步内容，请稍后..."));
    };
    _store->download(file, localFile, this, [this, file, localFile, nameKey, files = std::move(files)](const std::optional<RemoteFailure>& failure) mutable {
        if (failure) {
            QFile::remove(localFile);
            // A WebDAV failure ends the run here, while another store's failure is noted and the
            // run goes on to its report.
            if (_store->kind() == AccountUtils::kBackupWebDav) {
                fail(*failure);
                return;
            }
            // A drive archive that cannot be had is a failed download of the report, not a failed run.
            RvToast::showNormal(QStringLiteral("备份文件下载失败，请检查网络或账号配置"));
            _downloadFailed = true;
            uploadStep();
            return;
        }
        const ImportOutcome imported = SyncUtil::importBackupZip(file.name, localFile);
        // Removed before the outcome is looked at, so none of the branches below leaves the
        // temporary file behind.
        QFile::remove(localFile);
        if (imported.isUnreadable()) {
            passOver(file, imported.error(), std::move(files));
            return;
        }
        // Tested after isUnreadable(): the name is neither remembered as unreadable nor stored as
        // seen, so a later run picks the same archive again.
        if (!imported.recordsMerged()) {
            // This device's own trouble (the store, a temporary folder): the archive may merge later.
            fail(RemoteFailure{imported.error(), std::nullopt});
            return;
        }
        platform::ignoreResult(RvSpUtil::setString(nameKey, file.name),
                               "a name not kept makes the next run merge the same archive again, which changes nothing");
        // The records are in, but something else went wrong: the run still counts as merged and
        // the report carries the message.
        if (!imported.ok())
            _notes << imported.error();
        _merged = true;
        uploadStep();
    }, progress);
}

void SyncRun::uploadStep()
{
    _uploadNeeded = SyncUtil::uploadIsDue();
    // After a failed download nothing is uploaded in this run; the upload stays due and the next
    // run asks again.
    if (!_uploadNeeded || _downloadFailed) {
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
            // A failed upload does not go through fail(): report() shows it and the run still ends
            // with onDone.
            qWarning().noquote() << "sync: upload failed:" << RemoteFailureText::clean(uploaded.error());
            _uploadOk = false;
        }
        report();
    });
}

void SyncRun::report()
{
    RvDialog::closeLoading();
    // A note alone counts as an attempt. If the only archive was passed over and no upload is due,
    // the toast says the sync succeeded and adds the note, even for a run not started by hand.
    const bool downloadAttempted = _merged || _downloadFailed || !_notes.isEmpty();
    const bool downloadOk = !_downloadFailed;
    const bool uploadOk = _uploadNeeded ? _uploadOk : true;
    if (downloadAttempted || _uploadNeeded) {
        QString suffix;
        // A failed download is named first; the upload was skipped in that case, so there is no
        // result of its own to show.
        if (!downloadOk)
            suffix = QStringLiteral("，下载失败，请检查网络后重试");
        else if (!uploadOk)
            suffix = QStringLiteral("，上传失败，请检查网络后重试");
        QString text = QStringLiteral("同步") + (downloadOk && uploadOk ? QStringLiteral("成功") : QStringLiteral("失败"))
            + QStringLiteral("！") + suffix;
        if (!_notes.isEmpty())
            text += (suffix.isEmpty() ? QString() : QStringLiteral("；")) + _notes.join(QStringLiteral("；"));
        RvToast::showNormal(text);
    } else if (_byHand) {
        // Nothing was merged, passed over or due for upload; a run not started by hand stays
        // silent here.
        RvToast::showNormal(QStringLiteral("无需同步，若数据未同步过来，可尝试在其他端随意编辑一下，等待其他端同步完成再同步"));
    }
    finishOk();
}

void SyncRun::finishOk()
{
    // The claim goes first, so a handler that starts another sync can get it. deleteLater() waits
    // for the event loop, which keeps this object valid while the handlers run.
    _claim.reset();
    auto handlers = std::move(_handlers);
    deleteLater();
    if (handlers.onDone)
        handlers.onDone();
    if (handlers.onFinished)
        handlers.onFinished();
}

// Same order as finishOk(): claim released, handlers moved out, then onError before onFinished.
// The message is cleaned before it reaches the handler.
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

// Running ends with the claim's lifetime, so a run destroyed midway also clears the state.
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

// The one place that changes the flag, so `_running` and the coordinator's state stay equal.
void SyncUtil::setRunning(bool running)
{
    _running = running;
    _coordinator.setIsSyncing(running);
}

// Returns null while another claim is alive; the caller must keep the result for as long as it
// works.
std::unique_ptr<SyncUtil::RunClaim> SyncUtil::claimRun()
{
    if (_running)
        return nullptr;
    return std::unique_ptr<RunClaim>(new RunClaim(*this));
}

// Returns null with `why` set when the chosen kind has no factory; otherwise the factory decides
// both the store and the reason.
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

// Due when no edit time is stored, or when the last upload is older than the last edit or settings
// change. With upload 100, edit 100 and settings 90 nothing is due; settings at 120 make it due.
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

// `callback` runs only when an answer exists: a missing store or a failed request is logged and
// leaves it uncalled.
void SyncUtil::isNeedSync(std::function<void(bool needBackup, bool needDownload)> callback)
{
    // A check already under way is not repeated: the caller gets the cached answers at once, where
    // the download part is still that of the last completed check.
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
    // The callbacks share ownership of the store, which keeps it alive until the listing has
    // answered.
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
            // Same filter and same test of the newest archive as in pick(), so the check and a run
            // agree on what is new.
            const QList<RemoteBackupFile> readable = UnreadableArchives::without(files);
            const bool needDownload = !readable.isEmpty() && !isKnownArchive(readable.first().name, false);
            _cachedNeedDownload = needDownload;
            callback(needBackup, needDownload);
        });
    });
}

// Names this device merged last or uploaded in its last two backups count as known, so its own
// uploads are not fetched back. `asSecond` adds the name stored for the second newest archive.
bool SyncUtil::isKnownArchive(const QString& name, bool asSecond)
{
    QStringList known{RvSpUtil::getString(kLastSyncFileName), RvSpUtil::getString(BackupUtil::kLastUploadFileName),
                      RvSpUtil::getString(BackupUtil::kLastLastUploadFileName)};
    if (asSecond)
        known.append(RvSpUtil::getString(kLastSyncFileName2));
    return known.contains(name);
}

ImportOutcome SyncUtil::importBackupZip(const QString& fileName, const QString& archivePath)
{
    RvDialog::showLoading(QStringLiteral("正在导入同步内容..."));
    const ImportOutcome imported = BackupImport::importArchive(fileName, archivePath);
    // Without merged records the controllers have nothing new to show. Otherwise those currently
    // registered reload their data, also when the import reports a lesser problem.
    if (!imported.recordsMerged())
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
