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

// How an import ended. An unreadable archive can never be merged, here or on any device: its
// bytes are no archive (cut, foreign), it breaks the unpacking limits or holds unsafe names, it has
// no document under its own name (renamed, missing) or a document or setting that does not read.
// Anything else that stops a merge is this device's (a temporary folder, the store, the settings
// file) and a later try may succeed. Either way nothing stored was changed.
class ImportOutcome {
public:
    enum class Kind {
        Merged,
        MergedWithoutPictures,  // the records are in; some cover or background pictures are not
        Unreadable,
        NotMerged,
    };
    static ImportOutcome merged() { return ImportOutcome(Kind::Merged, {}); }
    static ImportOutcome unreadable(QString why) { return ImportOutcome(Kind::Unreadable, std::move(why)); }
    static ImportOutcome notMerged(QString why) { return ImportOutcome(Kind::NotMerged, std::move(why)); }
    static ImportOutcome mergedWithoutPictures(QString why) { return ImportOutcome(Kind::MergedWithoutPictures, std::move(why)); }

    Kind kind() const { return _kind; }
    // Merged whole, pictures included.
    bool ok() const { return _kind == Kind::Merged; }
    // The records are in the store (the archive need not be merged again).
    bool recordsMerged() const { return _kind == Kind::Merged || _kind == Kind::MergedWithoutPictures; }
    bool isUnreadable() const { return _kind == Kind::Unreadable; }
    // Why not (or, merged without pictures, what is missing), in words for the user.
    const QString& error() const { return _why; }
    // Merged whole, or why not.
    platform::Status status() const { return ok() ? platform::Status::success() : platform::Status::failure(_why); }

private:
    ImportOutcome(Kind kind, QString why) : _kind(kind), _why(std::move(why)) {}
    Kind _kind;
    QString _why;
};

class BackupImport {
public:
    // fileName: the archive's name as it was listed, which names its entries.
    static ImportOutcome importArchive(const QString& fileName, const QString& archivePath);
    // The merge of a read document (books, volumes, chapters of a known book and volume, then the
    // other lists in their fixed order) and the restore of its settings, as one transaction.
    static platform::Status mergeDocument(BackupEntity document);

    static platform::archive::ZipLimits limits();
};
