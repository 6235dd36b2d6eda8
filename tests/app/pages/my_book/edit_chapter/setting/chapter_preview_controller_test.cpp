// The pinned chapter panes on the real editor controller and a fresh store: pinning and moving a
// pin, the pane's own saves and history entries, text from sync, the restore with the book, the
// flush of a pending save on every way out, the scroll that keeps the caret clear of the pane's
// lower edge and the stored pane height.
#include "../edit_chapter_fixture.h"

#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/utils/write_count_util.h"
#include "app/pages/my_book/edit_chapter/save_delay.h"
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_sides.h"
#include "lumenkit/utils/rv_sp_util.h"

namespace {

// Each test starts with a book of two chapters, one for the main editor and one to pin. Pinning
// sets the editor's state, while the pane itself is made by show(), so a test can pin first and
// show later or the other way round. Tests with a table of cases call closeAll() after each row
// and open the editor again on the same store, so what one row stored is still there for the next.
class ChapterPreviewTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        main = addChapter(book, u"第1章"_s, u"　　主文"_s);
        pinned = addChapter(book, u"第2章"_s, u"　　钉住的字"_s);
    }
    void TearDown() override
    {
        // Comes before the base class's part because a pane or the editor may still save when it
        // is disposed, and that needs the store.
        closeAll();
        EditChapterTest::TearDown();
    }
    // The panes and the editor close, and the next row starts with fresh fields.
    void closeAll()
    {
        // The panes go before the editor, since each was made with a bare pointer to it. A pane
        // the test has already disposed is only released, not disposed a second time.
        for (auto* pane : {&left, &right}) {
            if (*pane && !(*pane)->isClosed())
                (*pane)->dispose();
            pane->reset();
        }
        if (controller && !controller->isClosed())
            controller->dispose();
        controller.reset();
        // Only now are the fields cleared, as the panes held pointers to them. Assigning new
        // values keeps the addresses, so the next show() attaches the same objects. The jumps
        // counter is not reset here.
        leftField = FakeEditChapterField();
        rightField = FakeEditChapterField();
        field = FakeEditChapterField();
    }

    // The editor on the main chapter, counting the jumps to the left "预览" tab.
    void openMain()
    {
        openChapter(main);
        // Set after openChapter(), because closeAll() drops the controller and the hook with it.
        controller->jumpPreview = [this] {
            ++jumps;
            return true;
        };
        settle();
    }
    // The side's pane shown as its tab shows it: made, given its field, started and ready.
    ChapterPreviewController& show(PinSide side)
    {
        // A reference to the side's own slot, so the steps after the branch are the same for both
        // sides. Showing a side again replaces the pane it had.
        std::unique_ptr<ChapterPreviewController>& pane = side == PinSide::Left ? left : right;
        if (side == PinSide::Left)
            pane = std::make_unique<ChapterPreviewLeftController>(controller.get(), app.typing);
        else
            pane = std::make_unique<ChapterPreviewRightController>(controller.get(), app.typing);
        // The field is attached before start(), which loads the pinned chapter into it. settle()
        // then lets the work queued by the loading finish.
        pane->attachField(&fieldOf(side));
        pane->start();
        settle();
        return *pane;
    }
    FakeEditChapterField& fieldOf(PinSide side) { return side == PinSide::Left ? leftField : rightField; }
    // Types at the end of the side's text.
    void typeAtEnd(PinSide side, const QString& text)
    {
        FakeEditChapterField& f = fieldOf(side);
        // An empty selection at the end makes the typing an insertion there, wherever the loading
        // had put the caret.
        f.setSelection(int(f.value.size()), int(f.value.size()));
        f.type(text);
    }
    // A book that is not found gives a default WriteBookBox, so the checks on its fields fail
    // instead of reading an empty optional.
    WriteBookBox storedBook() { return must(WriteBookDao::getBookById(book)).value_or(WriteBookBox{}); }
    // Reads the row afresh, changes it and writes it back, so fields that change leaves alone keep
    // their stored values.
    void storeBook(const std::function<void(WriteBookBox&)>& change)
    {
        WriteBookBox b = storedBook();
        change(b);
        must(WriteBookDao::update(&b));
    }
    qsizetype historyRows(qint64 chapterId) { return must(WriteChapterHistoryDao::getAll(chapterId)).size(); }

    qint64 book = 0;
    qint64 main = 0;
    qint64 pinned = 0;
    int jumps = 0;
    FakeEditChapterField leftField;
    FakeEditChapterField rightField;
    std::unique_ptr<ChapterPreviewController> left;
    std::unique_ptr<ChapterPreviewController> right;
};

