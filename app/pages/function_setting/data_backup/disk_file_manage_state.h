#pragma once
// The rows of the remote backup files page: one archive of the chosen store each, with the texts
// the card shows and the remote entry an import needs.
#include "app/network/entity/items_entity.h"
#include "platform/webdav/file_info.h"

#include <QList>
#include <QString>
#include <optional>

enum class DiskType { webdav, aliyun };

struct DiskFile {
    DiskType type = DiskType::webdav;
    std::optional<QString> name;
    QString sizeText;
    QString timeText;
    // The WebDAV listing's entry, for a WebDAV row.
    platform::webdav::FileInfo webdavFile;
    // The drive's item, for a drive row.
    ItemsEntity driveFile;

    // "DiskType.webdav" or "DiskType.aliyun".
    static QString typeText(DiskType type);
};

struct DiskFileManageState {
    QList<DiskFile> list;
};
