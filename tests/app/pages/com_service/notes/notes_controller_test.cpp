// The notes' logic on a real store: the order of the list, the colour filter with the book and the
// search, the book a new note goes to, the add and edit dialog (empty text, the colour row, the
// click guard), the menu's entries and actions, the delete that asks first, the details lines,
// the book a page starts on, and dialogs answered after their page went.
#include "notes_test_support.h"

#include "app/pages/com_service/notes/note_swatch_row.h"
#include "app/pages/com_service/notes/notes_controller.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/router/route_map.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>

namespace notes_controller_test {

// Drives the notes controller directly against a test store, without a page. A test writes notes
// through the store fixture, opens a controller, calls it as a click would, answers the dialog
// that appears on the overlay, and then reads the controller's state or the stored rows. State is
// filled by a load, so the load comes before it is read. Opening the add or edit dialog again
// needs a pause first, because quick second clicks are swallowed.
class NotesControllerTest : public NotesStoreTest {
protected:
    // Builds a controller and loads it at once. Tests read the state straight after this returns,
    // without waiting, so they count on the load being finished by then.
    std::unique_ptr<NotesController> open(std::optional<qint64> routeBook,
                                          std::optional<qint64> hostBook = std::nullopt)
    {
        auto c = std::make_unique<NotesController>(routeBook, hostBook);
        c->refreshData();
        return c;
    }
    // Looked up anew at each call and null once no such dialog is on top, which is what the waits
    // for a closed dialog test.
    RvInputDialog* inputDialog() const { return top<RvInputDialog>(); }
    // Replaces the whole text of the field. There is no null check, so an input dialog must be on
    // top.
    void type(const QString& text) { inputDialog()->field()->controller()->setText(text); }
    int openRoutes() const { return int(overlay->routes().size()); }
    // Where the book stands in the drop-down's list (and in the "关联作品" choices).
    static int bookIndex(const NotesController& c, qint64 id)
    {
        for (int i = 0; i < c.state.books.size(); ++i)
            if (c.state.books[i].id == id)
                return i;
        // Callers use the result as an index right away, so the id they pass must be in the list.
        return -1;
    }
};

TEST_F(NotesControllerTest, OpenNotesComeBeforeDoneOnesAndPinnedFirstWithinEach)
{
    note(u"旧的未完成"_s, bookA);
    // The two flags are pinned and then done. This note is pinned but done, so it has to land
    // below the open notes, even those that are not pinned.
    note(u"置顶已完成"_s, bookA, u"#FF5E96F7"_s, true, true);
    note(u"新的未完成"_s, bookA);
    note(u"已完成"_s, bookA, u"#FF5E96F7"_s, false, true);
    note(u"置顶未完成"_s, bookA, u"#FF5E96F7"_s, true);
    note(u"别的书"_s, bookB);
    auto c = open(bookA);
    // Being open outranks being pinned, and notes equal in both stand newest first: 新的未完成 was
    // stored after 旧的未完成 and comes before it. The note of the other book is left out.
    EXPECT_EQ(contents(c->state.notes),
              (QStringList{u"置顶未完成"_s, u"新的未完成"_s, u"旧的未完成"_s, u"置顶已完成"_s, u"已完成"_s}));
}

TEST_F(NotesControllerTest, TheColourFilterCombinesWithTheBookAndWithTheSearch)
{
    const QString red = NotesController::colors()[4];
    const QString blue = NotesController::colors()[0];
    note(u"甲书红色灵感"_s, bookA, red);
    note(u"甲书蓝色灵感"_s, bookA, blue);
    note(u"乙书红色灵感"_s, bookB, red);
    // Book id 0 means that the note is linked to no book.
    note(u"无书红色灵感"_s, 0, red);
    auto c = open(bookA);
    ASSERT_TRUE(c->state.selectBook);
    EXPECT_EQ(c->state.selectBook->id, bookA);

    struct Row {
        const char* name;
        std::optional<QString> filter;
        QString search;
        QStringList shown;
        QStringList books; // the names each shown note carries ("" for none)
    };
    // One controller runs through the rows in order, so the order matters: the last row only
    // proves the return to the selected book because a search ran just before it.
    const QList<Row> rows = {
        {"nominal: the selected book, every colour",
         std::nullopt,
         QString(),
         {u"甲书蓝色灵感"_s, u"甲书红色灵感"_s},
         {QString(), QString()}},
        {"nominal: the selected book, one colour", red, QString(), {u"甲书红色灵感"_s}, {QString()}},
        {"nominal: a search covers every book and names each result's book",
         std::nullopt,
         u"红色"_s,
         {u"无书红色灵感"_s, u"乙书红色灵感"_s, u"甲书红色灵感"_s},
         {QString(), u"乙书"_s, u"甲书"_s}},
        {"nominal: a search with a colour", blue, u"灵感"_s, {u"甲书蓝色灵感"_s}, {u"甲书"_s}},
        {"edge: clearing the search returns to the selected book", red, QString(), {u"甲书红色灵感"_s}, {QString()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both are set on each row, because the controller still holds the colour and the search
        // of the row before.
        c->setFilterColor(row.filter);
        c->setSearchText(row.search);
        EXPECT_EQ(contents(c->state.notes), row.shown);
        QStringList books;
        for (const NoteBox& n : c->state.notes)
            books << n.bookName.value_or(QString());
        EXPECT_EQ(books, row.books);
    }
}

TEST_F(NotesControllerTest, ANewNoteGoesToTheSelectedBookWithThePickedColour)
{
    // The row without a book stands last, since the check after the loop expects 0 as the
    // remembered choice. With the rows swapped it would find the id of bookA.
    const struct {
        const char* name;
        bool noBook;
        int colour;
    } rows[] = {
        {"nominal: the book in the drop-down", false, 3},
        {"nominal: 未关联作品 links to no book", true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = open(bookA);
        c->chooseBook(row.noBook ? ChooseBookDropView::noBook() : *c->state.selectBook);
        // Gets past the click guard. Without it the second round's click could be taken for a
        // double click and open nothing.
        laterClick();
        c->onAddTap();
        ASSERT_NE(inputDialog(), nullptr);
        auto* colours = inputDialog()->findChild<NoteSwatchRow*>();
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->entries().size(), 12);
        EXPECT_EQ(colours->swatchRect(0).size(), QSize(32, 32)) << "a new note's swatches";
        // A new note starts on the first colour, so the second row clicks a swatch that is already
        // chosen and must keep it chosen.
        EXPECT_EQ(colours->chosen(), NotesController::colors().first());
        QTest::mouseClick(colours, Qt::LeftButton, {}, colours->swatchRect(row.colour).center());
        // The row's name doubles as the note's text, so each round finds its own note in the
        // store.
        const QString text = QString::fromUtf8(row.name);
        type(text);
        tap(inputDialog()->confirmWell());
        // The store is read only after the dialog has closed on the confirmed answer.
        ASSERT_TRUE(waitUntil([&] { return inputDialog() == nullptr; }));
        const NoteBox stored = byContent(text);
        // Choosing no book stores 0 rather than leaving the previous book in place.
        EXPECT_EQ(stored.bookId, row.noBook ? 0 : bookA);
        EXPECT_EQ(stored.bgColor, NotesController::colors()[row.colour]);
        EXPECT_TRUE(contents(c->state.notes).contains(text)) << "the page loaded again";
    }
    EXPECT_EQ(RvSpUtil::getInt(NotesController::kLastBookKey, -1), 0) << "the last choice is remembered";
}

// The colour row asked for the height of one swatch a row as its least height, so the dialog's
// body grew by hundreds of pixels: the eight-line field stood at the bottom of an oversized box
// and the card scrolled, its colours out of sight.
TEST_F(NotesControllerTest, TheNewNoteDialogShowsItsEightLinesAndColoursWithoutScrolling)
{
    auto c = open(bookA);
    laterClick();
    c->onAddTap();
    RvInputDialog* dialog = inputDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    // Lets pending layout work finish, because the checks below compare final sizes.
    QCoreApplication::processEvents();
    QPlainTextEdit* edit = dialog->field()->plainTextEdit();
    ASSERT_NE(edit, nullptr);
    auto* colours = dialog->findChild<NoteSwatchRow*>();
    ASSERT_NE(colours, nullptr);
    // A scroll bar whose maximum is 0 has nothing to scroll.
    EXPECT_EQ(dialog->scrollArea()->verticalScrollBar()->maximum(), 0) << "the card does not scroll";
    const QWidget* frame = edit->parentWidget();
    // Leaves 30 pixels for the frame around the text; a box stretched beyond its lines would
    // exceed that.
    EXPECT_LE(frame->height() - edit->height(), 30) << "the input box is as tall as its eight lines";
    // visibleRegion leaves out whatever parent widgets clip away, so an equal size means that no
    // swatch is cut off.
    EXPECT_EQ(colours->visibleRegion().boundingRect().size(), colours->size()) << "the colours show whole";
    // The row wraps, so its right height depends on its width. It must get exactly that height:
    // less would cut swatches, more would bring back the empty space.
    EXPECT_EQ(colours->height(), colours->heightForWidth(colours->width()));
}

TEST_F(NotesControllerTest, AnEmptyTextIsRefusedWhenAddingAndWhenEditing)
{
    const NoteBox kept = note(u"原文"_s, bookA, NotesController::colors()[2]);
    auto c = open(bookA);
    // Both ways into the dialog go through the same refusal, and the note made above must come out
    // unchanged.
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "adding");
        laterClick();
        if (editing)
            c->editNote(kept);
        else
            c->onAddTap();
        ASSERT_NE(inputDialog(), nullptr);
        if (editing) {
            EXPECT_EQ(inputDialog()->field()->controller()->text(), u"原文"_s);
            auto* colours = inputDialog()->findChild<NoteSwatchRow*>();
            ASSERT_NE(colours, nullptr);
            EXPECT_EQ(colours->chosen(), NotesController::colors()[2]) << "an edit starts on the note's colour";
            // Swatches are 30 pixels when editing, against 32 for a new note.
            EXPECT_EQ(colours->swatchRect(0).size(), QSize(30, 30));
        }
        type(QString());
        tap(inputDialog()->confirmWell());
        EXPECT_EQ(lastToastText(), NotesController::kEmptyText);
        ASSERT_NE(inputDialog(), nullptr) << "the dialog stays open";
        // The refused dialog is still open and has to be closed here, or the next round would find
        // it on top.
        tap(inputDialog()->cancelWell());
        ASSERT_TRUE(waitUntil([&] { return inputDialog() == nullptr; }));
    }
    // Read from the store instead of the controller's list, so it covers both rounds: nothing was
    // added and the original text was not overwritten.
    EXPECT_EQ(contents(must(NoteDao::getAllNotes())), QStringList{u"原文"_s});
}

TEST_F(NotesControllerTest, ADoubleClickOnAddOpensOneDialog)
{
    auto c = open(bookA);
    // Routes are counted from this starting value, so the test does not depend on what is already
    // open.
    const int before = openRoutes();
    c->onAddTap();
    c->onAddTap();
    EXPECT_EQ(openRoutes(), before + 1);
    laterClick();
    c->onAddTap();
    // The first dialog has not been closed, so the new one stacks on it and the count is two above
    // the start.
    EXPECT_EQ(openRoutes(), before + 2) << "a later click opens another";
}

TEST_F(NotesControllerTest, TheMenuHoldsSixEntriesAndEachDoesItsWork)
{
    const NoteBox n = note(u"菜单灵感"_s, bookA);
    auto c = open(bookA);
    QStringList titles;
    for (const NoteMenuEntry& entry : c->menuEntries(n))
        titles << entry.title;
    EXPECT_EQ(titles, (QStringList{u"复制"_s, u"置顶"_s, u"关联作品"_s, u"标记为完成"_s, u"详细信息"_s, u"删除"_s}));

    c->menuEntries(n)[0].action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"菜单灵感"_s);
    EXPECT_EQ(lastToastText(), NotesController::kCopied);

