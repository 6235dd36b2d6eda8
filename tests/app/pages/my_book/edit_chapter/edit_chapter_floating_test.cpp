// The floating chapter window's controller side on a real store: floating a chapter (out of the
// main editor or a pinned pane), its typing and save, its zoom, closing it, the book's memory of it
// and its return with the book, and how it follows what the store tells of its chapter.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Runs one controller against a real store and judges the floating window by three things: the
// controller's state, the text in the attached field, and the stored chapter and book rows. Tests
// open a chapter in the main editor, float one, type into it, and then save, close, move or
// delete. The book row's lastFloatingId links the steps: floating writes it, closing clears it,
// and opening the book reads it. The field belongs to this fixture and is only lent to the
// controller, so it has to be detached before either of them goes.
class EditChapterFloatingTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        main = addChapter(book, u"第1章"_s, u"主"_s);
        other = addChapter(book, u"第2章"_s, u"浮"_s);
    }
    void TearDown() override
    {
        // The base fixture's members outlive floatingField, since a derived class's members are
        // destroyed first. Detaching here means the controller holds no pointer to the field by
        // then. The check covers a test that never opened a chapter.
        if (controller)
            controller->attachFloatingField(nullptr);
        EditChapterTest::TearDown();
    }
    WriteBookBox storedBook(qint64 id = 0)
    {
        // Id 0 stands for the fixture's own book. A book that is not found reads as a default row,
        // so a comparison made on it fails rather than this call.
        return must(WriteBookDao::getBookById(id ? id : book)).value_or(WriteBookBox{});
    }
    void setBook(const std::function<void(WriteBookBox&)>& change)
    {
        // The change is applied to the row as it is stored now, because the update writes the
        // whole row: fields the change leaves alone keep their values.
        WriteBookBox row = storedBook();
        change(row);
        must(WriteBookDao::update(&row));
    }
    // Floats the chapter and gives the window its field, as the page does once it is rebuilt.
    void floatChapter(qint64 id)
    {
        controller->onFloating(id);
        // Attaching is what puts the chapter's text into the field, so the caret can go to its end
        // only afterwards. Typing then appends: "浮" and a typed "窗" give "浮窗".
        controller->attachFloatingField(&floatingField);
        floatingField.setSelection(int(floatingField.value.size()), int(floatingField.value.size()));
    }
    void typeInMain(const QString& text)
    {
        // The caret goes to the end before each typing, so the text is appended: "主" and "夜"
        // become "主夜".
        field.setSelection(int(field.value.size()), int(field.value.size()));
        field.type(text);
    }
    void reopen(qint64 chapterId)
    {
        // The old controller gives up the field and is disposed before the new one is opened, so
        // two controllers never share the field. On a test's first call there is none yet and the
        // chapter is simply opened.
        if (controller) {
            controller->attachFloatingField(nullptr);
            controller->dispose();
            controller.reset();
        }
        openChapter(chapterId);
    }
    bool hasTag(qint64 id) const
    {
        for (const auto& tag : controller->state.chapterTags)
            if (tag->id == id)
                return true;
        return false;
    }

    qint64 book = 0;
    qint64 main = 0;
    qint64 other = 0;
    FakeEditChapterField floatingField;
};

