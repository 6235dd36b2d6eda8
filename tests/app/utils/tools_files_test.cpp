// Folder housekeeping, colours and text helpers of Tools.
#include "app/utils/tools_util.h"

#include "app/config/global.h"
#include "lumenkit/widgets/overlay/rv_loading_overlay.h"
#include "support/overlay_fixture.h"

#include <QDesktopServices>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The ASSERT macros return from this helper alone, so a failure here is recorded while the calling
// test runs on. The default `modified` is an invalid QDateTime, which leaves the file with the
// time the system gave it.
void writeFile(const QString& path, const QByteArray& content, const QDateTime& modified = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    // The data must reach the file first: a later flush would stamp the time anew.
    ASSERT_TRUE(f.flush());
    if (modified.isValid())
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Each test gets its own temporary folder, which QTemporaryDir deletes with the fixture. path()
// just builds a name inside it and creates nothing, so path("missing") stands for a folder that
// does not exist.
class ToolsFolderTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString path(const QString& name) const { return tmp.filePath(name); }
    // `count` files whose modification times rise with their number: file0 is the oldest.
    void makeFiles(const QString& folder, int count)
    {
        QDir().mkpath(folder);
        // The files are spaced one minute apart from a base ten days back, so their order does not
        // depend on how fast they are written. file20 lands at base + 1200 s, still well in the
        // past.
        const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-10);
        for (int i = 0; i < count; ++i)
            writeFile(QDir(folder).filePath(QStringLiteral("file%1").arg(i)), "x", base.addSecs(i * 60));
    }
};

TEST_F(ToolsFolderTest, CleanFolderKeepsTheTwentyNewestFiles)
{
    const QString folder = path("archive");
    // One file more than the limit, so exactly one has to go: file0, whose time is the base
    // itself.
    makeFiles(folder, 21);
    Tools::cleanFolderKeepRecent(folder);
    const QStringList left = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(left.size(), 20);
    EXPECT_FALSE(left.contains("file0")) << "the oldest file should go";
    EXPECT_TRUE(left.contains("file20"));
}