TEST_F(ChapterPreviewTest, PinningTheMainChapterLeftEmptiesTheMainEditorAndShowsItInThePane)
{
    openMain();
    // This text is typed but not saved when the pin is set. The pane loads from the store, so it
    // can only show the addition if the main editor saved before it let the chapter go.
    field.setSelection(int(field.value.size()), int(field.value.size()));
    field.type(u"，未存"_s);

    controller->onStickLeft(main);
    EXPECT_FALSE(controller->state.chapter.has_value()) << "the main editor shows no chapter";
    EXPECT_TRUE(controller->state.chapterTags.isEmpty()) << "its tag closed";
    EXPECT_EQ(field.value, QString());
    EXPECT_FALSE(controller->state.isDirty());
    EXPECT_EQ(stored(main).content, u"　　主文，未存"_s) << "what the main editor held was saved first";
    EXPECT_EQ(controller->state.fixLeftId, main);
    EXPECT_EQ(storedBook().lastFixLeftId, main);
    EXPECT_EQ(jumps, 0) << "the tab comes to the front after the next frame";
    settle();
    EXPECT_EQ(jumps, 1);

    ChapterPreviewController& pane = show(PinSide::Left);
    EXPECT_EQ(pane.chapterId(), main);
    EXPECT_EQ(leftField.value, u"　　主文，未存"_s);
    EXPECT_EQ(controller->chapterIdIn(OpenChapterPanes::Pane::FixLeft), main);
}

TEST_F(ChapterPreviewTest, PinningTheRightPinOnTheLeftMovesIt)
{
    openMain();
    controller->onStickRight(pinned);
    settle();
    EXPECT_EQ(jumps, 0) << "the right side does not jump";
    ChapterPreviewController& r = show(PinSide::Right);
    ASSERT_EQ(r.chapterId(), pinned);
    // Left unsaved in the right pane. Moving the pin has to store it first, or the left pane would
    // load the chapter without it.
    typeAtEnd(PinSide::Right, u"右"_s);

    controller->onStickLeft(pinned);
    // The pane object stays alive, since the fixture owns it; it has only let go of its chapter,
    // which an id of 0 shows.
    EXPECT_EQ(r.chapterId(), 0) << "the right pane let it go";
    EXPECT_FALSE(controller->state.fixRightId.has_value());
    EXPECT_EQ(controller->state.fixLeftId, pinned);
    const WriteBookBox b = storedBook();
    EXPECT_FALSE(b.lastFixRightId.has_value());
    EXPECT_EQ(b.lastFixLeftId, pinned);
    EXPECT_EQ(stored(pinned).content, u"　　钉住的字右"_s) << "the right pane's typing was saved";
    EXPECT_EQ(historyRows(pinned), 1);
    EXPECT_EQ(controller->state.chapter->id, main) << "the main editor keeps its chapter";

    ChapterPreviewController& l = show(PinSide::Left);
    EXPECT_EQ(leftField.value, u"　　钉住的字右"_s);
    EXPECT_EQ(l.chapterId(), pinned);
}

