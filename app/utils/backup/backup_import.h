#pragma once
// Merging another device's backup archive into this one, all or nothing. The archive is unpacked
// into a temporary folder of its own (hostile names, an unpacked size past the limit or a bomb-like
// compression ratio refuse it whole); the document is read and every list and setting row checked
// before anything is written; then all lists merge in one store transaction, whose last step
// writes the settings (when the archive's are not older), and only after the commit do the
// pictures of the cover archive move into the cover folder. On any failure the store and the
// preferences stay as they were and the reason is returned in words for the user.
#include "app/network/entity/backup_entity.h"
#include "platform/archive/zip_archive.h"
#include "platform/core/result.h"

#include <QString>

class BackupImport {
public:
    // fileName: the archive's name as it was listed, which names its entries.
    static platform::Status importArchive(const QString& fileName, const QString& archivePath);
    // The merge of a read document (books, volumes, chapters of a known book and volume, then the
    // other lists in their fixed order) and the restore of its settings, as one transaction.
    static platform::Status mergeDocument(BackupEntity document);

    static platform::archive::ZipLimits limits();
};
