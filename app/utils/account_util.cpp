/*
 * Keeps the account, device, appearance and backup settings of the program as thin accessors over
 * one key-value store, with the WebDAV password held by the credential store instead. Two pieces
 * of state live in memory for the run: the device id and one callback that is told when the user
 * id changes. Backup code first asks whether the chosen cloud account is usable, then builds a
 * WebDAV client from the stored address, user name and password. The password can be asked for at
 * once or through an asynchronous read, so a check that must count it goes through the
 * asynchronous form.
 */
#include "app/utils/account_util.h"

#include "app/utils/aliyun_disk_util.h"
#include "app/utils/credential_store.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "platform/webdav/client.h"

namespace account_util_detail {

// An empty string means that no id has been cached yet. The reference lets callers fill or clear
// the cache in place.
QString& deviceIdCache()
{
    static QString id;
    return id;
}

// Holds a single callback; while it is empty it tests false and the code that changes the user id
// skips it.
std::function<void()>& userIdFollower()
{
    static std::function<void()> follower;
    return follower;
}

} // namespace account_util_detail

namespace aud = account_util_detail;

// ---- User ---------------------------------------------------------------------------------------

QString AccountUtils::getUserId() { return RvSpUtil::getString(kUserId); }

platform::Status AccountUtils::setUserId(const QString& userId)
{
    // The write comes before the callback, so a follower that calls getUserId sees the result of
    // the write. The callback runs even when the write failed or the id is the same as before; the
    // caller learns of a failure only from the returned status.
    const auto status = RvSpUtil::setString(kUserId, userId);
    if (const auto& follow = aud::userIdFollower())
        follow();
    return status;
}

// Login is judged by the stored user id alone, so removing that key in exitLogin is what logs the
// user out.
bool AccountUtils::isLogin() { return !getUserId().isEmpty(); }

QString AccountUtils::getUsername() { return RvSpUtil::getString(kNickName); }
platform::Status AccountUtils::setUsername(const QString& name) { return RvSpUtil::setString(kNickName, name); }
QString AccountUtils::getAvatar() { return RvSpUtil::getString(kAvatar); }
platform::Status AccountUtils::setAvatar(const QString& avatar) { return RvSpUtil::setString(kAvatar, avatar); }
QString AccountUtils::getUserNo() { return RvSpUtil::getString(kUserNo); }
platform::Status AccountUtils::setUserNo(const QString& userNo) { return RvSpUtil::setString(kUserNo, userNo); }
qint64 AccountUtils::getRegisterDate() { return RvSpUtil::getInt(kRegisterDate, 0); }
platform::Status AccountUtils::setRegisterDate(qint64 millis) { return RvSpUtil::setInt(kRegisterDate, millis); }
qint64 AccountUtils::getLoginStyle() { return RvSpUtil::getInt(kLoginStyle, 1); }
platform::Status AccountUtils::setLoginStyle(qint64 style) { return RvSpUtil::setInt(kLoginStyle, style); }
QString AccountUtils::getLastLoginEmail() { return RvSpUtil::getString(kLastLoginEmail); }
platform::Status AccountUtils::setLastLoginEmail(const QString& email) { return RvSpUtil::setString(kLastLoginEmail, email); }
platform::Status AccountUtils::setOpenId(const QString& openId) { return RvSpUtil::setString(kOpenId, openId); }
platform::Status AccountUtils::setUnionId(const QString& unionId) { return RvSpUtil::setString(kUnionId, unionId); }
bool AccountUtils::isAgreePrivacy() { return RvSpUtil::getBool(kPrivacyAgree, false); }
platform::Status AccountUtils::setAgreePrivacy(bool agree) { return RvSpUtil::setBool(kPrivacyAgree, agree); }
qint64 AccountUtils::getTarroLevel() { return RvSpUtil::getInt(kTarroLevel, 1); }
platform::Status AccountUtils::setTarroLevel(qint64 level) { return RvSpUtil::setInt(kTarroLevel, level); }

