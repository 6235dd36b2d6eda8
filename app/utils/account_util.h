#pragma once
// What the program knows about the signed-in user and a few account settings that several parts
// share, kept in the preferences store: profile and login state, the device id sent with every
// server request, privacy consent, the cached Tarro level, theme and night mode, the custom font,
// the cloud backup kind, the WebDAV account and the time of the last cloud backup.
//
// There is no login token: a user counts as signed in while a non-empty user id is stored. The
// WebDAV password is kept in the system's credential store, never in the preferences file.
// A null QString means "none" (key absent).
#include "platform/core/result.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform::webdav {
class Client;
}

class AccountUtils {
public:
    // Preference keys.
    static inline const QString kUserId = QStringLiteral("sp_user_id");
    static inline const QString kNickName = QStringLiteral("sp_user_nick_name");
    static inline const QString kAvatar = QStringLiteral("sp_user_avatar");
    static inline const QString kUserNo = QStringLiteral("sp_user_no");
    static inline const QString kRegisterDate = QStringLiteral("sp_key_of_register_date");
    static inline const QString kLoginStyle = QStringLiteral("sp_last_login_style");
    static inline const QString kLastLoginEmail = QStringLiteral("sp_last_login_email");
    static inline const QString kOpenId = QStringLiteral("sp_open_id");
    static inline const QString kUnionId = QStringLiteral("sp_union_id");
    static inline const QString kPrivacyAgree = QStringLiteral("sp_privacy_agree");
    static inline const QString kDeviceId = QStringLiteral("device_id");
    static inline const QString kTarroLevel = QStringLiteral("sp_tarro_level");
    static inline const QString kThemeId = QStringLiteral("sp_theme_id_2");
    static inline const QString kNightMode = QStringLiteral("sp_night_mode");
    static inline const QString kCustomFontName = QStringLiteral("sp_key_of_custom_font_name");
    static inline const QString kBackupPanType = QStringLiteral("sp_key_of_backup_pan_type");
    static inline const QString kWebdavUrl = QStringLiteral("sp_key_of_webdav_url");
    static inline const QString kWebdavUsername = QStringLiteral("sp_key_of_webdav_username");
    // Target name of the WebDAV password in the credential store; also the preference key under
    // which earlier versions kept it in the clear.
    static inline const QString kWebdavPwd = QStringLiteral("sp_key_of_webdav_pwd");
    static inline const QString kLastBackupTimeCloudPrefix = QStringLiteral("sp_key_of_last_backup_time_cloud");

    static inline const QString kDefaultThemeId = QStringLiteral("RV_THEME_CONFIG_ID");
    static inline const QString kDefaultTabIds = QStringLiteral("0,1,2,3,4");
    static inline const QString kDefaultWebdavUrl = QStringLiteral("https://dav.jianguoyun.com/dav/");

    // Backup kinds.
    static constexpr qint64 kBackupWebDav = 0;
    static constexpr qint64 kBackupAliYunPan = 1;

    // ---- User -----------------------------------------------------------------------------------
    static QString getUserId();
    // Stores the id, then lets the writing-room connection follow it (see setUserIdFollower).
    static platform::Status setUserId(const QString& userId);
    static bool isLogin();
    static QString getUsername();
    static platform::Status setUsername(const QString& name);
    static QString getAvatar();
    static platform::Status setAvatar(const QString& avatar);
    static QString getUserNo();
    static platform::Status setUserNo(const QString& userNo);
    static qint64 getRegisterDate();
    static platform::Status setRegisterDate(qint64 millis);
    // 0 e-mail, 1 QQ, 3 Apple, 4 Huawei, 5 QR scan.
    static qint64 getLoginStyle();
    static platform::Status setLoginStyle(qint64 style);
    static QString getLastLoginEmail();
    static platform::Status setLastLoginEmail(const QString& email); // null removes
    static platform::Status setOpenId(const QString& openId);
    static platform::Status setUnionId(const QString& unionId); // null removes
    static bool isAgreePrivacy();
    static platform::Status setAgreePrivacy(bool agree);
    static qint64 getTarroLevel();
    static platform::Status setTarroLevel(qint64 level);
    // Removes the profile keys; settings, consent, login style, last e-mail and device id stay.
    // The user-id follower is told afterwards.
    static platform::Status exitLogin();

    // Called after every setUserId and exitLogin; the writing-room connection registers here to reconnect
    // under a new id. An empty function unregisters.
    static void setUserIdFollower(std::function<void()> follower);

    // ---- Device -----------------------------------------------------------------------------
    // A lower-case version-4 UUID made once and kept under "device_id"; cached for the run.
    static QString getDeviceId();
    // What this run has cached so far (the empty text before the first getDeviceId).
    static QString cachedDeviceId();
    // Forgets the run's cache (tests simulate a new run).
    static void resetDeviceIdCache();

    // ---- Appearance -------------------------------------------------------------------------
    static QString getThemeId();
    static platform::Status setThemeId(const QString& themeId);
    // 0 follows the system, 1 dark, other values the chosen light theme.
    static qint64 getNightMode();
    static platform::Status setNightMode(qint64 mode);
    static QString getCustomFontName();
    static platform::Status setCustomFontName(const QString& name); // null removes
    // Texts with the home modules' default order.
    static QString getString(const QString& key);
    static platform::Status setString(const QString& key, const QString& value);

    // ---- Backup account ---------------------------------------------------------------------
    static qint64 getBackupCloudPanType();
    static platform::Status setBackupCloudPanType(qint64 type);
    static bool isUseWabDav();
    static bool isUseAliYunPan();
    static QString getWebdavUrl();
    static platform::Status setDavWebdavUrl(const QString& url);
    static QString getWebdavUsername();
    static platform::Status setWebdavUsername(const QString& name);
    // The password as far as this run knows it, without asking the credential store (see
    // CredentialStore::knownSecret); the start-up and readWebdavPwd fill it in.
    static QString getWebdavPwd();
    // The password from the credential store, answered later to the context; a password that an
    // earlier version left in the preferences is moved there first. The empty text when there is
    // none; a failure (with a text for the user) when the store cannot be read.
    static void readWebdavPwd(QObject* context, std::function<void(platform::Result<QString>)> answer);
    // Keeps the password in the credential store (empty removes it), answered later to the
    // context. Fails with a text for the user when the store refuses, cannot be reached or does not
    // answer; the password is then not stored, neither there nor in the clear.
    static void setWebdavPwd(const QString& password, QObject* context, std::function<void(platform::Status)> done);
    // Whether the WebDAV account is complete, as far as this run knows the password.
    static bool isWebDavConfigured();
    // A new WebDAV client for the stored account (the default address when none is stored, a
    // missing trailing "/" added), connect time-out 10 s, receive and send time-outs 50 s each.
    static std::unique_ptr<platform::webdav::Client> createWebdavClient();
    // Whether the chosen backup account is usable, as far as this run knows the password.
    static bool isBackupAccountConfig();
    // The same, answered later to the context once the WebDAV password has been read (at once from
    // what this run knows; a store that cannot be read counts as no password).
    static void loadBackupAccountConfig(QObject* context, std::function<void(bool configured)> answer);
    // Start-up: asks the credential store for the WebDAV password and the drive's tokens once and
    // moves copies that earlier versions kept in the clear into it.
    static void loadSecretsAtStartup();
    // The key of the last backup time of the current backup kind.
    static QString spKeyOfLastBackupTimeCloud();
    static qint64 getLastBackupTimeCloud();
    static platform::Status setLastBackupTimeCloud(qint64 millis);
};
