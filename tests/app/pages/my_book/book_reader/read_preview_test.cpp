// The reading preview on the real editor controller (a fake content field): the editor installs
// itself for the preview while it runs, the side tab follows its title, text and caret, "定位本页位置"
// selects the page's characters in the editor, the preview without an editor, its sizes, and the
// editor's "阅读本章" dialog.
#include "../edit_chapter/edit_chapter_fixture.h"
#include "reader_test_style.h"

#include "app/pages/my_book/book_reader/read_chapter_dialog.h"
#include "app/pages/my_book/book_reader/read_preview.h"
#include "app/pages/my_book/book_reader/read_preview_editor.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_menu_data.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Checks the reading preview against the real editor controller, with a fake content field in
// place of the text widget. Opening a chapter makes the controller publish an editor object on the
// app; the preview takes title, text and caret from it and sends a located page back as a
// selection, which the tests read from the field's base and extent. A test therefore opens the
// chapter first and builds the preview after it, except where it wants a preview without an
// editor. Page offsets and field offsets count the same characters, so they are compared directly.
class ReadPreviewTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        if (!kaiInstalled())
            GTEST_SKIP() << "fonts-arphic-ukai is not installed";
        book = addBook();
        chapter = addChapter(book, u"第1章 起风"_s, readerChapterText(50));
    }
    void TearDown() override
    {
        // The preview was built on the fixture's app, so it goes before the base class tears down.
        // The guarded pointer is null if no pane was made or the window has already deleted it.
        delete pane;
        EditChapterTest::TearDown();
    }

    // The side tab in a pane of that size in the window, under its overlay, its first pages cut.
    ReadPreview* showPreview(QSize size = QSize(420, 700))
    {
        // A second call in one test replaces the first preview, so there is one at a time.
        delete pane;
        pane = new QWidget(host.get());
        auto* preview = new ReadPreview(app, pane);
        preview->setGeometry(QRect(QPoint(), size));
        pane->setGeometry(QRect(QPoint(), size));
        pane->show();
        EXPECT_TRUE(waitUntil([&] { return !preview->reader()->pages().isEmpty() && !preview->reader()->isTurning(); }));
        return preview;
    }
    // A failed ASSERT leaves only this helper and not the test that called it; the tests then wait
    // for the selection themselves.
    void chooseLocate(NovelReaderView* reader)
    {
        QWidget* screen = reader->screen();
        QTest::mouseClick(screen, Qt::RightButton, {}, screen->rect().center());
        auto* card = top<RvPopupMenuCard>();
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(card->entries().size(), 1);
        EXPECT_EQ(card->entries().first()->value().value<RvDropMenuData>().text, u"定位本页位置"_s);
        tap(card->entries().first());
    }

    qint64 book = 0;
    qint64 chapter = 0;
    QPointer<QWidget> pane;
};

TEST_F(ReadPreviewTest, TheEditorIsTheReadersFromItsStartToItsClose)
{
    // Nothing is published before a chapter is opened, and dispose() must take the entry back, so
    // that no preview reaches a closed editor.
    EXPECT_EQ(app.readPreviewEditor, nullptr);
    openChapter(chapter);
    ReadPreviewEditor* editor = app.readPreviewEditor;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), u"第1章 起风"_s);
    EXPECT_EQ(editor->content(), field.value);
    field.setSelection(12, 12);
    EXPECT_EQ(editor->caretOffset(), 12);
    editor->selectRange(30, 90);
    EXPECT_EQ(std::make_pair(field.base, field.extent), std::make_pair(30, 90));
    EXPECT_TRUE(field.focused);
    // Far outside the text on both sides: -5 has to become 0, and 1048576 the length of the
    // chapter.
    editor->selectRange(-5, 1 << 20);
    EXPECT_EQ(std::make_pair(field.base, field.extent), std::make_pair(0, int(field.value.size())))
        << "both ends are clamped to the text";
    controller->dispose();
    EXPECT_EQ(app.readPreviewEditor, nullptr);
}

