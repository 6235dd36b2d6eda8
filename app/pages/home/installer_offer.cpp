/*
 * Turns the server's update answer into a checked download offer. of() fills in defaults, refuses
 * an unfit version name or address with an error, and only then forms the file path; sha256Of
 * gives the digest by which a stored installer can be recognised later.
 */
#include "app/pages/home/installer_offer.h"

#include "lumenkit/utils/file_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

platform::Result<InstallerOffer> InstallerOffer::of(const CheckUpdateResult& result, const QString& folder,
                                                    bool allowLoopbackHttp)
{
    InstallerOffer offer;
    offer.versionName = result.versionName.value_or(QStringLiteral("1.0.0"));
    // Must pass before the path is formed, because the name becomes part of it.
    if (!isSafeVersionName(offer.versionName))
        return platform::Error{QStringLiteral("版本名不可用作文件名")};
    offer.url = result.downloadUrlWin32.value_or(QString()).trimmed();
    if (!isInstallerAddress(offer.url, allowLoopbackHttp))
        return platform::Error{QStringLiteral("安装包地址不是 https 地址")};
    // Version "1.2.0" with code 34 gives "1.2.0_34_.exe" in the folder; a missing code counts as
    // 1.
    const qint64 code = result.versionCode.value_or(1);
    offer.path = FileUtil::withTrailingSeparator(folder) + offer.versionName + u'_' + QString::number(code)
                 + QStringLiteral("_.exe");
    offer.note = result.upgradeNote.value_or(QString());
    return offer;
}

bool InstallerOffer::isSafeVersionName(const QString& name)
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-z._-]{1,40}$"));
    // The pattern alone would accept "1..2", so two dots in a row are refused separately.
    return allowed.match(name).hasMatch() && !name.contains(QLatin1String(".."));
}

bool InstallerOffer::isInstallerAddress(const QString& url, bool allowLoopbackHttp)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http") || !allowLoopbackHttp)
        return false;
    const QHostAddress host(parsed.host());
    return !host.isNull() && host.isLoopback();
}

QString InstallerOffer::defaultFolder()
{
    return FileUtil::getTempDirPath() + QStringLiteral("installer") + QDir::separator();
}

platform::Result<QString> InstallerOffer::sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::Error{QStringLiteral("无法读取安装包：%1").arg(QDir::toNativeSeparators(path))};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return platform::Error{QStringLiteral("无法读取安装包：%1").arg(QDir::toNativeSeparators(path))};
    return QString::fromLatin1(hash.result().toHex());
}
