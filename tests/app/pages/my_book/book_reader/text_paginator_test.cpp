// Cutting a chapter into pages: where pages break, that they are contiguous and cover the text
// with its final line break, the caret's page, an empty chapter and a page area lower than a line.
#include "reader_test_style.h"

#include "app/pages/my_book/book_reader/reader_geometry.h"
#include "app/pages/my_book/book_reader/text_paginator.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The side pane's page area (300 × 626 at 18 px) with a one-line title.
struct SidePane {
    PageTextStyle style = kaiPageStyle();
    ReaderGeometry geometry = ReaderGeometry::ofWidth(300);
    ReaderColumn column = ReaderColumn::of(geometry, style, u"第一章"_s);
    TextPaginator paginator{style, column.pageArea.width(), column.pageArea.height()};
};

// A paragraph of n ideographs that repeats a short sentence.
QString ideographs(int n)
{
    static const QString sentence = u"夜里起了风窗外的竹子一直在响她把灯芯拨亮了一点又低头写字"_s;
    QString out;
    while (out.size() < n)
        out += sentence;
    return out.left(n);
}

QString joined(const PageInfos& pages)
{
    QString all;
    for (const PageInfo& page : pages)
        all += page.text;
    return all;
}

// Every page is non-empty, starts where the one before ended, and together they are the text and
// its final "\n".
void expectContiguousCover(const PageInfos& pages, const QString& text)
{
    ASSERT_FALSE(pages.isEmpty());
    int offset = 0;
    for (const PageInfo& page : pages) {
        EXPECT_FALSE(page.text.isEmpty());
        EXPECT_EQ(page.start, offset);
        EXPECT_EQ(page.end, page.start + page.text.size());
        offset = page.end;
    }
    EXPECT_EQ(joined(pages), TextPaginator::normalized(text) + u'\n');
}

// Each page but the last is full: its text fits (a final "\n" is the start of the next line, not
// a line of this page), and one more character would not.
void expectFullPages(const TextPaginator& paginator, const PageInfos& pages)
{
    const QString all = joined(pages);
    for (int i = 0; i + 1 < pages.size(); ++i) {
        SCOPED_TRACE(i);
        QStringView shown = pages[i].text;
        if (shown.endsWith(u'\n'))
            shown.chop(1);
        EXPECT_LE(paginator.style().lines(shown, paginator.width()), paginator.maxLines());
        const QString oneMore = pages[i].text + all.at(pages[i].end);
        EXPECT_GT(paginator.style().lines(oneMore, paginator.width()), paginator.maxLines());
    }
}

class TextPaginatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kaiInstalled())
            GTEST_SKIP() << "fonts-arphic-ukai is not installed";
    }
};

