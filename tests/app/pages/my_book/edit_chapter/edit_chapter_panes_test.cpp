// The editor's panes as the chapter tree finds them: the tree's writes reach the main and floating
// copies of a chapter, so the typing in them is stored with what the tree stored and nothing old is
// written back; a chapter the tree moves to the recycle bin is saved and let go, and stays in the
// bin. The real tree controller works on the real editor controller here.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "../fake_book_menu_neighbours.h"

#include <QSignalSpy>

namespace {

using Pane = OpenChapterPanes::Pane;

class EditChapterPanesTest : public EditChapterTest {
public:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        auto neighbours = std::make_shared<FakeNeighbours>();
        neighbours->ctx = &ctx;
        tree = std::make_unique<BookMenuController>(neighbours,
                                                    [this]() -> OpenChapterPanes* { return controller.get(); });
        tree->bookId = book;
        tree->start();
        freshChapters();
    }
    // Two new chapters of the book's first volume, the main and the floating one.
    void freshChapters()
    {
        main = addChapter(book, u"第1章"_s, u"主"_s);
        floating = addChapter(book, u"第2章"_s, u"浮"_s);
        tree->onRefresh();
    }
    void TearDown() override
    {
        if (controller)
            controller->attachFloatingField(nullptr);
        tree->dispose();
        tree.reset();
        EditChapterTest::TearDown();
    }
    // The main chapter and the floating one are open, each with text typed and not yet saved.
    void openBothWithTyping()
    {
        openChapter(main);
        field.setSelection(int(field.value.size()), int(field.value.size()));
        field.type(u"夜"_s);
        openFloating(floating, floatingField);
        floatingField.type(u"窗"_s);
        controller->state.isFloatingDirty = true;
    }
    qint64 volumeOf(qint64 chapterId) { return stored(chapterId).juanId; }

    qint64 book = 0;
    qint64 main = 0;
    qint64 floating = 0;
    FakeEditChapterField floatingField;
    std::unique_ptr<BookMenuController> tree;
};

TEST_F(EditChapterPanesTest, EachPaneNamesTheChapterItShows)
{
    EXPECT_EQ(controller, nullptr);
    openChapter(main);
    FakePinnedPane right(floating + 7);
    struct Row {
        const char* name;
        std::function<void()> arrange;
        Pane pane;
        qint64 expected;
    };
    const Row rows[] = {
        {"the main editor", [] {}, Pane::Main, main},
        {"no floating window", [] {}, Pane::Floating, 0},
        {"the floating window", [&] { openFloating(floating, floatingField); }, Pane::Floating, floating},
        {"a pinned pane on show", [&] { controller->attachPinnedPanes(nullptr, &right); }, Pane::FixRight,
         floating + 7},
        {"a pinned chapter before its pane is there", [&] { controller->state.fixLeftId = floating + 9; },
         Pane::FixLeft, floating + 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        EXPECT_EQ(controller->chapterIdIn(row.pane), row.expected);
    }
    EXPECT_EQ(OpenChapterPanes::ofOpenEditor(), nullptr) << "the tests' store context knows no editor";
    controller->attachPinnedPanes(nullptr, nullptr);
}

// Each write of the tree on a chapter open with unsaved typing: after the editor's next save the
// store holds both the tree's change and the typing, with the version past the tree's.
TEST_F(EditChapterPanesTest, TheTreesWritesReachTheOpenCopiesAndTheTypingIsStoredWithThem)
{
    struct Row {
        const char* name;
        std::function<void(EditChapterPanesTest&, qint64 chapterId)> write;
        std::function<void(EditChapterPanesTest&, const WriteChapterBox& row)> check;
    };
    const Row rows[] = {
        {"a rename",
         [](EditChapterPanesTest& t, qint64 id) { t.tree->storeChapterName(id, u"新名"_s); },
         [](EditChapterPanesTest&, const WriteChapterBox& row) { EXPECT_EQ(row.name, u"新名"_s); }},
        {"a move to another volume",
         [](EditChapterPanesTest& t, qint64 id) {
             const qint64 juan = must(WriteJuanDao::addJuan(t.book, u"第二卷"_s));
             t.tree->moveChapter(id, t.book, juan);
         },
         [](EditChapterPanesTest& t, const WriteChapterBox& row) {
             EXPECT_NE(row.juanId, t.volumeOf(t.main == row.id ? t.floating : t.main));
         }},
        {"a renumber of the volume",
         [](EditChapterPanesTest& t, qint64) {
             // A copy: the renumber reloads the list that holds the volume.
             const WriteJuanBox juan = t.tree->state.juanList.first();
             t.tree->resetAllChapterNum(juan);
         },
         [](EditChapterPanesTest&, const WriteChapterBox& row) { EXPECT_GT(row.sortIndex, 0); }},
    };
    for (Pane pane : {Pane::Main, Pane::Floating}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (pane == Pane::Main ? " of the main chapter" : " of the floating one"));
            freshChapters();
            openBothWithTyping();
            const qint64 id = pane == Pane::Main ? main : floating;
            row.write(*this, id);
            const WriteChapterBox afterTree = stored(id);

            must(controller->flushPendingSaves());
            const WriteChapterBox saved = stored(id);
            EXPECT_EQ(saved.content, pane == Pane::Main ? u"主夜"_s : u"浮窗"_s);
            EXPECT_EQ(saved.name, afterTree.name);
            EXPECT_EQ(saved.sortIndex, afterTree.sortIndex);
            EXPECT_EQ(saved.juanId, afterTree.juanId);
            EXPECT_GT(saved.version, afterTree.version);
            row.check(*this, saved);
            if (pane == Pane::Main)
                EXPECT_EQ(controller->state.titleText(), afterTree.name) << "the title field shows the stored name";
            const auto tag = std::find_if(controller->state.chapterTags.begin(), controller->state.chapterTags.end(),
                                          [id](const auto& t) { return t->id == id; });
            if (tag != controller->state.chapterTags.end())
                EXPECT_EQ((*tag)->title, afterTree.name);
            controller->attachFloatingField(nullptr);
            controller->dispose();
            controller.reset();
            floatingField = FakeEditChapterField();
            field = FakeEditChapterField();
        }
    }
}

