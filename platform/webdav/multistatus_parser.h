#pragma once
// Reads the answer to a PROPFIND of depth 1 (a DAV: multistatus document) into the entries of the
// folder: the folder's own entry is left out, and so is any entry whose name could not stand as
// one file name here (empty, ".", "..", or holding "/" or "\" once decoded), since callers build
// local and remote paths from names.
// Memory: the document is an answer held in memory, at most Request::kDefaultMaxBodyBytes (64 MiB)
// by the HTTP client; the entries read from it take no more than its own size again.
#include "platform/core/result.h"
#include "platform/webdav/file_info.h"

#include <QByteArray>
#include <QList>

namespace platform::webdav {

class MultistatusParser {
public:
    // folderPath: the remote path that was listed, as RemotePath::normalize gives it; the entries'
    // paths are that path and their names. folderUrlPath: the decoded URL path that was asked
    // for, which tells the folder's own entry apart.
    static Result<QList<FileInfo>> parse(const QByteArray& xml, const QString& folderPath, const QString& folderUrlPath);
};

} // namespace platform::webdav
