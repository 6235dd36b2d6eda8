/*
 * Splits remote paths into checked parts and joins them onto the server address's path. resolve
 * fails only where split does, so a path that has been split can be resolved too.
 */
#include "platform/webdav/remote_path.h"

namespace platform::webdav {

Result<QStringList> RemotePath::split(const QString& remotePath)
{
    QStringList parts;
    for (const QString& part : remotePath.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"." || part == u"..")
            return Result<QStringList>::failure(QStringLiteral("远程路径无效：%1").arg(remotePath));
        parts.append(part);
    }
    return parts;
}

QString RemotePath::normalize(const QStringList& parts)
{
    return u'/' + parts.join(u'/');
}

Result<QUrl> RemotePath::resolve(const QUrl& address, const QString& remotePath, bool folder)
{
    const auto parts = split(remotePath);
    if (!parts)
        return Result<QUrl>::failure(parts.error());
    QString path = address.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    QStringList encoded;
    for (const QString& part : *parts)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
    path += encoded.join(u'/');
    // The root has its "/" from above; another would give "/dav//".
    if (folder && !parts->isEmpty())
        path += u'/';
    QUrl url = address;
    // The path is already encoded: TolerantMode keeps "%20", where DecodedMode would make it
    // "%2520".
    url.setPath(path, QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace platform::webdav
