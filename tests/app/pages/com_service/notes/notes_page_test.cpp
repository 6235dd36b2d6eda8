// The notes page on screen: the full page with its head bar, book drop-down, colour filter and
// grid; the side panels of the editor's side tab "notes" and the book detail page's tab "灵感";
// search hiding the drop-down; the cell of a note whose colour cannot be read; a search typed
// into a panel that goes before its pause ends. Pictures go to the temporary folder.
#include "notes_test_support.h"

#include "app/config/app_context.h"
#include "app/pages/com_service/notes/note_swatch_row.h"
#include "app/pages/com_service/notes/notes_list.h"
#include "app/pages/com_service/notes/notes_page.h"
#include "app/pages/my_book/book_detail_tab_pages.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/widgets/vn_search_bar.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/searchBar/rv_search_bar.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QDir>
#include <QLineEdit>

namespace notes_page_test {

// Puts real notes pages on screen over the test store and checks what they show. Most tests fill
// the store, build a page in its full or side form, show it at a fixed size and wait for the model
// to reach the expected row count before they read or click anything. The two tests of cell colour
// and text layout call the drawing helpers directly and need no page.
class NotesPageTest : public NotesStoreTest {
protected:
    // The tests count on these numbers: five notes in bookA and one in bookB. Within bookA the
    // colour at index 4 occurs once, and across both books exactly two notes contain 灵感.
    void fill()
    {
        note(u"主角在雨夜发现了师父留下的信，信里只写了一句话：去北方。"_s, bookA, NotesController::colors()[0]);
        note(u"反派的动机需要更早埋下伏笔"_s, bookA, NotesController::colors()[3], true);
        note(u"第三卷可以换一个视角来写，从配角的眼睛看主角的成长。\n也许用书信体？"_s, bookA,
             NotesController::colors()[4]);
        note(u"已经写进第十章的灵感"_s, bookA, NotesController::colors()[2], false, true);
        note(u"城市名字：临川、望海、白石"_s, bookA, NotesController::colors()[10]);
        note(u"乙书的灵感"_s, bookB, NotesController::colors()[4]);
    }
    void show(QWidget* page, QSize size)
    {
        page->resize(size);
        page->show();
        // Runs the event loop briefly so that short timers can fire; the two passes after it pick
        // up events that the earlier ones posted.
        QTest::qWait(1);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void save(QWidget* page, const QString& name)
    {
        // A picture that cannot be written fails the test.
        EXPECT_TRUE(page->grab().save(QDir::temp().filePath(name)));
    }
    // A member of the fixture, so it outlives the panels that the test bodies build from it.
    AppContext context;
};

TEST_F(NotesPageTest, TheFullPageShowsTheDropDownTheFilterAndTheGrid)
{
    fill();
    // The page below is given no book, so it starts on this remembered one. It has to be stored
    // before the page is built.
    must(RvSpUtil::setInt(NotesController::kLastBookKey, bookA));
    NotesPage page(false);
    show(&page, QSize(1000, 640));
    ASSERT_TRUE(waitUntil([&] { return page.model()->rowCount() == 5; }));
    ASSERT_NE(page.bookDrop(), nullptr);
    EXPECT_EQ(page.bookDrop()->shown()->id, bookA);
    EXPECT_NE(page.headSlot(), nullptr);
    // The twelve colours and, in front of them, the swatch for all colours. Swatch 5 is therefore
    // the colour at index 4, which one note of bookA has.
    EXPECT_EQ(page.filterRow()->entries().size(), 13);
    const QRect first = page.listView()->visualRect(page.model()->index(0));
    const QRect cell = page.listView()->cellDelegate()->cellRect(first);
    EXPECT_LE(cell.width(), NoteCellDelegate::kMaxCellWidth);
    EXPECT_EQ(cell.height(), NoteCellDelegate::kCellHeight);
    save(&page, u"notes_full.png"_s);

    // A colour: the all-colours swatch reads "所有" and the grid keeps that colour.
    QTest::mouseClick(page.filterRow(), Qt::LeftButton, {}, page.filterRow()->swatchRect(5).center());
    EXPECT_EQ(page.model()->rowCount(), 1);
    // Cleared before the search, because the two combine: with the colour still set, only one of
    // the two matches would remain.
    page.controller()->setFilterColor(std::nullopt);

    // Search: the head bar's field; the drop-down hides and results name their books.
    page.controller()->startSearch();
    page.controller()->setSearchText(u"灵感"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.bookRow()->isVisible());
    // One match is in bookA and one in bookB; the search reaches past the selected book.
    EXPECT_EQ(page.model()->rowCount(), 2);
    save(&page, u"notes_search.png"_s);
    page.controller()->cancelSearch();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.bookRow()->isVisible());
    // Back to the five notes of the selected book, with neither search nor colour left.
    EXPECT_EQ(page.model()->rowCount(), 5);
}

TEST_F(NotesPageTest, TheEditorSideTabAndTheBookDetailTabShowTheHostsBook)
{
    fill();
    const SideTabPanels panels = SideTabPanels::ofProgram(context);
    ASSERT_TRUE(panels.has(u"notes"_s));
    SideTabInputs inputs;
    inputs.bookId = bookA;
    inputs.textColor = QColor(0xFF3A3A3A);
    std::unique_ptr<QWidget> panel;
    for (const SystemTabInfo& info : panels.systemTabs())
        if (info.id == u"notes"_s) {
            EXPECT_EQ(info.title, u"灵感"_s);
            // The builder returns a plain pointer; the test takes ownership of the panel here.
            panel.reset(info.builder(inputs));
        }
    auto* side = qobject_cast<NotesPage*>(panel.get());
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->isSide());
    EXPECT_EQ(side->headSlot(), nullptr) << "no head bar in a side panel";
    show(side, QSize(300, 700));
    ASSERT_TRUE(waitUntil([&] { return side->model()->rowCount() == 5; }));
    EXPECT_TRUE(side->bookDrop()->isCompact());
    // The colour filter wraps in the narrow panel; every swatch shows, above the list.
    NoteSwatchRow* filter = side->filterRow();
    // Makes sure that the swatches really wrap at this width. On a single line the checks below
    // would say nothing about wrapping.
    ASSERT_GT(filter->swatchRect(int(filter->entries().size()) - 1).top(), filter->swatchRect(0).top());
    for (int i = 0; i < filter->entries().size(); ++i)
        EXPECT_TRUE(filter->rect().contains(filter->swatchRect(i))) << "swatch " << i << " cut off";
    // Both edges are mapped to the panel's coordinates before they are compared, since the two
    // widgets need not share a parent.
    EXPECT_LE(filter->mapTo(side, QPoint(0, filter->height())).y(), side->listView()->mapTo(side, QPoint(0, 0)).y());
    save(side, u"notes_side.png"_s);

