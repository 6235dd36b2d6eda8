#pragma once
// What the backup settings page shows, read from the stored account and backup settings.
#include <QString>
#include <optional>

struct DataBackupState {
    QString webdavUrl;
    std::optional<QString> webdavUsername;
    // What the page knows of the WebDAV password: the password itself stays in the credential
    // store, which answers later (or not at all, then its answer time speaks).
    enum class Pwd { Reading, Stored, None, Unreadable, Saving, NotSaved };
    Pwd webdavPwd = Pwd::Reading;
    // Why the password could not be read or saved, for the user; empty otherwise.
    QString webdavPwdProblem;
    // "连接成功!" or "连接失败!" once a connection test ended; none before.
    std::optional<QString> connectionStatus;
    // The friendly time of the last upload to the chosen store and "上传过", taken when the page
    // opened; none when nothing was uploaded yet.
    std::optional<QString> lastUploadText;
    // 0 WebDAV, 1 the cloud drive.
    qint64 storeKind = 0;
    bool driveLoggedIn = false;
};