    // Entries are built from the note they are given, so it is read from the store again after
    // each change. The old copy n would still count as unpinned and not done.
    c->menuEntries(byContent(u"菜单灵感"_s))[1].action();
    EXPECT_EQ(byContent(u"菜单灵感"_s).isTop, 1);
    c->menuEntries(byContent(u"菜单灵感"_s))[3].action();
    EXPECT_EQ(byContent(u"菜单灵感"_s).isDone, 1);
    titles.clear();
    for (const NoteMenuEntry& entry : c->menuEntries(byContent(u"菜单灵感"_s)))
        titles << entry.title;
    // The second and fourth titles now offer the way back; the order of the entries stays the
    // same, so the indexes used here hold in both states.
    EXPECT_EQ(titles,
              (QStringList{u"复制"_s, u"取消置顶"_s, u"关联作品"_s, u"标记为未完成"_s, u"详细信息"_s, u"删除"_s}));

    // 关联作品: one choice per book, 未关联作品 first.
    c->menuEntries(byContent(u"菜单灵感"_s))[2].action();
    auto* books = top<RvReasonDialog>();
    ASSERT_NE(books, nullptr);
    // Two books and the choice of none.
    ASSERT_EQ(books->builtCells().size(), 3);
    // The choices stand in the same order as the controller's books, so an index from one list is
    // good for the other.
    tap(books->builtCells()[bookIndex(*c, bookB)]);
    ASSERT_TRUE(waitUntil([&] { return byContent(u"菜单灵感"_s).bookId == bookB; }));
    // The controller still shows bookA, while the note now belongs to bookB.
    EXPECT_TRUE(c->state.notes.isEmpty()) << "the note left the shown book";
}

