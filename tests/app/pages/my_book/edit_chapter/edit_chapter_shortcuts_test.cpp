// The editor's keys on the page as the program opens it, with the in-application hot-key service:
// hot keys act when released and only while the editor is open, new chapters go to the chapter
// tree or to the editor's own flow, and the content field's keys (phrases, Tab, undo) act while it
// has the focus, on repeats too.
#include "edit_chapter_page_fixture.h"

#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/utils/write_count_util.h"
#include "app/utils/write_format_util.h"
#include "app/widgets/split_view.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/add_chapter_dialog.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_content.h"
#include "app/pages/my_book/edit_chapter/side_tab/tab_config_store.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "platform/desktop/desktop_services.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/in_app_hot_key_service.h"
#include "platform/state/registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

using platform::desktop::DesktopServices;

// Cases put their rows in the database, open the editor by chapter id, send keys and then read
// controller state, stored rows, toasts and the overlay. Keys sent to the host's window test the
// hot keys, which act on release; keys sent to the content field test the keys the field handles
// itself. A chapter tree, where a case needs one, is a BookMenuController shared through the
// registry. Cases that put one there close the page first and remove the controller after, so the
// page never outlives the tree it looks up.
class EditChapterShortcutsTest : public EditChapterPageTest {
protected:
    // The service is in place before a case opens its page, so the editor finds it from the start.
    void SetUp() override
    {
        EditChapterPageTest::SetUp();
        services.hotKeys = std::make_unique<platform::desktop::InAppHotKeyService>();
        DesktopServices::install(&services);
    }
    // The base closes down first, while the services are still installed. The pointer is cleared
    // afterwards because it points into this fixture, which is destroyed next; left in place it
    // would dangle into the following test.
    void TearDown() override
    {
        EditChapterPageTest::TearDown();
        DesktopServices::install(nullptr);
    }
    // Sending keys to the QWindow takes them through Qt's window-level delivery instead of handing
    // them to one widget. The host needs its native window by then, as windowHandle() is null
    // without one.
    QWindow* window() const { return host->windowHandle(); }
    // A book whose volume holds 第1章 and then 第2章; their ids.
    std::pair<qint64, qint64> addBookWithTwoChapters()
    {
        const qint64 first = addBookWithFirstChapter();
        // The fixture's bookId was set by the call above; the volume it made is the book's first
        // and takes both chapters.
        const qint64 juan = must(WriteJuanDao::getAllByBookId(bookId, false)).first().id;
        const qint64 second = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, juan, second, 0, false, false, u"第2章"_s, u"二"_s, 2));
        // Ids are read from the test clock, so it is moved on to keep the next id taken from it
        // apart from this one.
        ctx.advanceMillis(1);
        return {first, second};
    }
    // Sends the release as well as the press, because a hot key does nothing until it is released.
    // Cases that look between the two call QTest directly.
    void click(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyPress(window(), key, modifiers);
        QTest::keyRelease(window(), key, modifiers);
    }
    // The volume of the book with that name; its id.
    qint64 juanNamed(const QString& name)
    {
        for (const WriteJuanBox& juan : must(WriteJuanDao::getAllByBookId(bookId, false)))
            if (juan.name == name)
                return juan.id;
        // ASSERT and FAIL return without a value and cannot be used in a function that returns
        // one. The failure is recorded, and the 0 matches no volume the caller compares it with.
        ADD_FAILURE() << "no volume " << name.toStdString();
        return 0;
    }
    // Null both when no card dialog is on top and when the card on top holds something else, so a
    // caller can test for the dialog with one check.
    AddChapterDialog* addChapterDialog() const
    {
        auto* card = top<RvCustomDialog>();
        return card ? qobject_cast<AddChapterDialog*>(card->content()) : nullptr;
    }

    // Installed by address, so it has to live as a member for the whole test and not as a local of
    // SetUp.
    platform::desktop::DesktopServices services;
    // The book the whole-book search was opened for.
    qint64 searchedBook = 0;
};

