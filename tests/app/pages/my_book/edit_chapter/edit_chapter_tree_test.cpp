// What the editor tells the chapter tree and asks of it: the counts of each save, the book's
// total, reloads, batch mode on leaving and the neighbours; first with a tree that records the
// calls, then with the real tree page found through the registry, whose row takes the saved
// counts without a reload.
#include "edit_chapter_fixture.h"

#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_menu_page.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/database/tables/record_helpers.h"
#include "platform/state/registry.h"
#include "../fake_book_menu_neighbours.h"

#include <QSignalSpy>

namespace {

// A chapter tree that records what the editor tells it and answers with set values.
class RecordingTree : public EditorChapterTree {
public:
    // The numbers of one call, kept together with their chapter. The equality operator lets a test
    // compare the whole list of calls, which also catches a call too many or one for the wrong
    // chapter.
    struct Counts {
        qint64 id = 0;
        qint64 chars = 0;
        qint64 words = 0;
        bool operator==(const Counts&) const = default;
    };
    // The answers are plain fields that a test sets before it acts. The calls received are
    // collected below them and are never cleared by the class itself.
    qint64 book = 0;
    std::pair<qint64, qint64> sums{0, 0};
    std::optional<qint64> next;
    std::optional<qint64> last;
    QList<Counts> counts;
    int refreshes = 0;
    QList<bool> batchModes;

    qint64 shownBookId() const override { return book; }
    void updateSelectionQty(qint64 id, qint64 chars, qint64 words) override { counts.append({id, chars, words}); }
    std::pair<qint64, qint64> getBookTextCount() const override { return sums; }
    void onRefresh() override { ++refreshes; }
    void setBatchMode(bool on) override { batchModes.append(on); }
    std::optional<qint64> findNextChapterId(qint64) const override { return next; }
    std::optional<qint64> findLastChapterId(qint64) const override { return last; }
    // The remaining methods complete the interface with a fixed answer or an empty body. The
    // callback given to addChapter is never run.
    bool isFirstOrLastOne(qint64) const override { return true; }
    void addChapter(std::function<void(qint64)>, std::optional<WriteJuanBox>) override {}
    void addJuan() override {}
};

// Lets GoogleTest print the numbers when two lists differ. It has to be in the same namespace as
// the type, or the lookup by argument would not find it.
std::ostream& operator<<(std::ostream& out, const RecordingTree::Counts& c)
{
    return out << "{" << c.id << ", " << c.chars << ", " << c.words << "}";
}

// Runs the editor against a recording tree. The editor gets a function, not the tree itself, so a
// test can make the tree appear, vanish or change its book while the editor is open.
class EditChapterTreeTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        EditChapterTest::SetUp();
        book = addBook();
        id = addChapter(book, u"第1章"_s, u"正文"_s);
        recording.book = book;
        // Null stands for an editor with no chapter tree on screen. The function reads treeShown
        // at each call, so changing the flag takes effect at once.
        chapterTree = [this]() -> EditorChapterTree* { return treeShown ? &recording : nullptr; };
    }
    void openAtEnd(qint64 chapterId)
    {
        openChapter(chapterId);
        settle();
        // The status line shows the book's total, in words.
        controller->state.showBookQty = true;
        controller->state.countType = 0;
        // The caret goes behind the last character, so the typed text is appended and the expected
        // contents are easy to read.
        field.setSelection(int(field.value.size()), int(field.value.size()));
    }
    // Types, moves the fixture's clock forward and fires the save timer by hand, so a delayed save
    // takes no real waiting time.
    void typeAndSave(const QString& text)
    {
        field.type(text);
        ctx.advanceMillis(1200);
        fire(controller->contentSaveTimer());
    }

    RecordingTree recording;
    bool treeShown = true;
    qint64 book = 0;
    qint64 id = 0;
};

TEST_F(EditChapterTreeTest, ASaveGivesTheTreeTheStoredCountsOfTheChapterAndACaretMoveGivesNothing)
{
    openAtEnd(id);
    typeAndSave(u"，夜深了。"_s);
    const WriteChapterBox saved = stored(id);
    // If the two counts were equal, the next check could not notice them being passed in the wrong
    // order.
    ASSERT_NE(saved.charCount, saved.textCount) << "punctuation tells the two counts apart";
    EXPECT_EQ(recording.counts, (QList<RecordingTree::Counts>{{id, saved.charCount, saved.textCount}}));

    // Moving the caret changes no text, so the save that follows finds nothing new to report.
    field.setSelection(0, 0);
    controller->saveIfNeeded();
    EXPECT_EQ(recording.counts.size(), 1) << "a clean save changes no count";
}

