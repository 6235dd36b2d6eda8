/*
 * Unpacks zip archives under limits and writes new ones through libzip. The reading calls open an
 * archive, compare its entry count and announced sizes with the limits, then pull entries one at a
 * time through readEntry, which spends a byte budget shared by the whole archive. Extraction sends
 * those bytes to files in a staging folder, and mergeInto then moves them to the destination.
 * Writing is a sequence on one handle: open, add entries, then commit or discard. Failures come
 * back as Error values whose text is ready for display.
 */
#include "platform/archive/zip_archive.h"

#include "platform/text/strict_decoder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <zip.h>

namespace platform::archive {

namespace zip_archive_detail {

QString libzipError(zip_t* za)
{
    // The text belongs to the archive handle, so it has to be copied before the handle is closed
    // or discarded.
    return QString::fromUtf8(zip_strerror(za));
}

// Decodes the stored name by trying encodings from strictest to loosest. UTF-8 must come before
// GBK because many UTF-8 sequences are also valid GBK: the bytes C3 A9 are one accented letter in
// UTF-8 but pass as a two-byte character in GBK. An entry without a readable name gives an empty
// string, which isSafeEntryName refuses.
QString entryName(zip_t* za, zip_uint64_t index)
{
    const char* raw = zip_get_name(za, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return {};
    const QByteArray bytes(raw);
    if (auto utf8 = text::decodeUtf8Strict(bytes))
        return *utf8;
    if (auto gbk = text::decodeGbkStrict(bytes))
        return *gbk;
    // Neither strict decoder took the bytes, so libzip picks an encoding itself and returns its
    // result as UTF-8.
    const char* guessed = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
    return guessed ? QString::fromUtf8(guessed) : QString();
}

// Tells a link from the attributes alone, without reading the entry. If they can't be read or
// weren't written by a Unix system, the entry counts as an ordinary one, and extraction writes its
// bytes to a regular file.
bool isSymlink(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return false;
    if (opsys != ZIP_OPSYS_UNIX)
        return false;
    // Unix archives keep the file mode in the upper 16 bits: attributes 0xA1FF0000 shift down to
    // 0xA1FF, octal 120777, which is a link with mode 777.
    const mode_t mode = mode_t(attributes >> 16);
    return S_ISLNK(mode);
}

// The most the entry may unpack to by the compression-ratio limit; none when there is no limit.
std::optional<qint64> ratioCap(zip_t* za, zip_uint64_t index, const ZipLimits& limits)
{
    // With a ratio limit of 100 and a floor of 1048576, an entry stored in 5000 bytes gets the
    // floor, since 500000 is less, while one stored in 20000 bytes may unpack to 2000000. If the
    // stored size is unknown it counts as 0, which leaves the floor.
    if (limits.maxCompressionRatio <= 0)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    qint64 stored = 0;
    if (zip_stat_index(za, index, 0, &st) == 0 && (st.valid & ZIP_STAT_COMP_SIZE))
        stored = qint64(st.comp_size);
    return std::max(limits.ratioFloorBytes, stored * limits.maxCompressionRatio);
}

const QString kRatioBomb = QStringLiteral("压缩包内的文件压缩比异常，可能是恶意文件");
const QString kTooBig = QStringLiteral("压缩包解压后过大");

QString entryTooBig(const QString& name)
{
    return QStringLiteral("压缩包内的文件过大：%1").arg(name);
}

// The unpacked bytes done so far and those announced, reported as the work goes.
struct Meter {
    // Held by reference, so the callback must outlive the Meter. An empty callback means the work
    // is never stopped.
    const ZipProgress& progress;
    qint64 total = 0;
    qint64 done = 0;
    bool goOn() const { return !progress || progress(done, total); }
};

// The sizes the central directory announces, checked before any entry is unpacked: an archive
// that says it holds more than the limits allow is refused at once. Returns the announced total.
Result<qint64> checkAnnouncedSizes(zip_t* za, zip_uint64_t count, const ZipLimits& limits)
{
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;  // unpacking counts what it really produces anyway
        // The header field is unsigned 64-bit, so a value beyond the signed range is clamped; a
        // plain cast could turn it negative and slip under the comparisons below.
        const qint64 size = st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                       : qint64(st.size);
        if (const std::optional<qint64> cap = ratioCap(za, i, limits); cap && size > *cap)
            return Error{kRatioBomb};
        if (limits.maxEntryBytes > 0 && size > limits.maxEntryBytes)
            return Error{entryTooBig(entryName(za, i))};
        // Compares with the room left instead of adding first, so a huge size can't overflow the
        // sum. With a limit of 100 and 70 already counted, a size of 40 exceeds the remaining 30,
        // total becomes 101 and the next test refuses the archive.
        total = size > limits.maxTotalBytes - total ? limits.maxTotalBytes + 1 : total + size;
        if (total > limits.maxTotalBytes)
            return Error{kTooBig};
    }
    return total;
}

// Reads one entry with the remaining byte budget; the declared size in the header is not
// trusted, the bytes actually produced are counted.
Result<QByteArray> readEntry(zip_t* za, zip_uint64_t index, qint64& budget, const ZipLimits& limits, Meter& meter)
{
    // The budget is the caller's and carries over from entry to entry, while the ratio cap and the
    // entry limit start afresh for each one. All three are tested before a chunk is appended, so
    // data never grows past them.
    const std::optional<qint64> cap = ratioCap(za, index, limits);
    zip_file_t* zf = zip_fopen_index(za, index, 0);
    if (!zf)
        return Error{QStringLiteral("压缩包已损坏：%1").arg(libzipError(za))};
    // Closes the entry on every return path. The error text below is built before this destructor
    // runs, while zf is still open.
    struct Closer {
        zip_file_t* zf;
        ~Closer() { zip_fclose(zf); }
    } closer{zf};
    QByteArray data;
    char buffer[64 * 1024];
    while (true) {
        // Asked before each read, so a cancel takes effect within one 64 KiB chunk.
        if (!meter.goOn())
            return Error{kStopped};
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n < 0)
            return Error{QStringLiteral("压缩包已损坏：%1").arg(QString::fromUtf8(zip_file_strerror(zf)))};
        // Reading goes on until libzip reports the end, not until the announced size is reached;
        // libzip compares the checksum there, so damaged contents show up as a negative result.
        if (n == 0)
            break;
        budget -= n;
        if (budget < 0)
            return Error{kTooBig};
        if (cap && data.size() + n > *cap)
            return Error{kRatioBomb};
        if (limits.maxEntryBytes > 0 && data.size() + n > limits.maxEntryBytes)
            return Error{entryTooBig(entryName(za, index))};
        data.append(buffer, qsizetype(n));
        meter.done += n;
    }
    return data;
}

// Holds every entry in memory at once. It leaves za open in both outcomes, and the caller must
// discard it.
Result<QList<ZipEntry>> readAll(zip_t* za, const ZipLimits& limits)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0)
        return Error{QStringLiteral("压缩包已损坏")};
    if (count > limits.maxEntries)
        return Error{QStringLiteral("压缩包内的文件过多")};
    // Runs after the count test, so the loop over the headers is bounded by maxEntries too.
    const Result<qint64> announced = checkAnnouncedSizes(za, zip_uint64_t(count), limits);
    if (!announced)
        return Error{announced.error()};
    const ZipProgress none;
    Meter meter{none, *announced};
    QList<ZipEntry> entries;
    entries.reserve(qsizetype(count));
    qint64 budget = limits.maxTotalBytes;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        ZipEntry entry;
        entry.name = entryName(za, i);
        // Only the trailing slash marks a folder. Such an entry is never read, so its data stays
        // empty and it takes nothing from the budget.
        entry.isDir = entry.name.endsWith(QLatin1Char('/'));
        if (!entry.isDir) {
            auto data = readEntry(za, i, budget, limits, meter);
            if (!data)
                return Error{data.error()};
            entry.data = std::move(data).value();
        }
        entries.append(std::move(entry));
    }
    return entries;
}

