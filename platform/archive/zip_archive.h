#pragma once
// ZIP reading and writing on libzip.
//
// Reading yields the entries in the archive's order with their stored names (UTF-8, or GBK as
// written by Chinese Windows tools, decoded to Unicode), folder flags and uncompressed contents.
// Extraction never writes outside the destination: names with "..", absolute paths, drive
// letters, "\" separators and symbolic links are refused (skipped and listed); the entry count and
// the total unpacked size are capped, and so, when asked, are an entry's size and its compression
// ratio; the sizes the headers announce are checked before anything is unpacked (an archive that
// owns up to being a bomb is refused at once) and the bytes really produced while unpacking (one
// that lies is stopped as soon as it passes a bound). Everything is unpacked into a temporary
// folder beside the destination and moved into place only when the whole archive unpacked.
#include "platform/core/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct zip;

namespace platform::archive {

struct ZipEntry {
    QString name;       // as stored, "/" separated; folder entries end with "/"
    bool isDir = false;
    QByteArray data;    // uncompressed content (empty for folders)
};

// Memory: reading holds at most maxTotalBytes of unpacked data (counted as it is produced, the
// sizes in the headers are not trusted) and one entry record for each of at most maxEntries.
struct ZipLimits {
    qint64 maxTotalBytes = qint64(4) * 1024 * 1024 * 1024;  // unpacked, all entries together
    qint64 maxEntries = 100000;
    // The most an entry may unpack to per byte stored (0: no limit). Deflate stays well under
    // 1:1100 on anything; a crafted entry that claims more is a bomb. Entries that unpack to no
    // more than ratioFloorBytes pass whatever their ratio, as small runs of one byte do.
    qint64 maxCompressionRatio = 0;
    qint64 ratioFloorBytes = 1024 * 1024;
    // The most one entry may unpack to (0: no limit of its own).
    qint64 maxEntryBytes = 0;
};

// Told how many unpacked bytes are done of how many the headers announce; answering false stops
// the work with kStopped. Called between reads, from the thread that unpacks.
using ZipProgress = std::function<bool(qint64 done, qint64 total)>;
inline const QString kStopped = QStringLiteral("已取消");

struct ExtractSummary {
    int filesWritten = 0;
    int foldersCreated = 0;
    QStringList refused;  // entry names that would have left the destination, and links
};

Result<QList<ZipEntry>> readZip(const QString& archivePath, const ZipLimits& limits = {});
Result<QList<ZipEntry>> readZipBytes(const QByteArray& bytes, const ZipLimits& limits = {});

// Entries already present in the destination are replaced; other files there stay.
Result<ExtractSummary> extractZip(const QString& archivePath, const QString& destination,
                                  const ZipLimits& limits = {}, const ZipProgress& progress = {});

// Whether every entry of the archive reads whole within the limits, with nothing written and no
// more than one entry held at a time. An extraction can also fail for the destination's sake (a
// full disk); this tells whether the archive itself is at fault.
Status checkZip(const QString& archivePath, const ZipLimits& limits = {});

// True when an entry name may be unpacked under a folder: relative, "/" separated, no ".." part.
bool isSafeEntryName(const QString& name);

// Writes a new archive. Nothing appears at the path until commit() succeeds (libzip writes a
// temporary file and renames it); destroying an uncommitted writer leaves no file behind.
class ZipWriter {
public:
    explicit ZipWriter(QString path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    Status open();
    // The deflate level (1 fastest … 9 smallest) of the entries added after it; 0: libzip's default.
    void setCompressionLevel(int level) { _level = level; }
    // compress false stores the entry as it is (the "mimetype" entry of an EPUB).
    Status addFile(const QString& name, const QByteArray& data, bool compress = true);
    // The file is read when the archive is committed.
    Status addLocalFile(const QString& name, const QString& filePath);
    Status addDirectory(const QString& name);
    Status commit();
    void discard();

private:
    void applyLevel(qint64 index);

    QString _path;
    ::zip* _zip = nullptr;
    int _level = 0;
};

} // namespace platform::archive