TEST_F(NotesControllerTest, DeleteAsksFirstAndCancelKeepsTheNote)
{
    const NoteBox n = note(u"要删的灵感"_s, bookA);
    auto c = open(bookA);
    c->deleteNote(n);
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // The left button cancels and the right one confirms.
    tap(confirm->leftWell());
    EXPECT_EQ(byContent(u"要删的灵感"_s).isDelete, 0);

    // The long-press list has the same six entries; its "删除" asks as well.
    c->onLongPressNote(n);
    auto* list = top<RvListDialog>();
    ASSERT_NE(list, nullptr);
    // Stops the test before index 5, the delete entry, is used on a shorter list.
    ASSERT_EQ(list->rows().size(), 6);
    tap(list->rows()[5]);
    // The confirmation follows the answer to the list, so it may not be there the moment the tap
    // returns.
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
    saveScreenshot(host.get(), u"notes_delete_confirm"_s);
    tap(top<RvConfirmDialog>()->rightWell());
    // Deleting sets a flag and keeps the row, which is why byContent still finds the note, while
    // the controller's list drops it.
    ASSERT_TRUE(waitUntil([&] { return byContent(u"要删的灵感"_s).isDelete == 1; }));
    EXPECT_TRUE(c->state.notes.isEmpty());
}