// The caller owns the returned handle. On failure the result is null and error is filled in; on
// success error is left as it was.
zip_t* openForReading(const QString& path, QString& error)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t e;
        // There is no archive handle to ask when opening fails, so the message is built from the
        // code and copied before zip_error_fini releases it.
        zip_error_init_with_code(&e, code);
        error = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return za;
}

// Discards instead of closing, because an archive that was only read has nothing to write back.
struct ZipDiscard {
    void operator()(zip_t* za) const { zip_discard(za); }
};

// An archive opened for reading, with its entry count within the entry limit.
struct CountedZip {
    std::unique_ptr<zip_t, ZipDiscard> za;
    zip_uint64_t count = 0;
};

Result<CountedZip> openCounted(const QString& path, const ZipLimits& limits)
{
    QString openError;
    // Owned from the start, so the early returns below release the handle; on success it moves
    // into the result.
    std::unique_ptr<zip_t, ZipDiscard> za(openForReading(path, openError));
    if (!za)
        return Error{QStringLiteral("无法打开压缩包：%1").arg(openError)};
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count < 0)
        return Error{QStringLiteral("压缩包已损坏")};
    if (count > limits.maxEntries)
        return Error{QStringLiteral("压缩包内的文件过多")};
    return CountedZip{std::move(za), zip_uint64_t(count)};
}

