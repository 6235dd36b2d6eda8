/*
 * Decides whether an address would send its password over plain http to another machine, and
 * remembers the addresses the user agreed to. They are kept as a JSON array under one preference
 * key. Storing and looking up both go through identity, so changing the form it returns makes
 * earlier confirmations stop matching.
 */
#include "app/utils/backup/webdav_plain_http.h"

#include "lumenkit/utils/rv_sp_util.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>

namespace webdav_plain_http_cpp {

// The address as it is remembered: no user info, no query or fragment, path with a trailing "/".
QString identity(const QUrl& address)
{
    QUrl url = address.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        url.setPath(path + QLatin1Char('/'));
    url.setHost(url.host().toLower());
    return url.toString(QUrl::FullyEncoded);
}

QJsonArray confirmedList()
{
    // A missing or malformed value parses to an empty array: nothing counts as confirmed.
    return QJsonDocument::fromJson(RvSpUtil::getString(WebDavPlainHttp::kConfirmedKey).toUtf8()).array();
}

} // namespace webdav_plain_http_cpp

using namespace webdav_plain_http_cpp;

bool WebDavPlainHttp::needsConfirm(const QUrl& address)
{
    if (address.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = address.host().toLower();
    if (host == QLatin1String("localhost"))
        return false;
    const QHostAddress ip(host);
    // A host name is not resolved: any name but localhost gives a null address here and needs
    // confirming.
    return ip.isNull() || !ip.isLoopback();
}

bool WebDavPlainHttp::isConfirmed(const QUrl& address)
{
    return confirmedList().contains(QJsonValue(identity(address)));
}

bool WebDavPlainHttp::confirm(const QUrl& address)
{
    QJsonArray list = confirmedList();
    const QString id = identity(address);
    if (list.contains(QJsonValue(id)))
        return true;
    list.append(id);
    // False means the confirmation was not stored, so the address stays refused.
    return RvSpUtil::setString(kConfirmedKey, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))).ok();
}

QString WebDavPlainHttp::refusalMessage()
{
    return QStringLiteral("WebDAV 地址使用未加密的 http，密码会以明文发送。请先在“数据云备份与多端同步设置”中确认该地址，或改用 https 地址");
}

QString WebDavPlainHttp::confirmQuestion()
{
    return QStringLiteral("该 WebDAV 地址使用未加密的 http，账号和密码会以明文在网络上传输，可能被他人截获。确定仍要使用该地址吗？");
}
