// Opening chapters in the editor: cleaned stored text, ids that open nothing, the floating and
// pinned chapters, the route's search text, and the hooks the store calls.
#include "edit_chapter_fixture.h"

#include "app/utils/book_reformat_util.h"

namespace {

// Covers how chapter text gets into the editor and out again: by opening, switching, sync and
// typesetting. Most tests store chapters, open one over a fake field, act on the controller, then
// compare the field, the state and the stored row. These three must agree, and unsaved text in the
// main field, the floating window or a pinned pane has to be saved before its place is taken. The
// data access context reaches the open editor through a registration that lasts until the
// controller is disposed.
TEST_F(EditChapterTest, OpeningTable)
{
    struct Row {
        const char* name;
        QString stored;            // content of the chapter in the store
        // Maps the real id to the one to open, since the chapter's id is known only once it has
        // been added.
        std::function<qint64(qint64 chapterId)> idToOpen;
        QString searchText;
        bool opens;
        QString shown;             // what the field shows
        bool searching;
    };
    // The literal carries its own length, so the NUL in the first row is part of the string and
    // does not end it. The line end becomes a single \n and the NUL vanishes, leaving 二 and 三 side
    // by side.
    const Row rows[] = {
        {"robustness: Windows line ends and NUL open cleaned", u"一\r\n二\0三"_s, [](qint64 id) { return id; }, {},
         true, u"一\n二三"_s, false},
        {"nominal: id 0 opens nothing", u"正文"_s, [](qint64) { return qint64(0); }, {}, false, {}, false},
        {"robustness: a missing id empties the editor silently", u"正文"_s, [](qint64 id) { return id + 12345; }, {},
         false, {}, false},
        {"nominal: a route search text that occurs opens the search", u"甲乙丙"_s, [](qint64 id) { return id; },
         u"乙"_s, true, u"甲乙丙"_s, true},
        {"nominal: a route search text that does not occur opens the chapter only", u"甲乙丙"_s,
         [](qint64 id) { return id; }, u"丁"_s, true, u"甲乙丙"_s, false},
    };
    const qint64 book = addBook();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The stored text is put as it is (the adding operation would not keep a NUL in place).
        const qint64 id = addChapter(book, u"第1章"_s, QString());
        WriteChapterBox chapter = stored(id);
        chapter.content = row.stored;
        must(WriteChapterDao::update(&chapter, false));
        // A new field for each row: where nothing opens, the empty text expected below must not be
        // hidden by the text of the row before.
        field = FakeEditChapterField();
        QVariantMap args{{u"chapterId"_s, row.idToOpen(id)}};
        if (!row.searchText.isEmpty())
            args.insert(u"searchText"_s, row.searchText);
        open(args);
        EXPECT_EQ(controller->state.chapter.has_value(), row.opens);
        EXPECT_EQ(field.text(), row.shown);
        // The state holds its own copy of the text, which has to be the cleaned one too.
        EXPECT_EQ(controller->state.contentText().text(), row.shown);
        EXPECT_EQ(controller->state.isSearching, row.searching);
        // Cleaning the text on opening does not count as an edit, so it alone causes no save.
        EXPECT_FALSE(controller->state.isDirty());
        if (row.opens) {
            ASSERT_EQ(controller->state.bookTabs.size(), 1);
            EXPECT_EQ(controller->state.bookTabs.first().id, book) << "the chapter's book opens as a tab";
        }
        controller->dispose();
        controller.reset();
    }
}

TEST_F(EditChapterTest, WhileOpenItIsTheStoresEditorAndTheFormattersEnvironment)
{
    const qint64 book = addBook();
    const qint64 id = addChapter(book, u"第1章"_s, u"正文"_s);
    EXPECT_EQ(AppDataAccessContext::instance().openChapterEditor(), nullptr);
    openChapter(id);
    // The cast gives the controller's OpenChapterEditor part, the type in which the context hands
    // it out.
    EXPECT_EQ(AppDataAccessContext::instance().openChapterEditor(), static_cast<OpenChapterEditor*>(controller.get()));
    EXPECT_NE(controller->formatterEnv(), nullptr);
    // Disposing is what ends the registration, not destruction: the controller still exists and is
    // asked for its formatter environment below.
    controller->dispose();
    EXPECT_EQ(AppDataAccessContext::instance().openChapterEditor(), nullptr);
    EXPECT_EQ(controller->formatterEnv(), nullptr);
}

