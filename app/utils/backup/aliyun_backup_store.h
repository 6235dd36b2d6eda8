#pragma once
// The archives in the cloud drive's backups folder, through AliYunDiskUtil. Before a run lists
// anything the access token is renewed; the listing gives the newest 30 archives in one request
// (not only two, so that unreadable archives passed over never hide the newest readable one),
// leaving out entries without bytes: an upload that was never completed is no archive. An upload is followed by a prune of the folder to its newest 30
// archives, not waited for.
#include "app/network/entity/items_entity.h"
#include "app/utils/backup/remote_backup_store.h"

#include <QHash>

class AliYunBackupStore : public RemoteBackupStore {
public:
    qint64 kind() const override { return 1; }
    void prepare(QObject* context, Done done) override;
    void listArchives(QObject* context, Listed done) override;
    void remove(const RemoteBackupFile& file, QObject* context, Done done) override;
    void download(const RemoteBackupFile& file, const QString& localFile, QObject* context, Done done,
                  platform::http::ProgressCallback onProgress) override;
    void upload(const QString& localFile, const QString& name, QObject* context, Done done,
                platform::http::ProgressCallback onProgress) override;

    // The store for the saved drive login, or why there is none.
    static std::unique_ptr<RemoteBackupStore> forAccount(std::optional<RemoteFailure>& why);

private:
    // The drive's own records of the files listed last, by name.
    QHash<QString, ItemsEntity> _listed;
};