TEST_F(ReadPreviewTest, TheSideTabIsRegisteredAsRead)
{
    const SideTabPanels panels = SideTabPanels::ofProgram(app);
    EXPECT_TRUE(panels.has(u"read"_s));
    EXPECT_EQ(SideTabPanels::title(u"read"_s), u"阅读"_s);
}

TEST_F(ReadPreviewTest, ThePreviewFollowsTheEditorsTitleTextAndCaret)
{
    openChapter(chapter);
    // Set before the preview exists, so that it opens on page 1 and the later jump to page 5 is a
    // real change.
    field.setSelection(0, 0);
    ReadPreview* preview = showPreview();
    NovelReaderView* reader = preview->reader();
    EXPECT_EQ(reader->inputs().title, u"第1章 起风"_s);
    const PageInfos pages = reader->pages();
    ASSERT_GE(pages.size(), 6);
    EXPECT_EQ(reader->currentIndex(), 0);

    // The caret moves to page 5 without typing: the preview jumps there at once.
    field.setSelection(pages[4].start + 5, pages[4].start + 5);
    ASSERT_TRUE(waitUntil([&] { return reader->currentIndex() == 4; }));
    // A caret move alone must not cut the pages again.
    EXPECT_EQ(reader->pages(), pages);

    // Typing re-pages after the delay and shows the caret's page.
    field.type(u"她站起来，推开窗。"_s.repeated(40));
    // The real field reports the caret that typing moved; the fake is told.
    field.setSelection(field.base, field.base);
    // The typed text has started the delay. Firing the timer by hand ends it now, so the test does
    // not have to sit it out.
    EXPECT_TRUE(reader->repaginateTimer()->isActive());
    fire(reader->repaginateTimer());
    ASSERT_TRUE(waitUntil([&] { return !reader->isTurning() && reader->pages() != pages; }));
    const PageInfo& shown = reader->pages()[reader->currentIndex()];
    EXPECT_LE(shown.start, field.base);
    EXPECT_GE(shown.end, field.base);

    // A new title shows at once.
    controller->onTitleChanged(u"第1章 风起"_s);
    // Read without a wait: the title has to arrive within the call and not with the delayed
    // paging.
    EXPECT_EQ(reader->inputs().title, u"第1章 风起"_s);
}

TEST_F(ReadPreviewTest, LocatingPageTwoSelectsExactlyItsCharactersInTheEditor)
{
    openChapter(chapter);
    ReadPreview* preview = showPreview();
    NovelReaderView* reader = preview->reader();
    reader->turnTo(1, 0);
    // A copy, so the expected range stays fixed whatever the reader does after the menu entry is
    // chosen.
    const PageInfo second = reader->pages()[1];
    chooseLocate(reader);
    ASSERT_TRUE(waitUntil([&] { return field.base == second.start; }));
    EXPECT_EQ(field.extent, second.end);
    // A page's end is exclusive: a page from 200 to 380 holds the 180 characters that mid(200,
    // 180) returns.
    EXPECT_EQ(field.value.mid(second.start, second.end - second.start), second.text);
    EXPECT_TRUE(field.focused);

    // The last page ends one past the text, for the line break after its last paragraph: the
    // editor stops the selection at the text's end.
    const PageInfo last = reader->pages().last();
    EXPECT_EQ(last.end, field.value.size() + 1);
    reader->turnTo(int(reader->pages().size()) - 1, 0);
    chooseLocate(reader);
    ASSERT_TRUE(waitUntil([&] { return field.base == last.start; }));
    // With a text of 5000 characters the last page ends at 5001 and the selection at 5000.
    EXPECT_EQ(field.extent, field.value.size());
}

TEST_F(ReadPreviewTest, WithoutAnEditorItShowsOneEmptyPage)
{
    ReadPreview* preview = showPreview();
    NovelReaderView* reader = preview->reader();
    EXPECT_EQ(reader->inputs().title, QString());
    // The line break counted after the last paragraph is there even for an empty text, so length 0
    // gives one page from 0 to 1 and not an empty list.
    EXPECT_EQ(reader->pages(), (PageInfos{PageInfo{u"\n"_s, 0, 1}}));
    EXPECT_EQ(ReaderColumn::footerText(reader->currentIndex(), int(reader->pages().size())), u"第 1 / 1 页"_s);
    pane->grab().save(u"/tmp/read_preview_empty.png"_s);
}

