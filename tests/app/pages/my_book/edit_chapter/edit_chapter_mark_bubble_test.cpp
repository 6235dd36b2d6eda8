// The mark bubble on the editor page: the caret resting in a mark shows the mark's text above the
// caret, a tap on the bubble opens the edit-mark dialog, and the editor's close request removes it.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/fu_bi_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_mark_bubble.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/global_pop.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QLabel>

namespace {

// Opens a real editor page, moves the caret and watches the bubble that BubblePopup shows. The
// bubble, the dialog and their closing all come some time after the action that causes them, so
// each step waits for its result before the next begins. The popup is one instance shared by the
// whole program, so a bubble left open would still be current in the next test; it is closed
// before the base fixture takes the pages down.
class EditChapterMarkBubbleTest : public EditChapterPageTest {
protected:
    void TearDown() override
    {
        closeBubblePopup();
        EditChapterPageTest::TearDown();
    }
    static void placeCaret(ChapterContentEdit* edit, int at, int anchor = -1)
    {
        QTextCursor cursor = edit->textCursor();
        // A negative anchor places a plain caret. Otherwise the text between the two is selected
        // with the caret at the far end: placeCaret(edit, 8, 4) starts at 4 and extends to 8.
        cursor.setPosition(anchor < 0 ? at : anchor);
        if (anchor >= 0)
            cursor.setPosition(at, QTextCursor::KeepAnchor);
        // textCursor() returns a copy, so nothing moves in the editor until it is set back.
        edit->setTextCursor(cursor);
    }
    static BubbleLayer* shownBubble()
    {
        BubbleLayer* layer = BubblePopup::instance().current();
        // A layer that is not measured yet counts as not shown, so the tests read the bubble's
        // place and size only once they are settled.
        return layer && layer->isMeasured() ? layer : nullptr;
    }
    static bool showsText(QWidget* dialog, const QString& text)
    {
        const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
        return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel* label) { return label->text() == text; });
    }
};

TEST_F(EditChapterMarkBubbleTest, TappingAMarkShowsTheBubbleAboveTheCaretAndItsEditHintOpensTheMarkDialog)
{
    const qint64 id = addBookWithFirstChapter();
    // The two full-width spaces count as characters, so "风起云涌" runs from position 4 to 8. Carets
    // at 6 and 7 stand inside the mark, and one at 0 stands outside.
    storeText(id, u"　　他说风起云涌，又说天光。\n　　次日清晨，城门开了。"_s);
    must(FuBiDao::addBiaoJi(u"风起云涌"_s, u"第三卷回收"_s, bookId, id, std::nullopt, u"伏笔"_s));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);

    // The caret comes to rest inside the mark.
    placeCaret(edit, 6);
    ASSERT_TRUE(waitUntil([] { return shownBubble() != nullptr; }));
    BubbleLayer* bubble = shownBubble();
    const QRectF caret = edit->cursorRect();
    // The caret's rectangle is in viewport coordinates and the bubble's anchor in the host's, so
    // the point is mapped before comparing. Rounding to whole pixels explains the tolerance of 1.
    const QPoint above = edit->viewport()->mapTo(host.get(), QPointF(caret.center().x(), caret.top() - 10).toPoint());
    EXPECT_LE((bubble->anchor() - above).manhattanLength(), 1) << "10 px above the middle of the caret's top";
    EXPECT_EQ(bubble->color(), QColor::fromRgba(ThemeUtils::getLightColor()));
    auto* text = qobject_cast<QLabel*>(bubble->content());
    ASSERT_NE(text, nullptr);
    // The title comes first and the note on the line below.
    EXPECT_EQ(text->text(), u"伏笔\n第三卷回收"_s);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(text->font().pixelSize(), EditChapterMarkBubble::kFontSize);
    EXPECT_EQ(bubble->toolTip(), u"修改标记"_s);
    saveScreenshot(host.get(), u"edit_chapter_mark_bubble"_s);

    // Beside the bubble a click still reaches the text.
    const QRect box = bubble->bubbleRect();
    // childAt returns the topmost widget at a point, which is the one a click there would reach.
    // Twenty pixels left of the bubble this must be something else.
    EXPECT_NE(host->childAt(box.topLeft() - QPoint(20, 0)), bubble);
    // On the bubble the click is the bubble's: it closes and the edit-mark dialog opens.
    ASSERT_EQ(host->childAt(box.center()), bubble);
    clickAt(box.center());
    ASSERT_TRUE(waitUntil([&] { return top<VnTwoEditDialog>() != nullptr; }));
    auto* dialog = top<VnTwoEditDialog>();
    EXPECT_TRUE(showsText(dialog, u"修改标记"_s));
    EXPECT_EQ(dialog->firstController()->text(), u"伏笔"_s);
    EXPECT_EQ(dialog->secondController()->text(), u"第三卷回收"_s);
    EXPECT_TRUE(waitUntil([] { return BubblePopup::instance().current() == nullptr; })) << "the tap closed it";
    dialog->close();
    // The dialog has to be gone before the caret moves again, or the rest of the test would run
    // beneath it.
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));

    // Shown again, then a selection makes the editor ask for it to close.
    placeCaret(edit, 0);
    // The caret first left the mark for position 0, so coming back to 7 is a fresh entry that
    // shows the bubble again.
    placeCaret(edit, 7);
    ASSERT_TRUE(waitUntil([] { return shownBubble() != nullptr; }));
    // The selection covers exactly the marked text, yet the bubble must go: it belongs to a
    // resting caret, not to a selection.
    placeCaret(edit, 8, 4);
    EXPECT_TRUE(waitUntil([] { return BubblePopup::instance().current() == nullptr; }));
}

TEST_F(EditChapterMarkBubbleTest, TheBubbleGoesWithThePage)
{
    const qint64 id = addBookWithFirstChapter();
    storeText(id, u"　　他说风起云涌。"_s);
    must(FuBiDao::addBiaoJi(u"风起云涌"_s, QString(), bookId, id, std::nullopt, QString()));
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    placeCaret(content(page), 6);
    ASSERT_TRUE(waitUntil([] { return shownBubble() != nullptr; }));
    auto* text = qobject_cast<QLabel*>(shownBubble()->content());
    ASSERT_NE(text, nullptr);
    // With both texts empty, the bubble shows the edit hint instead of staying blank.
    EXPECT_EQ(text->text(), u"修改标记"_s) << "a mark without title or note";
    // The bubble is still up here, and nothing but the closing of the page may remove it: the
    // fixture's own clean-up runs only after this check.
    closePages();
    EXPECT_TRUE(waitUntil([] { return BubblePopup::instance().current() == nullptr; }));
}

} // namespace
