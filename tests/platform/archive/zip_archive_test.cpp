/*
 * Exercises writing, reading, checking and extracting zip archives on real files inside a
 * temporary folder. Archives come from ZipWriter, whose output appears at commit, or from
 * writeRawZip where a test needs names or entries of its own making. The readers and the extractor
 * return a result that holds either a value or an error text, and limits on sizes, entry count and
 * compression ratio can be passed in. Many tests then look at the destination folder, since a
 * failed or stopped extraction must leave no files there.
 */
#include "platform/archive/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include "support/raw_zip.h"

using namespace platform::archive;

namespace {

// A file that cannot be opened gives a marker text, so a comparison can tell it from an empty
// file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE returns from the function it stands in, so the helper has to be void. On failure it
// leaves the helper alone and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class ZipTest : public ::testing::Test {
protected:
    // Only builds the name; nothing is created. The folder and its content are removed with the
    // fixture after each test.
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ZipTest, WriterAndReaderRoundTripInOrderWithFoldersAndStoredEntries)
{
    QFile local(path("cover.png"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("png-bytes");
    local.close();

    ZipWriter writer(path("book.zip"));
    ASSERT_TRUE(writer.open().ok());
    // The last argument turns compression off. EPUB wants this entry first and stored, which is
    // why the order of entries matters as well.
    ASSERT_TRUE(writer.addFile("mimetype", "application/epub+zip", false).ok());
    ASSERT_TRUE(writer.addDirectory(QString::fromUtf8("书/")).ok());
    ASSERT_TRUE(writer.addFile(QString::fromUtf8("书/第一章.txt"), QString::fromUtf8("正文").toUtf8()).ok());
    ASSERT_TRUE(writer.addLocalFile("covers/cover.png", path("cover.png")).ok());
    ASSERT_TRUE(writer.addFile("empty.txt", {}).ok());
    EXPECT_FALSE(QFile::exists(path("book.zip"))) << "nothing appears before commit";
    ASSERT_TRUE(writer.commit().ok());

    auto entries = readZip(path("book.zip"));
    ASSERT_TRUE(entries.ok()) << entries.error().toStdString();
    // The folder counts as an entry of its own, and the entries come back in the order they were
    // added.
    ASSERT_EQ(entries->size(), 5);
    EXPECT_EQ(entries->at(0).name, "mimetype");
    EXPECT_EQ(entries->at(0).data, "application/epub+zip");
    EXPECT_TRUE(entries->at(1).isDir);
    EXPECT_EQ(entries->at(2).name, QString::fromUtf8("书/第一章.txt"));
    EXPECT_EQ(entries->at(2).data, QString::fromUtf8("正文").toUtf8());
    EXPECT_EQ(entries->at(3).data, "png-bytes");
    EXPECT_TRUE(entries->at(4).data.isEmpty());

    auto fromBytes = readZipBytes(readFile(path("book.zip")));
    ASSERT_TRUE(fromBytes.ok());
    EXPECT_EQ(fromBytes->size(), 5);
}

TEST_F(ZipTest, UncommittedWriterLeavesNoFile)
{
    {
        // The inner scope destroys the writer without a commit.
        ZipWriter writer(path("gone.zip"));
        ASSERT_TRUE(writer.open().ok());
        ASSERT_TRUE(writer.addFile("a", "b").ok());
    }
    EXPECT_FALSE(QFile::exists(path("gone.zip")));
}

TEST_F(ZipTest, GbkNamesFromWindowsToolsAreDecoded)
{
    // The name's bytes are not valid UTF-8, so reading them as such would garble it. The reader
    // has to recognise the GBK encoding.
    writeRawZip(path("gbk.zip"), {{"\xCA\xE9/\xD6\xD0\xCE\xC4.txt", "x"}});
    auto entries = readZip(path("gbk.zip"));
    ASSERT_TRUE(entries.ok());
    EXPECT_EQ(entries->at(0).name, QString::fromUtf8("书/中文.txt"));
}

TEST_F(ZipTest, ExtractRecreatesTheTreeAndASecondRunOverwrites)
{
    // Four entries, but filesWritten is 2: folders are made without being counted.
    writeRawZip(path("a.zip"), {{"book/", ""}, {"book/vol/", ""}, {"book/vol/1.txt", "one"}, {"top.txt", "top"}});
    const QString dest = path("out/nested");
    QDir().mkpath(dest);
    // The destination exists and holds a file already, so extraction has to merge into it rather
    // than replace the folder.
    QFile other(dest + "/keep.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("mine");
    other.close();

    auto first = extractZip(path("a.zip"), dest);
    ASSERT_TRUE(first.ok()) << first.error().toStdString();
    EXPECT_EQ(first->filesWritten, 2);
    EXPECT_EQ(readFile(dest + "/book/vol/1.txt"), "one");
    EXPECT_EQ(readFile(dest + "/keep.txt"), "mine") << "files not in the archive stay";

    writeRawZip(path("b.zip"), {{"book/vol/1.txt", "changed"}});
    ASSERT_TRUE(extractZip(path("b.zip"), dest).ok());
    EXPECT_EQ(readFile(dest + "/book/vol/1.txt"), "changed");
    // Lists the parent, hidden entries included, because a staging folder could lie beside the
    // destination.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"nested"}) << "no staging folder left behind";
}

TEST_F(ZipTest, EntriesThatWouldLeaveTheDestinationAreRefused)
{
    // A bad name does not fail the whole extraction: the six entries are listed as refused and the
    // seventh is still written. The second name goes down one level and up two, so it would end
    // beside the destination. The true marks a symbolic link, whose data is its target.
    writeRawZip(path("evil.zip"), {{"../escape.txt", "x"},
                                   {"a/../../escape2.txt", "x"},
                                   {"/abs.txt", "x"},
                                   {"C:/win.txt", "x"},
                                   {"..\\back.txt", "x"},
                                   {"link", "/etc/passwd", true},
                                   {"ok.txt", "fine"}});
    const QString dest = path("dest");
    auto summary = extractZip(path("evil.zip"), dest);
    ASSERT_TRUE(summary.ok()) << summary.error().toStdString();
    EXPECT_EQ(summary->filesWritten, 1);
    EXPECT_EQ(summary->refused.size(), 6);
    EXPECT_EQ(readFile(dest + "/ok.txt"), "fine");
    // Both climbing names would land here, one level above the destination.
    EXPECT_FALSE(QFile::exists(path("escape.txt")));
    EXPECT_FALSE(QFile::exists(path("escape2.txt")));
    EXPECT_FALSE(QFileInfo(dest + "/link").exists());
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ok.txt"});
}

TEST_F(ZipTest, CapsStopOversizedArchivesAndNothingReachesTheDestination)
{
    // Each entry fits the limit of 1000 bytes, but together they make 1200. It is the running
    // total that has to stop the archive, and then the first entry must not be delivered either.
    writeRawZip(path("big.zip"), {{"a.txt", QByteArray(600, 'a')}, {"b.txt", QByteArray(600, 'b')}});
    ZipLimits size;
    size.maxTotalBytes = 1000;
    EXPECT_FALSE(extractZip(path("big.zip"), path("d1"), size).ok());
    EXPECT_TRUE(QDir(path("d1")).entryList(QDir::Files).isEmpty()) << "the first entry was not moved in";
    EXPECT_FALSE(readZip(path("big.zip"), size).ok());

    ZipLimits count;
    count.maxEntries = 1;
    EXPECT_FALSE(extractZip(path("big.zip"), path("d2"), count).ok());
}

TEST_F(ZipTest, EveryDeflateLevelReadsBackAndTheFastestStillCompresses)
{
    // Repeated words with a changing number: about 200000 bytes that compress well without being
    // one single run.
    QByteArray text;
    for (int i = 0; text.size() < 200000; ++i)
        text += QByteArray::number(i % 977) + " words of a chapter, ";
    // Level 0 has to compress too. The archive holds the text twice and must still be smaller than
    // one copy, which stored entries could never be.
    for (int level : {0, 1, 9}) {
        SCOPED_TRACE(level);
        const QString archive = path(QStringLiteral("level%1.zip").arg(level));
        writeFile(path(QStringLiteral("source.txt")), text);
        ZipWriter w(archive);
        ASSERT_TRUE(w.open().ok());
        w.setCompressionLevel(level);
        ASSERT_TRUE(w.addFile(QStringLiteral("a.txt"), text).ok());
        ASSERT_TRUE(w.addLocalFile(QStringLiteral("b.txt"), path(QStringLiteral("source.txt"))).ok());
        ASSERT_TRUE(w.commit().ok());
        auto entries = readZip(archive);
        ASSERT_TRUE(entries.ok());
        EXPECT_EQ(entries->at(0).data, text);
        EXPECT_EQ(entries->at(1).data, text);
        EXPECT_LT(QFileInfo(archive).size(), text.size()) << "deflated, not stored";
    }
}

TEST_F(ZipTest, TheCompressionRatioCapStopsABombButPassesSmallAndOrdinaryEntries)
{
    // Two MiB of one byte deflate to a few KiB: far past a ratio of 100.
    const QByteArray bomb(2 * 1024 * 1024, 'z');
    // The multiplication scatters the numbers, so the digits hardly repeat and the ratio stays far
    // below 100, although the text is as long as the bomb.
    QByteArray prose;
    for (int i = 0; prose.size() < 2 * 1024 * 1024; ++i)
        prose += QByteArray::number(qint64(i) * 2654435761LL % 1000003) + ' ';
    {
        ZipWriter w(path("bomb.zip"));
        ASSERT_TRUE(w.open().ok());
        // 4096 equal bytes deflate to some 30 bytes, a ratio above 100. The entry must pass all
        // the same, so the cap has to spare small entries.
        ASSERT_TRUE(w.addFile(QStringLiteral("small.txt"), QByteArray(4096, 'a')).ok());
        ASSERT_TRUE(w.addFile(QStringLiteral("prose.txt"), prose).ok());
        ASSERT_TRUE(w.commit().ok());
    }
    {
        ZipWriter w(path("bomb2.zip"));
        ASSERT_TRUE(w.open().ok());
        ASSERT_TRUE(w.addFile(QStringLiteral("bomb.txt"), bomb).ok());
        ASSERT_TRUE(w.commit().ok());
    }
    ZipLimits limits;
    limits.maxCompressionRatio = 100;
    auto ordinary = readZip(path("bomb.zip"), limits);
    ASSERT_TRUE(ordinary.ok()) << "a small run of one byte and ordinary text pass: " << ordinary.error().toStdString();
    EXPECT_EQ(ordinary->at(1).data, prose);

    auto refused = extractZip(path("bomb2.zip"), path("out"), limits);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QStringLiteral("压缩比"))) << refused.error().toStdString();
    EXPECT_TRUE(QDir(path("out")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(readZip(path("bomb2.zip")).ok()) << "no ratio limit unless one is asked for";
}

TEST_F(ZipTest, BrokenOrMissingArchivesFailWithAMessage)
{
    QFile junk(path("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Starts with the signature of a local file header, so a look at the first four bytes is not
    // enough to reject it.
    junk.write("PK\x03\x04 this is not really a zip");
    junk.close();
    for (const QString& p : {path("junk.zip"), path("missing.zip")}) {
        auto r = extractZip(p, path("d"));
        ASSERT_FALSE(r.ok());
        EXPECT_FALSE(r.error().isEmpty());
        EXPECT_FALSE(readZip(p).ok());
    }
    EXPECT_FALSE(readZipBytes("nonsense").ok());
}

TEST(ZipNames, SafeEntryNames)
{
    // Two dots are refused only as a whole path component; inside or at the start of a longer name
    // they are fine.
    for (const char* ok : {"a.txt", "a/b/c.txt", "a/", "x..y.txt", "..hidden"})
        EXPECT_TRUE(isSafeEntryName(ok)) << ok;
    // "a/.." would stay within the destination, yet any such component is refused. A drive letter
    // counts in either case and without a slash, and a backslash is refused because Windows treats
    // it as a separator.
    for (const char* bad : {"", "../a", "a/../../b", "/a", "C:/a", "c:", "a\\b", "..", "a/.."})
        EXPECT_FALSE(isSafeEntryName(bad)) << bad;
}

TEST_F(ZipTest, DestinationWithATrailingSeparatorGetsNoStagingFolderInside)
{
    writeRawZip(path("t.zip"), {{"x.txt", "x"}});
    // A staging name formed by appending to this path would lie inside the destination instead of
    // beside it.
    const QString dest = QDir::toNativeSeparators(path("slash")) + QDir::separator();
    ASSERT_TRUE(extractZip(path("t.zip"), dest).ok());
    EXPECT_EQ(QDir(path("slash")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"x.txt"});
}

// An archive whose headers own up to a bomb (or to an entry over the entry bound) is refused
// before a single byte is unpacked; one that is stopped half way leaves nothing behind.
TEST_F(ZipTest, AnnouncedBombsAndOversizedEntriesAreRefusedBeforeUnpackingAndAStopLeavesNothing)
{
    writeRawZip(path("bomb.zip"), {{"book/ch.txt", QByteArray(4 * 1024 * 1024, 'z')}});
    // The small entry comes first and is within the bound, so unpacking in order would have
    // written it before meeting the big one.
    writeRawZip(path("big.zip"), {{"book/small.txt", "a"}, {"book/big.txt", QByteArray(3000, 'q')}});
    ZipLimits ratio;
    ratio.maxCompressionRatio = 100;
    ZipLimits entry;
    entry.maxEntryBytes = 2000;
    const struct {
        const char* what;
        QString archive;
        ZipLimits limits;
        QString error;
    } cases[] = {
        {"ratio bomb", path("bomb.zip"), ratio, QStringLiteral("压缩包内的文件压缩比异常，可能是恶意文件")},
        {"entry over its bound", path("big.zip"), entry, QStringLiteral("压缩包内的文件过大：book/big.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays 0 unless progress reports unpacked bytes, which is how the test sees that the
        // headers alone led to the refusal.
        qint64 unpacked = 0;
        const ZipProgress progress = [&](qint64 done, qint64) {
            unpacked = done;
            return true;
        };
        auto extracted = extractZip(c.archive, path("out"), c.limits, progress);
        ASSERT_FALSE(extracted.ok());
        EXPECT_EQ(extracted.error(), c.error);
        EXPECT_EQ(unpacked, 0) << "refused from the headers";
        EXPECT_FALSE(QFileInfo::exists(path("out/book")));
        auto read = readZip(c.archive, c.limits);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), c.error);
    }

    qint64 total = 0;
    // Returning false stops the extraction. At 0 bytes it goes on; after small.txt done is 1 and
    // it stops. The announced total is 1 + 3000 = 3001, known before big.txt is unpacked.
    auto stopped = extractZip(path("big.zip"), path("out"), {}, [&](qint64 done, qint64 announced) {
        total = announced;
        return done == 0;  // stops after the first entry
    });
    ASSERT_FALSE(stopped.ok());
    // A stop has its own error value, so callers can tell it from a broken archive.
    EXPECT_EQ(stopped.error(), kStopped);
    EXPECT_EQ(total, 3001) << "the announced total";
    EXPECT_FALSE(QFileInfo::exists(path("out/book")));
}

TEST_F(ZipTest, CheckTellsAnArchiveAtFaultFromADestinationThatCannotBeWritten)
{
    writeRawZip(path("good.zip"), {{"book/", ""}, {"book/a.txt", QByteArray(600, 'a')}, {"b.txt", QByteArray(600, 'b')}});
    // A destination under a plain file cannot be made: the extraction fails, the archive is sound.
    writeFile(path("blocker"), "a file, not a folder");
    ASSERT_FALSE(extractZip(path("good.zip"), path("blocker/out")).ok());
    EXPECT_TRUE(checkZip(path("good.zip")).ok());

    const QByteArray whole = readFile(path("good.zip"));
    // A zip keeps its central directory at the end, so the first half has lost it.
    writeFile(path("cut.zip"), whole.left(whole.size() / 2));
    writeFile(path("foreign.zip"), "%PDF-1.4 not an archive");
    // The two files unpack to 1200 bytes, over this limit. The folder entry counts as well, so the
    // archive has three entries against the two allowed below.
    ZipLimits size;
    size.maxTotalBytes = 1000;
    ZipLimits count;
    count.maxEntries = 2;
    const struct {
        const char* what;
        QString file;
        ZipLimits limits;
    } atFault[] = {
        {"cut part way", path("cut.zip"), {}},
        {"foreign bytes", path("foreign.zip"), {}},
        {"missing", path("missing.zip"), {}},
        {"over the byte limit", path("good.zip"), size},
        {"over the entry limit", path("good.zip"), count},
    };
    for (const auto& c : atFault) {
        SCOPED_TRACE(c.what);
        const auto checked = checkZip(c.file, c.limits);
        ASSERT_FALSE(checked.ok());
        EXPECT_FALSE(checked.error().isEmpty());
    }
}