TEST_F(ChapterPreviewTest, ClosingAPaneAfterTypingStoresTheTextAndOneHistoryRow)
{
    openMain();
    controller->onStickLeft(pinned);
    ChapterPreviewController& pane = show(PinSide::Left);
    // Read before the typing, so that the check for version + 1 covers everything closing does:
    // one save, not a delayed one and another on closing.
    const qint64 version = stored(pinned).version;
    typeAtEnd(PinSide::Left, u"夜色"_s);
    EXPECT_TRUE(pane.state.unsaved());
    EXPECT_TRUE(controller->state.isFixLeftDirty()) << "the save indicator shows the pane's typing";
    EXPECT_TRUE(pane.saveTimer()->isActive());

    // The save timer is still running here, so it is the closing that has to store the text.
    pane.cancelFixSizeBar();
    const WriteChapterBox row = stored(pinned);
    EXPECT_EQ(row.content, u"　　钉住的字夜色"_s);
    EXPECT_EQ(row.version, version + 1);
    EXPECT_EQ(row.textCount, WriteTextCountUtil::textCount(row.content));
    EXPECT_EQ(historyRows(pinned), 1);
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(pinned)).first().content, u"　　钉住的字夜色"_s);
    EXPECT_FALSE(controller->state.fixLeftId.has_value());
    EXPECT_FALSE(storedBook().lastFixLeftId.has_value());
    EXPECT_FALSE(controller->state.isFixLeftDirty());
    EXPECT_EQ(pane.chapterId(), 0);
}

TEST_F(ChapterPreviewTest, TheDelayedSaveStoresTypingWithoutAHistoryRow)
{
    openMain();
    controller->onStickRight(pinned);
    ChapterPreviewController& pane = show(PinSide::Right);
    typeAtEnd(PinSide::Right, u"一"_s);
    // Runs the delayed save at once, without waiting for the real interval.
    fire(pane.saveTimer());
    EXPECT_EQ(stored(pinned).content, u"　　钉住的字一"_s);
    // The caret stands after two full-width spaces, the four characters of the stored text and the
    // one typed: 2 + 4 + 1 = 7.
    EXPECT_EQ(stored(pinned).lastSelection, 7);
    EXPECT_EQ(historyRows(pinned), 0);
    EXPECT_FALSE(pane.state.unsaved());
    EXPECT_FALSE(controller->state.isFixRightDirty());

    // Only the caret moved: no version step.
    const qint64 version = stored(pinned).version;
    rightField.setSelection(2, 2);
    // A caret on its own is worth storing but is no change of the text, so lastSelection goes to 2
    // while the version stays.
    pane.saveIfNeeded();
    EXPECT_EQ(stored(pinned).version, version);
    EXPECT_EQ(stored(pinned).lastSelection, 2);
}

TEST_F(ChapterPreviewTest, ASteadyKeyStreamInAPaneIsStoredWithinTheLongestWait)
{
    // A key every 300 ms, the event loop turned after each one and no real time passing: the
    // pane's pause never ends, its longest wait does.
    openMain();
    controller->onStickLeft(pinned);
    show(PinSide::Left);
    const qint64 start = ctx.currentTimeMillis();
    // Sixty keys at 300 ms each make 18 seconds on the test's clock.
    for (int n = 1; n <= 60; ++n) {
        ctx.advanceMillis(300);
        typeAtEnd(PinSide::Left, u"字"_s);
        settle();
        // How many of the typed characters have reached the store so far, as each key adds one
        // character.
        const qsizetype kept = stored(pinned).content.size() - u"　　钉住的字"_s.size();
        // How many keys are older than the longest wait and so have to be stored by now. If that
        // wait were 3000 ms, key 15 would come at 4500 ms, and (4500 − 3000) / 300 = 5 characters
        // would be due. During the first wait the result is negative, and max() makes it 0.
        const qint64 due = std::max<qint64>(0, (ctx.currentTimeMillis() - SaveDelay::kLongestWaitMs - start) / 300);
        ASSERT_GE(kept, due) << "key " << n;
    }
    EXPECT_EQ(historyRows(pinned), 0) << "the pane's delayed saves keep no history";
}