TEST_F(EditChapterTreeTest, TheFloatingWindowsSaveGivesTheTreeItsChaptersCounts)
{
    const qint64 floating = addChapter(book, u"第2章"_s, u"浮"_s);
    openAtEnd(id);
    // The field belongs to this test and ends with it, so it is detached from the controller in
    // the last line. Otherwise the controller would keep a pointer to a destroyed object.
    FakeEditChapterField floatingField;
    openFloating(floating, floatingField);
    floatingField.type(u"窗，开"_s);
    // Marks the floating text as unsaved, so that saveIfNeeded stores it. The main chapter has no
    // changes and must add no entry of its own.
    controller->state.isFloatingDirty = true;

    controller->saveIfNeeded();
    const WriteChapterBox saved = stored(floating);
    EXPECT_EQ(saved.content, u"浮窗，开"_s);
    EXPECT_EQ(recording.counts, (QList<RecordingTree::Counts>{{floating, saved.charCount, saved.textCount}}));
    controller->attachFloatingField(nullptr);
}

TEST_F(EditChapterTreeTest, AnOutlineItemsSaveLeavesTheChapterTreeAlone)
{
    // The clock's value serves as the id of the outline item, under which it is then opened and
    // read back.
    const qint64 gang = ctx.nanoTime();
    must(WriteChapterDao::addChapter(book, -1, gang, 0, true, false, u"大纲"_s, u"提要"_s));
    openAtEnd(gang);
    typeAndSave(u"，续"_s);
    EXPECT_EQ(stored(gang).content, u"提要，续"_s);
    // The item is saved like a chapter, as its stored text shows, but the chapter tree has no row
    // for it to update.
    EXPECT_TRUE(recording.counts.isEmpty());
}

TEST_F(EditChapterTreeTest, TheBookTotalComesFromTheTreeOnlyWhenItHoldsTheEditorsBook)
{
    const qint64 other = addBook(u"别的书"_s);
    openAtEnd(id);
    const qint64 storedWords = must(WriteChapterDao::textCountByBook(book));
    // The two sums differ from each other and from what is in the store, so the text shows where
    // the number came from. Words are being counted, so the tree's answer is 700 and not 900.
    recording.sums = {900, 700};
    struct Row {
        const char* name;
        bool shown;
        qint64 treeBook;
        bool forceFromDb;
        qint64 expected;
    };
    for (const Row& row : {Row{"the tree of this book", true, book, false, 700},
                           Row{"no tree", false, book, false, storedWords},
                           Row{"a tree of another book", true, other, false, storedWords},
                           Row{"asked to read the store", true, book, true, storedWords}}) {
        SCOPED_TRACE(row.name);
        treeShown = row.shown;
        recording.book = row.treeBook;
        // Cleared for each row, so a result left from the row before cannot pass for a new one.
        controller->state.bookQtyText = QString();
        controller->countBookOrTodayQty(row.forceFromDb);
        EXPECT_EQ(controller->state.bookQtyText(), QString::number(row.expected) + u"字"_s);
    }
}

TEST_F(EditChapterTreeTest, TheTitleDebounceAndAChangeOfChapterReloadTheTree)
{
    const qint64 second = addChapter(book, u"第2章"_s, u"二"_s);
    openAtEnd(id);
    // Opening the chapter may already have reloaded the tree, so counting starts from here.
    recording.refreshes = 0;
    controller->onTitleChanged(u"第1章 夜"_s);
    ASSERT_TRUE(controller->titleSaveTimer()->isActive());
    fire(controller->titleSaveTimer());
    // The title must be in the store before the reload, because a tree that reads the store
    // earlier would show the old name.
    EXPECT_EQ(stored(id).name, u"第1章 夜"_s) << "saved before the tree reads it";
    EXPECT_EQ(recording.refreshes, 1);

    controller->changeChapter(second);
    EXPECT_EQ(recording.refreshes, 2);
}

TEST_F(EditChapterTreeTest, LeavingTurnsTheTreesBatchModeOff)
{
    openAtEnd(id);
    EXPECT_TRUE(controller->onBackPress());
    // Exactly one call, with false. Leaving must not switch the mode on first or repeat the call.
    EXPECT_EQ(recording.batchModes, QList<bool>{false});
    EXPECT_EQ(routeCloses, 1);
}