TEST_F(EditChapterShortcutsTest, HotKeysActWhenReleasedAndOnlyWhileTheEditorIsOpen)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    // Read before typing, so that the save can be measured as exactly one step up from it.
    const qint64 version = stored(id).version;
    ChapterContentEdit* edit = content(page);
    caretToEnd(edit);
    commit(edit, u"夜"_s);

    QTest::keyPress(window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(page->controller()->state.isDirty()) << "pressing saves nothing";
    EXPECT_EQ(stored(id).version, version);
    QTest::keyRelease(window(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(page->controller()->state.isDirty());
    EXPECT_EQ(stored(id).version, version + 1);
    EXPECT_EQ(lastToastText(), EditChapterController::kSaved);

    // Held: one dialog, opened once the key is up.
    QTest::keyPress(window(), Qt::Key_J, Qt::ControlModifier);
    // A second press without a release between them stands for a held key. If the action ran on
    // press, this would already have put dialogs on the overlay.
    QTest::keyPress(window(), Qt::Key_J, Qt::ControlModifier, -1);
    EXPECT_EQ(overlay->topRoute(), nullptr);
    QTest::keyRelease(window(), Qt::Key_J, Qt::ControlModifier);
    ASSERT_NE(overlay->topRoute(), nullptr);
    EXPECT_EQ(overlay->routes().size(), 1);
    // Closes routes until popTop finds none left, so the check after the page is closed starts
    // from an empty overlay.
    while (overlay->popTop()) {
    }
    settle();

    closePages();
    // The toasts are counted, not read: the text of the earlier save may still be the last one,
    // and a second save would show the same words.
    const int toasts = int(overlay->toasts().size());
    click(Qt::Key_S, Qt::ControlModifier);
    click(Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(overlay->toasts().size(), toasts) << "the keys went with the editor";
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(EditChapterShortcutsTest, CtrlRFindsAsCtrlFDoesAndAgainMovesToReplace)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    EditChapterController& c = *page->controller();
    // The signal's argument says which field gets the focus: false for the find field, true for
    // the replace field. It depends on whether the search is already open and not on the key,
    // which is why Ctrl+R is followed here by Ctrl+F.
    QSignalSpy bar(&c, &EditChapterController::searchBarRequested);

    click(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(c.state.isSearching);
    ASSERT_EQ(bar.count(), 1);
    EXPECT_FALSE(bar.at(0).at(0).toBool()) << "the find field takes the focus";
    click(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(bar.count(), 2);
    EXPECT_TRUE(bar.at(1).at(0).toBool()) << "pressed again: the replace field";

    // The toolbar's undo is the same operation as the key's.
    c.runToolbarAction(u"undo"_s);
    // Nothing was typed on this page, so its history is empty and undo can only answer with the
    // toast.
    EXPECT_EQ(lastToastText(), EditChapterController::kNothingToUndo);
}

TEST_F(EditChapterShortcutsTest, NewChapterWithoutTheTreeProposesTheNextOfTheLastVolume)
{
    const qint64 first = addBookWithFirstChapter();
    const qint64 one = must(WriteJuanDao::getAllByBookId(bookId, false)).first().id;
    must(WriteJuanDao::renameJuan(one, u"第一卷"_s));
    const qint64 two = must(WriteJuanDao::addJuan(bookId, u"第二卷"_s));
    const qint64 third = ctx.nanoTime();
    // The last volume's only chapter has 3 both in its name and as its sort index. The proposal is
    // therefore 第4章, without the title 雨夜, and the row stored later has sort index 4. The open
    // chapter lies in the first volume, so a proposal based on it would name another volume.
    must(WriteChapterDao::addChapter(bookId, two, third, 0, false, false, u"第3章 雨夜"_s, QString(), 3));
    ctx.advanceMillis(1);
    EditChapterPage* page = openEditor(first);
    ASSERT_NE(page, nullptr);

    click(Qt::Key_N, Qt::ControlModifier);
    AddChapterDialog* dialog = addChapterDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->selectedJuan().has_value());
    EXPECT_EQ(dialog->selectedJuan()->id, two);
    EXPECT_EQ(dialog->name(), u"第4章"_s);
    // The right button of the card confirms it; the chapter is created with the proposed name and
    // volume untouched.
    tap(top<RvCustomDialog>()->rightWell());
    settle();

    // A reference into the controller's state, read after settle() so that it shows the chapter
    // opened by the dialog and not the one before.
    const auto& opened = page->controller()->state.chapter;
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->name, u"第4章"_s) << "the new chapter is open";
    const WriteChapterBox row = stored(opened->id);
    EXPECT_EQ(row.juanId, two);
    EXPECT_EQ(row.bookId, bookId);
    EXPECT_EQ(row.sortIndex, 4);
    EXPECT_FALSE(row.isGang);
    EXPECT_EQ(juanNamed(u"第二卷"_s), two);
}

TEST_F(EditChapterShortcutsTest, NewChapterGoesToTheRegisteredTree)
{
    const qint64 first = addBookWithFirstChapter();
    // Kept aside because the next addBookWithFirstChapter() overwrites bookId with the second
    // book's id.
    const qint64 editorBook = bookId;
    // The tree shows another book: its volume is the one offered.
    addBookWithFirstChapter(u"另一本"_s);
    const qint64 treeBook = bookId;
    ASSERT_NE(treeBook, editorBook);
    const qint64 treeJuan = must(WriteJuanDao::getAllByBookId(treeBook, false)).first().id;
    // The author took 目录 out of the side bars: the registered tree is another page's.
    ASSERT_TRUE(TabConfigStore::save(TabConfigStore::kLeftKey, {{u"gang"_s, 0, u"left"_s}}).ok());
    // Put into the registry by hand, as no tab of this page builds one. The remove at the end
    // pairs with it, so that the next test does not find this tree.
    auto* tree = new BookMenuController();
    tree->bookId = treeBook;
    platform::state::Registry::instance().put(tree);
    EditChapterPage* page = openEditor(first);
    ASSERT_NE(page, nullptr);

    // The tree runs the flow for its book: its volume is offered and takes the chapter.
    click(Qt::Key_N, Qt::ControlModifier);
    AddChapterDialog* dialog = addChapterDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->selectedJuan().has_value());
    // The editor has a chapter of the first book open, yet the volume offered is the second
    // book's: the registered tree decides, not the open chapter.
    EXPECT_EQ(dialog->selectedJuan()->id, treeJuan);
    EXPECT_EQ(dialog->name(), u"第2章"_s);
    tap(top<RvCustomDialog>()->rightWell());
    // The chapter is opened through the tree's flow, which may need further turns of the event
    // loop, so the name is waited for. An empty state.chapter counts as not yet.
    ASSERT_TRUE(waitUntil([&] {
        const auto& open = page->controller()->state.chapter;
        return open && open->name == u"第2章"_s;
    })) << "the new chapter is open";
    const auto& opened = page->controller()->state.chapter;
    EXPECT_EQ(stored(opened->id).juanId, treeJuan);
    // The page goes before the tree is taken out of the registry, so the editor is never left open
    // without the controller it was using.
    closePages();
    platform::state::Registry::instance().remove<BookMenuController>();
}

TEST_F(EditChapterShortcutsTest, NewChapterInABookWithoutVolumesIsRefused)
{
    // An imported book starts without a volume, which the next line confirms;
    // addBookWithFirstChapter() would have made one.
    bookId = must(WriteBookDao::importBook(u"空书"_s, 0));
    ASSERT_TRUE(must(WriteJuanDao::getAllByBookId(bookId, false)).isEmpty());
    const qint64 gang = ctx.nanoTime();
    // The row is stored with volume id -1, outside any volume. That gives the editor something to
    // open while the book still has none.
    must(WriteChapterDao::addChapter(bookId, -1, gang, 0, true, false, u"大纲"_s, QString()));
    ASSERT_NE(openEditor(gang), nullptr);

    click(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(lastToastText(), BookMenuController::kAddJuanFirst);
    // The refusal is the toast alone; no dialog may open behind it.
    EXPECT_EQ(overlay->topRoute(), nullptr);
}

TEST_F(EditChapterShortcutsTest, AltDigitsInsertPhrasesOfTheListInUse)
{
    const qint64 id = addBookWithFirstChapter();
    // The last number is where the caret lands, counted from the start of the inserted phrase: 1
    // in 「」 lies between the brackets, 2 in …… lies after both characters.
    for (const auto& [title, value, caret] : {std::tuple{u"引号"_s, u"「」"_s, 1}, std::tuple{u"逗号"_s, u"，"_s, 1},
                                              std::tuple{u"句号"_s, u"。"_s, 1}, std::tuple{u"省略"_s, u"……"_s, 2}})
        must(FastEditWordsDao::add(title, value, caret));
    // 他说 is two characters long, so a caret of 2 stands at its end, where the phrase is to go.
    storeText(id, u"他说"_s, 2);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(edit->toPlainText(), u"他说"_s) << "four phrases: a fifth does nothing";
    EXPECT_FALSE(page->controller()->state.isDirty());
    QTest::keyClick(edit, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(edit->toPlainText(), u"他说「」"_s);
    // The phrase went in at 2 and has a caret offset of 1: 2 + 1 = 3.
    EXPECT_EQ(edit->textCursor().position(), 3) << "the caret between the brackets";
    EXPECT_TRUE(page->controller()->state.isDirty());
    EXPECT_TRUE(page->controller()->contentSaveTimer()->isActive()) << "stored like typing";

    // Tab gives a full-width space, and keeps giving while held.
    QTest::keyPress(edit, Qt::Key_Tab);
    QTest::keyPress(edit, Qt::Key_Tab, Qt::NoModifier, -1);
    // QTest::keyPress does not mark its events as auto-repeat, so the repeat is built by hand with
    // the last argument true and sent straight to the field.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(edit, &repeat);
    // Two presses and one repeat give three spaces, all between the brackets because the caret
    // stood there.
    EXPECT_EQ(edit->toPlainText(), u"他说「\u3000\u3000\u3000」"_s);
}

TEST_F(EditChapterShortcutsTest, UndoWithAnEmptyHistorySaysSoAndFocusesTheText)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    // The focus is moved away first; otherwise the later check would pass even if undo left the
    // focus alone.
    page->writingColumn()->titleField()->setFocus();
    ASSERT_FALSE(edit->hasFocus());

    page->controller()->undo();
    EXPECT_EQ(lastToastText(), EditChapterController::kNothingToUndo);
    EXPECT_TRUE(edit->hasFocus());
    page->controller()->redo();
    EXPECT_EQ(lastToastText(), EditChapterController::kNothingToRedo);

    // Ctrl+Z in the field undoes what was typed and the toolbar's flags follow.
    const QString before = edit->toPlainText();
    caretToEnd(edit);
    commit(edit, u"风"_s);
    ASSERT_TRUE(page->controller()->state.canUndo());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), before);
    // One undo has emptied the history again, so the flag must fall together with the text, and
    // redo becomes available.
    EXPECT_FALSE(page->controller()->state.canUndo());
    EXPECT_TRUE(page->controller()->state.canRedo());
    // Ctrl+Shift+Z is the redo key here; Ctrl+Y is tried in the test of the in-field keys.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit->toPlainText(), before + u"风"_s);
}

// The typesetting of the whole chapter is an edit like any other: one undo step, stored like typing.
TEST_F(EditChapterShortcutsTest, OneKeyTypesettingIsOneUndoStep)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    caretToEnd(edit);
    commit(edit, u"\n第一段  \n\n\n第二段"_s);
    const QString typed = edit->toPlainText();
    // The commit above has already started this timer. Stopped here, it can be active later only
    // because the typesetting started it.
    page->controller()->contentSaveTimer()->stop();

    page->controller()->oneKeyReformat();
    const QString typeset = edit->toPlainText();
    // If typesetting changed nothing, the undo and redo below would compare equal texts or take
    // back the typing, so the test stops here.
    ASSERT_NE(typeset, typed);
    EXPECT_TRUE(page->controller()->contentSaveTimer()->isActive()) << "stored like typing";
    page->controller()->undo();
    EXPECT_EQ(edit->toPlainText(), typed) << "one undo brings the text before it back";
    page->controller()->redo();
    EXPECT_EQ(edit->toPlainText(), typeset);
}

