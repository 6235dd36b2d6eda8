/*
 * Checks the file helpers against real files: path forms, file name rules, creating and deleting
 * folders, text decoding, zip extraction and atomic writes, plus list reversal. Tests that need
 * files build them in a QTemporaryDir, which removes them when it goes out of scope. Failures are
 * reported through the returned result, so the tests look at ok() before or instead of the value.
 * Several cases fix what is left on disk after a refusal, not just the refusal itself.
 */
#include "lumenkit/utils/file_util.h"

#include "platform/archive/zip_archive.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSep = QDir::separator();

// The QFile destructor flushes and closes the file on return, so callers can read it at once. A
// failed ASSERT leaves only this helper; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FileUtilFolders, FolderPathsEndWithExactlyOneSeparator)
{
    // The first input lacks a separator and gains one, the second already has one and comes back
    // unchanged. Callers can then append a name directly.
    EXPECT_EQ(FileUtil::withTrailingSeparator("/tmp/x"), QDir::toNativeSeparators("/tmp/x") + kSep);
    EXPECT_EQ(FileUtil::withTrailingSeparator(QDir::toNativeSeparators("/tmp/x/")), QDir::toNativeSeparators("/tmp/x/"));
    EXPECT_TRUE(FileUtil::getTempDirPath().endsWith(kSep));
    EXPECT_TRUE(FileUtil::getRoamingDirectory().endsWith(kSep));
    // No mkDirs call comes first: the function is relied on to return a folder that already
    // exists.
    const QString download = FileUtil::getTempDownloadPath();
    EXPECT_EQ(download, FileUtil::getTempDirPath() + "Download" + kSep);
    EXPECT_TRUE(FileUtil::existDir(download));
}

TEST(FileUtilFiles, OnlyAPlainNameCountsAsAFileName)
{
    // A name passes only if joining it to a folder cannot lead elsewhere, so both slash styles and
    // the drive colon are refused on every platform. Two dots in a row are refused even inside a
    // name, as in "a..b.ttf". The last row is built from pieces because a plain C string would end
    // at the NUL.
    const struct {
        QString name;
        bool plain;
    } rows[] = {
        {"霞鹜文楷.ttf", true},   {"a b.otf", true},      {".hidden", true},     {"", false},
        {".", false},            {"..", false},          {"../x.ttf", false},   {"a..b.ttf", false},
        {"fonts/x.ttf", false},  {"fonts\\x.ttf", false}, {"C:x.ttf", false},   {"/etc/passwd", false},
        {QString("x") + QChar(0) + ".ttf", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FileUtil::isPlainFileName(row.name), row.plain) << row.name.toStdString();
}

TEST(FileUtilFiles, ExistenceMkDirsAndDeleteDir)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    writeBytes(file, "x");
    EXPECT_TRUE(FileUtil::existFile(file));
    EXPECT_FALSE(FileUtil::existDir(file));
    EXPECT_FALSE(FileUtil::existFile(dir.path()));
    EXPECT_TRUE(FileUtil::existDir(dir.path()));

    EXPECT_TRUE(FileUtil::mkDirs(dir.filePath("p/q/r")).ok());
    EXPECT_TRUE(FileUtil::mkDirs(dir.filePath("p/q/r")).ok()) << "an existing folder is fine";
    EXPECT_FALSE(FileUtil::mkDirs(file + "/under-a-file").ok()) << "a file in the way is reported";

    writeBytes(dir.filePath("p/q/r/x.txt"), "x");
    EXPECT_TRUE(FileUtil::deleteDir(dir.filePath("p")).ok());
    EXPECT_FALSE(FileUtil::existDir(dir.filePath("p")));
    // deleteDir takes a single file as well as a folder. A path that no longer exists is a
    // failure, so deleting twice is not the same as deleting once.
    EXPECT_TRUE(FileUtil::deleteDir(file).ok());
    EXPECT_FALSE(FileUtil::deleteDir(file).ok()) << "nothing there any more";
}

TEST(FileUtilFiles, DeleteDirRefusesEmptyRootAndHome)
{
    // These are the real root and home of the account running the test, so the refusal has to come
    // before anything is removed. The home path is tried with and without a trailing slash because
    // a plain string comparison would treat the two as different.
    for (const QString& p : {QString(), QString("  "), QDir::rootPath(), QDir::homePath(), QDir::homePath() + "/"})
        EXPECT_FALSE(FileUtil::deleteDir(p).ok()) << p.toStdString();
    EXPECT_TRUE(QDir::home().exists());
}

