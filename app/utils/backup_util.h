#pragma once
// Backup archives of this device: the settings that travel between devices (exported and written
// back), the archive itself (the JSON document of every synced record and, when chosen, the
// nested archive of covers and background pictures) and its upload to the chosen remote store.
//
// Writing an archive: the document and the cover archive are made in a temporary folder of the
// run's own, packed into the local archive folder (the temporary folder's "backups", the newest 20
// kept) and nothing under the storage folder is deleted but unused cover pictures.
// Restoring settings writes only the keys of the two export lists, never a password, token,
// device id or font; every row is checked before any is written, and all are written at once.
#include "app/network/entity/backup_entity.h"
#include "platform/core/result.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class RemoteBackupStore;

class BackupUtil {
public:
    static inline const QString kBackupCover = QStringLiteral("sp_key_of_backup_cover");
    static inline const QString kBackupBgPic = QStringLiteral("sp_key_of_backup_bg_pic");
    static inline const QString kLastUploadFileName = QStringLiteral("sp_key_of_last_upload_file_name");
    static inline const QString kLastLastUploadFileName = QStringLiteral("sp_key_of_last_last_upload_file_name");
    static inline const QString kBgPicDay = QStringLiteral("sp_key_of_write_bg_pic_day");
    static inline const QString kBgPicNight = QStringLiteral("sp_key_of_write_bg_pic_night");
    static inline const QString kBgPicAlpha = QStringLiteral("sp_key_of_write_bg_pic_alpha");
    static inline const QString kDefBgPic = QStringLiteral("sp_key_of_def_bg_pic");
    // The most archives kept in the local archive folder.
    static constexpr int kLocalKeep = 20;

    // One exported preference: its key, type code and the value used when it is unset.
    struct ExportedKey {
        QString key;
        qint64 type;
        QJsonValue defaultValue;  // null: exported as null when unset
        bool bgPicOnly = false;   // exported and restored only with background pictures on
    };
    // Every key of the shared list and of the desktop list, in export order.
    static const QList<ExportedKey>& commonKeys();
    static const QList<ExportedKey>& pcKeys();

    // ---- Settings ---------------------------------------------------------------------------
    static QList<SettingEntity> getCommonSetting();
    static QList<SettingEntity> getPCSetting();
    // The preference changes that restoring the rows would make (a null value removes the key),
    // or the first row that cannot be read. Rows of unknown keys, of unknown type codes or of a
    // type that does not fit their key are passed over; the background-picture rows unless this
    // device's background-picture switch is on.
    static platform::Result<QList<QPair<QString, QJsonValue>>> settingChanges(
        const std::optional<QList<SettingEntity>>& list, const QString& rootFilePath);
    // Restores the rows: all of them in one write, or none.
    static platform::Status restoreSetting(const std::optional<QList<SettingEntity>>& list,
                                           const QString& rootFilePath);

    // ---- Covers ------------------------------------------------------------------------------
    // Whether the file is the day, night or default background picture: its bare name equals the
    // bare name that setting holds.
    static bool isBgPic(const QString& filePath);
    static bool existUsage(const QString& filePath);
    // Deletes the plain files of the cover folder that no book and no background setting uses.
    static bool clearNoUseCover();

    // ---- Archives ----------------------------------------------------------------------------
    // The backup document of the whole store and the settings.
    static platform::Result<BackupEntity> buildEntity();
    // Writes one archive into the local archive folder and returns its full path.
    static platform::Result<QString> localBackup();
    // The local archive folder (the temporary folder's "backups"), created.
    static QString localArchiveFolder();
    // Deletes all but the newest kLocalKeep files (by modification time) of the folder.
    static void pruneLocalArchives(const QString& folder);

    // Writes an archive and uploads it to the store; byHand shows the progress and the success
    // toast. On success the upload names move on ("sp_key_of_last_upload_file_name" and the one
    // before it). done runs once, not after context is gone.
    static void cloudBackup(bool byHand, RemoteBackupStore& store, QObject* context,
                            std::function<void(const platform::Status&)> done);
};
