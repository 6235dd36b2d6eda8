/*
 * Carries out the cloud drive's part of backups by chaining asynchronous API calls, each step
 * starting in the answer of the one before. The login is split between two stores: the tokens come
 * from what the run knows of the credential store, the drive id, folder id and times from the
 * preferences. The two listings share one pager, which keeps only entries whose name is an archive
 * name; download and removal test that name again. Failures reach the caller as an empty or
 * shortened list, a missing id or a plain completion call, while storing or removing the login
 * reports a status.
 */
#include "app/utils/aliyun_disk_util.h"

#include "app/network/api/aliyun_api.h"
#include "app/network/downloader.h"
#include "app/utils/backup/backup_archive_name.h"
#include "app/utils/credential_store.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace aliyun_disk_util {

// Runs the callback on a later turn, unless its context is gone by then.
void later(QObject* context, std::function<void()> callback)
{
    // A null context and a destroyed one both leave the guard null, so bound remembers which it
    // was: with no context the callback still runs, with a destroyed one it is dropped.
    QPointer<QObject> guard(context);
    const bool bound = context != nullptr;
    // Queued even when already on the application's thread, so a caller that leaves early through
    // here gets its answer after its own call has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, bound, callback = std::move(callback)] {
            if (!bound || guard)
                callback();
        },
        Qt::QueuedConnection);
}

// Drops entries without a name too, since a missing name is tested as empty text. The order of the
// page is kept, which the newest-first cut in nextPage relies on.
AliYunDiskUtil::Items archivesOf(const std::optional<QList<ItemsEntity>>& items)
{
    AliYunDiskUtil::Items archives;
    for (const ItemsEntity& item : items.value_or(QList<ItemsEntity>()))
        if (BackupArchiveName::isArchiveName(item.name.value_or(QString())))
            archives.append(item);
    return archives;
}

// Pages through a folder, newest created first, collecting archives until `wanted` are found (0:
// all) or the folder ends. `done` gets the archives and whether every page asked for was read.
// A folder of strays cannot keep the listing going for ever: it stops after kMaxPages pages.
constexpr int kMaxPages = 200;

// The settings of one listing, shared by its pages. Each request's callback holds the shared
// pointer, so the object lives until the last page has been answered.
struct Paging {
    QString accessToken;
    QString driveId;
    QString parentFileId;
    int pageSize = AliYunDiskUtil::kPageSize;
    // Counts archives, not entries: strays on a page do not use it up.
    int wanted = 0;
    QObject* context = nullptr;
    // The flag is false when a page failed; the list then still holds what the earlier pages gave.
    std::function<void(AliYunDiskUtil::Items, bool complete)> done;
};

// Asks for one page and, in its answer, either reports through paging->done or calls itself with
// the next marker. An empty marker stands for the first page, and page counts from 0.
void nextPage(std::shared_ptr<Paging> paging, AliYunDiskUtil::Items collected, QString marker, int page)
{
    AliYunApi::list(paging->accessToken, paging->driveId, paging->pageSize, marker, paging->parentFileId,
                    paging->context, [=](const ApiResponse<ListEntity>& answer) mutable {
                        // A refused answer and one without data both end the listing as
                        // incomplete.
                        if (!answer.isSuccess() || !answer.data) {
                            paging->done(collected, false);
                            return;
                        }
                        collected.append(archivesOf(answer.data->items));
                        const QString next = answer.data->next_marker.value_or(QString());
                        const bool enough = paging->wanted > 0 && collected.size() >= paging->wanted;
                        // With page counted from 0, the request for page 199 is the 200th and
                        // last. Stopping at that cap still counts as complete, so it causes no
                        // token renewal in getNewestBackupFile.
                        if (enough || next.isEmpty() || page + 1 >= kMaxPages) {
                            // The last page can bring more than is missing: with 2 wanted, 1
                            // collected and 2 more on this page, the 3 are cut back to the first
                            // 2.
                            if (paging->wanted > 0 && collected.size() > paging->wanted)
                                collected.resize(paging->wanted);
                            paging->done(collected, true);
                            return;
                        }
                        nextPage(paging, collected, next, page + 1);
                    });
}

} // namespace aliyun_disk_util