TEST_F(EditChapterTest, OpeningTheFloatingChapterSavesAndClosesTheFloatingWindow)
{
    const qint64 book = addBook();
    const qint64 main = addChapter(book, u"第1章"_s, u"主"_s);
    const qint64 floating = addChapter(book, u"第2章"_s, u"浮"_s);
    openChapter(main);
    FakeEditChapterField floatingField;
    // The floating window gets a field of its own, so its text and the main text can be told
    // apart.
    openFloating(floating, floatingField);
    floatingField.type(u"窗"_s);
    // The flag is set by hand to make sure the floating text counts as unsaved when the switch
    // comes.
    controller->state.isFloatingDirty = true;

    // The order of work shows in the result: the floating text must be stored before the chapter
    // is loaded into the main field, or the field would show 浮 without the typed 窗.
    controller->changeChapter(floating);
    EXPECT_FALSE(controller->state.floatingChapter.has_value());
    EXPECT_EQ(controller->state.chapter->id, floating);
    EXPECT_EQ(stored(floating).content, u"浮窗"_s) << "the floating window's typing is saved first";
    EXPECT_EQ(field.text(), u"浮窗"_s);
}

TEST_F(EditChapterTest, OpeningAPinnedChapterUnpinsIt)
{
    const qint64 book = addBook();
    const qint64 main = addChapter(book, u"第1章"_s, u"主"_s);
    const qint64 pinned = addChapter(book, u"第2章"_s, u"钉"_s);
    openChapter(main);
    controller->state.fixRightId = pinned;
    // A chapter must not stay pinned beside the main editor that now shows it, so the switch
    // clears the pin.
    controller->changeChapter(pinned);
    EXPECT_FALSE(controller->state.fixRightId.has_value());
    EXPECT_EQ(controller->state.chapter->id, pinned);
}

TEST_F(EditChapterTest, ADeletedBookShowsItsMessageAndGetsNoTab)
{
    const qint64 book = addBook();
    const qint64 id = addChapter(book, u"第1章"_s, u"正文"_s);
    openChapter(id);
    // No book has this id. The failed switch must leave the open tab and chapter as they were.
    controller->changeToBook(book + 999);
    EXPECT_EQ(lastToastText(), u"作品不存在或已被删除"_s);
    ASSERT_EQ(controller->state.bookTabs.size(), 1);
    EXPECT_EQ(controller->state.bookTabs.first().id, book);
    EXPECT_EQ(controller->state.chapter->id, id);
}

TEST_F(EditChapterTest, SyncShowsTheRemoteTextCleanAndTheNoticeOnceClearingOnlyTheStoredHint)
{
    const qint64 book = addBook();
    const qint64 id = addChapter(book, u"第1章"_s, u"本地"_s);
    openChapter(id);
    settle();
    // A copy of the stored row, so that only the fields set below differ from the local chapter.
    WriteChapterBox remote = stored(id);
    remote.content = u"远端"_s;
    remote.name = u"第1章 改"_s;
    remote.version = 7;
    remote.hintText = u"另一台设备也改过"_s;
    remote.lastSelection = 1;
    EXPECT_TRUE(controller->setTextById(remote.content, id, true, remote));
    EXPECT_EQ(field.text(), u"远端"_s);
    EXPECT_EQ(controller->state.titleText(), u"第1章 改"_s);
    EXPECT_FALSE(controller->state.isDirty());
    // An idle save timer means the remote text is not about to be written back as if the author
    // had typed it.
    EXPECT_FALSE(controller->contentSaveTimer()->isActive());

    // The store holds the remote row as sync wrote it.
    must(WriteChapterDao::update(&remote, false));
    controller->showHintDialogIfNeeded();
    // The second call comes while the notice is still open and must not stack another one on it.
    controller->showHintDialogIfNeeded();
    EXPECT_EQ(overlay->routes().size(), 1) << "one notice";
    overlay->popTop();
    // Clearing means an empty hint, not a missing one: a missing hint is read as "x" here and
    // keeps the wait going.
    ASSERT_TRUE(waitUntil([&] { return stored(id).hintText.value_or(u"x"_s).isEmpty(); }));
    const WriteChapterBox after = stored(id);
    EXPECT_EQ(after.content, u"远端"_s);
    // Only the hint may change. The content and version are read back from the store to show that
    // closing the notice did not write the chapter as an edit.
    EXPECT_EQ(after.version, 7) << "closing the notice steps no version";
    controller->showHintDialogIfNeeded();
    EXPECT_EQ(overlay->routes().size(), 0) << "the notice shows once";
}

TEST_F(EditChapterTest, SetTextByIdOfAChapterOpenNowhereChangesNothing)
{
    const qint64 book = addBook();
    const qint64 id = addChapter(book, u"第1章"_s, u"正文"_s);
    openChapter(id);
    // The id after the only chapter is open neither in the main field nor in a pane, so the call
    // returns false and the text is dropped.
    EXPECT_FALSE(controller->setTextById(u"别的"_s, id + 1, true, WriteChapterBox{}));
    EXPECT_EQ(field.text(), u"正文"_s);
}

