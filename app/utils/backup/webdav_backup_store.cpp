#include "app/utils/backup/webdav_backup_store.h"

#include "app/utils/account_util.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/backup/remote_failure_text.h"
#include "app/utils/backup/webdav_plain_http.h"
#include "platform/webdav/client.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace webdav_backup_store_cpp {

std::optional<RemoteFailure> failureOf(const std::optional<platform::webdav::Error>& error)
{
    if (!error)
        return std::nullopt;
    RemoteFailure failure{RemoteFailureText::clean(error->message), std::nullopt};
    if (!error->response.body.isEmpty())
        failure.responseText = QString::fromUtf8(error->response.body);
    return failure;
}

} // namespace webdav_backup_store_cpp

using namespace webdav_backup_store_cpp;

void RemoteBackupStore::prepare(QObject* context, Done done)
{
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context, [guard, done = std::move(done)] {
            if (guard)
                done(std::nullopt);
        },
        Qt::QueuedConnection);
}

WebDavBackupStore::WebDavBackupStore(std::unique_ptr<platform::webdav::Client> client) : _client(std::move(client)) {}

WebDavBackupStore::~WebDavBackupStore() = default;

void WebDavBackupStore::listArchives(QObject* context, Listed done)
{
    _client->list(kFolder, context, [done = std::move(done)](const QList<platform::webdav::FileInfo>& files,
                                                             const std::optional<platform::webdav::Error>& error) {
        if (error) {
            // A folder that was never made holds no archive yet.
            if (error->kind == platform::http::HttpError::Kind::BadStatus && error->response.status == 404) {
                done({}, std::nullopt);
                return;
            }
            done({}, failureOf(error));
            return;
        }
        QList<RemoteBackupFile> archives;
        for (const auto& file : files) {
            if (!file.isDir && BackupArchiveName::isArchiveName(file.name))
                archives.append(RemoteBackupFile{file.name, file.path, file.size});
        }
        std::sort(archives.begin(), archives.end(),
                  [](const RemoteBackupFile& a, const RemoteBackupFile& b) { return a.name > b.name; });
        done(archives, std::nullopt);
    });
}

void WebDavBackupStore::remove(const RemoteBackupFile& file, QObject* context, Done done)
{
    _client->remove(kFolder + QLatin1Char('/') + file.name, context,
                    [done = std::move(done)](const std::optional<platform::webdav::Error>& error) { done(failureOf(error)); });
}

void WebDavBackupStore::download(const RemoteBackupFile& file, const QString& localFile, QObject* context, Done done,
                                 platform::http::ProgressCallback onProgress)
{
    const qint64 listed = file.size;
    _client->download(
        kFolder + QLatin1Char('/') + file.name, localFile, context,
        [done = std::move(done), localFile, listed](const std::optional<platform::webdav::Error>& error) {
            if (error) {
                done(failureOf(error));
                return;
            }
            if (listed > 0 && QFileInfo(localFile).size() != listed) {
                QFile::remove(localFile);
                done(RemoteFailure{QStringLiteral("备份文件下载不完整，请检查网络后重试"), std::nullopt});
                return;
            }
            done(std::nullopt);
        },
        std::move(onProgress));
}

void WebDavBackupStore::upload(const QString& localFile, const QString& name, QObject* context, Done done,
                               platform::http::ProgressCallback onProgress)
{
    QPointer<QObject> guard(context);
    auto* client = _client.get();
    // The folder and its parent are made first; either already being there is no error.
    client->makeFolder(QStringLiteral("/Pennova"), context,
                       [client, guard, localFile, name, done = std::move(done), onProgress = std::move(onProgress)](
                           const std::optional<platform::webdav::Error>& error) mutable {
        if (error) {
            done(failureOf(error));
            return;
        }
        client->makeFolder(kFolder, guard, [client, guard, localFile, name, done = std::move(done),
                                            onProgress = std::move(onProgress)](const std::optional<platform::webdav::Error>& error) mutable {
            if (error) {
                done(failureOf(error));
                return;
            }
            client->upload(localFile, kFolder + QLatin1Char('/') + name, guard,
                           [done = std::move(done)](const std::optional<platform::webdav::Error>& error) { done(failureOf(error)); },
                           std::move(onProgress));
        });
    });
}

std::unique_ptr<RemoteBackupStore> WebDavBackupStore::forAccount(std::optional<RemoteFailure>& why)
{
    if (!AccountUtils::isWebDavConfigured()) {
        why = RemoteFailure{QStringLiteral("您还没有配置云盘账号"), std::nullopt};
        return nullptr;
    }
    auto client = AccountUtils::createWebdavClient();
    if (WebDavPlainHttp::isRefused(client->options().address)) {
        why = RemoteFailure{WebDavPlainHttp::refusalMessage(), std::nullopt};
        return nullptr;
    }
    return std::make_unique<WebDavBackupStore>(std::move(client));
}