TEST_F(ChapterPreviewTest, TextFromOutsideReachesThePaneAndIsSavedAsItCame)
{
    struct Row {
        const char* name;
        bool fromSync;
    };
    // The two rows differ in who still has to store the text: after a sync it is in the store
    // already, after a change made here it is not.
    for (const Row& row : {Row{"a change from sync: not unsaved, caret and scroll only", true},
                           Row{"a change made here (typesetting): stored in full", false}}) {
        SCOPED_TRACE(row.name);
        openMain();
        controller->onStickLeft(pinned);
        ChapterPreviewController& pane = show(PinSide::Left);
        // The merge stored the remote row before it hands the text over.
        WriteChapterBox remote = stored(pinned);
        remote.content = u"　　远端的字"_s;
        remote.name = u"远端章名"_s;
        remote.lastSelection = 3;
        must(WriteChapterDao::update(&remote, false));
        // Changed after the update above, so for the local row the text handed over differs from
        // the stored one and the pane has to write it. For the sync row both are equal.
        if (!row.fromSync)
            remote.content = u"　　排版后的字"_s;

        EXPECT_TRUE(controller->setTextById(remote.content, pinned, row.fromSync, remote));
        EXPECT_EQ(leftField.value, remote.content);
        // The caret comes from lastSelection of the row handed over, not from where it stood in
        // the pane before.
        EXPECT_EQ(leftField.selectionStart(), 3);
        EXPECT_EQ(pane.state.chapter->name, u"远端章名"_s);
        EXPECT_FALSE(pane.state.unsaved()) << "saved at once";
        EXPECT_FALSE(controller->state.isFixLeftDirty());
        const WriteChapterBox after = stored(pinned);
        EXPECT_EQ(after.content, remote.content);
        EXPECT_EQ(after.lastSelection, 3);
        // Taking over a synced text must not count as an edit, or this device would have a newer
        // version than the row it just received. A local change steps the version by one.
        EXPECT_EQ(after.version, row.fromSync ? remote.version : remote.version + 1);
        EXPECT_FALSE(controller->state.isDirty()) << "the main editor is not touched";

        closeAll();
    }
}