namespace adu = aliyun_disk_util;

// Looks at the login time alone, not at the tokens, which is why saveLogin writes that time last.
bool AliYunDiskUtil::isLogin()
{
    return getLoginTime() != 0;
}

// False without a login, so callers have to ask isLogin separately. The limit is exclusive:
// exactly 89 days (89 × 86,400,000 ms) still counts as valid, one millisecond more does not.
bool AliYunDiskUtil::isNeedReAuth()
{
    const qint64 loginTime = getLoginTime();
    return loginTime != 0 && Tools::currentTimeMillis() - loginTime > kLoginValidMs;
}

QString AliYunDiskUtil::getAccessToken() { return CredentialStore::knownSecret(kAccessToken); }
QString AliYunDiskUtil::getRefreshToken() { return CredentialStore::knownSecret(kRefreshToken); }
QString AliYunDiskUtil::getDriveId() { return RvSpUtil::getString(kDriveId); }
QString AliYunDiskUtil::getBackupsFileId() { return RvSpUtil::getString(kBackupsFileId); }
qint64 AliYunDiskUtil::getLoginTime() { return RvSpUtil::getInt(kLoginTime, 0); }

// Writes one value after the other and stops at the first failure, handing that status to done.
// Values written before the failure stay stored; nothing is rolled back.
void AliYunDiskUtil::saveLogin(const QString& accessToken, const QString& refreshToken, const QString& driveId,
                               const QString& backupsFileId, QObject* context, std::function<void(platform::Status)> done)
{
    CredentialStore::writeSecret(kAccessToken, accessToken, context,
                                 [=, done = std::move(done)](const platform::Status& access) mutable {
        if (!access.ok()) {
            done(access);
            return;
        }
        CredentialStore::writeSecret(kRefreshToken, refreshToken, context,
                                     [=, done = std::move(done)](const platform::Status& refresh) {
            if (!refresh.ok()) {
                done(refresh);
                return;
            }
            if (auto status = RvSpUtil::setString(kDriveId, driveId); !status.ok()) {
                done(status);
                return;
            }
            if (auto status = RvSpUtil::setString(kBackupsFileId, backupsFileId); !status.ok()) {
                done(status);
                return;
            }
            // Reached only when the four other values are stored. The time is taken now, so the 89
            // days of isNeedReAuth start with the finished save.
            done(RvSpUtil::setInt(kLoginTime, Tools::currentTimeMillis()));
        });
    });
}

// Clears the tokens only: the login time, drive id and folder id stay, so isLogin answers as
// before.
void AliYunDiskUtil::removeTokens(QObject* context, std::function<void(platform::Status)> done)
{
    CredentialStore::writeSecret(kAccessToken, QString(), context,
                                 [context, done = std::move(done)](const platform::Status& access) mutable {
        // The second token is cleared even if the first could not be.
        CredentialStore::writeSecret(kRefreshToken, QString(), context,
                                     [access, done = std::move(done)](const platform::Status& refresh) {
            // The first failure wins; the status of the second write counts only when the first
            // went well.
            done(access.ok() ? refresh : access);
        });
    });
}

// Calls done on success and failure alike, without saying which. A caller learns the outcome only
// by trying the token again, as getNewestBackupFile does.
void AliYunDiskUtil::refreshToken(QObject* context, std::function<void()> done)
{
    AliYunApi::aliYunDiskAuthSync(getRefreshToken(), context,
                                  [context, done = std::move(done)](network::ApiResult<AliYunDiskAuthEntity> result) mutable {
        // Two separate failures: the request itself did not succeed, or the server answered with a
        // refusal. The stored access token is untouched in both.
        if (!result.ok() || !result->isSuccess()) {
            done();
            return;
        }
        const QString token = result->data ? result->data->access_token.value_or(QString()) : QString();
        platform::ignoreResult(RvSpUtil::setInt(kRefreshTime, Tools::currentTimeMillis()), "nothing reads the renewal time");
        // The caller asks again with the renewed token: it goes on once the store has it.
        CredentialStore::writeSecret(kAccessToken, token, context, [done = std::move(done)](const platform::Status& kept) {
            if (!kept.ok())
                qDebug() << "drive: the renewed access token could not be stored";
            done();
        });
    });
}

