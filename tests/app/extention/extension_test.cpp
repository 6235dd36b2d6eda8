// Path splitting, place holders and path metrics.
#include "app/extention/extension.h"
#include "app/utils/random_util.h"

#include <gtest/gtest.h>

namespace {

// The last separator decides, whichever kind it is: '/', a backslash, or the escaped form %5C,
// which is skipped as three characters. Without a separator both functions return the whole text,
// so "b.txt" is its own folder; a trailing separator gives an empty name.
TEST(StringExt, SplitsAtEitherSeparator)
{
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"C:\\a\\b.txt", "b.txt", "C:\\a"},
        {"a/b", "b", "a"},
        {"a%5Cb.txt", "b.txt", "a"},
        {"b.txt", "b.txt", "b.txt"},
        {"/home/u/x\\y.txt", "y.txt", "/home/u/x"},
        {"dir/", "", "dir"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExt::fileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(StringExt::filePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
    }
    // Positions count from 0: the '/' is at 1 and the backslash at 3, and the later one wins.
    EXPECT_EQ(StringExt::lastSeparatorIndex(QStringLiteral("a/b\\c")), 3);
    EXPECT_EQ(StringExt::lastSeparatorIndex(QStringLiteral("abc")), -1);
    EXPECT_EQ(FileSystemEntityExt::fileName(QFileInfo(QStringLiteral("/tmp/x/y.txt"))), QStringLiteral("y.txt"));
    EXPECT_EQ(FileSystemEntityExt::filePath(QFileInfo(QStringLiteral("/tmp/x/y.txt"))), QStringLiteral("/tmp/x"));
}

TEST(StringExt, TrimUnicodeRemovesEveryKindOfBlankAtTheEndsOnly)
{
    // U+FEFF is not a space to Qt, so QString::trimmed() would leave it in place. The ideographic
    // space between two characters must stay, since only the ends are trimmed.
    const struct {
        const char16_t* text;
        const char16_t* trimmed;
    } cases[] = {
        {u"\u3000\u3000天亮了。\n", u"天亮了。"},
        {u"\uFEFF  a b \t\r\n", u"a b"},
        {u"\u00A0x\u2003", u"x"},
        {u"中\u3000间", u"中\u3000间"},
        {u"\u3000 \n", u""},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringExt::trimUnicode(QString::fromUtf16(c.text)), QString::fromUtf16(c.trimmed))
            << QString::fromUtf16(c.text).toStdString();
}

// Forbidden characters become one underscore apiece, so "C:\x" gives "C__x". Trailing dots are
// dropped, and a name with nothing left, such as "..", becomes "_". Leading dots survive because
// without separators they cannot climb out of the folder.
TEST(StringExt, SafeFileNameNeverLeavesTheFolder)
{
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"nominal: 第一章_2025年03月05日14时07分09秒", "第一章_2025年03月05日14时07分09秒"},
        {"a/b", "a_b"},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"C:\\x", "C__x"},
        {"why?*<>|\"", "why______"},
        {"tab\there\x01", "tab_here_"},
        {"ends with dots...", "ends with dots"},
        {"..", "_"},
        {"", "_"},
        {"《长夜》(第一卷)[青山]", "《长夜》(第一卷)[青山]"},
    };
    for (const auto& c : cases) {
        // The "nominal: " prefix is a label inside the data and is removed from both the input and
        // the expected name.
        const QString in = QString::fromUtf8(c.name).remove(QStringLiteral("nominal: "));
        const QString out = StringExt::safeFileName(in);
        EXPECT_EQ(out, QString::fromUtf8(c.safe).remove(QStringLiteral("nominal: "))) << c.name;
        EXPECT_FALSE(out.contains(u'/') || out.contains(u'\\')) << c.name;
    }
}

// Unlike safeFileName, this refuses a bad name instead of repairing it, and returns an accepted
// one unchanged. Two dots in a row are refused even inside a name, as in "a..png", and %5C counts
// as a separator.
TEST(StringExt, PlainFileNameKeepsOneFileOfItsFolder)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"01.webp", true},
        {"我的背景.jpg", true},
        {"a.b.png", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..%5Cx.png", false},
        {"a..png", false},
        {"sub/x.png", false},
        {"C:\\Users\\x.png", false},
        {"x%5Cy.png", false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> plain = StringExt::plainFileName(QString::fromUtf8(c.name));
        EXPECT_EQ(plain.has_value(), c.plain);
        if (plain)
            EXPECT_EQ(*plain, QString::fromUtf8(c.name));
    }
}

TEST(StringExt2, PlaceHolder)
{
    // An absent value and an engaged optional holding a null string both give the place holder,
    // which is "-" unless the caller passes another.
    EXPECT_EQ(StringExt2::placeHolder(std::optional<QString>()), QStringLiteral("-"));
    EXPECT_EQ(StringExt2::placeHolder(QString()), QStringLiteral("-"));
    EXPECT_EQ(StringExt2::placeHolder(QString(), QStringLiteral("无")), QStringLiteral("无"));
    EXPECT_EQ(StringExt2::placeHolder(std::optional<QString>(QString()), QStringLiteral("无")), QStringLiteral("无"));
    EXPECT_EQ(StringExt2::placeHolder(QStringLiteral("书")), QStringLiteral("书"));
}

TEST(PathEx, MetricOfTheFirstContour)
{
    QPainterPath path;
    // The first contour is a 3-4-5 triangle side: 30 across and 40 down give 50. The second is 100
    // long, so measuring the whole path would give 150.
    path.moveTo(0, 0);
    path.lineTo(30, 40);
    path.moveTo(100, 100);
    path.lineTo(200, 100);
    const auto metric = PathEx::computeMetric(path);
    ASSERT_TRUE(metric);
    EXPECT_DOUBLE_EQ(metric->length(), 50.0);

    EXPECT_FALSE(PathEx::computeMetric(QPainterPath()));
    // A lone moveTo leaves a path that has a position but no segment, and it yields no metric,
    // just like an empty path.
    QPainterPath lonely;
    lonely.moveTo(5, 5);
    EXPECT_FALSE(PathEx::computeMetric(lonely));
}

TEST(RandomUtil, StaysInRange)
{
    for (int i = 0; i < 50; ++i) {
        // The upper bound is exclusive, so a bound of 1 leaves 0 as the sole result. An inclusive
        // bound would return 1 in about half the draws, which fifty rounds would reveal.
        EXPECT_EQ(RandomUtil::randomInt(1), 0);
        const int v = RandomUtil::randomInt(3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
}

} // namespace
