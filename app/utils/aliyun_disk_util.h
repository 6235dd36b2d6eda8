#pragma once
// What backup and sync need of the cloud drive, on top of its open-API client: the login state,
// the renewal of the access token, the folder of the archives, their listing, upload, download and
// removal. What it knows of the user's drive it reads from the preferences and, for the two
// tokens, from the credential store (never the preferences file, the logs or a backup archive).
// It shows no message of its own: failures come back as none, an empty list or no effect; the
// transport's error toasts and the server's message on a failed renewal still appear.
//
// Only files whose bare name is an archive name ("yyyy_MM_dd_HH_mm_ss.zip") are listed, taken as
// newest, downloaded or removed; anything else in the drive's folder is left alone.
//
// The asynchronous operations call back later on the UI thread, never after their context is gone.
#include "app/network/entity/items_entity.h"
#include "platform/core/result.h"
#include "platform/http/http_types.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QObject;

class AliYunDiskUtil {
public:
    // Preference keys; the two tokens are targets of the credential store under these names.
    static inline const QString kAccessToken = QStringLiteral("sp_key_of_aliyun_disk_access_token");
    static inline const QString kRefreshToken = QStringLiteral("sp_key_of_aliyun_disk_refresh_token");
    static inline const QString kDriveId = QStringLiteral("sp_key_of_aliyun_disk_drive_id");
    static inline const QString kBackupsFileId = QStringLiteral("sp_key_of_aliyun_disk_backups_file_id");
    static inline const QString kLoginTime = QStringLiteral("sp_key_of_aliyun_disk_login_time");
    static inline const QString kRefreshTime = QStringLiteral("sp_key_of_aliyun_disk_refresh_time");

    // The drive's folders: "backups" inside "Pennova" at the top ("root") of the default drive.
    static inline const QString kRootFolderName = QStringLiteral("Pennova");
    static inline const QString kBackupsFolderName = QStringLiteral("backups");
    static inline const QString kRootParentId = QStringLiteral("root");

    // A drive login older than this (89 days) must be renewed.
    static constexpr qint64 kLoginValidMs = 7689600000LL;
    static constexpr int kPageSize = 100;

    using Items = QList<ItemsEntity>;
    using IdCallback = std::function<void(std::optional<QString>)>;

    // True when a drive login time is stored (not 0).
    static bool isLogin();
    // True when a drive login time is stored and more than 89 days have passed since it.
    static bool isNeedReAuth();

    // ---- The stored login ------------------------------------------------------------------
    // The tokens as far as this run knows them (CredentialStore::knownSecret); the start-up reads
    // them from the credential store.
    static QString getAccessToken();
    static QString getRefreshToken();
    static QString getDriveId();
    static QString getBackupsFileId();
    static qint64 getLoginTime();
    // Stores a finished authorisation: both tokens, the drive id, the id of "backups" and now as
    // the login time (written last, so a login that could not be stored whole never counts).
    // Answered later to the context; fails with a text for the user when the credential store
    // cannot take the tokens.
    static void saveLogin(const QString& accessToken, const QString& refreshToken, const QString& driveId,
                          const QString& backupsFileId, QObject* context, std::function<void(platform::Status)> done);
    // Forgets both tokens (a login too old to renew); answered later to the context.
    static void removeTokens(QObject* context, std::function<void(platform::Status)> done);

    // ---- The drive -------------------------------------------------------------------------
    // Renews the access token through the application's server; the refresh token stays.
    static void refreshToken(QObject* context, std::function<void()> done);
    // The newest archives of the backups folder, newest created first, at most `limit`; empty on
    // any failure. A failed listing is asked once more after a token renewal (times counts that).
    static void getNewestBackupFile(QObject* context, std::function<void(Items)> done, int limit = 2, int times = 0);
    // Every archive of the folder, read in pages of 100; what was collected until a failure.
    static void listAllFiles(const QString& parentFileId, QObject* context, std::function<void(Items)> done);
    // The id of the folder of that name in the parent (made, or the one already there).
    static void createDir(const QString& accessToken, const QString& name, const QString& driveId,
                          const QString& parentFileId, QObject* context, IdCallback done);
    // Uploads the file into the folder, streamed; the new file's id, the id of a file of that name
    // already there (nothing is sent then), or none.
    static void uploadFile(const QString& accessToken, const QString& driveId, const QString& localFile,
                           const QString& parentFileId, platform::http::ProgressCallback onSendProgress,
                           QObject* context, IdCallback done);
    // Downloads an archive into the local folder under its name; the local path, or none. A file
    // already there is used again only when it has the listed size.
    static void downloadFile(const QString& accessToken, const QString& driveId, const ItemsEntity& item,
                             platform::http::ProgressCallback onReceiveProgress, const QString& localFolder,
                             QObject* context, IdCallback done);
    // Removes an archive from the drive (nothing without a stored token); the answer is not looked at.
    static void deleteFile(const ItemsEntity& item, QObject* context, std::function<void()> done);
};
