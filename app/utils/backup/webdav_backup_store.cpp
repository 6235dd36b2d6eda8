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

// One upload: the folders, the archive under its upload name, the size the server holds checked,
// then one MOVE to the archive's own name. An upload cut at any point leaves at most a file under
// the upload name, which no listing takes for an archive; the archive's own name only ever names a
// whole file. A failed step removes the upload-name file as far as the server lets it.
namespace webdav_backup_store_cpp {

struct Upload {
    platform::webdav::Client* client = nullptr;
    QPointer<QObject> context;
    QString localFile;
    QString target;     // the archive's own remote path
    QString temporary;  // its upload-name path, in the same folder
    RemoteBackupStore::Done done;
    platform::http::ProgressCallback onProgress;
};

void giveUp(const std::shared_ptr<Upload>& up, const RemoteFailure& failure)
{
    // The run is told only once the removal has had its answer: told at once, it would end and
    // take the client, and the removal with it, before the server saw it. Best effort: a file left
    // under the upload name is never taken for an archive.
    up->client->remove(up->temporary, up->context, [up, failure](const std::optional<platform::webdav::Error>&) {
        up->done(failure);
    });
}

void moveIntoPlace(const std::shared_ptr<Upload>& up)
{
    // Never over a file of that name: it is another device's archive, whole.
    up->client->move(up->temporary, up->target, false, up->context, [up](const std::optional<platform::webdav::Error>& error) {
        if (error) {
            giveUp(up, *failureOf(error));
            return;
        }
        up->done(std::nullopt);
    });
}

void checkSize(const std::shared_ptr<Upload>& up)
{
    const qint64 expected = QFileInfo(up->localFile).size();
    const QString name = up->temporary.mid(up->temporary.lastIndexOf(QLatin1Char('/')) + 1);
    up->client->list(WebDavBackupStore::kFolder, up->context,
                     [up, expected, name](const QList<platform::webdav::FileInfo>& files,
                                          const std::optional<platform::webdav::Error>& error) {
        if (error) {
            giveUp(up, *failureOf(error));
            return;
        }
        const auto held = std::find_if(files.begin(), files.end(),
                                        [&](const platform::webdav::FileInfo& file) { return !file.isDir && file.name == name; });
        if (held == files.end() || held->size != expected) {
            giveUp(up, RemoteFailure{QStringLiteral("备份文件上传不完整，请检查网络后重试"), std::nullopt});
            return;
        }
        moveIntoPlace(up);
    });
}

void send(const std::shared_ptr<Upload>& up)
{
    up->client->upload(up->localFile, up->temporary, up->context, [up](const std::optional<platform::webdav::Error>& error) {
        if (error) {
            giveUp(up, *failureOf(error));
            return;
        }
        checkSize(up);
    }, std::move(up->onProgress));
}

} // namespace webdav_backup_store_cpp

void WebDavBackupStore::upload(const QString& localFile, const QString& name, QObject* context, Done done,
                               platform::http::ProgressCallback onProgress)
{
    auto up = std::make_shared<Upload>();
    up->client = _client.get();
    up->context = context;
    up->localFile = localFile;
    up->target = kFolder + QLatin1Char('/') + name;
    up->temporary = kFolder + QLatin1Char('/') + BackupArchiveName::uploadNameFor(name);
    up->done = std::move(done);
    up->onProgress = std::move(onProgress);
    // The folder and its parent are made first; either already being there is no error.
    up->client->makeFolder(QStringLiteral("/Pennova"), context, [up](const std::optional<platform::webdav::Error>& error) {
        if (error) {
            up->done(failureOf(error));
            return;
        }
        up->client->makeFolder(kFolder, up->context, [up](const std::optional<platform::webdav::Error>& error) {
            if (error) {
                up->done(failureOf(error));
                return;
            }
            send(up);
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