TEST_F(ToolsFolderTest, CleanFolderLeavesTwentyFilesAndSubFoldersAlone)
{
    // The boundary case: with exactly twenty files nothing is over the limit, so nothing may be
    // deleted.
    const QString exact = path("exact");
    makeFiles(exact, 20);
    Tools::cleanFolderKeepRecent(exact);
    EXPECT_EQ(QDir(exact).entryList(QDir::Files).size(), 20);

    const QString mixed = path("mixed");
    makeFiles(mixed, 5);
    // Five files and thirty folders make 35 entries. If folders counted towards the limit of
    // twenty, something would be deleted here, so the two counts below show that files alone are
    // counted and removed.
    for (int i = 0; i < 30; ++i)
        QDir(mixed).mkdir(QStringLiteral("sub%1").arg(i));
    Tools::cleanFolderKeepRecent(mixed);
    EXPECT_EQ(QDir(mixed).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(QDir(mixed).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 30);

    Tools::cleanFolderKeepRecent(path("missing")); // nothing happens
    // Cleaning must not create the folder it was asked to clean.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

TEST_F(ToolsFolderTest, HasChildFile)
{
    EXPECT_FALSE(Tools::hasChildFile(path("missing")));
    QDir().mkpath(path("empty"));
    EXPECT_FALSE(Tools::hasChildFile(path("empty")));
    QDir().mkpath(path("withDir/sub"));
    // A sub-folder is enough for a true answer, even though it holds no file itself.
    EXPECT_TRUE(Tools::hasChildFile(path("withDir")));
    QDir().mkpath(path("withHidden"));
    // On Unix a leading dot hides a file, and a QDir listing omits hidden entries unless
    // QDir::Hidden is asked for. The folder must still count as not empty.
    writeFile(path("withHidden/.hidden"), "x");
    EXPECT_TRUE(Tools::hasChildFile(path("withHidden")));
}

TEST_F(ToolsFolderTest, CopyDirectoryCopiesTheTreeAndReplacesFiles)
{
    QDir().mkpath(path("src/inner/deeper"));
    writeFile(path("src/a.txt"), "new a");
    writeFile(path("src/inner/b.txt"), "b");
    writeFile(path("src/inner/deeper/c.txt"), "c");
    // The target already holds a.txt with other content and a keep.txt that the source lacks, so
    // the copy has one file to replace and one to leave alone.
    QDir().mkpath(path("dst"));
    writeFile(path("dst/a.txt"), "old a");
    writeFile(path("dst/keep.txt"), "keep");

    const auto result = Tools::copyDirectoryPath(path("src"), path("dst"));
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_TRUE(result.value());
    // A file that cannot be opened reads as "<missing>", so a comparison tells an absent file from
    // an empty one.
    auto read = [&](const char* name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(read("dst/a.txt"), "new a");
    EXPECT_EQ(read("dst/inner/b.txt"), "b");
    EXPECT_EQ(read("dst/inner/deeper/c.txt"), "c");
    // The copy merges into the target: what the source does not have stays there.
    EXPECT_EQ(read("dst/keep.txt"), "keep");

    // None of the three target levels exists yet, so the copy has to create the parents too.
    EXPECT_TRUE(Tools::copyDirectoryPath(path("src"), path("new/target/deep")).value());
    EXPECT_EQ(read("new/target/deep/inner/b.txt"), "b");
}

TEST_F(ToolsFolderTest, CopyDirectoryFromMissingSourceGivesFalseAndCreatesNothing)
{
    // A missing source is not an error: the result is ok and carries false. A copy that fails
    // part-way gives an error instead, as the next test expects, so callers have to look at both
    // ok() and value().
    const auto result = Tools::copyDirectoryPath(path("nope"), path("target"));
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.value());
    EXPECT_FALSE(QFileInfo::exists(path("target")));
}

TEST_F(ToolsFolderTest, CopyDirectoryReportsAFailedCopy)
{
    QDir().mkpath(path("src"));
    writeFile(path("src/a.txt"), "a");
    // A regular file occupies the target path, so no folder can be made there and a.txt has
    // nowhere to go.
    writeFile(path("blocker"), "a file where the target folder should be");
    const auto result = Tools::copyDirectoryPath(path("src"), path("blocker"));
    EXPECT_FALSE(result.ok());
}

TEST_F(ToolsFolderTest, EntriesInNameOrderCompareNumbersByValue)
{
    const QString root = tmp.path();
    for (const char* name : {"第10章.txt", "第2章.txt", "第1章.txt", "b.txt", "a10.txt", "a9.txt", "a09.txt", "a.txt"})
        writeFile(root + QStringLiteral("/") + QString::fromUtf8(name), "x");
    QDir().mkpath(root + QStringLiteral("/第3卷"));
    QStringList names;
    // The filter does not exclude "." and "..", yet the expected list has neither, so
    // entriesInNameOrder has to drop them itself.
    for (const QFileInfo& entry : Tools::entriesInNameOrder(root, QDir::Files | QDir::Dirs))
        names << entry.fileName();
    // Digit runs compare as numbers, which puts 第10章 after 第2章. When the values are equal, as in
    // a09 and a9, the name with the leading zero comes first. a.txt leads because '.' sorts before
    // the digits, and the folder 第3卷 takes its place by number among the files instead of being
    // grouped apart.
    EXPECT_EQ(names, (QStringList{"a.txt", "a09.txt", "a9.txt", "a10.txt", "b.txt", QString::fromUtf8("第1章.txt"),
                                  QString::fromUtf8("第2章.txt"), QString::fromUtf8("第3卷"), QString::fromUtf8("第10章.txt")}));
    // Equal names must not be less than each other: std::sort requires a strict ordering from its
    // comparison.
    EXPECT_FALSE(Tools::naturalNameLess(QStringLiteral("a2"), QStringLiteral("a2")));
    // Character by character '9' is greater than '1', so the true answer has to come from
    // comparing whole runs of digits.
    EXPECT_TRUE(Tools::naturalNameLess(QStringLiteral("a99999999999999999999"), QStringLiteral("a100000000000000000000")))
        << "runs longer than 64 bits still compare by value";
}

TEST(ToolsTempUnzip, EndsWithUnzipFolderExistsAndIsNotTheBookImportsFolder)
{
    const QString p = Tools::getTempUnZipPath();
    // The path may use the platform's own separators, hence the conversion. The closing slash lets
    // a caller append a file name directly.
    EXPECT_TRUE(QDir::fromNativeSeparators(p).endsWith(QStringLiteral("Unzip/")));
    EXPECT_TRUE(QFileInfo(p).isDir());
    // canonicalPath resolves links and dot segments, so two spellings of one folder would compare
    // equal here and fail the test.
    EXPECT_NE(QDir(p).canonicalPath(), QDir(Global::getTempUnZipPath()).canonicalPath())
        << "a background sync empties its folder and must not take a book import's files";
}

TEST(ToolsSafeDecode, DecodesPercentEscapesOrKeepsTheText)
{
    // Decoding is all or nothing: one broken escape, or bytes that are not UTF-8, gives back the
    // whole input unchanged. A plus sign stays a plus sign and does not become a space, and text
    // that is already non-ASCII may be mixed with escapes.
    const std::pair<const char*, const char*> cases[] = {
        {"a%5Cb.txt", "a\\b.txt"},
        {"%E4%B8%AD%E6%96%87.txt", "中文.txt"},
        {"plain+text", "plain+text"},
        {"100%", "100%"},          // broken escape
        {"%zz", "%zz"},            // not hexadecimal
        {"%FF%FE", "%FF%FE"},      // not UTF-8
        {"中%20文", "中 文"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(Tools::safeDecode(QString::fromUtf8(in)), QString::fromUtf8(expected)) << in;
}

TEST(ToolsColors, HexToColor)
{
    struct Case {
        const char* text;
        std::optional<QRgb> expected;
    };
    // Seven characters are read as a skipped first character and six hex digits, with alpha FF
    // added: "X00FF00" gives FF00FF00. Nine characters are read as alpha, red, green and blue, and
    // the '#' may stand elsewhere: "80FF00#00" gives 80FF0000. Other lengths, signs and non-hex
    // letters give no colour.
    const Case cases[] = {
        {"#FF0000", 0xFFFF0000},   {"#80FF0000", 0x80FF0000}, {"#ff8800", 0xFFFF8800},
        {"X00FF00", 0xFF00FF00},   // the first character is not looked at
        {"FF0000", std::nullopt},  {"#GG0000", std::nullopt}, {"#12", std::nullopt},
        {"", std::nullopt},        {"#-FFFFF", std::nullopt}, {"#FF00000", std::nullopt},
        {"80FF00#00", 0x80FF0000},
    };
    for (const auto& c : cases) {
        const auto color = Tools::hexToColorOrNull(QString::fromLatin1(c.text));
        // Fatal on purpose: past this line both optionals are either filled or empty, so
        // *c.expected is read just when it holds a value.
        ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->rgba(), *c.expected) << c.text;
        }
    }
    EXPECT_EQ(Tools::hexToColorOrNull(QString()), std::nullopt);
    // Text that cannot be parsed falls back to opaque white, or to the colour passed as second
    // argument.
    EXPECT_EQ(Tools::hexToColor(QStringLiteral("#12")).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(Tools::hexToColor(QString(), QColor(Qt::black)).rgba(), 0xFF000000u);
}

TEST(ToolsText, FormatBytes)
{
    // Zero and negative sizes share the bare "0 B"; from 1 on there are two decimals. Units step
    // by 1024, so 1536 is 1.50 KB. The LL suffix matters, since 5 << 40 does not fit a 32-bit int.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 B"},          {-10, "0 B"},       {1, "1.00 B"},
        {1023, "1023.00 B"}, {1024, "1.00 KB"},  {1536, "1.50 KB"},
        {1048576, "1.00 MB"}, {5LL << 40, "5.00 TB"},
    };
    for (const auto& [n, expected] : cases)
        EXPECT_EQ(Tools::formatBytes(n), QString::fromLatin1(expected)) << n;
}

TEST(ToolsText, RegularFromContent)
{
    // The text is trimmed first, and a short one is just escaped. A longer one keeps its head and
    // tail around a gap of at most its length plus 20: 7 characters give 3 + 3 and {0,27}, 12 give
    // 4 + 4 and {0,32}. The cut comes before the escaping, so "(a*b" counts as four characters
    // although its pattern is longer.
    const std::pair<const char*, const char*> cases[] = {
        {"  abc  ", "abc"},
        {"ab.c", "ab\\.c"},
        {"一二三四五六七", "一二三.{0,27}五六七"},
        {"一二三四五六七八九", "一二三.{0,29}七八九"},
        {"一二三四五六七八九十壹贰", "一二三四.{0,32}九十壹贰"},
        {"(a*b)ccccc[x+y]", "\\(a\\*b.{0,35}x\\+y\\]"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(Tools::getRegularFromContent(QString::fromUtf8(in)), QString::fromUtf8(expected)) << in;
}

TEST(ToolsText, RegularFromContentAlwaysCompilesAndFindsTheText)
{
    // These texts are full of pattern characters or of emoji. An emoji takes two UTF-16 units, so
    // a head or tail cut between them would leave half a character, which could neither compile
    // nor match properly.
    const char* texts[] = {"a|b", "((((((((((", "\\d+$^", "😀😀😀😀😀😀😀😀", "你好😀世界和平😀", "[]{}?*+.^$/-"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        const QRegularExpression re(Tools::getRegularFromContent(text),
                                    QRegularExpression::DotMatchesEverythingOption);
        ASSERT_TRUE(re.isValid()) << t << " " << re.errorString().toStdString();
        // The surrounding text shows that the pattern is not anchored and finds its source inside
        // a longer passage.
        EXPECT_TRUE(re.match(QStringLiteral("前文") + text + QStringLiteral("后文")).hasMatch()) << t;
    }
}

} // namespace

namespace tools_open_in_finder_test {

// Takes the place of the system's file opener and notes, for every open, the address and whether
// the loading overlay stood over the window at that moment.
class FileOpener : public QObject {
    Q_OBJECT
public:
    // The overlay is borrowed, not owned, and has to outlive this object.
    explicit FileOpener(RvOverlayHost* overlay) : _overlay(overlay) {}
    QStringList opened;

public Q_SLOTS:
    // This must stay a slot with this name: QDesktopServices calls the handler through the
    // meta-object by the string "open".
    void open(const QUrl& url)
    {
        const bool covered = _overlay->loading() && _overlay->loading()->isVisible()
                             && _overlay->loading()->message() == QStringLiteral("加载中...");
        // The overlay's state goes into the same string as the path, so one list comparison checks
        // the order of the opens and the cover during each.
        opened << QDir::fromNativeSeparators(url.toLocalFile()) + (covered ? " (under the overlay)" : "");
    }

private:
    RvOverlayHost* _overlay;
};

class OpenInFinderTest : public OverlayFixture {};

TEST_F(OpenInFinderTest, OpensTheFolderThenTheFileUnderTheLoadingOverlay)
{
    FileOpener opener(overlay);
    // The handler takes over the "file" scheme for the whole process, so no real program starts.
    // It has to be removed again before the local opener goes out of scope.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    Tools::openInFinder(QStringLiteral("/tmp/exports/第1章.txt"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // The containing folder is derived from the file's path and opened first.
    EXPECT_EQ(opener.opened, (QStringList{"/tmp/exports (under the overlay)", "/tmp/exports/第1章.txt (under the overlay)"}));
    // Read straight after the call, with no event loop in between, so openInFinder has to take the
    // overlay down before it returns.
    EXPECT_EQ(overlay->loading(), nullptr) << "hidden afterwards";
}

} // namespace tools_open_in_finder_test

#include "tools_files_test.moc"