// Removes the identity keys only: the last login email, login style, register date, privacy
// consent and level stay stored.
platform::Status AccountUtils::exitLogin()
{
    platform::Status first = platform::Status::success();
    for (const QString& key : {kNickName, kAvatar, kUserId, kUserNo, kOpenId, kUnionId}) {
        const auto status = RvSpUtil::remove(key);
        // A failed removal doesn't stop the loop, so the remaining keys are still tried. If the
        // avatar and the union id both fail, the avatar's status is returned, being the first.
        if (first.ok() && !status.ok())
            first = status;
    }
    // The user id is gone: the writing-room connection leaves under it as after any other change.
    if (const auto& follow = aud::userIdFollower())
        follow();
    return first;
}

// Replaces the earlier follower, and an empty function switches the notice off. Nothing is called
// at registration, so a follower that needs the current id must read it itself.
void AccountUtils::setUserIdFollower(std::function<void()> follower)
{
    aud::userIdFollower() = std::move(follower);
}

// ---- Device -------------------------------------------------------------------------------------

QString AccountUtils::getDeviceId()
{
    QString& cache = aud::deviceIdCache();
    if (!cache.isEmpty())
        return cache;
    const QString stored = RvSpUtil::getString(kDeviceId);
    if (!stored.isEmpty()) {
        cache = stored;
        return cache;
    }
    // The cache is filled before the write, so later calls return the same id even if storing it
    // fails.
    cache = StrUtil::uuid();
    platform::ignoreResult(RvSpUtil::setString(kDeviceId, cache),
                           "the id stays cached for this run; a run that cannot keep it makes a new one");
    return cache;
}

// Neither reads the store nor makes an id: the result is empty until getDeviceId has run, and
// again after resetDeviceIdCache.
QString AccountUtils::cachedDeviceId() { return aud::deviceIdCache(); }

void AccountUtils::resetDeviceIdCache() { aud::deviceIdCache().clear(); }

// ---- Appearance ---------------------------------------------------------------------------------

QString AccountUtils::getThemeId() { return RvSpUtil::getString(kThemeId, kDefaultThemeId); }
platform::Status AccountUtils::setThemeId(const QString& themeId) { return RvSpUtil::setString(kThemeId, themeId); }
qint64 AccountUtils::getNightMode() { return RvSpUtil::getInt(kNightMode, 0); }
platform::Status AccountUtils::setNightMode(qint64 mode) { return RvSpUtil::setInt(kNightMode, mode); }
QString AccountUtils::getCustomFontName() { return RvSpUtil::getString(kCustomFontName); }
platform::Status AccountUtils::setCustomFontName(const QString& name) { return RvSpUtil::setString(kCustomFontName, name); }
// The fallback is the default tab ids whatever key is passed, so a missing value of another kind
// would not come back empty.
QString AccountUtils::getString(const QString& key) { return RvSpUtil::getString(key, kDefaultTabIds); }
platform::Status AccountUtils::setString(const QString& key, const QString& value) { return RvSpUtil::setString(key, value); }

// ---- Backup account -----------------------------------------------------------------------------

qint64 AccountUtils::getBackupCloudPanType() { return RvSpUtil::getInt(kBackupPanType, 0); }
platform::Status AccountUtils::setBackupCloudPanType(qint64 type) { return RvSpUtil::setInt(kBackupPanType, type); }
bool AccountUtils::isUseWabDav() { return getBackupCloudPanType() == kBackupWebDav; }
bool AccountUtils::isUseAliYunPan() { return getBackupCloudPanType() == kBackupAliYunPan; }
QString AccountUtils::getWebdavUrl() { return RvSpUtil::getString(kWebdavUrl, kDefaultWebdavUrl); }
platform::Status AccountUtils::setDavWebdavUrl(const QString& url) { return RvSpUtil::setString(kWebdavUrl, url); }
QString AccountUtils::getWebdavUsername() { return RvSpUtil::getString(kWebdavUsername); }
platform::Status AccountUtils::setWebdavUsername(const QString& name) { return RvSpUtil::setString(kWebdavUsername, name); }