TEST_F(EditChapterShortcutsTest, TheHelpDialogListsTheKeys)
{
    const qint64 id = addBookWithFirstChapter();
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    page->controller()->shortCutDesc();
    ASSERT_NE(top<RvMsgDialog>(), nullptr);
    const QStringList lines = EditChapterController::shortCutText().split(u'\n');
    // An ASSERT, because the lines below read index 19: with 21 lines that is the last but one,
    // and the closing note is at 20.
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), u"【Ctrl+H】: 隐藏/显示窗口(老板键)"_s);
    EXPECT_TRUE(lines.at(19).isEmpty()) << "one empty line before the last";
    EXPECT_TRUE(lines.last().startsWith(u"注意：Mac"_s));
    EXPECT_FALSE(EditChapterController::shortCutText().contains(u"Ctrl+Shift+S"_s));
}

} // namespace

namespace {

// Alt+Down and Alt+Up walk the chapter tree's order; at either end the editor stays and says so.
TEST_F(EditChapterShortcutsTest, AltDownAndUpWalkTheTreeAndStopAtItsEnds)
{
    const auto [first, second] = addBookWithTwoChapters();
    auto* tree = new BookMenuController();
    tree->bookId = bookId;
    platform::state::Registry::instance().put(tree);
    // Loads the tree before the page opens. The walk follows its list, and with no tree registered
    // the same keys would bring the chapter list forward instead.
    tree->onRefresh();
    EditChapterPage* page = openEditor(first);
    ASSERT_NE(page, nullptr);
    // Gives 0 when no chapter is open, so a lost chapter shows up as a failed comparison and not
    // as a read of an empty optional.
    const auto openId = [&] { return page->controller()->state.chapter ? page->controller()->state.chapter->id : 0; };

    click(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(openId(), first);
    EXPECT_EQ(lastToastText(), u"已经是第一个章节了"_s);
    click(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(openId(), second);
    // The book has two chapters, so the second step down has nowhere to go: the chapter stays and
    // the toast changes.
    click(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(openId(), second);
    EXPECT_EQ(lastToastText(), u"已经是最后一个章节了"_s);
    closePages();
    platform::state::Registry::instance().remove<BookMenuController>();
}

// Alt+Up and Alt+Down while no chapter tree is built (目录 is not the left bar's front tab and has
// not been shown yet): the left bar brings 目录 forward and says so, and the next press walks the
// tree it shows. A left bar without 目录 says nothing.
TEST_F(EditChapterShortcutsTest, AltUpAndDownWithoutAChapterTreeBringTheChapterListForward)
{
    const auto [first, second] = addBookWithTwoChapters();
    const auto openIn = [](EditChapterPage* page) {
        return page->controller()->state.chapter ? page->controller()->state.chapter->id : 0;
    };
    const auto treeRegistered = [] { return platform::state::Registry::instance().isRegistered<BookMenuController>(); };

    struct Key {
        const char* name;
        Qt::Key key;
        qint64 from, to;
    };
    // Each key starts from the chapter that has a neighbour in its direction, so the second press
    // has somewhere to move. Started from the other one, it would meet the end of the list.
    const Key keys[] = {{"Alt+Down", Qt::Key_Down, first, second}, {"Alt+Up", Qt::Key_Up, second, first}};
    for (const QString& front : {u"gang"_s, u"card"_s, u"timeline"_s, u"mindmap"_s, u"mark"_s}) {
        for (const Key& k : keys) {
            SCOPED_TRACE(front.toStdString() + " in front, " + k.name);
            // Saved before the page opens, as the bar takes its tabs from the store. The tab at
            // index 0 comes up in front and 目录 (menu) waits behind it, not yet built.
            ASSERT_TRUE(TabConfigStore::save(TabConfigStore::kLeftKey, {{front, 0, u"left"_s}, {u"menu"_s, 1, u"left"_s}}).ok());
            EditChapterPage* page = openEditor(k.from);
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->leftTabs()->currentTabId(), front);
            // This is the condition under test: with a tree left over from the round before, the
            // first press would already walk.
            ASSERT_FALSE(treeRegistered());

            click(k.key, Qt::AltModifier);
            ASSERT_TRUE(waitUntil([&] { return page->leftTabs()->currentTabId() == u"menu"_s; }));
            EXPECT_TRUE(waitUntil([&] { return lastToastText() == u"已切换到章节列表页面"_s; }));
            EXPECT_EQ(openIn(page), k.from) << "the first press only brings the list forward";

            // Being registered is not enough, since the walk needs loaded volumes. The
            // registration is tested first so that find() is not dereferenced before there is a
            // controller.
            ASSERT_TRUE(waitUntil([&] {
                return treeRegistered()
                    && !platform::state::Registry::instance().find<BookMenuController>()->state.juanList.isEmpty();
            })) << "the tree is shown and loaded";
            click(k.key, Qt::AltModifier);
            EXPECT_EQ(openIn(page), k.to) << "the next press walks the tree";
            closePages();
            // Here the page built the tree itself, so closing the page has to take it out of the
            // registry; the next round depends on that.
            ASSERT_FALSE(treeRegistered());
        }
    }

    // No 目录 in the left bar: nothing to bring forward, nothing said.
    ASSERT_TRUE(TabConfigStore::save(TabConfigStore::kLeftKey, {{u"gang"_s, 0, u"left"_s}}).ok());
    EditChapterPage* page = openEditor(first);
    ASSERT_NE(page, nullptr);
    // The toast of an earlier round may still be the last one, so silence is checked as no change
    // of text, not as an empty text.
    const QString before = lastToastText();
    click(Qt::Key_Down, Qt::AltModifier);
    settle();
    EXPECT_EQ(page->leftTabs()->currentTabId(), u"gang"_s);
    EXPECT_EQ(lastToastText(), before);
    EXPECT_EQ(openIn(page), first);
}

} // namespace

namespace {

// Whether a dialog shows that text in one of its labels.
bool showsText(QWidget* dialog, const QString& text)
{
    // Lets the checks pass top<...>() straight in: no dialog of that type on top simply counts as
    // the text not being shown.
    if (!dialog)
        return false;
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    // The label's whole text must be equal; a longer label that contains the words does not count.
    return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel* label) { return label->text() == text; });
}

// Every hot key and its Meta twin (the Command key on a Mac) runs its own action once released.
TEST_F(EditChapterShortcutsTest, EveryHotKeyAndItsMetaTwinRunTheirAction)
{
    using Check = std::function<bool(EditChapterPage*, qint64 chapterId)>;
    // Each check reads only what its action leaves behind. It must be false while the key is down
    // and true after the release, so it may not hold already for a page that has just been typed
    // into.
    const Check newOutlineItem = [this](EditChapterPage*, qint64) {
        return showsText(top<RvInputDialog>(), u"新建大纲"_s);
    };
    const Check newVolume = [this](EditChapterPage*, qint64) {
        return showsText(top<RvInputDialog>(), u"新建卷"_s);
    };
    const Check newChapter = [this](EditChapterPage*, qint64) {
        return addChapterDialog() != nullptr;
    };
    // Judged by the route alone and without touching the page, which may be on its way out by
    // then.
    const Check left = [this](EditChapterPage*, qint64) {
        return navigator->current()->name == u"/Page"_s;
    };
    const Check typeset = [this](EditChapterPage* page, qint64) {
        // The expected text comes from the formatter itself, run with the same settings on the
        // stored 他说\n她笑 plus the typed 夜, so the check follows the settings and not a fixed
        // layout.
        return content(page)->toPlainText()
               == WriteFormatUtil::autoFormat(app.settings, u"他说\n她笑夜"_s, std::nullopt);
    };
    const Check searching = [](EditChapterPage* page, qint64) {
        return page->controller()->state.isSearching;
    };
    // Both halves are needed: the clean state shows that the text was stored, the toast that this
    // key reported it.
    const Check saved = [this](EditChapterPage* page, qint64) {
        return !page->controller()->state.isDirty() && lastToastText() == EditChapterController::kSaved;
    };
    const Check wholeBook = [this](EditChapterPage*, qint64) {
        return searchedBook == bookId;
    };
    // The snapshots are deleted before each row, so exactly one means that this key took it. That
    // is what tells Ctrl+Shift+S from a plain Ctrl+S.
    const Check savedWithHistory = [](EditChapterPage* page, qint64 id) {
        return !page->controller()->state.isDirty() && must(WriteChapterHistoryDao::getAll(id)).size() == 1;
    };
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Check done;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, meta = Qt::MetaModifier, shift = Qt::ShiftModifier;
    // F and S occur with and without Shift and have different checks, so a service that ignored
    // Shift would fail on these rows.
    const Row rows[] = {
        {"Ctrl+G: new outline item", Qt::Key_G, ctrl, newOutlineItem},
        {"Meta+G", Qt::Key_G, meta, newOutlineItem},
        {"Ctrl+J: new volume", Qt::Key_J, ctrl, newVolume},
        {"Meta+J", Qt::Key_J, meta, newVolume},
        {"Ctrl+Q: leave", Qt::Key_Q, ctrl, left},
        {"Meta+Q", Qt::Key_Q, meta, left},
        {"Ctrl+N: new chapter", Qt::Key_N, ctrl, newChapter},
        {"Meta+N", Qt::Key_N, meta, newChapter},
        {"Ctrl+Shift+F: typeset", Qt::Key_F, ctrl | shift, typeset},
        {"Meta+Shift+F", Qt::Key_F, meta | shift, typeset},
        {"Ctrl+F: find", Qt::Key_F, ctrl, searching},
        {"Meta+F", Qt::Key_F, meta, searching},
        {"Ctrl+R: replace", Qt::Key_R, ctrl, searching},
        {"Meta+R", Qt::Key_R, meta, searching},
        {"Ctrl+S: save now", Qt::Key_S, ctrl, saved},
        {"Meta+S", Qt::Key_S, meta, saved},
        {"Ctrl+K: whole-book search", Qt::Key_K, ctrl, wholeBook},
        {"Meta+K", Qt::Key_K, meta, wholeBook},
        {"Ctrl+Shift+S: save with a snapshot and sync", Qt::Key_S, ctrl | shift, savedWithHistory},
        {"Meta+Shift+S", Qt::Key_S, meta | shift, savedWithHistory},
    };
    const qint64 id = addBookWithFirstChapter();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one chapter. Its snapshots and text are reset each time, as the row
        // before may have saved, typeset or typed into it.
        must(WriteChapterHistoryDao::deleteOfChapter(id));
        storeText(id, u"他说\n她笑"_s);
        searchedBook = 0;
        EditChapterPage* page = openEditor(id);
        ASSERT_NE(page, nullptr);
        // Replaces the opening of the search screen with a note of the book's id. It is set in
        // every round because each opened page brings its own controller.
        page->controller()->toolbarScreens.fullBookSearch = [this](qint64 book, const EditChapterController::FullBookSearchCallbacks&) {
            searchedBook = book;
        };
        caretToEnd(content(page));
        // Leaves the chapter dirty, so that the checks for saving cannot hold before the key is
        // released; it also supplies the 夜 that the typesetting check expects.
        commit(content(page), u"夜"_s);
        // Clears what earlier rows reported; a leftover saved toast would otherwise count for the
        // next save.
        for (QWidget* toast : overlay->toasts())
            overlay->removeToast(toast);
        QTest::keyPress(window(), row.key, row.modifiers);
        EXPECT_FALSE(row.done(page, id)) << "not before the key is up";
        QTest::keyRelease(window(), row.key, row.modifiers);
        // Leaving takes the route away on a later turn. What the editor was left in goes with a
        // failure, so that a rare one under load says why.
        EXPECT_TRUE(waitUntil([&] { return row.done(page, id); }))
            << "dirty " << page->controller()->state.isDirty() << ", versions "
            << must(WriteChapterHistoryDao::getAll(id)).size() << ", last toast "
            << qPrintable(lastToastText());
        while (overlay->popTop()) {
        }
        // Back to the page under the editor, which the next row leaves to.
        if (navigator->current()->page == page)
            navigator->pop();
        // Destroys at once whatever was handed to deleteLater(), so that the old page is gone
        // before the next row opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With no chapter open the keys that need one say how to get one.
TEST_F(EditChapterShortcutsTest, KeysThatNeedAChapterSaySoWhenNoneIsOpen)
{
    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString toast;
    };
    const Row rows[] = {
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, u"未打开任何章节或大纲，无法切换下一个"_s},
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, u"未打开任何章节或大纲，无法切换上一个"_s},
        {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, u"请先打开一个章节"_s},
        {"Ctrl+Shift+F", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, u"请先打开章节或大纲"_s},
    };
    addBookWithFirstChapter();
    // Chapter ids are taken from the clock, so 1 belongs to none. The page opens with no chapter,
    // as the assertion below makes sure.
    EditChapterPage* page = openEditor(1);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->controller()->state.chapter.has_value());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        click(row.key, row.modifiers);
        EXPECT_EQ(lastToastText(), row.toast);
        // Matters most for Ctrl+F: the refusal has to come before the search state is switched on.
        EXPECT_FALSE(page->controller()->state.isSearching);
    }
}

} // namespace