    // The host turns to another book.
    inputs.bookId = bookB;
    for (const SystemTabInfo& info : panels.systemTabs())
        if (info.id == u"notes"_s)
            info.refresh(side, inputs);
    ASSERT_TRUE(waitUntil([&] { return side->model()->rowCount() == 1; }));

    const int index = int(BookDetailTabPages::titles().indexOf(u"灵感"_s));
    // The position of the tab is fixed by this check; adding a tab before it moves the index.
    ASSERT_EQ(index, 7);
    ASSERT_TRUE(BookDetailTabPages::hasPage(index));
    std::unique_ptr<QWidget> tab(BookDetailTabPages::build(index, context, bookA));
    auto* detail = qobject_cast<NotesPage*>(tab.get());
    ASSERT_NE(detail, nullptr);
    show(detail, QSize(360, 600));
    ASSERT_TRUE(waitUntil([&] { return detail->model()->rowCount() == 5; }));
    save(detail, u"notes_detail_tab.png"_s);
}

TEST_F(NotesPageTest, AnEmptyBookShowsTheEmptyView)
{
    // The store is left unfilled, so bookB has no notes at all.
    NotesPage page(true, bookB);
    show(&page, QSize(320, 500));
    ASSERT_TRUE(waitUntil([&] { return page.emptyView()->isVisible(); }));
}

TEST_F(NotesPageTest, ANoteWhoseColourCannotBeReadIsDrawnInTheCardColour)
{
    NoteBox unreadable = note(u"颜色坏了"_s, bookA, u"#GGGGGG"_s);
    // The alpha comes first in the text: FF is opaque and 0000FF is blue, which gives the
    // QColor(0, 0, 255) expected below.
    NoteBox readable = note(u"颜色正常"_s, bookA, u"#FF0000FF"_s);
    const QColor card = QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
    // G is not a hex digit, so the card colour steps in, at the same 0.45 opacity as a readable
    // colour.
    EXPECT_EQ(NoteCellDelegate::fillOf(unreadable), ThemeUtils::withOpacity(card, 0.45));
    EXPECT_EQ(NoteCellDelegate::fillOf(readable), ThemeUtils::withOpacity(QColor(0, 0, 255), 0.45));
    // A note without a colour takes the same path as one whose colour cannot be read.
    unreadable.bgColor.reset();
    EXPECT_EQ(NoteCellDelegate::fillOf(unreadable), ThemeUtils::withOpacity(card, 0.45));
}

TEST_F(NotesPageTest, ALongNoteIsCutWithAnEllipsisOnItsLastLine)
{
    NoteTextLook look;
    look.font.setPixelSize(14);
    look.maxLines = 3;
    // 400 characters at 14 pixels, far more than three lines can hold.
    const QString text = QString(u"灵感"_s).repeated(200);
    const NoteTextBlock block = layoutNoteText(text, u"灵"_s, look, 200);
    EXPECT_EQ(block.lines, 3);
    // The text inside the layout is itself shortened, so the ellipsis is part of it and not
    // painted on afterwards.
    EXPECT_TRUE(block.layout->text().endsWith(u'…'));
    const NoteTextBlock shortOne = layoutNoteText(u"短\n两行"_s, QString(), look, 200);
    EXPECT_EQ(shortOne.lines, 2) << "line breaks of the note are kept";
}

TEST_F(NotesPageTest, ASearchTypedIntoAPanelThatGoesDiesWithIt)
{
    fill();
    // On the heap, because the test deletes the page halfway through.
    auto* page = new NotesPage(true, bookA, QColor(Qt::black));
    show(page, QSize(320, 500));
    ASSERT_TRUE(waitUntil([&] { return page->model()->rowCount() == 5; }));
    RvTextFiled* field = page->searchBar()->bar()->field();
    QTest::keyClicks(field->lineEdit(), u"ling"_s);
    // The pause must still be running when the page goes; otherwise the checks after the delete
    // would not cover that case.
    EXPECT_TRUE(field->isDelayPending());
    // A QPointer turns null when its object is destroyed, so both can be checked after the delete
    // without touching freed memory.
    QPointer<RvTextFiled> pending(field);
    QPointer<NotesController> controller(page->controller());
    delete page;
    EXPECT_TRUE(pending.isNull()) << "the pause's timer went with the panel";
    EXPECT_TRUE(controller.isNull());
}

} // namespace notes_page_test