TEST_F(NotesControllerTest, TheDetailsLines)
{
    // Built from local time, so the expected lines hold in whatever time zone the test runs.
    // Single digits are padded: 5 March, 9:07 reads 2024/03/05 09:07.
    const qint64 created = FakeDataAccessContext::localMillis(QDate(2024, 3, 5), QTime(9, 7));
    const qint64 changed = FakeDataAccessContext::localMillis(QDate(2024, 12, 25), QTime(23, 59));
    WriteBookBox book;
    book.id = bookA;
    book.name = u"甲书"_s;
    const struct {
        const char* name;
        // The id and the book are given separately: id 0 without a book means not linked, while id
        // 99 without a book means that the link points at something that no longer exists.
        qint64 bookId;
        std::optional<WriteBookBox> book;
        qint64 updateTime;
        QString bookLine;
        QString changedLine;
    } rows[] = {
        {"nominal: a linked book", bookA, book, changed, u"关联作品：甲书"_s, u"修改时间：2024/12/25 23:59"_s},
        {"nominal: no book", 0, std::nullopt, changed, u"关联作品：未关联作品"_s, u"修改时间：2024/12/25 23:59"_s},
        {"robustness: a book that is gone", 99, std::nullopt, changed, u"关联作品：作品不存在或已被删除"_s,
         u"修改时间：2024/12/25 23:59"_s},
        {"edge: never changed", 0, std::nullopt, 0, u"关联作品：未关联作品"_s, u"修改时间：从未修改"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NoteBox n;
        // 你好 is 2, world 5 and 42 is 2, which makes 9. The two punctuation marks bring it to 11;
        // the space counts in neither figure.
        n.content = u"你好，world 42！"_s;
        n.bookId = row.bookId;
        n.createTime = created;
        n.updateTime = row.updateTime;
        EXPECT_EQ(NotesController::detailLines(n, row.book),
                  (QStringList{row.bookLine, u"字数(纯文字)：9"_s, u"字数(带标点)：11"_s, row.changedLine,
                               u"创建时间：2024/03/05 09:07"_s}));
    }
}

TEST_F(NotesControllerTest, TheFullPageStartsOnTheLastChosenBookAndASidePanelOnItsHostsBook)
{
    // Stored as bookB, so the second row shows the route winning over the last choice. The third
    // gives both a route and a host and shows the host winning over the route.
    must(RvSpUtil::setInt(NotesController::kLastBookKey, bookB));
    const struct {
        const char* name;
        std::optional<qint64> route;
        std::optional<qint64> host;
        qint64 shown;
    } rows[] = {
        {"nominal: the full page, the last choice", std::nullopt, std::nullopt, bookB},
        {"nominal: the route's bookId", bookA, std::nullopt, bookA},
        {"nominal: a side panel, its host's book", bookB, bookA, bookA},
        {"robustness: a book that is gone falls back to 未关联作品", 424242, std::nullopt, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto c = open(row.route, row.host);
        ASSERT_TRUE(c->state.selectBook);
        EXPECT_EQ(c->state.selectBook->id, row.shown);
        EXPECT_EQ(c->state.books.first().name, NotesController::kNoBook);
    }
    // The host shows another book: it is selected at the next load.
    auto side = open(std::nullopt, bookA);
    side->setHostBook(bookB);
    // The new host book is checked only after this load.
    side->refreshData();
    EXPECT_EQ(side->state.selectBook->id, bookB);
}

TEST_F(NotesControllerTest, ADialogAnsweredAfterItsPageWentStoresItsOwnCopy)
{
    const NoteBox n = note(u"编辑前"_s, bookA);
    // The order matters: edit, move and delete work on the same note one after another, and the
    // checks at the end read the sum of all three.
    for (const char* kind : {"add", "edit", "move", "delete"}) {
        SCOPED_TRACE(kind);
        auto c = open(bookA);
        laterClick();
        const QString k = QString::fromUtf8(kind);
        if (k == u"add"_s)
            c->onAddTap();
        else if (k == u"edit"_s)
            c->editNote(byContent(u"编辑前"_s));
        else if (k == u"move"_s)
            c->moveToBook(byContent(u"编辑前"_s));
        else
            c->deleteNote(byContent(u"编辑前"_s));
        // Destroys the controller while its dialog is still open. From here on the answer can rely
        // only on what the dialog kept for itself.
        c.reset();
        if (k == u"add"_s || k == u"edit"_s) {
            auto* colours = inputDialog()->findChild<NoteSwatchRow*>();
            QTest::mouseClick(colours, Qt::LeftButton, {}, colours->swatchRect(5).center());
            // The edit types the same text again, so the later rounds still find the note by its
            // content; only its colour changes.
            type(k == u"add"_s ? u"页面关闭后新建"_s : u"编辑前"_s);
            tap(inputDialog()->confirmWell());
        } else if (k == u"move"_s) {
            // The first controller is gone, so a second one is opened just to work out the index.
            // It lives until the end of this statement, and its book list matches the one the
            // dialog was built from.
            tap(top<RvReasonDialog>()->builtCells()[bookIndex(*open(bookA), bookB)]);
        } else {
            tap(top<RvConfirmDialog>()->rightWell());
        }
        // The overlay must be empty before the next round, which looks for its own dialog on top.
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    }
    const NoteBox added = byContent(u"页面关闭后新建"_s);
    EXPECT_EQ(added.bookId, bookA) << "the book selected when the dialog opened";
    EXPECT_EQ(added.bgColor, NotesController::colors()[5]);
    const NoteBox edited = byContent(u"编辑前"_s);
    // The same id shows that the edit changed the existing row instead of adding another.
    EXPECT_EQ(edited.id, n.id);
    EXPECT_EQ(edited.bgColor, NotesController::colors()[5]);
    EXPECT_EQ(edited.bookId, bookB);
    EXPECT_EQ(edited.isDelete, 1);
}

} // namespace notes_controller_test