QString AccountUtils::getWebdavPwd()
{
    return CredentialStore::knownSecret(kWebdavPwd);
}

void AccountUtils::readWebdavPwd(QObject* context, std::function<void(platform::Result<QString>)> answer)
{
    CredentialStore::readSecret(kWebdavPwd, context, std::move(answer));
}

void AccountUtils::setWebdavPwd(const QString& password, QObject* context, std::function<void(platform::Status)> done)
{
    CredentialStore::writeSecret(kWebdavPwd, password, context, std::move(done));
}

// Checks only that both values are present, without contacting the server. The address isn't
// checked because getWebdavUrl has a default.
bool AccountUtils::isWebDavConfigured()
{
    return !getWebdavUsername().isEmpty() && !getWebdavPwd().isEmpty();
}

std::unique_ptr<platform::webdav::Client> AccountUtils::createWebdavClient()
{
    QString address = getWebdavUrl();
    // The slash marks the address as a folder: "/dav" becomes "/dav/". By the URL rules a relative
    // name resolved against "/dav" would replace that last segment instead of going below it.
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    platform::webdav::ClientOptions options;
    options.address = QUrl(address);
    options.user = getWebdavUsername();
    options.password = getWebdavPwd();
    options.connectTimeoutMs = 10000;
    options.receiveTimeoutMs = 50000;
    options.sendTimeoutMs = 50000;
    return std::make_unique<platform::webdav::Client>(options);
}

bool AccountUtils::isBackupAccountConfig()
{
    if (isUseWabDav() && isWebDavConfigured())
        return true;
    // Also reached when WebDAV is chosen but incomplete; the type then isn't the drive's, so the
    // result is false. A drive login that needs renewed authorisation doesn't count as configured.
    return isUseAliYunPan() && AliYunDiskUtil::isLogin() && !AliYunDiskUtil::isNeedReAuth();
}

void AccountUtils::loadBackupAccountConfig(QObject* context, std::function<void(bool configured)> answer)
{
    // Only a WebDAV account with a user name needs the password; the drive's login counts by its time.
    if (!isUseWabDav() || getWebdavUsername().isEmpty()) {
        // Queued so that the answer comes from the event loop, not inside this call, as a caller
        // of an asynchronous function expects. The check runs at delivery and sees the settings of
        // that moment; Qt drops the call if the context is destroyed first.
        QMetaObject::invokeMethod(context, [answer = std::move(answer)] { answer(isBackupAccountConfig()); },
                                  Qt::QueuedConnection);
        return;
    }
    // The read's own result is ignored: it is awaited only so that isBackupAccountConfig, which
    // takes the password from getWebdavPwd, runs after it. A failed read therefore still gives an
    // answer.
    readWebdavPwd(context, [answer = std::move(answer)](const platform::Result<QString>&) { answer(isBackupAccountConfig()); });
}

void AccountUtils::loadSecretsAtStartup()
{
    CredentialStore::loadAtStartup({kWebdavPwd, AliYunDiskUtil::kAccessToken, AliYunDiskUtil::kRefreshToken});
}

// Each cloud type has its own key, the prefix followed by the type number, so type 2 ends in "2"
// and switching types keeps the other's time. Record a backup time before changing the type, or it
// lands under the new one.
QString AccountUtils::spKeyOfLastBackupTimeCloud()
{
    return kLastBackupTimeCloudPrefix + QString::number(getBackupCloudPanType());
}

// Zero stands for no recorded backup with the current type.
qint64 AccountUtils::getLastBackupTimeCloud() { return RvSpUtil::getInt(spKeyOfLastBackupTimeCloud(), 0); }
platform::Status AccountUtils::setLastBackupTimeCloud(qint64 millis) { return RvSpUtil::setInt(spKeyOfLastBackupTimeCloud(), millis); }
