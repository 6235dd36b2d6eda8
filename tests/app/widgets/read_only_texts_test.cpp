// The small read-only text widgets: the caret mark of CursorText, the height SelectText takes and
// the runs and styles of VnDiffText.
#include "app/widgets/cursor_text.h"
#include "app/widgets/select_text.h"
#include "app/widgets/vn_diff_text.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::text::Diff;
using platform::text::DiffList;
using platform::text::DiffOperation;

namespace {

// The size is in pixels, so it does not vary with the screen's resolution as a point size would.
// Qt substitutes another font where this one is not installed, which is why the tests compare
// positions with each other instead of with fixed numbers.
QFont kaiFont(int size)
{
    QFont font(u"AR PL UKai CN"_s);
    font.setPixelSize(size);
    return font;
}

TEST(CursorTextTest, TheCaretStandsAtItsOffsetAndAnOffsetOutsideTheTextAtTheNearerEnd)
{
    CursorText text(u"你好世界"_s, 2, kaiFont(14), Qt::black, Qt::red, 400);
    // Kept as the reference for the carets at the start and at the end, which must lie to its left
    // and right.
    const QRectF atTwo = text.caretRect();
    EXPECT_EQ(atTwo.width(), CursorText::kCaretWidth);
    EXPECT_GT(atTwo.left(), 0);
    EXPECT_GT(atTwo.height(), 0);

    struct Case {
        const char* name;
        int index;
        int drawnAt;
    };
    // The text has four characters, so valid offsets run from 0 to 4, the last one standing after
    // the final character. 99 is drawn at 4 and -3 at 0.
    const Case cases[] = {
        {"nominal: inside", 2, 2},
        {"edge: at the start", 0, 0},
        {"edge: at the end", 4, 4},
        {"robustness: past the text", 99, 4},
        {"robustness: negative", -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.setCursorIndex(c.index);
        // The index is kept as it was given; only the offset used for drawing is brought into
        // range.
        EXPECT_EQ(text.cursorIndex(), c.index);
        EXPECT_EQ(text.caretOffset(), c.drawnAt);
    }
    text.setCursorIndex(0);
    const double start = text.caretRect().left();
    text.setCursorIndex(99);
    const double end = text.caretRect().left();
    EXPECT_LT(start, atTwo.left());
    EXPECT_GT(end, atTwo.left());
    // The index is still 99 here, so this is the caret at the end. The half pixel allows for a
    // size hint in whole pixels beside a caret placed at fractions of one.
    EXPECT_LE(text.caretRect().right(), text.sizeHint().width() + 0.5) << "the bar after the last character fits";

    // A narrow width wraps: the caret at the end stands on a lower line and the text grows.
    CursorText narrow(u"你好世界你好世界你好世界"_s, 12, kaiFont(14), Qt::black, Qt::red, 60);
    // Twelve characters of 14 pixels need far more than the 60 pixels given, so the text must
    // break into several lines.
    EXPECT_GT(narrow.sizeHint().height(), text.sizeHint().height());
    EXPECT_GT(narrow.caretRect().top(), 0);

    // An empty text still has a line for its caret.
    CursorText empty(QString(), 5, kaiFont(14), Qt::black, Qt::red, 100);
    // With no characters the only valid offset is 0, whatever index was asked for.
    EXPECT_EQ(empty.caretOffset(), 0);
    EXPECT_GT(empty.caretRect().height(), 0);
    EXPECT_GT(empty.sizeHint().height(), 0);
}

TEST(SelectTextTest, ItIsAsTallAsItsTextAndLinesStandOneAndAHalfSizesApart)
{
    SelectText view;
    // A height of 10 is too small for even one line, so the heights checked below must come from
    // the view itself.
    view.resize(300, 10);
    view.setContent(u"一行"_s);
    view.show();
    const int oneLine = view.height();
    EXPECT_GE(oneLine, int(SelectText::kFontSize * SelectText::kLineHeightFactor));
    view.setContent(u"一行\n二行\n三行\n四行"_s);
    // A lower bound only: the view may add margins around its lines, and the cast drops any
    // fraction of a line's height.
    EXPECT_GE(view.height(), 4 * int(SelectText::kFontSize * SelectText::kLineHeightFactor));
    // The last paragraph is asked because the line height is a block format: it has to reach each
    // paragraph, not just the first.
    const QTextBlockFormat format = view.document()->lastBlock().blockFormat();
    EXPECT_EQ(format.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_DOUBLE_EQ(format.lineHeight(), SelectText::kFontSize * SelectText::kLineHeightFactor);
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_TRUE(view.textInteractionFlags() & Qt::TextSelectableByMouse);
}

// A long difference costs a layout of its whole text; the view asks for one when it is shown, and
// none when only its height changes (the page sets it to the text's height, and each change of
// the height came back as a layout of everything at the same width).
TEST(VnDiffTextTest, ShowingADifferenceLaysItOutOnceAndAHeightChangeNotAgain)
{
    VnDiffText view;
    view.resize(300, 10);
    view.show();
    QString older;
    for (int i = 0; i < 40; ++i)
        older += u"　　夜色很深，风吹过旧城墙。\n"_s;
    QString newer = older;
    // Each line has 15 characters with its break, 600 in all, so the insertion at 300 falls at the
    // start of the 21st line, with unchanged text on both sides.
    newer.insert(older.size() / 2, u"他抬头看了一眼。"_s);
    int layouts = 0;
    // Each pass of the layout over the text ends in an update; clearing the old text costs none.
    QObject::connect(view.document()->documentLayout(), &QAbstractTextDocumentLayout::update, &view,
                     [&layouts, &view] { layouts += view.document()->isEmpty() ? 0 : 1; });
    view.setTexts(older, newer);
    EXPECT_EQ(layouts, 1);
    EXPECT_GE(view.height(), 40 * int(SelectText::kFontSize * SelectText::kLineHeightFactor));
    layouts = 0;
    // Up by 40 and back down, so the width stays at 300 throughout and no line could break
    // differently.
    view.setFixedHeight(view.height() + 40);
    view.setFixedHeight(view.height() - 40);
    EXPECT_EQ(layouts, 0);
    view.setFixedWidth(200);
    EXPECT_GT(layouts, 0) << "a new width is laid out";
}

TEST(VnDiffTextTest, AnEqualTextIsOneRunInTheNormalStyle)
{
    const QString text = u"　　夜色很深。\n\n　　风很紧。"_s;
    // Equal texts must give a single Equal run that spans the paragraph breaks and the blank line,
    // not one run for each line.
    const DiffList diffs = VnDiffText::computeDiffs(text, text);
    EXPECT_EQ(diffs, (DiffList{Diff{DiffOperation::Equal, text}}));
    QTextDocument document;
    const auto deleted = VnDiffText::fillDocument(&document, diffs, Qt::black, false);
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_EQ(document.toPlainText(), text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's iterator walks its fragments, the stretches of one format. The blank paragraph
        // has none and is passed over.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_EQ(it.fragment().charFormat().background().style(), Qt::NoBrush);
            EXPECT_EQ(it.fragment().charFormat().foreground().color(), QColor(Qt::black));
        }
    }
}

TEST(VnDiffTextTest, AChangedTextShowsItsInsertionsOnGreenAndItsDeletionsFadedAndStruck)
{
    const QString oldText = u"他走进了房间，看见一只猫。"_s;
    const QString newText = u"他走进了厨房，看见一只猫在睡觉。"_s;
    const DiffList diffs = VnDiffText::computeDiffs(oldText, newText);
    // The runs must rebuild both texts: the equal and deleted ones give the old text, the equal
    // and inserted ones the new.
    EXPECT_EQ(platform::text::Differ::oldText(diffs), oldText);
    EXPECT_EQ(platform::text::Differ::newText(diffs), newText);
    // Makes sure the Delete case below is reached; without a deletion its checks would be skipped
    // unnoticed.
    ASSERT_TRUE(std::any_of(diffs.begin(), diffs.end(), [](const Diff& d) { return d.operation == DiffOperation::Delete; }));

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "night" : "day");
        QTextDocument document;
        const QColor ink(0x33, 0x33, 0x33);
        const auto deleted = VnDiffText::fillDocument(&document, diffs, ink, dark);
        // The document holds both texts' runs in order; each deleted run is a struck run.
        QString shown;
        for (const Diff& d : diffs)
            shown += d.text;
        EXPECT_EQ(document.toPlainText(), shown);
        int at = 0;
        int deletions = 0;
        for (const Diff& d : diffs) {
            QTextCursor cursor(&document);
            // A cursor reports the format of the character before it, so one past the start of a
            // run reads that run's first character. At the start itself it would read the run
            // before.
            cursor.setPosition(at + 1);
            const QTextCharFormat format = cursor.charFormat();
            switch (d.operation) {
            case DiffOperation::Insert:
                EXPECT_EQ(format.background().color().rgba(),
                          dark ? VnDiffText::kInsertedBackgroundDark : VnDiffText::kInsertedBackgroundLight);
                break;
            case DiffOperation::Delete:
                EXPECT_NEAR(format.foreground().color().alphaF(), VnDiffText::kDeletedOpacity, 0.01);
                // Stops the test before at() is called with an index out of range, which would
                // abort the whole program.
                ASSERT_LT(deletions, deleted.size());
                // A run is a start and an end just past it, counted in the document that holds
                // both texts. Two characters deleted at 4 would give 4 and 6.
                EXPECT_EQ(deleted.at(deletions), (VnDiffText::Run{at, at + int(d.text.size())}));
                ++deletions;
                break;
            case DiffOperation::Equal:
                EXPECT_EQ(format.background().style(), Qt::NoBrush);
                EXPECT_EQ(format.foreground().color(), ink);
                break;
            }
            // Deleted runs move the position on as well, since they stay in the document.
            at += int(d.text.size());
        }
        // Catches runs reported beyond the deletions in the difference.
        EXPECT_EQ(deletions, deleted.size());
    }
}

TEST(VnDiffTextTest, TheRedStrikeLineIsPaintedOverDeletedText)
{
    VnDiffText view;
    view.setColor(Qt::black);
    view.resize(400, 10);
    view.setTexts(u"删掉这几个字留下"_s, u"留下"_s);
    view.show();
    // The new text is the end of the old one, so the first six characters form one deletion.
    ASSERT_EQ(view.deletedRuns().size(), 1);
    const QImage image = view.grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds one for each pixel that is clearly red. White fails on its green and blue,
            // black on its red, so neither the background nor plain text colour counts.
            red += c.red() > 180 && c.green() < 110 && c.blue() < 110;
        }
    }
    EXPECT_GT(red, 20) << "the struck line is red, not the text colour";
    EXPECT_EQ(VnDiffText::toString(DiffCleanupType::SEMANTIC), u"DiffCleanupType.SEMANTIC"_s);
    EXPECT_EQ(VnDiffText::toString(DiffCleanupType::NONE), u"DiffCleanupType.NONE"_s);
}

} // namespace