TEST(FileUtilText, ReadingStrictAndAutoDetected)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.txt");
    // A missing file reads as successful empty text, so callers who must tell missing from empty
    // have to test existence themselves.
    EXPECT_EQ(FileUtil::readFileAsString(missing).value(), "");
    EXPECT_EQ(FileUtil::readFileAsStringAutoEncoding(missing).value(), "");
    EXPECT_FALSE(QFile::exists(missing)) << "reading does not create the file";

    // The same text as the UTF-8 file below, stored as GBK, so both automatic reads must give one
    // identical string.
    writeBytes(dir.filePath("gbk.txt"), "\xB5\xDA\xD2\xBB\xD5\xC2\x20\xBF\xAA\xCA\xBC");
    writeBytes(dir.filePath("utf8.txt"), QString::fromUtf8("第一章 开始").toUtf8());
    writeBytes(dir.filePath("empty.txt"), "");
    // The byte 0xFF cannot occur in UTF-8 and cannot start a GBK character, so both decoders have
    // to fail.
    writeBytes(dir.filePath("neither.txt"), "\xFF\xFE\xFF");
    EXPECT_EQ(FileUtil::readFileAsStringAutoEncoding(dir.filePath("gbk.txt")).value(), QString::fromUtf8("第一章 开始"));
    EXPECT_EQ(FileUtil::readFileAsStringAutoEncoding(dir.filePath("utf8.txt")).value(), QString::fromUtf8("第一章 开始"));
    EXPECT_EQ(FileUtil::readFileAsStringAutoEncoding(dir.filePath("empty.txt")).value(), "");
    const auto neither = FileUtil::readFileAsStringAutoEncoding(dir.filePath("neither.txt"));
    ASSERT_FALSE(neither.ok());
    EXPECT_EQ(neither.error(), QString::fromUtf8("neither.txt：文件既不是 UTF-8 也不是 GBK 编码的文本")) << "names the file";
    EXPECT_FALSE(FileUtil::readFileAsString(dir.filePath("gbk.txt")).ok()) << "strict UTF-8 refuses GBK";

    EXPECT_EQ(FileUtil::detectEncoding("ascii"), FileUtil::TextEncoding::Utf8);
    EXPECT_EQ(FileUtil::detectEncoding("\xD6\xD0\xCE\xC4"), FileUtil::TextEncoding::Gbk);
    // Bytes that fit neither encoding are answered with Utf8, so this result alone does not prove
    // that the text can be decoded.
    EXPECT_EQ(FileUtil::detectEncoding("\xFF\xFF"), FileUtil::TextEncoding::Utf8);
}

TEST(FileUtilZip, ExtractZipFileUnpacksAndAMissingAssetIsReported)
{
    QTemporaryDir dir;
    platform::archive::ZipWriter w(dir.filePath("p.zip"));
    ASSERT_TRUE(w.open().ok());
    ASSERT_TRUE(w.addFile("bg/1.jpg", "jpg").ok());
    // The archive must be committed before it is read. Its entry lies in a subfolder, and neither
    // that nor the destination exists yet, so extraction has to create both.
    ASSERT_TRUE(w.commit().ok());
    const QString dest = FileUtil::withTrailingSeparator(dir.filePath("out"));
    ASSERT_TRUE(FileUtil::extractZipFile(dir.filePath("p.zip"), dest).ok());
    EXPECT_TRUE(FileUtil::existFile(dest + "bg/1.jpg"));
    EXPECT_FALSE(FileUtil::extractZipFile(dir.filePath("nope.zip"), dest).ok());
}

TEST(FileUtilFiles, AWriteCutShortByAFullDiskLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    writeBytes(path, QByteArray(64, 'x'));
    // Declared outside the block so that the result survives while the size limit ends with the
    // block. The later successful write of 3000 bytes depends on the limit being gone.
    platform::Status written;
    {
        FileSizeLimit limit(20); // the disk takes 20 bytes of the new file, then no more
        ASSERT_TRUE(limit.applied());
        written = FileUtil::writeFileAtomically(path, QByteArray(3000, 'p'));
    }
    EXPECT_FALSE(written.ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(64, 'x'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.png"}) << "no partial file is left";

    ASSERT_TRUE(FileUtil::writeFileAtomically(path, QByteArray(3000, 'p')).ok());
    // The handle is at the end of the old content after the first read, so the file is closed and
    // opened again by path to see the replacement.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(3000, 'p'));
}

// The source list must keep its order, since callers may go on using it after taking the reversed
// one.
TEST(ListUtilTest, ReverseListMakesANewList)
{
    const QList<int> list{1, 2, 3};
    EXPECT_EQ(ListUtil::reverseList(list), (QList<int>{3, 2, 1}));
    EXPECT_EQ(list, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(ListUtil::reverseList(QList<int>{}).isEmpty());
}