// Moves everything under `from` into `to`, replacing files of the same relative path.
Status mergeInto(const QString& from, const QString& to)
{
    // Hidden and system entries are listed as well; otherwise dot files from the archive would
    // stay behind in the staging folder.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // Files are only collected during the walk and moved afterwards, since renaming them at once
    // would change the tree while the iterator is still in it. Folders are created right away,
    // which also brings over empty ones.
    QStringList files;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(from).relativeFilePath(path);
        const QFileInfo info(path);
        if (info.isDir()) {
            if (!QDir().mkpath(QDir(to).filePath(rel)))
                return Error{QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(QDir(to).filePath(rel)))};
        } else {
            files.append(rel);
        }
    }
    for (const QString& rel : files) {
        const QString target = QDir(to).filePath(rel);
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QFileInfo existing(target);
        if (existing.isDir())
            return Error{QStringLiteral("无法写入文件（同名文件夹已存在）：%1").arg(QDir::toNativeSeparators(target))};
        // QFile::rename does not replace an existing file, so the old one has to go first.
        if (existing.exists() && !QFile::remove(target))
            return Error{QStringLiteral("无法覆盖文件：%1").arg(QDir::toNativeSeparators(target))};
        if (!QFile::rename(QDir(from).filePath(rel), target))
            return Error{QStringLiteral("无法写入文件：%1").arg(QDir::toNativeSeparators(target))};
    }
    return Status::success();
}

} // namespace zip_archive_detail

using namespace zip_archive_detail;

// Judges the text alone and touches no file. The ".." test is on whole parts: "a/../b" is refused,
// but "a..b/c" passes. A trailing slash yields an empty last part, which is allowed, so folder
// names pass.
bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;  // a drive letter
    if (name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

Result<QList<ZipEntry>> readZip(const QString& archivePath, const ZipLimits& limits)
{
    QString error;
    zip_t* za = openForReading(archivePath, error);
    if (!za)
        return Error{QStringLiteral("无法打开压缩包：%1").arg(error)};
    auto entries = readAll(za, limits);
    // Reached whether readAll succeeded or failed. The entries hold their own copies of the data
    // and don't need the archive any more.
    zip_discard(za);
    return entries;
}

Result<QList<ZipEntry>> readZipBytes(const QByteArray& bytes, const ZipLimits& limits)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from bytes, which must stay
    // unchanged until zip_discard below.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return Error{QStringLiteral("无法读取压缩包")};
    }
    zip_t* za = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!za) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        // The source passes to the archive only when opening succeeds, so here it is still ours to
        // free.
        zip_source_free(source);
        zip_error_fini(&error);
        return Error{QStringLiteral("无法打开压缩包：%1").arg(why)};
    }
    zip_error_fini(&error);
    auto entries = readAll(za, limits);
    zip_discard(za);  // frees the source too
    return entries;
}

