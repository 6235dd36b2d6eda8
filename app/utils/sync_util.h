#pragma once
// The sync driver. One run of oneKeySync looks at the remote folder of backup archives, downloads
// and merges the newest archive that this device has neither written nor merged, uploads a fresh
// archive when local edits or settings are newer than the last upload, and tells the user the
// outcome. Sync is this exchange of whole archives; each record merges by the data layer's rules.
//
// An archive that can never be imported (UnreadableArchives) does not stop sync: the run names it
// in its report, remembers it so that it is never fetched again, merges the newest readable
// archive instead when there is one, and still uploads this device's state.
//
// One run at a time: the running flag is held by a claim (RunClaim) that a run takes when it
// starts and gives back when it ends, however it ends; it shows in the coordinator's isSyncing.
// The backup files page takes the same claim for its imports. Every run is one object owning its
// state; its callbacks are bound to it.
#include "app/pages/home/home_neighbours.h"
#include "app/utils/backup/remote_backup_store.h"
#include "platform/core/result.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class ImportOutcome;
class SyncCoordinator;

class SyncUtil : public QObject, public HomeSyncDriver {
    Q_OBJECT
public:
    static inline const QString kLastSyncFileName = QStringLiteral("sp_key_of_last_sync_file_name");
    static inline const QString kLastSyncFileName2 = QStringLiteral("sp_key_of_last_sync_file_name2");
    static inline const QString kLastEditTime = QStringLiteral("sp_key_of_last_edit_time");

    // The two remote stores; each factory makes the store for the saved account or says why it
    // cannot (an empty factory: that store is not offered).
    struct Stores {
        RemoteBackupStoreFactory webDav;
        RemoteBackupStoreFactory drive;
    };
    static Stores programStores();

    explicit SyncUtil(SyncCoordinator& coordinator, Stores stores = programStores(), QObject* parent = nullptr);
    ~SyncUtil() override;

    void oneKeySync(bool byHand, Handlers handlers) override;
    void isNeedSync(std::function<void(bool needBackup, bool needDownload)> callback) override;
    bool isNeedBackup() override;

    // The running flag while held; given back when destroyed.
    class RunClaim {
    public:
        ~RunClaim();
        RunClaim(const RunClaim&) = delete;
        RunClaim& operator=(const RunClaim&) = delete;

    private:
        friend class SyncUtil;
        explicit RunClaim(SyncUtil& util);
        QPointer<SyncUtil> _util;
    };
    bool isRunning() const { return _running; }
    // The claim, or null while a run holds it.
    std::unique_ptr<RunClaim> claimRun();

    // The store that the backup settings choose, or why there is none.
    std::unique_ptr<RemoteBackupStore> chosenStore(std::optional<RemoteFailure>& why) const;

    // Imports one downloaded archive (its listed name and local path), all or nothing, showing
    // "正在导入同步内容..." and refreshing the open screens that show what it changed.
    static ImportOutcome importBackupZip(const QString& fileName, const QString& archivePath);
    // Whether this device wrote or merged the archive of that name already: the last merged name,
    // the last two uploaded names and, for the second newest (asSecond), the last one merged as such.
    static bool isKnownArchive(const QString& name, bool asSecond);
    // Whether an upload is due: no edit ever recorded, or an edit or a settings change newer than
    // the last upload to the chosen store.
    static bool uploadIsDue();

private:
    friend class SyncRun;
    void setRunning(bool running);

    SyncCoordinator& _coordinator;
    Stores _stores;
    bool _running = false;
    bool _checking = false;
    bool _cachedNeedBackup = false;
    bool _cachedNeedDownload = false;
};
