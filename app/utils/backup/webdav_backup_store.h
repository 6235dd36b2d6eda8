#pragma once
// The archives in the user's WebDAV folder "/Pennova/backups", through the platform's client.
// Uploads make the folder first (an existing one is no error), send the archive under its upload
// name (BackupArchiveName::uploadNameFor), check the size the server holds and only then rename it
// to its own name, so a cut upload never leaves a file under an archive's name. Failures keep the server's answer
// text (the sync driver tells an exhausted transfer quota by it) and never show the address's
// user info.
#include "app/utils/backup/remote_backup_store.h"

#include <memory>

namespace platform::webdav {
class Client;
}

class WebDavBackupStore : public RemoteBackupStore {
public:
    static inline const QString kFolder = QStringLiteral("/Pennova/backups");

    explicit WebDavBackupStore(std::unique_ptr<platform::webdav::Client> client);
    ~WebDavBackupStore() override;

    qint64 kind() const override { return 0; }
    void listArchives(QObject* context, Listed done) override;
    void remove(const RemoteBackupFile& file, QObject* context, Done done) override;
    void download(const RemoteBackupFile& file, const QString& localFile, QObject* context, Done done,
                  platform::http::ProgressCallback onProgress) override;
    void upload(const QString& localFile, const QString& name, QObject* context, Done done,
                platform::http::ProgressCallback onProgress) override;
    bool prunesBeforeSync() const override { return true; }

    platform::webdav::Client& client() { return *_client; }

    // The store for the saved account, or why there is none: no user name or password, or a plain
    // http address off this machine that the user has not confirmed.
    static std::unique_ptr<RemoteBackupStore> forAccount(std::optional<RemoteFailure>& why);

private:
    std::unique_ptr<platform::webdav::Client> _client;
};