TEST_F(EditChapterFloatingTest, FloatingTheMainChapterEmptiesTheMainEditorAndKeepsItsTag)
{
    openChapter(main);
    typeInMain(u"夜"_s);

    // The typed "夜" is not in the store yet. The main editor must save before it lets the chapter
    // go, or the window would start from the old "主".
    controller->onFloating(main);
    EXPECT_FALSE(controller->state.chapter.has_value()) << "the main editor shows no chapter";
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(hasTag(main)) << "the tag stays, to bring the chapter back";
    ASSERT_TRUE(controller->state.floatingChapter.has_value());
    EXPECT_EQ(controller->state.floatingChapter->id, main);
    EXPECT_EQ(stored(main).content, u"主夜"_s) << "the main editor's typing is stored first";
    EXPECT_EQ(storedBook().lastFloatingId, main) << "the book remembers the window";

    controller->attachFloatingField(&floatingField);
    EXPECT_EQ(floatingField.text(), u"主夜"_s) << "the window's field receives the text";
    EXPECT_FALSE(controller->state.isFloatingDirty()) << "a loaded text is no typing";

    // Choosing the tag brings it back into the main editor and closes the window.
    floatingField.type(u"窗"_s);
    // Nothing here saves the window's "窗" explicitly, so finding "主夜窗" in the main editor shows
    // that the switch itself carries the pending typing over.
    controller->changeChapter(main);
    EXPECT_FALSE(controller->state.floatingChapter.has_value());
    EXPECT_EQ(controller->state.chapter->id, main);
    EXPECT_EQ(field.text(), u"主夜窗"_s);
}

TEST_F(EditChapterFloatingTest, FloatingTheRightPinnedChapterUnpinsIt)
{
    openChapter(main);
    controller->onStickRight(other);
    ASSERT_EQ(controller->state.fixRightId, other);
    ASSERT_EQ(storedBook().lastFixRightId, other);

    controller->onFloating(other);
    EXPECT_FALSE(controller->state.fixRightId.has_value()) << "the right pane lets the chapter go";
    // Comparing against the chapter's id accepts both forms of "nothing pinned", an empty value
    // and 0.
    EXPECT_NE(storedBook().lastFixRightId, std::optional<qint64>(other)) << "the book no longer pins it";
    EXPECT_EQ(storedBook().lastFloatingId, other);
    EXPECT_EQ(controller->chapterIdIn(OpenChapterPanes::Pane::Floating), other);
}

TEST_F(EditChapterFloatingTest, AMissingOrBinnedChapterOpensNothingAndWritesNothing)
{
    openChapter(main);
    must(WriteChapterDao::moveToTrash(other));
    // Taken after the binning, so a difference found later can only come from onFloating. The loop
    // then tries a chapter that lies in the bin and an id that has no row.
    const WriteBookBox before = storedBook();
    for (qint64 id : {other, other + 12345}) {
        controller->onFloating(id);
        EXPECT_FALSE(controller->state.floatingChapter.has_value());
    }
    EXPECT_EQ(storedBook().updateTime, before.updateTime);
    EXPECT_EQ(storedBook().lastFloatingId, before.lastFloatingId);
    EXPECT_EQ(controller->state.chapter->id, main) << "the main editor keeps its chapter";
}

