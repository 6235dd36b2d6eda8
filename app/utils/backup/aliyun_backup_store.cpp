/*
 * Carries out the backup steps on the cloud drive by handing each one to AliYunDiskUtil and
 * turning its answer into the Done or Listed callback. listArchives keeps the drive's own records
 * in _listed, and remove and download look files up there by name, so a listing on the same store
 * object has to come first. Uploading needs no listing, and the prune that follows it makes a
 * fresh one of its own.
 */
#include "app/utils/backup/aliyun_backup_store.h"

#include "app/utils/aliyun_disk_util.h"
#include "app/utils/backup/backup_archive_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace aliyun_backup_store_cpp {

// One message serves three cases: a name that was not listed, a download that gives no path, and a
// finished file that cannot be moved to its place.
RemoteFailure downloadFailure()
{
    return RemoteFailure{QStringLiteral("备份文件下载失败，请检查网络或账号配置"), std::nullopt};
}

} // namespace aliyun_backup_store_cpp

using namespace aliyun_backup_store_cpp;

void AliYunBackupStore::prepare(QObject* context, Done done)
{
    // The renewal callback carries no result, so no failure is reported at this step.
    AliYunDiskUtil::refreshToken(context, [done = std::move(done)] { done(std::nullopt); });
}

void AliYunBackupStore::listArchives(QObject* context, Listed done)
{
    // The newest kKeep (the folder keeps no more), not only the newest two: passing over unreadable
    // archives and uploads never completed must still leave the newest readable ones in view.
    const int limit = kKeep;
    AliYunDiskUtil::getNewestBackupFile(context, [this, done = std::move(done)](const AliYunDiskUtil::Items& items) {
        QList<RemoteBackupFile> files;
        // The earlier records are dropped when the new answer arrives, not when it is asked for;
        // until then remove and download still find the old ones. The store must be alive at that
        // moment, since the callback fills its member.
        _listed.clear();
        for (const ItemsEntity& item : items) {
            const QString name = item.name.value_or(QString());
            if (!BackupArchiveName::isArchiveName(name))
                continue;
            // An upload that was never completed holds no bytes yet: it is no archive.
            if (item.size.value_or(0) <= 0)
                continue;
            _listed.insert(name, item);
            files.append(RemoteBackupFile{name, item.file_id.value_or(QString()), item.size.value_or(0)});
        }
        // Names are fixed-width time stamps, so descending text order puts the newest first:
        // "2024_03_05_…" comes before "2024_03_04_…".
        std::sort(files.begin(), files.end(), [](const RemoteBackupFile& a, const RemoteBackupFile& b) { return a.name > b.name; });
        done(files, std::nullopt);
    }, limit);
}

void AliYunBackupStore::remove(const RemoteBackupFile& file, QObject* context, Done done)
{
    // A file absent from the last listing counts as already removed: done reports success and no
    // request is sent.
    const auto item = _listed.constFind(file.name);
    if (item == _listed.constEnd()) {
        done(std::nullopt);
        return;
    }
    AliYunDiskUtil::deleteFile(*item, context, [done = std::move(done)] { done(std::nullopt); });
}

void AliYunBackupStore::download(const RemoteBackupFile& file, const QString& localFile, QObject* context, Done done,
                                 platform::http::ProgressCallback onProgress)
{
    const auto item = _listed.constFind(file.name);
    if (item == _listed.constEnd()) {
        done(downloadFailure());
        return;
    }
    // The drive utility is given a folder, not a file name, and answers with the path it wrote;
    // the callback then brings that file to localFile.
    const QString folder = QFileInfo(localFile).absolutePath() + QLatin1Char('/');
    AliYunDiskUtil::downloadFile(AliYunDiskUtil::getAccessToken(), AliYunDiskUtil::getDriveId(), *item, std::move(onProgress),
                                 folder, context, [localFile, done = std::move(done)](std::optional<QString> path) {
        if (!path) {
            done(downloadFailure());
            return;
        }
        // Both paths are cleaned first, so "a//b.zip" and "a/b.zip" compare equal; otherwise the
        // remove below would delete the file just downloaded. The remove is needed because
        // QFile::rename does not replace an existing file.
        if (QDir::cleanPath(*path) != QDir::cleanPath(localFile)) {
            QFile::remove(localFile);
            if (!QFile::rename(*path, localFile)) {
                done(downloadFailure());
                return;
            }
        }
        done(std::nullopt);
    });
}

void AliYunBackupStore::upload(const QString& localFile, const QString&, QObject* context, Done done,
                               platform::http::ProgressCallback onProgress)
{
    const QString folderId = AliYunDiskUtil::getBackupsFileId();
    AliYunDiskUtil::uploadFile(AliYunDiskUtil::getAccessToken(), AliYunDiskUtil::getDriveId(), localFile, folderId,
                               std::move(onProgress), context, [folderId, done = std::move(done)](std::optional<QString> id) {
        if (!id) {
            done(RemoteFailure{QStringLiteral("上传到阿里云盘失败"), std::nullopt});
            return;
        }
        // The caller hears of success before the prune starts, so nothing in the prune can turn a
        // stored upload into a failure.
        done(std::nullopt);
        // The folder keeps its newest 30 archives. The prune outlives the run that uploaded (it is
        // not waited for) and its errors are ignored.
        QObject* app = QCoreApplication::instance();
        // The application object is the context here, because the one passed to upload may be gone
        // by the time the folder is listed. The folder id is the one captured at upload, so the
        // prune looks where the archive went.
        AliYunDiskUtil::listAllFiles(folderId, app, [app](const AliYunDiskUtil::Items& items) {
            AliYunDiskUtil::Items archives;
            for (const ItemsEntity& item : items) {
                if (BackupArchiveName::isArchiveName(item.name.value_or(QString())))
                    archives.append(item);
            }
            std::sort(archives.begin(), archives.end(), [](const ItemsEntity& a, const ItemsEntity& b) {
                return a.name.value_or(QString()) > b.name.value_or(QString());
            });
            // Starts just past the kept ones: with 32 archives, indexes 30 and 31, the two oldest,
            // are deleted. With 30 or fewer the loop does not run.
            for (qsizetype i = kKeep; i < archives.size(); ++i)
                AliYunDiskUtil::deleteFile(archives.at(i), app, [] {});
        });
    });
}

std::unique_ptr<RemoteBackupStore> AliYunBackupStore::forAccount(std::optional<RemoteFailure>& why)
{
    // A missing login and one that needs renewed consent give the same message. On success why is
    // left untouched, so the returned pointer is what tells the cases apart.
    if (!AliYunDiskUtil::isLogin() || AliYunDiskUtil::isNeedReAuth()) {
        why = RemoteFailure{QStringLiteral("您还没有配置云盘账号"), std::nullopt};
        return nullptr;
    }
    return std::make_unique<AliYunBackupStore>();
}
