// The content field's right-click menu on the editor page: which entries the selection at hand
// offers, and what "新建标记" and "编辑卡片" do when chosen.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/card_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_context_menu.h"
#include "app/widgets/writer_desktop_text_selection_toolbar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>

namespace {

// Checks the context menu of the content field on a real editor page, from a stored chapter to the
// entries offered and the dialogs they ask for. A test stores text and clipboard and opens the
// page through openWith, places the cursor with select, then reads the entries with labels or runs
// one with choose. Both build a fresh menu on each call, so what they see follows the cursor of
// that moment. Dialogs are replaced by callbacks on the controller's storyPlanning that record
// what they were handed.
class EditChapterContextMenuTest : public EditChapterPageTest {
protected:
    // The editor on a chapter holding `text`; the clipboard as given.
    ChapterContentEdit* openWith(const QString& text, const QString& clipboard = QString())
    {
        const qint64 id = addBookWithFirstChapter();
        WriteChapterBox row = stored(id);
        row.content = text;
        row.lastSelection = 0;
        EXPECT_TRUE(WriteChapterDao::update(&row, false).ok());
        // The clipboard is shared by the whole application, so it is set on each call, even to an
        // empty text; otherwise an earlier text could still bring up the paste entry.
        QGuiApplication::clipboard()->setText(clipboard);
        page = openEditor(id);
        return page ? content(page) : nullptr;
    }
    static void select(ChapterContentEdit* edit, int base, int extent)
    {
        // textCursor() returns a copy, so nothing moves in the field until setTextCursor. The base
        // becomes the anchor and the extent the moving end: 7 and 1 select backwards, equal values
        // leave a bare caret.
        QTextCursor c = edit->textCursor();
        c.setPosition(base);
        c.setPosition(extent, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }
    static QStringList labels(ChapterContentEdit* edit)
    {
        std::unique_ptr<QMenu> menu(edit->createWriterContextMenu());
        QStringList out;
        // Each action is listed in menu order, so a separator would show up as an empty string and
        // fail the comparison.
        for (QAction* a : menu->actions())
            out << a->text();
        return out;
    }
    static void choose(ChapterContentEdit* edit, const QString& label)
    {
        std::unique_ptr<QMenu> menu(edit->createWriterContextMenu());
        for (QAction* a : menu->actions())
            if (a->text() == label) {
                // The menu is never shown; trigger runs the entry's handler while the menu still
                // owns the action.
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no entry " << label.toStdString();
    }
    // A highlighted card of the book; its id.
    qint64 addCard(const QString& name)
    {
        // bookId is the book made by the last addBookWithFirstChapter, so openWith has to run
        // first.
        EXPECT_TRUE(CardDao::addCard(std::nullopt, std::nullopt, bookId, u"#FF0000"_s, 0xFFFF0000, 1, std::nullopt,
                                     name, std::nullopt, 1)
                        .ok());
        // The id is found by name, so two highlighted cards of one book must not share a name
        // here.
        for (const CardBox& card : must(CardDao::getAllCardsByBookIdHighlight(bookId)))
            if (card.name == name)
                return card.id;
        ADD_FAILURE() << "card not stored";
        return 0;
    }

    EditChapterPage* page = nullptr;
};

TEST_F(EditChapterContextMenuTest, EntriesFollowTheSelection)
{
    const QString cut = u"剪切"_s, copy = u"复制"_s, paste = u"粘贴"_s, all = u"全选"_s;
    const QString mark = EditChapterContextMenu::kAddMark;
    // Positions count UTF-16 units. 1 to 6 selects five units and gets no mark, 1 to 7 selects six
    // and does; a character outside the basic plane takes two units, so three of them reach six.
    struct {
        const char* name;
        QString text;
        QString clipboard;
        int base, extent;
        QStringList expected;
    } rows[] = {
        {"an empty chapter with an empty clipboard: nothing", QString(), QString(), 0, 0, {}},
        {"an empty chapter: only paste", QString(), u"甲"_s, 0, 0, {paste}},
        {"a caret in the text: select all", u"一二三四五六七八"_s, QString(), 2, 2, {all}},
        {"five characters: no mark", u"一二三四五六七八"_s, u"甲"_s, 1, 6, {cut, copy, paste, all}},
        {"six characters: a mark", u"一二三四五六七八"_s, u"甲"_s, 1, 7, {cut, copy, paste, all, mark}},
        {"six selected backwards: a mark", u"一二三四五六七八"_s, QString(), 7, 1, {cut, copy, all, mark}},
        {"three characters outside the basic plane are six units: a mark", u"𠀀𠀁𠀂𠀃"_s, QString(), 0, 6,
         {cut, copy, all, mark}},
        {"two of them are four units: no mark", u"𠀀𠀁𠀂𠀃"_s, QString(), 0, 4, {cut, copy, all}},
        {"everything selected: the added select all ends the standard entries", u"一二三四五"_s, QString(), 0, 5,
         {cut, copy, all}},
        {"everything (six) selected: select all, then the mark", u"一二三四五六"_s, QString(), 0, 6,
         {cut, copy, all, mark}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ChapterContentEdit* edit = openWith(row.text, row.clipboard);
        ASSERT_NE(edit, nullptr);
        select(edit, row.base, row.extent);
        EXPECT_EQ(labels(edit), row.expected);
        closePages();
    }
}

TEST_F(EditChapterContextMenuTest, NewMarkOpensTheMarkDialogWithTheSelectedText)
{
    ChapterContentEdit* edit = openWith(u"前文\n风起云涌之时到了"_s);
    ASSERT_NE(edit, nullptr);
    QString asked;
    // The replacement only records the text and never runs the callback it receives, so the test
    // ends at the request for the dialog.
    page->controller()->storyPlanning.addBiaoJiDialog = [&](const QString& text, qint64, qint64, std::function<void()>) {
        asked = text;
    };
    // The line break takes position 2, so 3 to 9 covers exactly the six characters after it up to
    // 时.
    select(edit, 3, 9);
    choose(edit, EditChapterContextMenu::kAddMark);
    EXPECT_EQ(asked, u"风起云涌之时"_s);
}

TEST_F(EditChapterContextMenuTest, TheCaretInACardNameOffersItsCard)
{
    ChapterContentEdit* edit = openWith(u"那天林青山来了。"_s);
    ASSERT_NE(edit, nullptr);
    const qint64 cardId = addCard(u"林青山"_s);
    // The card is added after the editor opened, so the marks are refreshed before the menu is
    // asked about the name.
    page->controller()->updateBiaoJi();
    std::optional<qint64> edited;
    page->controller()->storyPlanning.editCardDialog = [&](const CardBox& card) {
        edited = card.id;
    };

    // The name fills positions 2 to 5: a caret at 3 is inside it, one at 7 is past it.
    select(edit, 3, 3);
    EXPECT_EQ(labels(edit), (QStringList{u"全选"_s, EditChapterContextMenu::kEditCard}));
    select(edit, 3, 4);
    EXPECT_FALSE(labels(edit).contains(EditChapterContextMenu::kEditCard)) << "a selection inside the name";
    select(edit, 7, 7);
    EXPECT_FALSE(labels(edit).contains(EditChapterContextMenu::kEditCard)) << "outside the name";

    select(edit, 3, 3);
    choose(edit, EditChapterContextMenu::kEditCard);
    EXPECT_EQ(edited, cardId);

    // Deleted after its name was highlighted: offered while the highlight stays, and does nothing.
    edited.reset();
    must(CardDao::deleteCardForever(*must(CardDao::getCardById(cardId))));
    select(edit, 4, 4);
    EXPECT_TRUE(labels(edit).contains(EditChapterContextMenu::kEditCard));
    choose(edit, EditChapterContextMenu::kEditCard);
    EXPECT_FALSE(edited.has_value());
}

TEST_F(EditChapterContextMenuTest, OpeningTheMenuClosesTheMarkBubble)
{
    ChapterContentEdit* edit = openWith(u"一二三"_s);
    ASSERT_NE(edit, nullptr);
    // The spy has to exist before the menu is built, because building it, not showing it, is what
    // emits the signal.
    QSignalSpy closed(page->controller(), &EditChapterController::closeBubbleRequested);
    std::unique_ptr<QMenu> menu(edit->createWriterContextMenu());
    EXPECT_GE(closed.count(), 1);
}

} // namespace