// An archive opened with its entry count and announced sizes within the limits; the announced
// total is what progress is measured against.
Result<std::pair<CountedZip, qint64>> openChecked(const QString& path, const ZipLimits& limits)
{
    auto opened = openCounted(path, limits);
    if (!opened)
        return Error{opened.error()};
    const Result<qint64> announced = checkAnnouncedSizes(opened->za.get(), opened->count, limits);
    if (!announced)
        return Error{announced.error()};
    return std::pair<CountedZip, qint64>(std::move(opened).value(), *announced);
}

// Runs the same readEntry checks as extraction and drops each result before the next. Names and
// links are not judged here: an entry extractZip would refuse is still read and counted against
// the budget.
Status checkZip(const QString& archivePath, const ZipLimits& limits)
{
    auto opened = openChecked(archivePath, limits);
    if (!opened)
        return Error{opened.error()};
    zip_t* za = opened->first.za.get();
    const ZipProgress none;
    Meter meter{none, opened->second};
    qint64 budget = limits.maxTotalBytes;
    for (zip_uint64_t i = 0; i < opened->first.count; ++i) {
        if (entryName(za, i).endsWith(QLatin1Char('/')))
            continue;
        if (auto data = readEntry(za, i, budget, limits, meter); !data)
            return Error{data.error()};
    }
    return Status::success();
}

Result<ExtractSummary> extractZip(const QString& archivePath, const QString& destination, const ZipLimits& limits,
                                  const ZipProgress& progress)
{
    auto opened = openChecked(archivePath, limits);
    if (!opened)
        return Error{opened.error()};
    zip_t* za = opened->first.za.get();
    const zip_uint64_t count = opened->first.count;
    Meter meter{progress, opened->second};

    // Cleaning drops a trailing slash, which decides where the staging folder goes: "/tmp/out/"
    // becomes "/tmp/out", whose parent is "/tmp". With the slash kept, the parent would come out
    // as the destination itself.
    const QString destAbs = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    if (!QDir().mkpath(destAbs))
        return Error{QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(destination))};
    // Beside the destination, so the final moves are renames on one file system.
    QTemporaryDir staging(QFileInfo(destAbs).absolutePath() + QStringLiteral("/.unzip-XXXXXX"));
    if (!staging.isValid())
        return Error{QStringLiteral("无法创建临时文件夹：%1").arg(staging.errorString())};

    ExtractSummary summary;
    qint64 budget = limits.maxTotalBytes;
    const QDir stage(staging.path());
    for (zip_uint64_t i = 0; i < count; ++i) {
        const QString name = entryName(za, i);
        // Must come before the target path is built from the name. Refused entries are never read,
        // so they take no budget; the announced total still includes them, and progress may end
        // below it.
        if (!isSafeEntryName(name) || isSymlink(za, i)) {
            summary.refused.append(name);
            continue;
        }
        const QString target = stage.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                return Error{QStringLiteral("无法创建文件夹：%1").arg(name)};
            ++summary.foldersCreated;
            continue;
        }
        auto data = readEntry(za, i, budget, limits, meter);
        if (!data)
            return Error{data.error()};
        // An archive may hold "a/b.txt" without an entry for "a/", so parents are made here. They
        // don't count in foldersCreated.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return Error{QStringLiteral("无法创建文件夹：%1").arg(name)};
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*data) != data->size())
            return Error{QStringLiteral("无法写入文件：%1").arg(name)};
        out.close();
        ++summary.filesWritten;
    }
    // The last chance to cancel, as the merge doesn't ask. It is also the only question put to the
    // callback when no file entry was read. Returning here removes the staging folder through its
    // destructor.
    if (!meter.goOn())
        return Error{kStopped};
    if (auto merged = mergeInto(staging.path(), destAbs); !merged)
        return Error{merged.error()};
    return summary;
}

ZipWriter::ZipWriter(QString path) : _path(std::move(path)) {}

ZipWriter::~ZipWriter()
{
    discard();
}