// On a failed listing the partial result is thrown away, the token renewed and the whole listing
// started afresh. With times at 0, the first failure leads to a second try with times 1; if that
// fails as well, the token is renewed once more and the answer is an empty list.
void AliYunDiskUtil::getNewestBackupFile(QObject* context, std::function<void(Items)> done, int limit, int times)
{
    const QString folder = getBackupsFileId();
    const QString token = getAccessToken();
    const QString driveId = getDriveId();
    // Without these values no request could be made; a limit below 1 is refused here because 0 in
    // paging->wanted would mean no limit.
    if (folder.isEmpty() || token.isEmpty() || driveId.isEmpty() || limit < 1) {
        adu::later(context, [done = std::move(done)] { done({}); });
        return;
    }
    auto paging = std::make_shared<adu::Paging>();
    paging->accessToken = token;
    paging->driveId = driveId;
    paging->parentFileId = folder;
    // The page is as small as the wanted count, so a folder holding only archives needs one
    // request. Strays among the newest entries cost further pages.
    paging->pageSize = limit;
    paging->wanted = limit;
    paging->context = context;
    QPointer<QObject> guard(context);
    const bool bound = context != nullptr;
    // Captures by value, done included, because a retry passes the same callback on to a second
    // call.
    paging->done = [=](Items items, bool complete) {
        if (complete) {
            done(items);
            return;
        }
        refreshToken(context, [=] {
            // The raw context pointer is about to be used again for a new request, so it must
            // still be alive at this point.
            if (bound && !guard)
                return;
            if (times < 1)
                getNewestBackupFile(context, done, limit, times + 1);
            else
                done({});
        });
    };
    adu::nextPage(paging, {}, QString(), 0);
}

void AliYunDiskUtil::listAllFiles(const QString& parentFileId, QObject* context, std::function<void(Items)> done)
{
    const QString token = getAccessToken();
    const QString driveId = getDriveId();
    if (parentFileId.isEmpty() || token.isEmpty() || driveId.isEmpty()) {
        adu::later(context, [done = std::move(done)] { done({}); });
        return;
    }
    // Leaves wanted at 0 and the page size at its default, so paging goes on to the end of the
    // folder or to the page cap, at most 200 × 100 entries.
    auto paging = std::make_shared<adu::Paging>();
    paging->accessToken = token;
    paging->driveId = driveId;
    paging->parentFileId = parentFileId;
    paging->context = context;
    // Ignores the completeness flag: the caller cannot tell a shortened list from a full one.
    paging->done = [done = std::move(done)](Items items, bool) { done(items); };
    adu::nextPage(paging, {}, QString(), 0);
}

void AliYunDiskUtil::createDir(const QString& accessToken, const QString& name, const QString& driveId,
                               const QString& parentFileId, QObject* context, IdCallback done)
{
    AliYunApi::create(accessToken, driveId, name, parentFileId, QStringLiteral("folder"), context,
                      [done = std::move(done)](const ApiResponse<CreateEntity>& answer) {
                          done(answer.isSuccess() && answer.data ? answer.data->file_id : std::nullopt);
                      });
}