// The tree's recycle bin, one chapter or the chosen ones: the pane's typing is stored first, the
// pane lets the chapter go, and no later save of the editor brings it back out of the bin.
TEST_F(EditChapterPanesTest, AChapterTheTreeTrashesIsSavedLetGoAndStaysInTheBin)
{
    struct Row {
        const char* name;
        std::function<void(BookMenuController&, qint64 chapterId)> trash;
    };
    const Row rows[] = {
        {"one chapter", [](BookMenuController& t, qint64 id) { t.trashChapter(id); }},
        {"the chosen chapters",
         [](BookMenuController& t, qint64 id) {
             t.setBatchMode(true);
             t.flipChosen(id);
             t.trashChosen();
             t.setBatchMode(false);
         }},
    };
    for (Pane pane : {Pane::Main, Pane::Floating}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (pane == Pane::Main ? ", the main chapter" : ", the floating one"));
            freshChapters();
            openBothWithTyping();
            QSignalSpy closed(controller.get(), &EditChapterController::floatingClosed);
            const qint64 id = pane == Pane::Main ? main : floating;
            row.trash(*tree, id);

            const WriteChapterBox binned = stored(id);
            EXPECT_TRUE(binned.isDelete);
            EXPECT_EQ(binned.content, pane == Pane::Main ? u"主夜"_s : u"浮窗"_s) << "the typing went with it";
            EXPECT_EQ(controller->chapterIdIn(pane), 0);
            if (pane == Pane::Main) {
                EXPECT_TRUE(field.value.isEmpty());
                EXPECT_TRUE(std::none_of(controller->state.chapterTags.begin(), controller->state.chapterTags.end(),
                                         [id](const auto& t) { return t->id == id; }))
                    << "the tag went too";
                EXPECT_EQ(controller->chapterIdIn(Pane::Floating), floating) << "the other pane stays";
            } else {
                EXPECT_EQ(closed.count(), 1);
                EXPECT_EQ(controller->chapterIdIn(Pane::Main), main) << "the other pane stays";
            }

            // The pane that stays goes on typing and saving.
            if (pane == Pane::Main) {
                floatingField.type(u"又"_s);
                controller->state.isFloatingDirty = true;
            } else {
                field.type(u"又"_s);
            }
            must(controller->flushPendingSaves());
            EXPECT_TRUE(stored(id).isDelete) << "no save writes the chapter back";
            controller->attachFloatingField(nullptr);
            controller->dispose();
            controller.reset();
            floatingField = FakeEditChapterField();
            field = FakeEditChapterField();
        }
    }
}

TEST_F(EditChapterPanesTest, PinnedPanesTakeTheStoredRowAndAreLetGo)
{
    openChapter(main);
    FakePinnedPane left(floating), right(main + 100);
    controller->attachPinnedPanes(&left, &right);
    controller->state.fixLeftId = floating;

    tree->storeChapterName(floating, u"钉住的章"_s);
    ASSERT_EQ(left.storedRows.size(), 1);
    EXPECT_EQ(left.storedRows.first().name, u"钉住的章"_s);
    EXPECT_TRUE(right.storedRows.isEmpty()) << "a pane of another chapter takes nothing";

    tree->trashChapter(floating);
    EXPECT_EQ(left.letGos, 1);
    EXPECT_EQ(right.letGos, 0);
    EXPECT_EQ(controller->chapterIdIn(Pane::FixLeft), 0) << "the pane is unpinned";
    EXPECT_EQ(controller->chapterIdIn(Pane::FixRight), main + 100);
    EXPECT_EQ(controller->chapterIdIn(Pane::Main), main) << "the main editor keeps its chapter";
    controller->attachPinnedPanes(nullptr, nullptr);
}

} // namespace