// Abandons entries still pending from an earlier open, so a writer can be started again.
Status ZipWriter::open()
{
    discard();
    int code = 0;
    _zip = zip_open(QFile::encodeName(_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!_zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return Error{QStringLiteral("无法创建压缩包：%1").arg(why)};
    }
    return Status::success();
}

Status ZipWriter::addFile(const QString& name, const QByteArray& data, bool compress)
{
    if (!_zip)
        return Error{QStringLiteral("压缩包未打开")};
    // libzip reads the data when the archive is committed, so it gets its own copy to free. An
    // empty entry gets no buffer: libzip keeps none for it and would never free one.
    void* copy = nullptr;
    if (!data.isEmpty()) {
        copy = ::malloc(size_t(data.size()));
        if (!copy)
            return Error{QStringLiteral("内存不足")};
        memcpy(copy, data.constData(), size_t(data.size()));
    }
    // Ownership moves in steps: the last argument makes the source free the copy, so the copy is
    // freed by hand only if no source was made. From then on zip_source_free covers both, until
    // zip_file_add succeeds and the archive takes over the source.
    zip_source_t* source = zip_source_buffer(_zip, copy, zip_uint64_t(data.size()), copy ? 1 : 0);
    if (!source) {
        ::free(copy);
        return Error{QStringLiteral("无法写入压缩包：%1").arg(libzipError(_zip))};
    }
    // With the overwrite flag, a second entry of the same name replaces the first instead of
    // failing.
    const zip_int64_t index = zip_file_add(_zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Error{QStringLiteral("无法写入压缩包：%1").arg(libzipError(_zip))};
    }
    if (!compress)
        zip_set_file_compression(_zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    else
        applyLevel(index);
    return Status::success();
}

void ZipWriter::applyLevel(qint64 index)
{
    // At level 0 nothing is set and the entry keeps libzip's default method. The level is read
    // when an entry is added, so a later change doesn't affect earlier entries.
    if (_level > 0)
        zip_set_file_compression(_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(_level));
}

Status ZipWriter::addLocalFile(const QString& name, const QString& filePath)
{
    if (!_zip)
        return Error{QStringLiteral("压缩包未打开")};
    // Checked now because the contents are read only at commit, so the file must also stay in
    // place until then.
    if (!QFileInfo(filePath).isFile())
        return Error{QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(filePath))};
    // Start 0 and length -1 take the file from its beginning to its end.
    zip_source_t* source = zip_source_file(_zip, QFile::encodeName(filePath).constData(), 0, -1);
    if (!source)
        return Error{QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(filePath))};
    const zip_int64_t index = zip_file_add(_zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Error{QStringLiteral("无法写入压缩包：%1").arg(libzipError(_zip))};
    }
    applyLevel(index);
    return Status::success();
}

Status ZipWriter::addDirectory(const QString& name)
{
    if (!_zip)
        return Error{QStringLiteral("压缩包未打开")};
    // libzip adds the trailing slash if the name lacks one. No overwrite flag is passed, so a
    // folder name already in the archive gives an error.
    if (zip_dir_add(_zip, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        return Error{QStringLiteral("无法写入压缩包：%1").arg(libzipError(_zip))};
    return Status::success();
}

// Ends the session either way: afterwards the add methods fail until open is called again.
Status ZipWriter::commit()
{
    if (!_zip)
        return Error{QStringLiteral("压缩包未打开")};
    if (zip_close(_zip) != 0) {
        // A failed zip_close leaves the handle alive, so the message is read first and the handle
        // discarded after.
        const QString why = libzipError(_zip);
        discard();
        return Error{QStringLiteral("无法保存压缩包：%1").arg(why)};
    }
    // A successful zip_close has already freed the handle; clearing the pointer keeps the
    // destructor from discarding it again.
    _zip = nullptr;
    return Status::success();
}

// Can be called repeatedly and does nothing once the handle is gone, as after a successful commit.
void ZipWriter::discard()
{
    if (_zip) {
        zip_discard(_zip);
        _zip = nullptr;
    }
}

} // namespace platform::archive
