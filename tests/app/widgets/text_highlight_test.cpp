// Keyword marking in list cells and in the whole-book find view.
#include "app/widgets/text_highlight.h"
#include "app/utils/text_lines.h"
#include "app/widgets/vn_search_highlight_view.h"

#include "support/wait_until.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Pieces = QList<TextHighlightPiece>;

// Joined together, the expected pieces give the text back, and no empty piece stands before a
// match at the start. After a match the search resumes behind it: "aa" in "aaa" takes positions 0
// and 1, so the "a" at 2 stays unmarked. Case counts here, unlike in findMatches below.
TEST(TextHighlight, PiecesTable)
{
    const auto p = [](const char* t, bool h) { return TextHighlightPiece{QString::fromUtf8(t), h}; };
    struct {
        const char* name;
        const char* text;
        const char* keyword;
        Pieces expected;
    } rows[] = {
        {"empty keyword: plain text", "第一章", "", {p("第一章", false)}},
        {"no occurrence", "第一章", "二", {p("第一章", false)}},
        {"each occurrence in between", "他说他来", "他", {p("他", true), p("说", false), p("他", true), p("来", false)}},
        {"no overlap: two equal letters in three", "aaa", "aa", {p("aa", true), p("a", false)}},
        {"case-sensitive", "Abc abc", "abc", {p("Abc ", false), p("abc", true)}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextHighlight::pieces(QString::fromUtf8(row.text), QString::fromUtf8(row.keyword)), row.expected)
            << row.name;
}

TEST(TextHighlight, ShowsTheKeywordInItsOwnStyle)
{
    QTextCharFormat plain, marked;
    plain.setForeground(QColor(0x33, 0x33, 0x33));
    marked.setForeground(QColor(0xff, 0, 0));
    TextHighlight label(plain, marked, QStringLiteral("a<b>搜索词c"), QStringLiteral("搜索词"));
    // The colour is written alpha first, so opaque red is #ffff0000. The tag's end directly before
    // the keyword and the closing tag directly after it show that the span holds nothing else.
    EXPECT_TRUE(label.text().contains(QStringLiteral("#ffff0000\">搜索词</span>"))) << label.text().toStdString();
    EXPECT_TRUE(label.text().contains(QStringLiteral("a&lt;b&gt;"))) << "the text is never read as markup";
}

TEST(TextHighlight, UsesTheFontFamilyAndAFamilyNameCannotBreakTheMarkup)
{
    struct {
        const char* what;
        QString family;
        QString rule;
    } rows[] = {
        {"nominal: the Kai-style font", QStringLiteral("AR PL UKai CN"), QStringLiteral("font-family:'AR PL UKai CN'")},
        {"robustness: quotes, markup and separators of a user's font name dropped",
         QStringLiteral("Ev\"il'<b>;\\x"), QStringLiteral("font-family:'Evilbx'")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QTextCharFormat style;
        style.setFontFamilies(QStringList{row.family});
        // One style for both roles and an empty keyword give a single span, so its style attribute
        // accounts for exactly two double quotes. A quote let through from the family name would
        // raise that count and end the attribute early.
        TextHighlight label(style, style, QStringLiteral("正文"), QString());
        EXPECT_TRUE(label.text().contains(row.rule)) << label.text().toStdString();
        EXPECT_EQ(label.text().count(u'"'), 2) << "only the style attribute's own quotes";
    }
}

// The lines a word-wrapped label lays the label's markup out in.
int labelLines(const TextHighlight& label)
{
    QTextDocument doc;
    // The document's default margin would take width from both sides and wrap the text earlier
    // than the label does.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(label.text());
    doc.setTextWidth(label.contentsRect().width());
    // Asking for the size makes the document finish its layout; the line counts read below depend
    // on that.
    doc.documentLayout()->documentSize();
    int lines = 0;
    // A paragraph is a block of its own while a line break stays within one, so adding up the
    // lines of the blocks counts both kinds.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

TEST(TextHighlight, TextPastTheLastLineEndsInAnEllipsis)
{
    struct {
        const char* what;
        QString text;
        QString keyword;
        bool elided;
    } rows[] = {
        {"nominal: short text shows whole", QStringLiteral("　　短短一句。"), QString(), false},
        {"nominal: long text is cut after three lines", QStringLiteral("　　夜色很深，风从山口吹下来。").repeated(12), QString(),
         true},
        {"edge: line breaks count as lines", QStringLiteral("一\n二\n三\n四"), QString(), true},
        {"edge: Latin words wrap at spaces", QStringLiteral("the quick brown fox jumps ").repeated(10), QString(), true},
        {"edge: a keyword past the cut", QStringLiteral("风").repeated(60) + QStringLiteral("关键词"),
         QStringLiteral("关键词"), true},
    };
    QTextCharFormat plain, marked;
    // The fixed size makes the rows long enough whatever the default font: sixty full-width
    // characters of about 13 px need some 780 px, while three lines of a 200 px label offer 600.
    // The keyword behind them therefore falls past the cut.
    plain.setProperty(QTextFormat::FontPixelSize, 13);
    marked.setProperty(QTextFormat::FontPixelSize, 13);
    marked.setForeground(QColor(0xEC, 0x40, 0x3B));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TextHighlight label(plain, marked, row.text, row.keyword, 3);
        label.show();
        // A visible widget handles its resize at once, so the text is already cut for the new
        // width when it is read. The line count below also catches a text that got its ellipsis
        // but still wraps onto a fourth line.
        label.resize(200, 100);
        EXPECT_EQ(label.text().contains(TextLines::kEllipsis), row.elided) << label.text().toStdString();
        EXPECT_LE(labelLines(label), 3) << "nothing hidden below the last line";
    }
}

TEST(TextHighlight, AWiderLabelShowsMoreBeforeTheEllipsis)
{
    QTextCharFormat style;
    style.setProperty(QTextFormat::FontPixelSize, 13);
    // 160 characters of about 13 px need some 2080 px. Three lines offer 450 px at width 150 and
    // 1200 px at width 400, so the text is cut at both widths, only later at the second.
    const QString text = QStringLiteral("风从山口吹下来，").repeated(20);
    TextHighlight label(style, style, text, QString(), 3);
    label.show();
    label.resize(150, 100);
    const qsizetype narrow = label.text().size();
    label.resize(400, 100);
    EXPECT_GT(label.text().size(), narrow) << "the cut follows the width";
    EXPECT_TRUE(label.text().contains(TextLines::kEllipsis));
}

TEST(HighlightContentText, MatchesAreLiteralAndIgnoreCase)
{
    const auto starts = [](const QString& content, const QString& keyword) {
        QList<int> out;
        for (const MatchInfo& m : HighlightContentText::findMatches(content, keyword))
            out << m.start;
        return out;
    };
    // Read as a pattern, the dot would also match "axb" at 4. Taken literally and without case,
    // the matches are at 0 and 8.
    EXPECT_EQ(starts(QStringLiteral("a.b axb A.B"), QStringLiteral("a.b")), (QList<int>{0, 8}));
    EXPECT_EQ(starts(QStringLiteral("[1] [1]"), QStringLiteral("[1]")), (QList<int>{0, 4}));
    EXPECT_EQ(starts(QStringLiteral("abc"), QString()), QList<int>{});
    // The fields are index, start and end, with the end exclusive: the second "ab" of "xAbxab"
    // covers positions 4 and 5, hence 4 to 6.
    EXPECT_EQ(HighlightContentText::findMatches(QStringLiteral("xAbxab"), QStringLiteral("ab")).last(),
              (MatchInfo{1, 4, 6}));
}

TEST(HighlightContentText, ScrollTargetIsClamped)
{
    // All three results fit the sum of the first two arguments less 160, held between 0 and the
    // third: 500 gives 340, 50 would give -110 and becomes 0, 1300 would give 1140 and becomes
    // 1000.
    EXPECT_EQ(HighlightContentText::scrollTarget(100, 400, 1000), 340);
    EXPECT_EQ(HighlightContentText::scrollTarget(0, 50, 1000), 0);
    EXPECT_EQ(HighlightContentText::scrollTarget(900, 400, 1000), 1000);
}

TEST(HighlightContentText, ReportsCountAndCurrentAndFollowsTheIndex)
{
    // Shared with the view by pointer and written from both sides: the test moves it to 1, the
    // view sets it back to 0. It is declared before the view so that it outlives it.
    platform::state::Rx<int> index{0};
    QString content;
    // Two hundred lines put the keyword far below a view 200 px high, so reaching it needs a
    // scroll.
    for (int i = 0; i < 200; ++i)
        content += QStringLiteral("第%1行\n").arg(i);
    content += QStringLiteral("关键词在这里，再一个关键词。");
    HighlightContentText view(Qt::black, &index, QString(), content);
    view.resize(300, 200);
    view.show();
    QSignalSpy counts(&view, &HighlightContentText::countChanged);
    QSignalSpy chosen(&view, &HighlightContentText::selected);

    view.setKeyword(QStringLiteral("关键词"));
    // The count is there as soon as setKeyword returns, whereas the selection comes later from the
    // event loop; wait() succeeds only on a signal that arrives while it runs.
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.last().at(0).toInt(), 2);
    ASSERT_TRUE(chosen.wait(1000));
    const MatchInfo first = chosen.last().at(0).value<MatchInfo>();
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(content.mid(first.start, first.end - first.start), QStringLiteral("关键词"));
    EXPECT_TRUE(waitUntil([&] { return view.verticalScrollBar()->value() > 0; }, 2000)) << "scrolled down to it";

    index.set(1);
    ASSERT_TRUE(chosen.wait(1000));
    EXPECT_EQ(chosen.last().at(0).value<MatchInfo>().index, 1);
    const auto marks = view.extraSelections();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[1].format.underlineStyle(), QTextCharFormat::WaveUnderline) << "the current one is underlined";
    EXPECT_EQ(marks[0].format.underlineStyle(), QTextCharFormat::NoUnderline);

    // The index still stands at 1, but the new content has one occurrence, whose index is 0. Both
    // the new count and the corrected index are read without waiting, so setContent must settle
    // them before it returns.
    view.setContent(QStringLiteral("只有一个关键词"));
    EXPECT_EQ(counts.last().at(0).toInt(), 1);
    EXPECT_EQ(index(), 0) << "an index past the occurrences returns to 0";
}

} // namespace
