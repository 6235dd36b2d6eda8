#pragma once
// Where a remote path lands on the server. One rule for every operation: a remote path is always
// read from the server address's own path, whether it starts with "/" or not. With the address
// "https://dav.example.com/dav/", "/Pennova/backups" and "Pennova/backups" both mean
// "https://dav.example.com/dav/Pennova/backups". Empty parts ("a//b", a trailing "/") are dropped,
// each part is percent-encoded, and the parts "." and ".." are refused, so a name can never reach
// outside the address's folder.
#include "platform/core/result.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform::webdav {

class RemotePath {
public:
    // The parts of a remote path, or an error for "." and "..".
    static Result<QStringList> split(const QString& remotePath);
    // "/" followed by the parts joined with "/" ("/" for the root).
    static QString normalize(const QStringList& parts);
    // The URL of the remote path under the server address; folders end with "/".
    static Result<QUrl> resolve(const QUrl& address, const QString& remotePath, bool folder);
};

} // namespace platform::webdav