// Three steps in fixed order: create the entry, send the content to the address it returned, then
// complete the upload. The id is handed out only after the last step succeeds.
void AliYunDiskUtil::uploadFile(const QString& accessToken, const QString& driveId, const QString& localFile,
                                const QString& parentFileId, platform::http::ProgressCallback onSendProgress,
                                QObject* context, IdCallback done)
{
    const QString name = QFileInfo(localFile).fileName();
    AliYunApi::create(accessToken, driveId, name, parentFileId, QStringLiteral("file"), context,
                      [=, done = std::move(done)](const ApiResponse<CreateEntity>& created) {
                          if (!created.isSuccess() || !created.data) {
                              done(std::nullopt);
                              return;
                          }
                          const CreateEntity entry = *created.data;
                          // The name is taken already, so its id is returned without comparing the
                          // content with the local file.
                          if (entry.exist.value_or(false)) {
                              done(entry.file_id);
                              return;
                          }
                          const auto parts = entry.part_info_list.value_or(QList<PartInfoListEntity>());
                          if (parts.isEmpty()) {
                              done(std::nullopt);
                              return;
                          }
                          // The whole file goes to the address of the first part; further parts
                          // are not used.
                          const QString uploadUrl = parts.first().upload_url.value_or(QString());
                          AliYunApi::putFile(localFile, onSendProgress, uploadUrl, context, [=](bool sent) {
                              if (!sent) {
                                  done(std::nullopt);
                                  return;
                              }
                              AliYunApi::complete(accessToken, driveId, entry.file_id.value_or(QString()),
                                                  entry.upload_id.value_or(QString()), context,
                                                  [=](const ApiResponse<CompleteEntity>& completed) {
                                                      done(completed.isSuccess() ? entry.file_id : std::nullopt);
                                                  });
                          });
                      });
}

void AliYunDiskUtil::downloadFile(const QString& accessToken, const QString& driveId, const ItemsEntity& item,
                                  platform::http::ProgressCallback onReceiveProgress, const QString& localFolder,
                                  QObject* context, IdCallback done)
{
    const QString name = item.name.value_or(QString());
    // No local path is ever made from a name that is not an archive's (no "..", no folders).
    if (!BackupArchiveName::isArchiveName(name) || localFolder.isEmpty()) {
        adu::later(context, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    const QString path = QDir(localFolder).filePath(name);
    // A missing or negative size becomes "unknown". An unknown size never matches, so an existing
    // local file is then fetched again.
    const std::optional<qint64> size = item.size && *item.size >= 0 ? item.size : std::nullopt;
    const QFileInfo existing(path);
    if (existing.isFile()) {
        // An archive fetched before under the same name is used again only when it is whole.
        if (size && existing.size() == *size) {
            adu::later(context, [path, done = std::move(done)] { done(path); });
            return;
        }
        // For example, a listed size of 1000 with 600 bytes on disk removes the local file and
        // downloads it anew.
        QFile::remove(path);
    } else if (existing.isDir()) {
        // Never removed with its content: an empty folder goes, anything else makes the download fail.
        QDir().rmdir(path);
    }

    // Copies all it needs, since it may run from the answer to getDownloadUrl, long after this
    // method has returned.
    auto fetch = [=](const QString& address) {
        Downloader::downloadSync(onReceiveProgress, path, address, context, done, size);
    };
    // The address that came with the listing is preferred; only without one is a separate request
    // made for it.
    const QString url = item.url.value_or(QString());
    if (!url.isEmpty()) {
        fetch(url);
        return;
    }
    AliYunApi::getDownloadUrl(accessToken, driveId, item.file_id.value_or(QString()), context,
                              [fetch, done](const ApiResponse<GetDownloadUrlEntity>& answer) {
                                  const QString address = answer.isSuccess() && answer.data
                                      ? answer.data->url.value_or(QString())
                                      : QString();
                                  if (address.isEmpty()) {
                                      done(std::nullopt);
                                      return;
                                  }
                                  fetch(address);
                              });
}

void AliYunDiskUtil::deleteFile(const ItemsEntity& item, QObject* context, std::function<void()> done)
{
    const QString token = getAccessToken();
    // Both cases end in done just like a removal, so done means finished, not removed.
    if (token.isEmpty() || !BackupArchiveName::isArchiveName(item.name.value_or(QString()))) {
        adu::later(context, std::move(done));
        return;
    }
    // Uses the drive id carried by the item, not the stored one.
    AliYunApi::deleteFile(token, item.drive_id.value_or(QString()), item.file_id.value_or(QString()), context,
                          [done = std::move(done)](const ApiResponse<DeleteEntity>&) { done(); });
}