TEST_F(ChapterPreviewTest, ThePaneScrollsOnlyOnceItKnowsItsHeightAndNeverForACaretAtZero)
{
    struct Row {
        const char* name;
        // The height kept in the preferences from an earlier session, while reportedHeight is what
        // the layout tells the pane now. An empty value means the pane is not given that height.
        std::optional<double> storedHeight;
        std::optional<double> reportedHeight;
        int caret;
        bool scrolls;
    };
    // All rows put the caret's box at 280 to 300. With a height of 300 the limit is 300 × 0.85 =
    // 255 and the caret is too low. With 1000 it is 850, so 280 + 21.6 is well above it and
    // nothing moves. Without a height there is no limit to compare with, and at offset 0 the pane
    // stays put even though the box is too low.
    const Row rows[] = {
        {"before the first layout, with no stored height", std::nullopt, std::nullopt, 4, false},
        {"a stored height of the side stands in before the first layout", 300, std::nullopt, 4, true},
        {"a reported height", std::nullopt, 300, 4, true},
        {"the caret at offset 0", 300, 300, 0, false},
        {"a caret well above the lower edge", std::nullopt, 1000, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Written for every row, the empty value included, so that the height of one row does not
        // carry over into the next.
        must(RvSpUtil::setDouble(ChapterPreviewController::kRightHeightKey, row.storedHeight));
        // The chapter was left with its caret inside, so that a move to 0 is a move.
        WriteChapterBox withCaret = stored(pinned);
        withCaret.lastSelection = 5;
        must(WriteChapterDao::update(&withCaret, false));
        openMain();
        controller->onStickRight(pinned);
        ChapterPreviewController& pane = show(PinSide::Right);
        // The scroll the loading asked for finds no caret box yet.
        settle();
        // Reported before the caret moves, since it is the move that asks for the scroll.
        if (row.reportedHeight)
            pane.reportPaneHeight(*row.reportedHeight);
        // The caret's box sits low in the view wherever the caret is.
        rightField.viewCaret = QRectF(0, 280, 2, 20);
        rightField.setSelection(row.caret, row.caret);
        settle();
        // The scroll is animated, so right after settle() it may be under way with the position
        // still at 0; either sign counts as scrolling.
        EXPECT_EQ(pane.isAutoScrolling() || rightField.scroll > 0, row.scrolls);
        if (row.scrolls) {
            ASSERT_TRUE(waitUntil([&] { return !pane.isAutoScrolling(); }));
            // 280 + 21.6 − 300 × (1 − 0.15) = 46.6, and half the caret's height.
            EXPECT_EQ(rightField.scroll, 57);
        }
        closeAll();
    }
}

TEST_F(ChapterPreviewTest, ThePaneHeightIsStoredForItsSideOnceItStands)
{
    openMain();
    controller->onStickLeft(pinned);
    ChapterPreviewController& pane = show(PinSide::Left);
    // Three heights in a row, as while a divider is dragged. Each report only leaves the store
    // timer running, and when it fires the last height, 260, is the one stored.
    for (double h : {200.0, 240.0, 260.0})
        pane.reportPaneHeight(h);
    EXPECT_FALSE(RvSpUtil::contains(ChapterPreviewController::kLeftHeightKey)) << "not after every layout";
    EXPECT_TRUE(pane.heightStoreTimer()->isActive());
    fire(pane.heightStoreTimer());
    EXPECT_EQ(RvSpUtil::getDouble(ChapterPreviewController::kLeftHeightKey), 260.0);
    EXPECT_FALSE(RvSpUtil::contains(ChapterPreviewController::kRightHeightKey)) << "each side has its own";

    // The same height again writes nothing; a change still waiting is stored when the pane closes.
    pane.reportPaneHeight(260);
    EXPECT_FALSE(pane.heightStoreTimer()->isActive());
    pane.reportPaneHeight(320);
    // Disposed while the timer for 320 is still waiting, so the height reaches the preferences by
    // way of the closing. The fixture still owns the object, and closeAll() will skip it as
    // closed.
    pane.dispose();
    EXPECT_EQ(RvSpUtil::getDouble(ChapterPreviewController::kLeftHeightKey), 320.0);
}

TEST_F(ChapterPreviewTest, APendingSaveIsStoredOnEveryWayOut)
{
    const qint64 otherBook = addBook(u"另一本"_s);
    addChapter(otherBook, u"第1章"_s, u"别处"_s);
    struct Row {
        const char* name;
        // Called after the pane is shown and typed in, so left and controller are the current
        // row's objects and not those at the time the table was built.
        std::function<void()> act;
    };
    const Row rows[] = {
        {"the pane closes", [this] { left->dispose(); }},
        {"the book changes", [&] { controller->changeToBook(otherBook); }},
        {"the editor leaves", [this] { controller->onBackPress(); }},
        {"the program quits", [this] { controller->onRouteClosing(); }},
        {"the window goes to the background", [this] { controller->onAppInactive(); }},
        {"the main editor opens the pinned chapter", [this] { controller->changeChapter(pinned); }},
        {"the chapter tree asks before it writes", [this] { must(controller->flushPendingSaves()); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openMain();
        controller->onStickLeft(pinned);
        show(PinSide::Left);
        // A new number for each row, because the store keeps the text of the rows before: after
        // the third row the chapter ends in 123. A row that saved nothing would still find the old
        // ending and fail.
        const QString typed = QString::number(++n);
        typeAtEnd(PinSide::Left, typed);
        row.act();
        EXPECT_TRUE(stored(pinned).content.endsWith(typed));
        EXPECT_FALSE(controller->state.isFixLeftDirty());
        closeAll();
    }
}

TEST_F(ChapterPreviewTest, OpeningThePinnedChapterInTheMainEditorUnpinsIt)
{
    openMain();
    controller->onStickLeft(pinned);
    ChapterPreviewController& pane = show(PinSide::Left);
    typeAtEnd(PinSide::Left, u"左"_s);
    // The pane has to save and let go before the main editor reads the chapter; in the other order
    // the editor would show the text without the typed character.
    controller->changeChapter(pinned);
    EXPECT_EQ(controller->state.chapter->id, pinned);
    EXPECT_EQ(field.value, u"　　钉住的字左"_s) << "the pane's typing is in the main editor";
    EXPECT_EQ(pane.chapterId(), 0);
    EXPECT_FALSE(controller->state.fixLeftId.has_value());
    EXPECT_FALSE(storedBook().lastFixLeftId.has_value());
    EXPECT_EQ(historyRows(pinned), 1);
}

TEST_F(ChapterPreviewTest, ARefusedPaneSaveKeepsThePinnedPaneAndItsText)
{
    // Each way of taking the chapter out of the pane, with the store refusing the pane's text: the
    // side stays pinned (its host keeps the pane), the pane keeps the chapter and what was typed,
    // and the chapter opens nowhere else with the older stored text.
    struct Row {
        const char* name;
        // Takes the pane as an argument because it is made anew for each row; the rows that act
        // through the editor ignore it.
        std::function<void(ChapterPreviewController&)> act;
    };
    const Row rows[] = {
        {"the pane's close button", [](ChapterPreviewController& pane) { pane.cancelFixSizeBar(); }},
        {"the chapter opened in the main editor", [this](ChapterPreviewController&) { controller->changeChapter(pinned); }},
        {"the chapter floated", [this](ChapterPreviewController&) { controller->onFloating(pinned); }},
        {"the chapter pinned on the other side", [this](ChapterPreviewController&) { controller->onStickRight(pinned); }},
        {"the side unpinned by the editor", [this](ChapterPreviewController&) { controller->cancelFixLeftSizeBar(); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openMain();
        controller->onStickLeft(pinned);
        ChapterPreviewController& pane = show(PinSide::Left);
        const QString typed = u"拒"_s + QString::number(++n);
        // Refuses only a write of exactly this row's text, so loading, pinning and the other
        // chapter's saves go on as usual. It is set before the typing, so no save of that text can
        // slip through earlier.
        failWritesWhere("WriteChapterBox", "$ROW.content = '" + (u"　　钉住的字"_s + typed).toUtf8() + "'");
        typeAtEnd(PinSide::Left, typed);
        row.act(pane);

        EXPECT_EQ(lastToastText(), u"保存失败，请重试"_s);
        EXPECT_EQ(controller->state.fixLeftId, std::optional<qint64>(pinned)) << "the side is still pinned";
        EXPECT_EQ(controller->pinnedPane(PinSide::Left), &pane);
        EXPECT_EQ(storedBook().lastFixLeftId, std::optional<qint64>(pinned));
        EXPECT_EQ(pane.chapterId(), pinned);
        EXPECT_EQ(leftField.value, u"　　钉住的字"_s + typed) << "the pane keeps the typing";
        EXPECT_TRUE(pane.state.unsaved());
        EXPECT_TRUE(controller->state.isFixLeftDirty()) << "the save indicator still shows it";
        // Holds for the later rows too, which shows that the closing pane of the row before could
        // not store its refused text either.
        EXPECT_EQ(stored(pinned).content, u"　　钉住的字"_s);
        ASSERT_TRUE(controller->state.chapter.has_value());
        EXPECT_EQ(controller->state.chapter->id, main) << "the main editor keeps its own chapter";
        EXPECT_EQ(field.value, u"　　主文"_s);
        EXPECT_FALSE(controller->state.floatingChapter.has_value());
        EXPECT_FALSE(controller->state.fixRightId.has_value());
        closeAll();
    }
}

TEST_F(ChapterPreviewTest, APinnedPaneFollowsTheStoredPinWhenItIsShownLaterOrChanged)
{
    const qint64 third = addChapter(book, u"第3章"_s, u"第三"_s);
    openMain();
    // Shown before anything is pinned, the reverse of the other tests: here the pane already
    // exists when the pin arrives and has to load the chapter without a new start().
    ChapterPreviewController& pane = show(PinSide::Right);
    EXPECT_EQ(pane.chapterId(), 0) << "nothing pinned, nothing shown";
    controller->onStickRight(pinned);
    EXPECT_EQ(pane.chapterId(), pinned) << "a pane on show takes the pin at once";
    typeAtEnd(PinSide::Right, u"甲"_s);
    // Replacing the pin counts as leaving the first chapter: its text is saved with a history row
    // before the third chapter takes the field.
    controller->onStickRight(third);
    EXPECT_EQ(pane.chapterId(), third);
    EXPECT_EQ(rightField.value, u"第三"_s);
    EXPECT_EQ(rightField.undoSteps, 0) << "the undo history starts anew";
    EXPECT_EQ(stored(pinned).content, u"　　钉住的字甲"_s);
    EXPECT_EQ(historyRows(pinned), 1);
    EXPECT_EQ(storedBook().lastFixRightId, third);
}

TEST_F(ChapterPreviewTest, RestoringWithTheBookPinsOnlyLiveChaptersOfTheBookAndWritesNothing)
{
    const qint64 otherBook = addBook(u"另一本"_s);
    const qint64 elsewhere = addChapter(otherBook, u"第1章"_s, u"别处"_s);
    // Added and then removed, so the id is one that did exist in this book but no longer has a
    // row.
    const qint64 gone = addChapter(book, u"第3章"_s, u"将删"_s);
    must(WriteChapterDao::deleteChapter(gone));
    const qint64 third = addChapter(book, u"第4章"_s, u"第四"_s);
    struct Row {
        const char* name;
        std::optional<qint64> right;
        std::optional<qint64> left;
        std::optional<qint64> expectRight;
        std::optional<qint64> expectLeft;
    };
    const Row rows[] = {
        {"both sides", pinned, third, pinned, third},
        {"0 pins nothing", 0, 0, std::nullopt, std::nullopt},
        {"an absent id pins nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"the chapter the main editor opens", main, main, std::nullopt, std::nullopt},
        {"a chapter deleted for good", gone, third, std::nullopt, third},
        {"a chapter now in another book", elsewhere, std::nullopt, std::nullopt, std::nullopt},
        {"one chapter stored for both sides goes right only", pinned, pinned, pinned, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Puts the ids straight into the book's row, past the editor's own pinning, which is how
        // ids that are no longer valid can get there.
        storeBook([&](WriteBookBox& b) {
            b.lastFixRightId = row.right;
            b.lastFixLeftId = row.left;
        });
        // Read after storeBook(), whose own write may change updateTime; only what the opening
        // does is compared.
        const WriteBookBox before = storedBook();
        openChapter(main);
        EXPECT_EQ(controller->state.fixRightId, row.expectRight);
        EXPECT_EQ(controller->state.fixLeftId, row.expectLeft);
        const WriteBookBox after = storedBook();
        EXPECT_EQ(after.updateTime, before.updateTime) << "the book is not written";
        // Ids that were passed over stay in the book's row as they were; restoring drops them from
        // the editor's state only.
        EXPECT_EQ(after.lastFixRightId, row.right);
        EXPECT_EQ(after.lastFixLeftId, row.left);
        closeAll();
    }
}

// The fault: a pane's copy of its chapter still held the volume and version of before a move made
// elsewhere, so its next save put the chapter back in the old volume under an older version.
TEST_F(ChapterPreviewTest, aPinnedChapterMovedToAnotherVolumeStaysThereWhenThePaneSaves)
{
    openMain();
    controller->onStickLeft(pinned);
    ChapterPreviewController& pane = show(PinSide::Left);
    const qint64 volume = must(WriteJuanDao::addJuan(book, u"第二卷"_s));
    must(WriteChapterDao::moveToJuan(pinned, book, volume));
    // Read after the move, so the check below asks for a step on from the moved row. A save from a
    // copy made before the move would carry the old volume and a version counted from the old one.
    const qint64 movedVersion = stored(pinned).version;
    EXPECT_EQ(pane.state.chapter->juanId, volume) << "the store's change notice reached the pane's copy";

    typeAtEnd(PinSide::Left, u"新"_s);
    fire(pane.saveTimer());
    const WriteChapterBox row = stored(pinned);
    EXPECT_EQ(row.juanId, volume);
    EXPECT_EQ(row.version, movedVersion + 1);
    EXPECT_EQ(row.content, u"　　钉住的字新"_s);
    EXPECT_EQ(pane.state.chapter->juanId, volume) << "the copy is the row as stored";
}

TEST_F(ChapterPreviewTest, APinnedChapterLeavingTheStoreElsewhereUnpinsItsSide)
{
    struct Row {
        const char* name;
        std::function<void(qint64)> remove;
        bool stillStored;
    };
    // Both rows use the same chapter, so their order matters: the bin keeps the row for the second
    // case, while deletion for good leaves nothing to pin.
    const Row rows[] = {
        {"moved to the recycle bin: the typing is kept in the binned row", [](qint64 id) { must(WriteChapterDao::moveToTrash(id)); },
         true},
        {"deleted for good: nothing is written back", [](qint64 id) { must(WriteChapterDao::deleteChapter(id)); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openMain();
        controller->onStickLeft(pinned);
        ChapterPreviewController& pane = show(PinSide::Left);
        typeAtEnd(PinSide::Left, u"尾"_s);
        row.remove(pinned);
        // Lets the store's change notice and the work it starts run to the end before the pane and
        // the book are checked.
        settle();
        EXPECT_EQ(pane.chapterId(), 0);
        EXPECT_FALSE(controller->state.fixLeftId.has_value());
        EXPECT_FALSE(storedBook().lastFixLeftId.has_value());
        EXPECT_FALSE(controller->state.isFixLeftDirty());
        if (row.stillStored) {
            // The pane's last save has to keep isDelete: writing its own copy unchanged would take
            // the chapter out of the bin.
            const WriteChapterBox binned = stored(pinned);
            EXPECT_TRUE(binned.isDelete) << "it stays in the bin";
            EXPECT_TRUE(binned.content.endsWith(u"尾"_s));
        } else {
            EXPECT_FALSE(must(WriteChapterDao::exist(pinned)));
        }
        closeAll();
    }
}

TEST_F(ChapterPreviewTest, APaneWhoseChapterWasDeletedForGoodDoesNotBringItBack)
{
    openMain();
    controller->onStickLeft(pinned);
    ChapterPreviewController& pane = show(PinSide::Left);
    typeAtEnd(PinSide::Left, u"晚"_s);
    must(WriteChapterDao::deleteChapter(pinned));
    // Fired straight after the deletion, without a settle(). The save finds no row to update, so
    // it writes nothing, tells the user by a toast and clears the mark for unsaved text, as there
    // is nothing left to save into.
    fire(pane.saveTimer());
    EXPECT_FALSE(must(WriteChapterDao::exist(pinned)));
    EXPECT_EQ(lastToastText(), EditChapterController::kChapterGoneUnsaved);
    EXPECT_FALSE(controller->state.isFixLeftDirty());
    // Closing is a second chance to write, and one that normally adds a history row. Neither the
    // chapter nor a history entry may come out of it.
    pane.cancelFixSizeBar();
    EXPECT_FALSE(must(WriteChapterDao::exist(pinned)));
    EXPECT_EQ(historyRows(pinned), 0);
}

TEST_F(ChapterPreviewTest, APinnedIdWhoseChapterIsGoneLeavesThePaneEmpty)
{
    openMain();
    controller->onStickLeft(pinned);
    // Deleted between pinning and showing, so start() is given an id whose row is gone.
    must(WriteChapterDao::deleteChapter(pinned));
    ChapterPreviewController& pane = show(PinSide::Left);
    EXPECT_EQ(pane.chapterId(), 0);
    EXPECT_EQ(leftField.value, QString());
    // False tells the caller that no editor or pane holds the chapter, although its id was pinned.
    EXPECT_FALSE(controller->setTextById(u"远端"_s, pinned, true, WriteChapterBox{}));
    // With no chapter in the pane, both saving and closing have nothing to write, and neither may
    // create a row for the old id.
    pane.saveIfNeeded(true);
    pane.cancelFixSizeBar();
    EXPECT_FALSE(must(WriteChapterDao::exist(pinned)));
}

} // namespace
