// Long previews cut to a few wrapped lines.
#include "app/utils/text_lines.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// A pixel size keeps the text from scaling with the screen's resolution. The family is left to the
// system, so the tests check limits and relations rather than exact break positions.
QFont previewFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

TEST(TextLines, CutsAfterTheLastLineWithAnEllipsis)
{
    // Fifteen full-width characters: at 13 pixels each that is 195, just inside the 200 allowed
    // for one line.
    const QString sentence = QStringLiteral("　　夜色很深，风从山口吹下来。");
    struct {
        const char* what;
        QString text;
        QTextOption::WrapMode wrap;
        int lines;
        bool elided;
    } rows[] = {
        {"nominal: short text shows whole", sentence, QTextOption::WordWrap, 1, false},
        {"nominal: long text is cut in the third line", sentence.repeated(12), QTextOption::WordWrap, 3, true},
        {"edge: line breaks end lines and are taken out", QStringLiteral("一\n二\n三\n四"), QTextOption::WordWrap, 3, true},
        {"edge: exactly three lines are not cut", QStringLiteral("一\n二\n三"), QTextOption::WordWrap, 3, false},
        {"edge: a word longer than the line breaks anywhere when asked", QStringLiteral("x").repeated(200),
         QTextOption::WrapAtWordBoundaryOrAnywhere, 3, true},
        {"edge: empty text", QString(), QTextOption::WordWrap, 0, false},
    };
    const QFont font = previewFont();
    const QFontMetricsF metrics(font);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // At most three lines, each 200 wide. Empty text gives no line at all here, whereas layOut
        // below still gives one empty line.
        const TextLines fit = TextLines::fit(row.text, font, 200, 3, row.wrap);
        EXPECT_EQ(fit.lines.size(), row.lines);
        EXPECT_EQ(fit.elided, row.elided);
        for (const QString& line : fit.lines) {
            EXPECT_FALSE(line.contains(QLatin1Char('\n')));
            // Spaces at the end of a line may hang over the edge in Qt's layout, so they are
            // trimmed before measuring; the extra half pixel allows for rounding.
            EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), 200.5) << line.toStdString();
        }
        // kept counts characters of the source, including line breaks that the lines no longer
        // show. For "一\n二\n三\n四" the last line is "三" plus the ellipsis, so its stem is one
        // character long and must equal the source at kept - 1, which makes kept 5.
        if (row.elided) {
            EXPECT_TRUE(fit.lines.last().endsWith(TextLines::kEllipsis));
            EXPECT_LT(fit.kept, row.text.size());
            EXPECT_TRUE(fit.lines.last().startsWith(row.text.mid(fit.kept - (fit.lines.last().size() - 1),
                                                                 fit.lines.last().size() - 1)))
                << "the last line ends where the kept text ends";
        } else {
            EXPECT_EQ(fit.kept, row.text.size());
        }
    }
}

TEST(TextLines, KeepsASurrogatePairWhole)
{
    // Each emoji is two QChars, 200 in all, so an odd kept would mean a cut between the halves of
    // a pair.
    const QString text = QStringLiteral("😀").repeated(100);
    const TextLines fit = TextLines::fit(text, previewFont(), 120, 2);
    // Without a cut kept would be 200, which is even anyway, and the next check would prove
    // nothing.
    ASSERT_TRUE(fit.elided);
    EXPECT_EQ(fit.kept % 2, 0) << "never half a character";
}

TEST(TextLines, LaysOutAtMostTheLinesAskedForEachUnderTheOneBefore)
{
    // QTextLayout ends a line at this separator but not at "\n", hence two lines for one row and
    // one line for the other.
    const QString sep(QChar::LineSeparator);
    struct {
        const char* what;
        QString text;
        QTextOption::WrapMode wrap;
        int maxLines;
        int lines;
    } rows[] = {
        {"nominal: a short text takes one line", QStringLiteral("夜色很深"), QTextOption::WrapAnywhere, 3, 1},
        {"nominal: a long text stops at the maximum", QStringLiteral("风").repeated(400), QTextOption::WrapAnywhere, 3, 3},
        {"edge: line separators end lines", QStringLiteral("一") + sep + QStringLiteral("二"), QTextOption::WordWrap, 3, 2},
        {"edge: a plain line break is laid out as it stands", QStringLiteral("一\n二"), QTextOption::WordWrap, 3, 1},
        {"edge: a long word breaks anywhere when asked", QStringLiteral("x").repeated(200),
         QTextOption::WrapAtWordBoundaryOrAnywhere, 2, 2},
        {"edge: empty text still has its one empty line", QString(), QTextOption::WrapAnywhere, 3, 1},
        {"edge: no line asked for", QStringLiteral("夜色"), QTextOption::WrapAnywhere, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTextLayout layout;
        const int lines = TextLines::layOut(layout, row.text, previewFont(), 120, row.maxLines, row.wrap);
        EXPECT_EQ(lines, row.lines);
        // The layout must hold exactly the lines reported, including none when the maximum is 0.
        EXPECT_EQ(layout.lineCount(), lines);
        // Each line starts where the one before ends, without gap or overlap; a single line leaves
        // nothing to compare.
        for (int i = 1; i < lines; ++i)
            EXPECT_DOUBLE_EQ(layout.lineAt(i).y(), layout.lineAt(i - 1).y() + layout.lineAt(i - 1).height());
    }
}

} // namespace