TEST_F(ReadPreviewTest, ThePhoneTakesThePanesWidthAndScrollsWhenThePaneIsSmaller)
{
    openChapter(chapter);
    struct Row {
        const char* what;
        QSize pane;
        double width;
        double height;
        const char* shot;
    };
    // The phone's height is its width times 19.5 / 9, less 24: 300 gives 650 - 24 = 626, and 200
    // gives about 433.3 - 24 = 409.3. The narrow row's phone is 20 narrower than its pane, while
    // the wide row's stays at 300.
    const Row rows[] = {
        {"nominal: a wide pane, the 300-wide model", QSize(420, 760), 300, 626, "read_preview_420"},
        {"nominal: a narrow pane scales the phone", QSize(220, 300), 200, 200 * 19.5 / 9 - 24, "read_preview_220"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ReadPreview* preview = showPreview(row.pane);
        const ReaderGeometry& g = preview->reader()->inputs().geometry;
        EXPECT_DOUBLE_EQ(g.phone.width(), row.width);
        EXPECT_DOUBLE_EQ(g.phone.height(), row.height);
        // The font shrinks with the phone but stays a whole number: a scale of two thirds turns 18
        // into 12.
        EXPECT_DOUBLE_EQ(preview->reader()->inputs().style.fontSize, std::round(18 * g.scale));
        const bool scrolls = preview->scrollArea()->verticalScrollBar()->maximum() > 0;
        // Worked out from the heights, so each row states its own case: the narrow pane is 300
        // high and its phone alone about 409, so it has to scroll.
        EXPECT_EQ(scrolls, row.pane.height() < preview->reader()->height());
        pane->grab().save(u"/tmp/"_s + QLatin1StringView(row.shot) + u".png"_s);
    }
}

TEST_F(ReadPreviewTest, AResizedPaneIsPagedAgainForItsNewSize)
{
    openChapter(chapter);
    ReadPreview* preview = showPreview(QSize(420, 760));
    NovelReaderView* reader = preview->reader();
    const qsizetype wide = reader->pages().size();
    // Only the width changes. The timer is checked on the next line with no event loop in between,
    // so the resize itself must start it.
    preview->resize(220, 760);
    EXPECT_TRUE(reader->repaginateTimer()->isActive());
    fire(reader->repaginateTimer());
    // Also read without a wait, so the new pages must be there when the timer's handler returns.
    EXPECT_GT(reader->pages().size(), wide);
}

TEST_F(ReadPreviewTest, ReadingTheChapterOpensADialogWhoseLocateClosesItAndSelects)
{
    openChapter(chapter);
    // The controller opens the dialog through this hook, so it has to be set before readChapter()
    // is called.
    controller->toolbarScreens.readingPreview = read_chapter_dialog::show;
    // A caret well into the text; at 0 the check for page 1 would pass even if the dialog followed
    // the caret.
    field.setSelection(400, 400);
    controller->readChapter();
    auto* dialog = top<RvCustomDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* reader = qobject_cast<NovelReaderView*>(dialog->content());
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !reader->pages().isEmpty() && !reader->isTurning(); }));
    EXPECT_EQ(reader->inputs().geometry.phone, QSizeF(300, 626));
    EXPECT_EQ(reader->currentIndex(), 0) << "the dialog starts at page 1, whatever the caret";
    EXPECT_EQ(reader->inputs().title, u"第1章 起风"_s);
    host->grab().save(u"/tmp/read_chapter_dialog.png"_s);

    reader->turnTo(2, 0);
    // Copied because locating closes the dialog, and the reader inside it may be gone when the
    // range is compared.
    const PageInfo third = reader->pages()[2];
    reader->locateCurrentPage();
    // The closing and the selection are waited for one after the other, as neither has to be done
    // when locateCurrentPage() returns.
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return field.base == third.start; }));
    EXPECT_EQ(field.extent, third.end);
}

} // namespace