TEST_F(EditChapterFloatingTest, TheZoomStaysBetweenOneAndFive)
{
    openChapter(main);
    struct Row {
        double from;
        bool in;
        double to;
    };
    // Zooming in multiplies by 1.05 and out by 0.95, and the result is then held between 1 and 5.
    // So 1.0 gives 1.05 and 5.0 gives 4.75, while 4.9 would reach 5.145 and stops at 5, and 1.02
    // would fall to 0.969 and stops at 1.
    const Row rows[] = {{4.9, true, 5.0}, {1.02, false, 1.0}, {1.0, true, 1.05}, {5.0, false, 4.75}, {5.0, true, 5.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + (row.in ? " in" : " out"));
        controller->state.floatingScale = row.from;
        controller->zoomFloating(row.in);
        EXPECT_DOUBLE_EQ(controller->state.floatingScale, row.to);
        // The fallback 0 lies outside the allowed range, so a scale that was never stored cannot
        // pass for a match.
        EXPECT_DOUBLE_EQ(RvSpUtil::getDouble(EditChapterController::kFloatingScaleKey, 0), row.to) << "stored";
    }

    // What the editor starts with, whatever the preferences file holds.
    const struct {
        double stored;
        double used;
    } stored[] = {{2.5, 2.5}, {7, 5}, {0.2, 1}, {-3, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    // NaN compares false with both bounds, so std::clamp alone would hand it on unchanged. It has
    // to be caught separately and reads as 1, while 7 and 0.2 are merely cut to 5 and 1.
    for (const auto& row : stored)
        EXPECT_DOUBLE_EQ(EditChapterState::floatingScaleOf(row.stored), row.used) << row.stored;
    must(RvSpUtil::setString(EditChapterController::kFloatingScaleKey, u"很大"_s));
    // A new state reads the preference while it is constructed, so building one is enough to see
    // what the next editor starts with.
    EXPECT_DOUBLE_EQ(EditChapterState().floatingScale, 1.0) << "a value that is no number reads as 1.0";
    must(RvSpUtil::setDouble(EditChapterController::kFloatingScaleKey, 9.5));
    EXPECT_DOUBLE_EQ(EditChapterState().floatingScale, 5.0);
}

TEST_F(EditChapterFloatingTest, ClosingAfterTypingStoresTheTextBeforeTheBookForgetsTheWindow)
{
    openChapter(main);
    floatChapter(other);
    floatingField.type(u"窗"_s);
    EXPECT_TRUE(controller->state.isFloatingDirty());
    EXPECT_TRUE(controller->floatingSaveTimer()->isActive()) << "the save waits for the typing to pause";

    QObject listening;
    // The outer optional stays empty until the store announces the chapter; the inner one is what
    // the book remembered at that moment, which may itself be empty.
    std::optional<std::optional<qint64>> rememberedAtSave;
    // The listener reads the book row while the save is being announced. That makes the order
    // visible: had the book been cleared first, the value captured here would no longer be the
    // chapter's id.
    QObject::connect(&ChapterChangeNotifier::instance(), &ChapterChangeNotifier::chaptersChanged, &listening,
                     [&](const ChapterChanges& changes) {
                         if (changes.find(other))
                             rememberedAtSave = storedBook().lastFloatingId;
                     });
    controller->closeFloating();
    ASSERT_TRUE(rememberedAtSave.has_value()) << "the text was stored";
    EXPECT_EQ(*rememberedAtSave, other) << "while the book still remembered the window";
    EXPECT_EQ(stored(other).content, u"浮窗"_s);
    // A cleared window may be stored as an empty value or as 0, and both count as forgotten.
    EXPECT_EQ(storedBook().lastFloatingId.value_or(0), 0);
}

TEST_F(EditChapterFloatingTest, APendingSaveIsStoredHoweverTheWindowGoes)
{
    const qint64 secondBook = addBook(u"别书"_s);
    // Gives the second book a chapter, so the row that changes books lands on one with something
    // to open.
    const qint64 secondChapter = addChapter(secondBook, u"第1章"_s, u"别"_s);
    struct Row {
        const char* what;
        std::function<void(EditChapterController&)> leave;
    };
    const Row rows[] = {
        {"the window closes", [](EditChapterController& c) { c.closeFloating(); }},
        {"another book", [&](EditChapterController& c) { c.changeToBook(secondBook); }},
        {"the editor is left", [](EditChapterController& c) { c.onBackPress(); }},
        {"the program quits", [](EditChapterController& c) { c.onRouteClosing(); }},
        {"another chapter floats", [&](EditChapterController& c) { c.onFloating(main); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        reopen(main);
        floatChapter(other);
        // The chapter keeps its text from row to row, growing from "浮" to "浮1", "浮12" and so on.
        // Each row types its own digit, so an ending left by an earlier row cannot satisfy the
        // check.
        const QString typed = QString::number(++n);
        floatingField.type(typed);
        row.leave(*controller);
        EXPECT_TRUE(stored(other).content.endsWith(typed));
        // After the last row the window holds the main chapter instead, whose freshly loaded text
        // counts as no typing.
        EXPECT_FALSE(controller->state.isFloatingDirty());
    }
    (void)secondChapter;
}

// Reopening the book: only a chapter of the book that stands in no other pane comes back, and
// the book is not written either way.
TEST_F(EditChapterFloatingTest, TheWindowComesBackWithTheBookOnlyForAChapterItCanShow)
{
    const qint64 secondBook = addBook(u"别书"_s);
    const qint64 elsewhereJuan = must(WriteJuanDao::addJuan(secondBook, u"第一卷"_s));
    // The next three chapters fail in different ways: the first still has its row but is marked as
    // binned, the second has no row at all, and the third is intact but belongs to the other book.
    const qint64 binned = addChapter(book, u"第3章"_s, u"废"_s);
    must(WriteChapterDao::moveToTrash(binned));
    const qint64 gone = addChapter(book, u"第4章"_s, u"没"_s);
    must(WriteChapterDao::deleteChapter(gone));
    const qint64 moved = addChapter(book, u"第5章"_s, u"搬"_s);
    must(WriteChapterDao::moveToJuan(moved, secondBook, elsewhereJuan));
    struct Row {
        const char* what;
        std::function<void(WriteBookBox&)> remember;
        qint64 floating;
    };
    const Row rows[] = {
        {"a chapter of the book", [&](WriteBookBox& b) { b.lastFloatingId = other; }, other},
        {"none", [&](WriteBookBox& b) { b.lastFloatingId.reset(); }, 0},
        {"id 0", [&](WriteBookBox& b) { b.lastFloatingId = 0; }, 0},
        {"the chapter the main editor opens", [&](WriteBookBox& b) { b.lastFloatingId = main; }, 0},
        {"the left pinned chapter", [&](WriteBookBox& b) { b.lastFloatingId = b.lastFixLeftId = other; }, 0},
        {"the right pinned chapter", [&](WriteBookBox& b) { b.lastFloatingId = b.lastFixRightId = other; }, 0},
        {"a chapter in the recycle bin", [&](WriteBookBox& b) { b.lastFloatingId = binned; }, 0},
        {"a chapter deleted for good", [&](WriteBookBox& b) { b.lastFloatingId = gone; }, 0},
        {"a chapter now in another book", [&](WriteBookBox& b) { b.lastFloatingId = moved; }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The book row carries over between rows, so both pins are reset before the row's own
        // values go in. Otherwise the left pin set by one row would still block the chapter in
        // later ones.
        setBook([&](WriteBookBox& b) {
            b.lastFixLeftId = 0;
            b.lastFixRightId = 0;
            row.remember(b);
        });
        // Taken before the reopening, so a write by the old controller's disposal would show up as
        // well as one by the new controller's opening.
        const WriteBookBox before = storedBook();
        reopen(main);
        // An expected 0 means that the pane holds no chapter.
        EXPECT_EQ(controller->chapterIdIn(OpenChapterPanes::Pane::Floating), row.floating);
        EXPECT_EQ(storedBook().updateTime, before.updateTime) << "the book is not written";
        // An id that cannot be shown is passed over but not cleared, so the book still remembers
        // it afterwards.
        EXPECT_EQ(storedBook().lastFloatingId, before.lastFloatingId);
    }
}

// The fault: the window's copy of its chapter kept the old volume and version, so its next save
// moved the chapter back.
TEST_F(EditChapterFloatingTest, aFloatingChapterMovedToAnotherVolumeStaysThereWhenTheWindowSaves)
{
    openChapter(main);
    floatChapter(other);
    const qint64 volume = must(WriteJuanDao::addJuan(book, u"第二卷"_s));
    // The move goes straight to the store, not through the controller, so the window can learn the
    // new volume and version only from the store's notice.
    must(WriteChapterDao::moveToJuan(other, book, volume));
    // Read after the move, so that the one save below must raise it by exactly one, whatever the
    // move did to the version.
    const qint64 movedVersion = stored(other).version;

    floatingField.type(u"新"_s);
    fire(controller->floatingSaveTimer());
    const WriteChapterBox row = stored(other);
    EXPECT_EQ(row.juanId, volume);
    EXPECT_EQ(row.version, movedVersion + 1);
    EXPECT_EQ(row.content, u"浮新"_s);
    EXPECT_FALSE(controller->state.isFloatingDirty());
}

TEST_F(EditChapterFloatingTest, AChapterBinnedOrDeletedElsewhereClosesTheWindow)
{
    openChapter(main);
    floatChapter(other);
    floatingField.type(u"窗"_s);
    // The typing is still unsaved here, and the checks follow without any wait: the window has to
    // store its text and close before this call returns, and its save must keep the chapter marked
    // as binned.
    must(WriteChapterDao::moveToTrash(other));
    EXPECT_FALSE(controller->state.floatingChapter.has_value());
    EXPECT_TRUE(stored(other).isDelete) << "the text went into the bin with the chapter, which stays there";
    EXPECT_EQ(stored(other).content, u"浮窗"_s);
    EXPECT_EQ(storedBook().lastFloatingId.value_or(0), 0);

    const qint64 third = addChapter(book, u"第3章"_s, u"三"_s);
    floatChapter(third);
    floatingField.type(u"晚"_s);
    must(WriteChapterDao::deleteChapter(third));
    EXPECT_FALSE(controller->state.floatingChapter.has_value());
    // Gives a save left over from the typing its chance to run. If it wrote the whole chapter anew
    // where no row exists, the deleted chapter would be back.
    controller->flushAndSave({});
    EXPECT_FALSE(must(WriteChapterDao::exist(third))) << "no save brings it back";
}

// The fault: a sync that moved the main editor's chapter to the recycle bin left the editor's copy
// unmarked, so the next save of the typing brought the chapter back out of the bin.
TEST_F(EditChapterFloatingTest, aMainChapterBinnedByASyncStaysInTheBinWithTheTyping)
{
    openChapter(main);
    typeInMain(u"续"_s);
    // This copy is read while "续" exists only in the editor, so the update below stores the bin
    // mark together with the older text "主".
    WriteChapterBox binned = stored(main);
    binned.isDelete = true;
    binned.deleteTime = 1700000000000;
    must(WriteChapterDao::update(&binned, false));
    // Runs the event loop for a moment, so that work queued by the change is done before the save
    // is forced.
    QTest::qWait(50);
    controller->flushAndSave({});
    const WriteChapterBox row = stored(main);
    EXPECT_TRUE(row.isDelete) << "no save brings it back out of the bin";
    EXPECT_TRUE(row.content.endsWith(u"续"_s)) << "the typing went into the bin with the chapter";
    // The editor may now show another chapter or none at all; none reads as 0, which is no
    // chapter's id.
    EXPECT_NE(controller->state.chapter ? controller->state.chapter->id : 0, main) << "the editor lets it go";
    EXPECT_FALSE(hasTag(main));
}

TEST_F(EditChapterFloatingTest, ThePositionIsStoredOnceWhenADragEnds)
{
    openChapter(main);
    floatChapter(other);
    RvFloatingPosition position{12.0, 40.0, true, false};
    controller->onFloatingPositionChanged(position);   // laid out: nothing stored
    for (int step = 1; step <= 30; ++step) {
        position = {12.0 + step * 3, 40.0 + step, true, true};
        controller->onFloatingPositionChanged(position);
        ASSERT_FALSE(RvSpUtil::contains(EditChapterController::kFloatingXKey)) << "step " << step;
    }
    // The release repeats the last place with dragging off, and that alone triggers the store.
    // Thirty steps lead to 12 + 30 * 3 = 102 across and 40 + 30 = 70 down.
    position.dragging = false;
    controller->onFloatingPositionChanged(position);
    EXPECT_EQ(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingXKey), 102.0);
    EXPECT_EQ(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingYKey), 70.0);

    must(RvSpUtil::setString(EditChapterController::kFloatingYKey, u"上面"_s));
    // Text under a position key reads as no position rather than as 0, which would be a real place
    // at the edge.
    EXPECT_FALSE(EditChapterController::storedFloatingPosition(EditChapterController::kFloatingYKey).has_value());
}

} // namespace
