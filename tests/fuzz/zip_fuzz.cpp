// The ZIP readers: unpacking a book archive into a folder (extractZip, as the book import does) and
// reading an archive from memory (readZipBytes). Properties: nothing is written outside the
// destination, no link is unpacked, and the unpacked total stays within the limit. (A refused name
// may look safe: a link entry is refused whatever its name.)
#include "fuzz/fuzz_input.h"
#include "platform/archive/zip_archive.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace platform::archive;

namespace {

// Small limits, so that a bomb among the inputs is caught by them quickly.
const ZipLimits kLimits{8 * 1024 * 1024, 200};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (const auto entries = readZipBytes(bytes, kLimits)) {
        qint64 total = 0;
        for (const ZipEntry& entry : *entries)
            total += entry.data.size();
        FUZZ_CHECK(total <= kLimits.maxTotalBytes, QString::number(total));
        FUZZ_CHECK(entries->size() <= kLimits.maxEntries, QString::number(entries->size()));
    }

    QTemporaryDir sandbox(scratchTemplate());
    const QString archive = sandbox.filePath(QStringLiteral("book.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }
    const QString destination = sandbox.filePath(QStringLiteral("out"));
    // Whether it succeeded or refused entries, what it left behind is checked below.
    (void)extractZip(archive, destination, kLimits);
    // Only the archive and the destination may be in the sandbox, whatever happened.
    QDirIterator it(sandbox.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        FUZZ_CHECK(path == archive || path == destination, path);
    }
    qint64 written = 0;
    QDirIterator files(destination, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        FUZZ_CHECK(!info.isSymLink(), info.filePath());
        written += info.size();
    }
    FUZZ_CHECK(written <= kLimits.maxTotalBytes, QString::number(written));
    return 0;
}
