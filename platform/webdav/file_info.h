#pragma once
// One entry of a WebDAV folder listing.
#include <QDateTime>
#include <QString>

namespace platform::webdav {

struct FileInfo {
    QString path;        // remote path from the server address, "/Pennova/backups/2024_03_05_14_07_09.zip"
    QString name;        // the last part of the path, "2024_03_05_14_07_09.zip"
    qint64 size = 0;     // bytes; 0 for folders and when the server gives none
    QDateTime created;   // invalid when the server gives none
    QDateTime modified;  // invalid when the server gives none
    bool isDir = false;
};

} // namespace platform::webdav