TEST_F(EditChapterTest, TypesettingADirtyChapterKeepsWhatWasTyped)
{
    const qint64 book = addBook();
    const qint64 id = addChapter(book, u"第1章"_s, u"　　第一段"_s);
    ctx.editor = nullptr;
    openChapter(id);
    // The store's context is the test's; it reaches the editor as the program's would.
    ctx.editor = controller.get();
    field.setSelection(int(field.value.size()), int(field.value.size()));
    // This paragraph exists only in the field so far. Typesetting that read the stored text alone
    // would lose it.
    field.type(u"\n第二段"_s);
    ASSERT_TRUE(controller->state.isDirty());

    auto changed = BookReformatUtil::reformatBook(book, WriteFormatUtil::Options{});
    ASSERT_TRUE(changed.ok()) << changed.error().toStdString();
    EXPECT_TRUE(stored(id).content.contains(u"第二段"_s));
    EXPECT_TRUE(field.text().contains(u"第二段"_s));
    // The typeset text must reach the field as well as the store. Otherwise the next save from the
    // editor would undo the typesetting.
    EXPECT_EQ(field.text(), stored(id).content);
    EXPECT_FALSE(controller->state.isDirty());
    // The context outlives this use of the editor, so its pointer is cleared again.
    ctx.editor = nullptr;
}

// The pinned panes' own delayed saves are flushed, never dropped, whenever the editor's work is:
// on a chapter or book switch, on the window's deactivation and on each way of leaving.
TEST_F(EditChapterTest, EverySwitchAndLeavingFlushesThePinnedPanesPendingSaves)
{
    const qint64 book = addBook();
    const qint64 main = addChapter(book, u"第1章"_s, u"主"_s);
    const qint64 other = addChapter(book, u"第2章"_s, u"次"_s);
    const qint64 otherBook = addBook(u"别的书"_s);
    struct Row {
        const char* name;
        // What the author or the system does, run on an editor that has both panes attached.
        std::function<void(EditChapterController&)> act;
    };
    const Row rows[] = {
        {"a chapter switch", [&](EditChapterController& c) { c.changeChapter(other); }},
        {"a book switch", [&](EditChapterController& c) { c.changeToBook(otherBook); }},
        {"the window deactivated", [](EditChapterController& c) { c.onAppInactive(); }},
        {"back", [](EditChapterController& c) { c.onBackPress(); }},
        {"the route closed by the system", [](EditChapterController& c) { c.onRouteClosing(); }},
        {"the controller closed", [](EditChapterController& c) { c.dispose(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        field = FakeEditChapterField();
        openChapter(main);
        // The panes get ids that are neither the main chapter nor the one switched to, so no row
        // turns into the case of opening a pinned chapter.
        FakePinnedPane left(other + 1), right(other + 2);
        controller->attachPinnedPanes(&left, &right);
        row.act(*controller);
        // At least one flush, as a single act may pass through more than one step that flushes.
        EXPECT_GE(left.flushes, 1);
        EXPECT_GE(right.flushes, 1);
        // The panes are locals of this loop, so the controller gives up its pointers to them
        // before they go.
        controller->attachPinnedPanes(nullptr, nullptr);
        // In the last row the controller is already closed, so this is a second dispose and must
        // do no harm.
        controller->dispose();
        controller.reset();
    }
}

TEST_F(EditChapterTest, SyncTextForAPinnedChapterGoesToItsPane)
{
    const qint64 book = addBook();
    const qint64 main = addChapter(book, u"第1章"_s, u"主"_s);
    const qint64 pinned = addChapter(book, u"第2章"_s, u"钉"_s);
    openChapter(main);
    FakePinnedPane right(pinned);
    controller->attachPinnedPanes(nullptr, &right);
    // True because a pane holds the chapter, even though the main editor shows another one.
    EXPECT_TRUE(controller->setTextById(u"远端"_s, pinned, true, stored(pinned)));
    EXPECT_EQ(right.shown, u"远端"_s);
    // The pane is told that the text came from sync, as distinct from a text of its own.
    EXPECT_TRUE(right.shownFromSync);
    EXPECT_EQ(field.text(), u"主"_s) << "the main editor keeps its chapter";
    EXPECT_FALSE(controller->state.isDirty());
    // Detached here because the pane is a local, while the controller lives on until the fixture
    // is torn down.
    controller->attachPinnedPanes(nullptr, nullptr);
}

} // namespace
