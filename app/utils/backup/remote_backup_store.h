#pragma once
// Where backup archives are kept away from this device: the user's WebDAV folder or the cloud
// drive's backups folder. The sync driver and the backup writer see both through this interface;
// each store lists only entries whose bare name is an archive name (BackupArchiveName), so nothing
// else is ever pruned, downloaded or made into a local path.
//
// Every callback runs once, later, on the UI thread, and never after its context object is gone.
#include "platform/http/http_types.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct RemoteFailure {
    QString message;                     // for the user: no address user info, header or token
    std::optional<QString> responseText; // the server's answer text, when there was one
};

struct RemoteBackupFile {
    QString name;     // the archive name
    QString path;     // the store's own reference (WebDAV: the remote path; drive: the file id)
    qint64 size = 0;  // bytes as listed; 0 when the store gave none
};

class RemoteBackupStore {
public:
    using Done = std::function<void(const std::optional<RemoteFailure>& failure)>;
    using Listed = std::function<void(const QList<RemoteBackupFile>& newestFirst, const std::optional<RemoteFailure>& failure)>;

    virtual ~RemoteBackupStore() = default;

    // 0 WebDAV, 1 cloud drive: the digit of the store's last-upload time key.
    virtual qint64 kind() const = 0;
    // What must happen before a run lists anything (the drive renews its token); nothing by default.
    virtual void prepare(QObject* context, Done done);
    // The archives, newest first. A store may give only the newest few.
    virtual void listArchives(QObject* context, Listed done) = 0;
    virtual void remove(const RemoteBackupFile& file, QObject* context, Done done) = 0;
    // Replaces localFile once the whole archive arrived and matched its listed size.
    virtual void download(const RemoteBackupFile& file, const QString& localFile, QObject* context, Done done,
                          platform::http::ProgressCallback onProgress) = 0;
    // Uploads the archive under its name (and prunes afterwards when the store does so). The name
    // lists as an archive only once the whole archive is there: a cut upload leaves nothing that
    // another device would take for one.
    virtual void upload(const QString& localFile, const QString& name, QObject* context, Done done,
                        platform::http::ProgressCallback onProgress) = 0;
    // The sync run prunes this store to its newest kKeep archives before it downloads (WebDAV);
    // a store that prunes after its uploads answers false.
    virtual bool prunesBeforeSync() const { return false; }

    static constexpr int kKeep = 30;
};

// Makes the store that the backup settings choose, or a failure that says why there is none.
using RemoteBackupStoreFactory = std::function<std::unique_ptr<RemoteBackupStore>(std::optional<RemoteFailure>& why)>;