TEST_F(EditChapterTreeTest, NeighboursComeFromATreeOfTheOpenChaptersBookOnly)
{
    const qint64 second = addChapter(book, u"第2章"_s, u"二"_s);
    const qint64 elsewhere = addBook(u"别的书"_s);
    openAtEnd(id);
    // The tree names a next chapter throughout the test. Only the book it shows changes, so that
    // alone decides whether the answer is used.
    recording.next = second;

    recording.book = elsewhere;
    controller->openNextChapter();
    EXPECT_EQ(controller->state.chapter->id, id) << "a tree of another book names no neighbour here";

    recording.book = book;
    controller->openNextChapter();
    EXPECT_EQ(controller->state.chapter->id, second);
}

// The real tree page, found by the editor through the registry as the program finds it.
class EditChapterTreePageTest : public EditChapterTreeTest {
protected:
    void SetUp() override
    {
        // The base class installs the recording tree, so it has to run first. The lookup through
        // the registry then takes its place.
        EditChapterTreeTest::SetUp();
        neighbours = std::make_shared<FakeNeighbours>();
        neighbours->ctx = &ctx;
        chapterTree = BookMenuController::registeredIn(platform::state::Registry::instance());
    }
    void TearDown() override
    {
        // The page goes first, while the store and the context that its controller works with are
        // still there.
        page.reset();
        EditChapterTreeTest::TearDown();
    }

    std::shared_ptr<FakeNeighbours> neighbours;
    std::unique_ptr<BookMenuPage> page;
};

TEST_F(EditChapterTreePageTest, ASaveChangesTheCountOfTheChaptersRowOnlyWithoutReloading)
{
    const qint64 second = addChapter(book, u"第2章"_s, u"二"_s);
    BookMenuHost host;
    host.bookId = book;
    page = std::make_unique<BookMenuPage>(host, new BookMenuController(neighbours, [] { return nullptr; }));
    // The rows and counts are loaded before any index is taken, because indexes from before a
    // reload would no longer be valid.
    page->reload();
    BookMenuTreeModel* model = page->model();
    const QModelIndex row = model->indexOfChapter(id);
    ASSERT_TRUE(row.isValid());
    // The chapter's parent row is its volume. Its count and the other chapter's are noted now, to
    // show later that neither was touched.
    const QModelIndex juanRow = row.parent();
    const QString juanCount = model->data(juanRow, BookMenuTreeModel::CountRole).toString();
    const QString otherCount = model->data(model->indexOfChapter(second), BookMenuTreeModel::CountRole).toString();
    const QString countBefore = model->data(row, BookMenuTreeModel::CountRole).toString();

    openAtEnd(id);
    // The spies start after the chapter is open, because a change of chapter reloads the tree by
    // design. From here on only the save is observed.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    QSignalSpy loads(page->controller(), &BookMenuController::treeLoaded);
    typeAndSave(u"，夜深了。"_s);

    const WriteChapterBox saved = stored(id);
    EXPECT_EQ(model->data(row, BookMenuTreeModel::CountRole).toString(), RecordHelpers::getCount(saved));
    EXPECT_NE(RecordHelpers::getCount(saved), countBefore) << "the count did change";
    EXPECT_EQ(loads.count(), 0);
    // No reset also means that the index taken before the save still points to the same row, which
    // the checks below rely on.
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    // First and last index of the change are the same, so the signal covers a single row and the
    // view repaints no other.
    EXPECT_EQ(changes.first().at(0).value<QModelIndex>(), row);
    EXPECT_EQ(changes.first().at(1).value<QModelIndex>(), row);
    EXPECT_EQ(model->data(juanRow, BookMenuTreeModel::CountRole).toString(), juanCount)
        << "the volume's count waits for the next load";
    EXPECT_EQ(model->data(model->indexOfChapter(second), BookMenuTreeModel::CountRole).toString(), otherCount);
    // The tree's total already includes the new counts without having been loaded again, and it
    // agrees with the sums in the store.
    const auto [chars, words] = page->controller()->getBookTextCount();
    EXPECT_EQ(chars, must(WriteChapterDao::charCountByBook(book)));
    EXPECT_EQ(words, must(WriteChapterDao::textCountByBook(book)));

    // The page closed: the tree leaves the registry and the editor sums the store again.
    page.reset();
    // The same editor saves again with no tree to ask, so the text it shows must match the store's
    // own sum.
    typeAndSave(u"又"_s);
    EXPECT_EQ(controller->state.bookQtyText(), QString::number(must(WriteChapterDao::textCountByBook(book))) + u"字"_s);
}

} // namespace