TEST(ReaderGeometryTest, PhoneSizeFollowsTheAvailableWidth)
{
    struct Row {
        const char* what;
        double available;
        double width;
        double height;
        double scale;
    };
    const Row rows[] = {
        {"nominal: a wide pane gives the 300-wide model", 420, 300, 626, 1},
        {"nominal: exactly 320 gives 300", 320, 300, 626, 1},
        {"nominal: a narrow pane scales it", 220, 200, 200 * 19.5 / 9 - 24, 2.0 / 3},
        {"robustness: a pane narrower than its gap keeps a phone of 1", 5, 1, 19.5 / 9 - 24, 1.0 / 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ReaderGeometry g = ReaderGeometry::forAvailableWidth(row.available);
        EXPECT_DOUBLE_EQ(g.phone.width(), row.width);
        EXPECT_DOUBLE_EQ(g.phone.height(), row.height);
        EXPECT_DOUBLE_EQ(g.scale, row.scale);
        EXPECT_DOUBLE_EQ(g.pageMargin.left(), 16 * row.scale);
        EXPECT_DOUBLE_EQ(g.bezel.top(), 8 * row.scale);
        EXPECT_DOUBLE_EQ(g.cornerRadius, 40 * row.scale);
        EXPECT_DOUBLE_EQ(g.fontSize, 18 * row.scale);
    }
    EXPECT_NEAR(ReaderGeometry::forAvailableWidth(220).phone.height(), 409.33, 0.01);
}

TEST_F(TextPaginatorTest, ThePageAreaIsThePhoneLessMarginsBezelTitleGapAndFooter)
{
    const SidePane pane;
    // 300 − 2 × 16 − 2 × 8; 626 − 32 − 16 − a footer line of 24 − (a title line of 36 + 12).
    EXPECT_DOUBLE_EQ(pane.column.pageArea.width(), 252);
    EXPECT_DOUBLE_EQ(pane.column.pageArea.height(), 626 - 32 - 16 - 24 - (36 + 12));
    EXPECT_EQ(pane.paginator.maxLines(), 14);
    // A title of two lines takes one more line box from every page.
    const QString longTitle = u"第一章 "_s + ideographs(20);
    const ReaderColumn two = ReaderColumn::of(pane.geometry, pane.style, longTitle);
    EXPECT_DOUBLE_EQ(two.pageArea.height(), pane.column.pageArea.height() - 36);
}

TEST_F(TextPaginatorTest, ShortParagraphsBreakAtTheirEndsOrInsideTheOneCrossingTheBottom)
{
    const SidePane pane;
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs << u"　　"_s + ideographs(5 + (i * 7) % 30);
    const QString text = paragraphs.join(u'\n');
    const TextPaginator::Result result = pane.paginator.paginate(text, 0);
    ASSERT_GT(result.pages.size(), 3);
    expectContiguousCover(result.pages, text);
    expectFullPages(pane.paginator, result.pages);
    // The paragraph offsets: a page that does not end at a paragraph's end is continued by the
    // next page, which starts with the rest of that same paragraph.
    QList<int> paragraphEnds;
    int at = 0;
    for (const QString& p : paragraphs) {
        at += int(p.size()) + 1;
        paragraphEnds << at;
    }
    int crossing = 0;
    for (int i = 0; i + 1 < result.pages.size(); ++i) {
        const PageInfo& page = result.pages[i];
        if (paragraphEnds.contains(page.end))
            continue;
        ++crossing;
        EXPECT_FALSE(page.text.endsWith(u'\n'));
        const QString rest = result.pages[i + 1].text;
        EXPECT_FALSE(rest.startsWith(u"　　"_s)) << "the next page goes on inside the paragraph";
    }
    EXPECT_GT(crossing, 0);
}

TEST_F(TextPaginatorTest, OneParagraphThreePagesLongFillsThreePages)
{
    const SidePane pane;
    // 14 lines of 14 ideographs hold 196 on a page; the final "\n" lands on the third page.
    const int perPage = pane.paginator.maxLines() * 14;
    const QString text = ideographs(perPage * 3 - 20);
    const TextPaginator::Result result = pane.paginator.paginate(text, 0);
    ASSERT_EQ(result.pages.size(), 3);
    expectContiguousCover(result.pages, text);
    expectFullPages(pane.paginator, result.pages);
    EXPECT_EQ(result.pages[0].text.size(), perPage);
    EXPECT_EQ(result.pages[1].start, perPage);
    EXPECT_TRUE(result.pages[2].text.endsWith(u'\n'));
}

TEST_F(TextPaginatorTest, TheCaretPageIsTheLaterOneOnABoundaryAndPageOfTheEarlierOne)
{
    const SidePane pane;
    const QString text = ideographs(1000);
    const PageInfos pages = pane.paginator.paginate(text, 0).pages;
    ASSERT_GE(pages.size(), 5);
    const int boundary = pages[2].end;
    struct Row {
        const char* what;
        int caret;
        int paginated;
        int looked;
    };
    const Row rows[] = {
        {"nominal: inside page 3", pages[2].start + 10, 2, 2},
        {"edge: on the boundary of pages 3 and 4", boundary, 3, 2},
        {"edge: the first offset", 0, 0, 0},
        {"edge: the end of the text", int(text.size()), int(pages.size()) - 1, int(pages.size()) - 1},
        {"robustness: past the text is clamped to its end", int(text.size()) + 500, int(pages.size()) - 1, 0},
        {"robustness: before the text is clamped to its start", -7, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(pane.paginator.paginate(text, row.caret).currentIndex, row.paginated);
        EXPECT_EQ(TextPaginator::pageOf(pages, row.caret), row.looked);
    }
}

TEST_F(TextPaginatorTest, AnEmptyChapterIsOnePageOfOneEmptyLine)
{
    const SidePane pane;
    const TextPaginator::Result result = pane.paginator.paginate(QString(), 0);
    ASSERT_EQ(result.pages.size(), 1);
    EXPECT_EQ(result.pages[0], (PageInfo{u"\n"_s, 0, 1}));
    EXPECT_EQ(result.currentIndex, 0);
}

TEST_F(TextPaginatorTest, WindowsLineEndsCountAsOneCharacter)
{
    const SidePane pane;
    const TextPaginator::Result result = pane.paginator.paginate(u"甲\r\n乙\r\n"_s, 3);
    ASSERT_EQ(result.pages.size(), 1);
    EXPECT_EQ(result.pages[0], (PageInfo{u"甲\n乙\n\n"_s, 0, 5}));
}

TEST_F(TextPaginatorTest, APageAreaLowerThanALineStillEndsWithEveryCharacterOnAPage)
{
    const PageTextStyle style = kaiPageStyle();
    struct Row {
        const char* what;
        double width;
        double height;
    };
    const Row rows[] = {
        {"robustness: lower than one line", 252, 20},
        {"robustness: no height at all", 252, -30},
        {"robustness: a few pixels wide and high", 3, 5},
    };
    const QString text = u"　　一二三\n\n四五"_s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TextPaginator paginator(style, row.width, row.height);
        EXPECT_EQ(paginator.maxLines(), 0);
        const PageInfos pages = paginator.paginate(text, 4).pages;
        expectContiguousCover(pages, text);
        for (const PageInfo& page : pages)
            EXPECT_EQ(page.text.size(), 1);
    }
}

TEST_F(TextPaginatorTest, RandomTextsArePagedContiguouslyAndFully)
{
    const PageTextStyle style = kaiPageStyle();
    QRandomGenerator random(20261215);
    const QStringList pieces = {u"　　"_s, u"风"_s, u"竹"_s, u"，"_s, u"。"_s, u"\n"_s, u"\n\n"_s, u"\r\n"_s,
                                u"Pennova "_s, u"abc"_s, u" "_s, u"1234567890"_s, u"“说”"_s, u"——"_s};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QString text;
        const int length = int(random.bounded(0, 1500));
        while (text.size() < length)
            text += pieces.at(int(random.bounded(pieces.size())));
        // Page areas from below a line to a few lines, at several widths.
        const double width = 20 + random.bounded(300);
        const double height = random.bounded(300);
        const TextPaginator paginator(style, width, height);
        const TextPaginator::Result result = paginator.paginate(text, int(random.bounded(length + 1)));
        expectContiguousCover(result.pages, text);
        if (paginator.maxLines() > 0)
            expectFullPages(paginator, result.pages);
        EXPECT_GE(result.currentIndex, 0);
        EXPECT_LT(result.currentIndex, result.pages.size());
    }
}

} // namespace