namespace {

// The content field's own keys: Alt+Backspace deletes back to the punctuation mark, Alt+Left and
// Alt+Right fold the side panes (a held key folds again at each repeat), Ctrl+Y redoes; they act
// only while the text has the focus, not for the title row that lies in its viewport.
TEST_F(EditChapterShortcutsTest, InFieldKeysActWhileTheTextHasTheFocusAndOnRepeats)
{
    const qint64 id = addBookWithFirstChapter();
    // The text has seven characters, so the stored caret stands at its end.
    storeText(id, u"他说，今天下雨"_s, 7);
    EditChapterPage* page = openEditor(id);
    ASSERT_NE(page, nullptr);
    ChapterContentEdit* edit = content(page);
    SplitViewState* split = page->splitView()->state();
    ASSERT_FALSE(split->isLeftCollapsed());
    ASSERT_FALSE(split->isRightCollapsed());

    QLineEdit* title = page->writingColumn()->titleField();
    title->setFocus();
    title->setCursorPosition(title->text().size());
    // The title has the focus, and none of these three keys may reach the panes or the text from
    // there, although the title row lies in the text's viewport.
    QTest::keyClick(title, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(title, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(title, Qt::Key_1, Qt::AltModifier);
    EXPECT_FALSE(split->isLeftCollapsed()) << "not from the title";
    EXPECT_EQ(edit->toPlainText(), u"他说，今天下雨"_s) << "the text is not the title's";

    edit->setFocus();
    caretToEnd(edit);
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::AltModifier);
    // The four characters 今天下雨 go at one stroke; the mark ， stops the deletion and stays.
    EXPECT_EQ(edit->toPlainText(), u"他说，"_s);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), u"他说，今天下雨"_s);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), u"他说，"_s);

    QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(split->isLeftCollapsed());
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier, QString(), true);
    // The key toggles the pane: the first press folded it, so the repeat unfolds it. An editor
    // that ignored repeats would leave it folded.
    QCoreApplication::sendEvent(edit, &repeat);
    EXPECT_FALSE(split->isLeftCollapsed()) << "a repeat folds again";
    QTest::keyClick(edit, Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(split->isRightCollapsed());
    EXPECT_EQ(edit->toPlainText(), u"他说，"_s) << "the arrows did not move into the text";
}

} // namespace
