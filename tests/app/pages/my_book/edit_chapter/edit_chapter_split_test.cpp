// The automatic chapter split: when an Enter starts the next chapter (each condition broken on
// its own, the size boundary in both count units, the caret at the end with and without trailing
// white space, a tree of the chapter's book or of another), the new chapter's name and place in
// its volume, the chapter left behind, and a split that the store refuses.
#include "edit_chapter_fixture.h"

#include "../chapter_places.h"
#include "../fake_book_menu_neighbours.h"
#include "app/config/app_settings.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_formatter_env.h"
#include "app/utils/write_count_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_writer_formatter.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/overlay_watcher.h"

#include <QSet>
#include <QTest>

namespace {

// The size in this text is the one in force when none is stored, 3500, so it fits just the tests
// that leave the setting alone.
const QString kSplitToast = u"超过 3500 字，已为您自动分章"_s;

// Gives each test one book and drives the split the way the formatter does, by asking the
// controller on an Enter. The split answers at once and does its work in a later frame, so a test
// first checks the answer, then calls settle() and reads the store, the editor and the toast.
// Volumes are made anew for each case, which keeps the cases of one test apart although they share
// the book.
class EditChapterSplitTest : public EditChapterTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the import below already writes to the store it prepares.
        EditChapterTest::SetUp();
        book = must(WriteBookDao::importBook(u"长夜"_s, 0));
        neighbours = std::make_shared<FakeNeighbours>();
        neighbours->ctx = &ctx;
    }
    void TearDown() override
    {
        // The editor goes before the tree, because its tree lookup reads the member reset below,
        // and both go before the base takes down what they work on. A test may have closed the
        // editor itself, hence the check.
        if (controller && !controller->isClosed())
            controller->dispose();
        tree.reset();
        EditChapterTest::TearDown();
    }

    // 0 stands for the fixture's own book. Every volume gets the same name, so tests tell them
    // apart by the id alone.
    qint64 juan(qint64 ofBook = 0) { return must(WriteJuanDao::addJuan(ofBook ? ofBook : book, u"第1卷"_s)); }
    qint64 chapter(qint64 juanId, const QString& name, qint64 sortIndex, const QString& content = u"正文"_s)
    {
        // The id is read from the test's clock, so the clock moves on first. This also gives
        // chapters made one after another different times, which a sort by creation time needs.
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(book, juanId, id, 0, false, false, name, content, sortIndex));
        return id;
    }
    static QStringList placesOf(qint64 juanId) { return chapterPlacesOf(juanId); }
    // Equal indexes fall together in the set, so a set smaller than the number of chapters means
    // that two of them share an index.
    QSet<qint64> indexesOf(qint64 juanId)
    {
        QSet<qint64> out;
        for (const WriteChapterBox& c : must(WriteChapterDao::getAllChapterByJuanId(juanId, false)))
            out << c.sortIndex;
        return out;
    }
    qint64 chaptersIn(qint64 juanId) { return must(WriteChapterDao::getAllChapterByJuanId(juanId, false)).size(); }

    // Opens the chapter (closing an editor opened before) with the field focused and the caret
    // at the end of the tex
    void openAtEnd(qint64 id)
    {
        // An editor left open by an earlier case is closed first, so only one works on the store
        // at a time.
        if (controller && !controller->isClosed())
            controller->dispose();
        openChapter(id);
        // Opening has to finish before the caret is set, because the caret's place is taken from
        // the length of the loaded text.
        settle();
        field.focused = true;
        field.setSelection(int(field.value.size()), int(field.value.size()));
    }
    // A real chapter tree of `ofBook`, loaded, that the editor finds.
    void showTree(qint64 ofBook)
    {
        tree = std::make_unique<BookMenuController>(neighbours, [] { return nullptr; });
        tree->bookId = ofBook;
        tree->onRefresh();
        // The lookup is kept for editors opened later and also handed to one that is open already,
        // so showTree may come before or after openAtEnd. It reads the member at each call and so
        // gives null once the tree is reset.
        chapterTree = [this]() -> EditorChapterTree* { return tree.get(); };
        if (controller)
            controller->chapterTree = chapterTree;
    }
    // What the formatter asks on an Enter.
    bool askOnEnter() { return controller->formatterEnv()->autoSpitChapter(); }

    qint64 book = 0;
    // Shared with the tree controller, which is built from it in showTree.
    std::shared_ptr<FakeNeighbours> neighbours;
    std::unique_ptr<BookMenuController> tree;
};

// One character more than the default size of 3500, the shortest text that splits without a stored
// setting.
const QString kLong = QString(3501, u'字');

// Each case starts from a state that splits, the long 第2章 focused, last in its volume and with the
// caret at its end, and changes one thing. The negative cases therefore show which condition
// stopped the split.
TEST_F(EditChapterSplitTest, EnterStartsTheNextChapterOnlyWhenEveryConditionHolds)
{
    struct Case {
        const char* what;
        QString content;
        // Runs when the editor is already open on the chapter, and is empty for a case that needs
        // no change.
        std::function<void(qint64 open, qint64 juanId)> arrange;
        bool splits;
    };
    // In the white space cases the visible text ends at 3501 and only white space follows. A caret
    // at 3501 counts as the end, while one at 3503, two characters into the white space, does not.
    // For the selection from 10 to 3501 it is the far end that decides.
    const Case cases[] = {
        {"every condition holds", kLong, {}, true},
        {"the content field has no focus", kLong, [this](qint64, qint64) { field.focused = false; }, false},
        {"an outline item is open", kLong,
         [this](qint64, qint64) {
             // The outline item has a chapter's name and the full length, and is opened with the
             // caret at its end, so being an outline item is all that sets it apart.
             const qint64 gang = ctx.nanoTime();
             must(WriteChapterDao::addChapter(book, -1, gang, 0, true, false, u"第1章"_s, kLong));
             openAtEnd(gang);
         },
         false},
        {"no chapter is open", kLong, [this](qint64, qint64) { controller->changeChapter(1); }, false},
        {"the split size is 0", kLong, [this](qint64, qint64) { controller->state.autoChapterQty = 0; }, false},
        {"the chapter is exactly as long as the size", QString(3500, u'字'), {}, false},
        {"the caret is in the middle", kLong, [this](qint64, qint64) { field.setSelection(100, 100); }, false},
        {"the caret is before trailing white space", kLong + u"\n　　 \n"_s,
         [this](qint64, qint64) { field.setSelection(3501, 3501); }, true},
        {"the caret is inside the trailing white space", kLong + u"\n　　 \n"_s,
         [this](qint64, qint64) { field.setSelection(3503, 3503); }, false},
        {"a selection ends at the end", kLong, [this](qint64, qint64) { field.setSelection(10, 3501); }, true},
        {"the tree of its book shows it in the middle of its volume", kLong,
         [this](qint64, qint64 juanId) {
             // Index 2 lies below the open chapter's 1. The chapter has to be stored before the
             // tree is shown, since the tree loads its rows at that moment.
             chapter(juanId, u"第3章"_s, 2);
             showTree(book);
         },
         false},
        {"the tree of its book shows it last in its volume", kLong,
         [this](qint64, qint64) { showTree(book); }, true},
        {"without a tree a chapter in the middle splits", kLong,
         [this](qint64, qint64 juanId) { chapter(juanId, u"第3章"_s, 2); }, true},
        {"a tree of another book tells nothing of this chapter", kLong,
         [this](qint64, qint64 juanId) {
             // The volume is the same as in the case that refuses, but the tree shown holds
             // another book, so the editor must decide as if there were no tree.
             chapter(juanId, u"第3章"_s, 2);
             showTree(must(WriteBookDao::importBook(u"另一本"_s, 0)));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tree of the case before must not be found by the next editor, or the cases meant to
        // run without a tree would have one.
        chapterTree = {};
        tree.reset();
        const qint64 j = juan();
        chapter(j, u"第1章"_s, 0);
        const qint64 open = chapter(j, u"第2章"_s, 1, c.content);
        openAtEnd(open);
        if (c.arrange)
            c.arrange(open, j);
        const qint64 before = chaptersIn(j);
        // Read after the arrangement, since two cases change what is open: the outline item takes
        // the chapter's place, and changing to id 1 leaves no chapter, which is noted as 0.
        const qint64 openBefore = controller->state.chapter ? controller->state.chapter->id : 0;
        // The toast itself is remembered and not its text, because each splitting case shows the
        // same words and a toast left from an earlier case would pass for a new one.
        const auto toastBefore = RvToast::lastToast();

        EXPECT_EQ(askOnEnter(), c.splits);
        settle();
        EXPECT_EQ(chaptersIn(j), before + (c.splits ? 1 : 0));
        if (c.splits) {
            EXPECT_NE(RvToast::lastToast(), toastBefore);
            EXPECT_EQ(lastToastText(), kSplitToast);
            ASSERT_TRUE(controller->state.chapter.has_value());
            EXPECT_NE(controller->state.chapter->id, openBefore) << "the new chapter is open";
        } else {
            EXPECT_EQ(RvToast::lastToast(), toastBefore) << "no toast";
            EXPECT_EQ(controller->state.chapter ? controller->state.chapter->id : 0, openBefore);
        }
    }
}

// Between the Enter and the frame that does the split the old chapter is still open and still
// meets the conditions. A second Enter is answered like the first, so it adds no line break, but
// must not start another split.
TEST_F(EditChapterSplitTest, EntersBeforeTheSplitsFrameStartNoSecondChapter)
{
    const qint64 j = juan();
    const qint64 open = chapter(j, u"第1章"_s, 0, kLong);
    openAtEnd(open);
    EXPECT_TRUE(askOnEnter());
    EXPECT_TRUE(askOnEnter()) << "the second Enter belongs to the split under way";
    settle();
    // The open chapter and one new one; a split for each Enter would give three.
    EXPECT_EQ(chaptersIn(j), 2);
    EXPECT_NE(controller->state.chapter->id, open);
}

// The same text falls on either side of the limit depending on the unit: with count type 1 the
// full stop counts and 3501 is over 3500, with 0 it does not and 3500 is not enough.
TEST_F(EditChapterSplitTest, TheSizeIsCountedInTheEditorsUnitAndOnlyALongerChapterSplits)
{
    // 3500 characters and a full stop: 3501 with punctuation, 3500 withou
    const QString text = QString(3500, u'字') + u"。"_s;
    struct Case {
        const char* what;
        int countType;
        QString content;
        bool splits;
    };
    const Case cases[] = {
        {"3501 characters with punctuation", 1, text, true},
        {"3500 words without punctuation", 0, text, false},
        {"3501 words", 0, QString(3501, u'字'), true},
        {"3500 characters", 1, QString(3500, u'字'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored before the chapter is opened, so that the editor works with the case's unit from
        // the start.
        must(WriteSpUtil::setTextCountShowType(c.countType));
        const qint64 j = juan();
        openAtEnd(chapter(j, u"第1章"_s, 0, c.content));
        EXPECT_EQ(askOnEnter(), c.splits);
        settle();
        EXPECT_EQ(chaptersIn(j), c.splits ? 2 : 1);
    }
}

TEST_F(EditChapterSplitTest, AStoredSizeThatIsNegativeOrUnreadableCountsAsFifty)
{
    struct Case {
        const char* what;
        std::function<void()> store;
        qint64 size;
    };
    // The cases write under the key directly, which lets them store types other than the whole
    // number the setting normally holds.
    const QString key = u"sp_key_of_auto_chapter_qty"_s;
    // Only a missing value gives the default of 3500. 0 is kept as it is, because it means no
    // splitting, and anything negative or of another type becomes 50.
    const Case cases[] = {
        {"nothing stored", [&] { must(RvSpUtil::remove(key)); }, 3500},
        {"a size", [&] { must(RvSpUtil::setInt(key, 120)); }, 120},
        {"0 switches the split off", [&] { must(RvSpUtil::setInt(key, 0)); }, 0},
        {"a negative size", [&] { must(RvSpUtil::setInt(key, -200)); }, 50},
        {"a text", [&] { must(RvSpUtil::setString(key, u"3000"_s)); }, 50},
        {"a fraction", [&] { must(RvSpUtil::setDouble(key, 3500.5)); }, 50},
        {"a switch", [&] { must(RvSpUtil::setBool(key, true)); }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        EXPECT_EQ(WriteSpUtil::getAutoChapterQty(), c.size);
    }

    // The editor reads the size when it opens: a chapter of 51 characters splits.
    must(RvSpUtil::setInt(key, -1));
    // The stored -1 is read as 50, so 51 characters are just over the limit.
    const qint64 j = juan();
    openAtEnd(chapter(j, u"第1章"_s, 0, QString(51, u'字')));
    EXPECT_EQ(controller->state.autoChapterQty, 50);
    EXPECT_TRUE(askOnEnter());
    settle();
    // The toast names the size in force, not the default one.
    EXPECT_EQ(lastToastText(), u"超过 50 字，已为您自动分章"_s);
    EXPECT_EQ(chaptersIn(j), 2);
}

// The new name is the open chapter's number plus one in the same style: 第十二章 stays in Chinese
// numerals, 第009章 keeps its three digits as 第010章, and 楔子, which has no number, leads to 第1章. The
// rest of the title is not carried over, so the name ends in the space after 章.
TEST_F(EditChapterSplitTest, TheNewChapterIsNumberedFromTheTitleFieldInTheSameNumerals)
{
    struct Case {
        QString stored;
        QString typed; // the title field's text when it differs from the stored name
        QString made;
    };
    const Case cases[] = {
        {u"第十二章 风起"_s, {}, u"第十三章 "_s},
        {u"第3章"_s, {}, u"第4章 "_s},
        {u"第009章 夜"_s, {}, u"第010章 "_s},
        {u"楔子"_s, {}, u"第1章 "_s},
        {u"第1章"_s, u"第7章 雨"_s, u"第8章 "_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const qint64 j = juan();
        const qint64 open = chapter(j, c.stored, 0, kLong);
        openAtEnd(open);
        // An empty text means that the title is left alone. Otherwise the typed 第7章 雨 outranks the
        // stored 第1章 and gives 第8章.
        if (!c.typed.isEmpty())
            controller->onTitleChanged(c.typed);
        ASSERT_TRUE(askOnEnter());
        settle();
        ASSERT_TRUE(controller->state.chapter.has_value());
        EXPECT_EQ(controller->state.chapter->name, c.made);
        EXPECT_EQ(controller->state.titleText(), c.made);
        EXPECT_EQ(stored(controller->state.chapter->id).name, c.made);
        // Leaving the chapter stores the title with it, so the number taken from the field and the
        // name left in the volume agree.
        EXPECT_EQ(stored(open).name, c.typed.isEmpty() ? c.stored : c.typed) << "the typed title is saved";
    }
}

// The new chapter takes the open one's index plus one. With 0, 1, 2, 7 and the first one open it
// gets 1, the chapters at 1 and 2 move to 2 and 3, and the gap before 7 ends the move. With 0, 1,
// 1 and the second one open it gets 2, and the chapter that shared index 1 goes to 3 to stay below
// it.
TEST_F(EditChapterSplitTest, TheNewChapterComesRightBelowTheOpenOneAndNoTwoChaptersShareAnIndex)
{
    struct Case {
        const char* what;
        QList<qint64> sortIndexes;
        // A position in sortIndexes, not a sort index.
        int open;
        // The volume from top to bottom, each entry as name@sortIndex. A name with a space before
        // the @ is the new chapter's.
        QStringList expected;
    };
    const Case cases[] = {
        {"the last of three: nothing else moves", {0, 1, 2}, 2,
         {u"第1章@0"_s, u"第2章@1"_s, u"第3章@2"_s, u"第4章 @3"_s}},
        {"gaps stay as they are", {5, 9, 12}, 2, {u"第1章@5"_s, u"第2章@9"_s, u"第3章@12"_s, u"第4章 @13"_s}},
        {"a free index after the open one: nothing else moves", {0, 1, 5}, 1,
         {u"第1章@0"_s, u"第2章@1"_s, u"第3章 @2"_s, u"第3章@5"_s}},
        {"the first of three: the next ones move down by one", {0, 1, 2}, 0,
         {u"第1章@0"_s, u"第2章 @1"_s, u"第2章@2"_s, u"第3章@3"_s}},
        {"only as far as needed: the move stops at a gap", {0, 1, 2, 7}, 0,
         {u"第1章@0"_s, u"第2章 @1"_s, u"第2章@2"_s, u"第3章@3"_s, u"第4章@7"_s}},
        {"a later chapter sharing the open one's index comes after the new one", {0, 1, 1}, 1,
         {u"第1章@0"_s, u"第2章@1"_s, u"第3章 @2"_s, u"第3章@3"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 j = juan();
        QList<qint64> ids;
        // Names follow the position, so an expected list can hold a name twice, once for the new
        // chapter. Only the open chapter is long enough to split.
        for (qsizetype i = 0; i < c.sortIndexes.size(); ++i)
            ids << chapter(j, u"第%1章"_s.arg(i + 1), c.sortIndexes[i], i == c.open ? kLong : u"正文"_s);
        openAtEnd(ids[c.open]);
        ASSERT_TRUE(askOnEnter());
        settle();
        EXPECT_EQ(placesOf(j), c.expected);
        EXPECT_EQ(indexesOf(j).size(), c.expected.size()) << "no two chapters share an index";
    }
}

// The volume below was dragged into an order that no other sort gives: by its sortIndex 第2章,
// 第1章, 第3章; by title, creation time and update time 第1章, 第2章, 第3章. Whichever order the
// tree shows, the split puts the new chapter right after the open one by sortIndex and leaves every
// other chapter as it was: same place, same version, same update time (nothing to sync).
TEST_F(EditChapterSplitTest, TheAutomaticSplitNeverReordersTheVolume)
{
    const struct {
        const char* what;
        int sortType;
    } preferences[] = {{"by sortIndex", 0}, {"by the number in the title", 1}, {"by creation time", 2},
                       {"by update time", 3}};
    for (const auto& preference : preferences) {
        SCOPED_TRACE(preference.what);
        // Set before the tree is shown, so that the tree sorts by the case's preference.
        ctx.sortType = preference.sortType;
        const qint64 j = juan();
        const qint64 one = chapter(j, u"第1章"_s, 1);
        const qint64 two = chapter(j, u"第2章"_s, 0);
        // This chapter is last in all four orders, so the tree never stops the split, whichever
        // preference is set.
        const qint64 open = chapter(j, u"第3章"_s, 2, kLong);
        // The update times are put straight into the rows, which fixes the order by update time
        // without depending on when each chapter was added.
        for (const auto& [id, updated] : {std::pair{one, 100}, {two, 200}, {open, 300}}) {
            WriteChapterBox row = stored(id);
            row.updateTime = updated;
            must(dao::box<WriteChapterBox>().put(row));
        }
        // Copied after the update times are set and before the editor opens, so any later
        // difference comes from opening or splitting.
        const WriteChapterBox before[] = {stored(one), stored(two)};
        showTree(book);
        openAtEnd(open);

        ASSERT_TRUE(askOnEnter());
        settle();
        ASSERT_TRUE(controller->state.chapter.has_value());
        const WriteChapterBox made = stored(controller->state.chapter->id);
        EXPECT_EQ(made.sortIndex, 3) << "the open chapter's sortIndex + 1";
        for (const WriteChapterBox& row : before) {
            SCOPED_TRACE(row.name.toStdString());
            const WriteChapterBox now = stored(row.id);
            EXPECT_EQ(now.sortIndex, row.sortIndex);
            EXPECT_EQ(now.version, row.version);
            EXPECT_EQ(now.updateTime, row.updateTime);
        }
        EXPECT_EQ(stored(open).sortIndex, 2);
        // The places are read in the order by sortIndex again, since one expected list serves all
        // four preferences.
        ctx.sortType = 0;
        EXPECT_EQ(placesOf(j), (QStringList{u"第2章@0"_s, u"第1章@1"_s, u"第3章@2"_s, u"第4章 @3"_s}))
            << "the dragged order, with the new chapter after the open one";
    }
}

// Follows one Enter from the formatter's answer to the new chapter. The formatter only returns the
// changed text, so the test types that change into the field itself before the split's frame runs.
TEST_F(EditChapterSplitTest, TheChapterLeftIsSavedAndTheNewOneOpensEmptyWithItsTag)
{
    const qint64 j = juan();
    const qint64 open = chapter(j, u"第1章"_s, 0, kLong);
    openAtEnd(open);
    const qint64 createdBefore = must(WriteDayRecordDao::getTodayBox()).createChapterCount;
    field.type(u"，"_s);

    // The Enter as the field's typing rules take it: no line break, the full stop instead of the
    // comma, and the caret after i
    must(app.settings.setEnableAutoChapter(true));
    const QString before = field.value;
    const RvTextEditingValue result =
        controller->formatter().formatEditUpdate(RvTextEditingValue::collapsed(before, int(before.size())),
                                                 RvTextEditingValue::collapsed(before + u"\n"_s, int(before.size()) + 1));
    // The text was 3501 characters and a comma. The full stop replaces the comma, so the length
    // stays 3502 and the caret ends up there.
    EXPECT_EQ(result.text, kLong + u"。"_s);
    EXPECT_EQ(result.selection.baseOffset, int(result.text.size()));
    // Selects the comma alone, from 3501 to 3502, so that typing the full stop replaces it as the
    // formatter's result does. This has to happen before settle(), because the chapter is saved
    // with what the field holds when the split runs.
    field.setSelection(int(before.size()) - 1, int(before.size()));
    field.type(u"。"_s);
    EXPECT_EQ(controller->state.chapter->id, open) << "the split waits for the next frame";

    settle();
    ASSERT_TRUE(controller->state.chapter.has_value());
    const qint64 made = controller->state.chapter->id;
    EXPECT_NE(made, open);
    EXPECT_EQ(stored(open).content, kLong + u"。"_s) << "the chapter left keeps the full stop";
    EXPECT_FALSE(controller->state.isDirty());
    EXPECT_EQ(field.value, u"　　"_s) << "the new chapter starts indented";
    // After the two full-width spaces of the indent, where typing goes on.
    EXPECT_EQ(field.selectionBase(), 2);
    EXPECT_EQ(stored(made).juanId, j);
    EXPECT_EQ(stored(made).bookId, book);
    EXPECT_FALSE(stored(made).isGang);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).createChapterCount, createdBefore + 1);
    QList<qint64> tags;
    for (const auto& tag : controller->state.chapterTags)
        tags << tag->id;
    EXPECT_TRUE(tags.contains(open) && tags.contains(made));

    // With the switch off the same Enter is a line break and nothing is asked.
    must(app.settings.setEnableAutoChapter(false));
    const RvTextEditingValue plain =
        controller->formatter().formatEditUpdate(RvTextEditingValue::collapsed(kLong, 3501),
                                                 RvTextEditingValue::collapsed(kLong + u"\n"_s, 3502));
    EXPECT_TRUE(plain.text.contains(u'\n'));
}

// Splitting 第1章 at 0 puts the new chapter at 1 and moves 第2章 from 1 to 2 while the floating pane
// holds that chapter with unsaved text. The pane's copy has to take over the new place and
// version, or its next save would write the old place back over the move.
TEST_F(EditChapterSplitTest, TheTreeReloadsAndAPaneShowingAMovedChapterKeepsItsNewPlace)
{
    const qint64 j = juan();
    const qint64 first = chapter(j, u"第1章"_s, 0, kLong);
    const qint64 second = chapter(j, u"第2章"_s, 1);
    showTree(book);
    openAtEnd(first);
    FakeEditChapterField floatingField;
    openFloating(second, floatingField);
    floatingField.type(u"续"_s);
    // Marked by hand, so that the save further down has floating text to store.
    controller->state.isFloatingDirty = true;

    ASSERT_TRUE(askOnEnter());
    settle();
    const qint64 made = controller->state.chapter->id;
    EXPECT_EQ(controller->state.floatingChapter->sortIndex, 2);
    EXPECT_EQ(controller->state.floatingChapter->version, stored(second).version);
    controller->saveIfNeeded();
    EXPECT_EQ(stored(second).sortIndex, 2) << "the floating save keeps the new place";
    EXPECT_EQ(stored(second).content, u"正文续"_s);
    QList<qint64> inTree;
    for (const WriteJuanBox& v : tree->state.juanList)
        for (const WriteChapterBox& c : v.chapters.value_or(QList<WriteChapterBox>{}))
            inTree << c.id;
    EXPECT_EQ(inTree, (QList<qint64>{first, made, second}));
    // The floating field is a local that ends with this test, while the controller lives on until
    // TearDown, so it is detached first.
    controller->attachFloatingField(nullptr);
}

// The new chapter's place is read from the store inside the placement, where a long chapter's
// volume is read from the columns stored before its text and its own place from its volume's rows:
// what another device stored for the open chapter (its volume, its place, the recycle bin) counts,
// not what the editor opened.
TEST_F(EditChapterSplitTest, theSplitPlacesTheNewChapterByWhatIsStoredBehindTheLongText)
{
    struct Case {
        const char* what;
        // Changes a copy of the stored row, which is then put straight into the store. The editor
        // still holds the chapter as it was opened, at index 0 of the first volume.
        std::function<void(WriteChapterBox& open, qint64 otherVolume)> elsewhere;
        bool inOtherVolume;
        qint64 newIndex; // -1: nothing is placed
    };
    const Case cases[] = {
        {"nominal: moved down its volume elsewhere", [](WriteChapterBox& c, qint64) { c.sortIndex = 7; }, false, 8},
        {"nominal: moved to another volume elsewhere",
         [](WriteChapterBox& c, qint64 other) {
             c.juanId = other;
             c.sortIndex = 5;
         },
         true, 6},
        {"robustness: put in the recycle bin elsewhere", [](WriteChapterBox& c, qint64) { c.isDelete = true; }, false,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 j = juan();
        const qint64 other = juan();
        const qint64 open = chapter(j, u"第1章"_s, 0, kLong);
        // Gives the other volume a chapter at 0, so the new one placed there at 6 does not come
        // into an empty volume.
        chapter(other, u"第1章"_s, 0);
        openAtEnd(open);
        WriteChapterBox moved = stored(open);
        c.elsewhere(moved, other);
        ASSERT_TRUE(dao::box<WriteChapterBox>().put(moved).ok());

        ASSERT_TRUE(askOnEnter());
        settle();
        ASSERT_TRUE(controller->state.chapter.has_value());
        if (c.newIndex < 0) {
            EXPECT_EQ(lastToastText(), EditChapterController::kAutoSplitNoPlace);
            EXPECT_EQ(controller->state.chapter->id, open);
            EXPECT_EQ(field.value, kLong) << "the text stays in the editor";
            // The chapter in the recycle bin is not counted, so the one left is the other volume's
            // own.
            EXPECT_EQ(chaptersIn(j) + chaptersIn(other), 1);
            continue;
        }
        const qint64 made = controller->state.chapter->id;
        ASSERT_NE(made, open);
        EXPECT_EQ(stored(made).juanId, c.inOtherVolume ? other : j);
        EXPECT_EQ(stored(made).sortIndex, c.newIndex);
        EXPECT_EQ(stored(open).content, kLong) << "the chapter left keeps its text";
        // The save on leaving must keep the place stored elsewhere: the row stays at 7 or 5, not
        // at the 0 the editor opened with, and the new chapter follows at 8 or 6.
        EXPECT_EQ(stored(open).sortIndex, c.newIndex - 1);
    }
}

// The chapter being left is saved before the new one is placed. If the new one is refused, the
// typed full stop is therefore already stored and the editor has nothing unsaved. If the save
// itself is refused, nothing is placed and the text stays unsaved.
TEST_F(EditChapterSplitTest, ASplitTheStoreRefusesIsReportedAndTheEditorStaysOnTheChapter)
{
    struct Case {
        const char* what;
        std::function<void(qint64 open)> refuse;
        QString message;
        bool leftIsSaved;
    };
    // The open chapter is 第1章, so the new one would be named 第2章 with a space after it, and the
    // first condition has to match that space.
    const Case cases[] = {
        {"the new chapter is refused",
         [this](qint64) { failWritesWhere("WriteChapterBox", "$ROW.name = '第2章 '"); },
         EditChapterController::kAutoSplitFailed, true},
        {"the chapter being left is refused",
         [this](qint64 open) { failWritesWhere("WriteChapterBox", "$ROW.id = " + QByteArray::number(open)); },
         EditChapterController::kSaveFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 j = juan();
        const qint64 open = chapter(j, u"第1章"_s, 0, kLong);
        // It stands at 1, the index the new chapter needs, so a placement would move it to 2.
        // Finding it still at 1 shows that no half of a refused placement stays behind.
        const qint64 next = chapter(j, u"第3章"_s, 1);
        openAtEnd(open);
        field.type(u"。"_s);
        c.refuse(open);
        const QStringList places = placesOf(j);

        // The Enter is accepted even so, because the answer is given before anything is written.
        ASSERT_TRUE(askOnEnter());
        settle();
        EXPECT_EQ(lastToastText(), c.message);
        ASSERT_TRUE(controller->state.chapter.has_value());
        EXPECT_EQ(controller->state.chapter->id, open) << "the editor stays on the chapter";
        EXPECT_EQ(field.value, kLong + u"。"_s) << "with the text as typed";
        EXPECT_EQ(placesOf(j), places) << "no chapter was placed or moved";
        EXPECT_EQ(stored(next).sortIndex, 1);
        EXPECT_EQ(stored(open).content == kLong + u"。"_s, c.leftIsSaved);
        EXPECT_EQ(controller->state.isDirty(), !c.leftIsSaved);
    }

    // A chapter deleted for good elsewhere while its text had nothing left to save has no place
    // to start the next chapter from.
    const qint64 j = juan();
    const qint64 gone = chapter(j, u"第1章"_s, 0, kLong);
    openAtEnd(gone);
    // The editor has no unsaved text, so no save fails first. The split gets as far as the
    // placement, which finds no row for the chapter.
    ASSERT_TRUE(must(dao::box<WriteChapterBox>().remove(gone)));
    ASSERT_TRUE(askOnEnter());
    settle();
    EXPECT_EQ(lastToastText(), EditChapterController::kAutoSplitNoPlace);
    EXPECT_EQ(chaptersIn(j), 0);
    EXPECT_EQ(field.value, kLong);
}

// A chapter of a million characters or more is written on the store's own thread under the loading
// overlay, with the minute's history snapshot when it is due, and the split goes on from the
// answer: written once, with the Enter's text; with a key typed while it is written, which the
// save after it stores; and refused by the store, which leaves the editor on the chapter with its
// text as typed and the snapshot still due.
TEST_F(EditChapterSplitTest, ALongChapterIsWrittenAsideUnderTheOverlayAndTheSplitGoesOnFromTheAnswer)
{
    OverlayWatcher watcher(host.get());
    // With the full stop typed later the chapter is one character longer than the length this
    // constant sets.
    const QString longText(EditChapterController::kAsideSaveChars, u'字');
    struct Case {
        const char* what;
        QString typedMeanwhile;
        bool snapshotDue;
        bool refused;
        // How far the stored chapter's version goes up: once for the write aside, once more for
        // the save of a key typed meanwhile, and not at all when the store refuses.
        qint64 versionsWritten;
    };
    const Case cases[] = {
        {"nominal: written aside once, with the snapshot", {}, true, false, 1},
        {"nominal: written aside once, the snapshot taken within the minute", {}, false, false, 1},
        {"nominal: a key typed while it is written", u"夜"_s, true, false, 2},
        {"robustness: the store refuses the chapter", {}, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        watcher.shown.clear();
        const qint64 j = juan();
        const qint64 open = chapter(j, u"第1章"_s, 0, longText);
        openAtEnd(open);
        field.type(u"。"_s);
        const qint64 version = stored(open).version;
        // 0 lies far in the past and makes a snapshot due, while the current time means that one
        // was taken just now.
        const qint64 lastSnapshot = c.snapshotDue ? 0 : ctx.currentTimeMillis();
        controller->state.lastHistoryTime = lastSnapshot;
        // Set up only after the chapter has been added and opened, since the condition matches its
        // id and would refuse the adding too.
        if (c.refused)
            failWritesWhere("WriteChapterBox", "$ROW.id = " + QByteArray::number(open));
        // Runs when the overlay appears, while the chapter is being written. A key typed here
        // comes too late for that write and has to be stored by a second save before the editor
        // moves on.
        watcher.onShown = [&] {
            if (!c.typedMeanwhile.isEmpty())
                field.type(c.typedMeanwhile);
        };

        ASSERT_TRUE(askOnEnter());
        // Having no overlay is also true before the first one appears, so the wait asks for one
        // that was shown and is gone again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.shown.isEmpty() && overlay->loading() == nullptr; }, 30'000));
        // The callback refers to this case, so it is removed before the next one begins.
        watcher.onShown = nullptr;
        // Shown once in every case, also when a typed key makes a second save necessary.
        EXPECT_EQ(watcher.shown, QStringList{u"加载中..."_s});
        const QString atEnter = longText + u"。"_s;
        const QString typed = atEnter + c.typedMeanwhile;
        const QList<WriteChapterHistoryBox> versions = must(WriteChapterHistoryDao::getAll(open));
        ASSERT_TRUE(controller->state.chapter.has_value());
        EXPECT_EQ(stored(open).version, version + c.versionsWritten);
        if (c.refused) {
            EXPECT_EQ(lastToastText(), EditChapterController::kSaveFailed);
            EXPECT_EQ(controller->state.chapter->id, open) << "the editor stays on the chapter";
            // Texts of this length are compared inside EXPECT_TRUE, because EXPECT_EQ would print
            // both of them in full on a failure.
            EXPECT_TRUE(field.value == typed) << "with the text as typed";
            EXPECT_TRUE(controller->state.isDirty());
            EXPECT_EQ(chaptersIn(j), 1) << "no chapter was placed";
            EXPECT_TRUE(versions.isEmpty());
            // Left unchanged, so the next save that succeeds can still take the snapshot.
            EXPECT_EQ(controller->state.lastHistoryTime, lastSnapshot) << "the snapshot is due still";
            continue;
        }
        EXPECT_NE(controller->state.chapter->id, open);
        EXPECT_TRUE(stored(open).content == typed);
        EXPECT_EQ(stored(controller->state.chapter->id).sortIndex, 1);
        EXPECT_FALSE(controller->state.isDirty());
        EXPECT_EQ(field.value, u"　　"_s);
        if (c.snapshotDue) {
            ASSERT_EQ(versions.size(), 1);
            // The key typed during the write is in the stored chapter but not in the snapshot,
            // which belongs to the first write.
            EXPECT_TRUE(versions.front().content == atEnter) << "the text the chapter was left with at the Enter";
            EXPECT_EQ(versions.front().charCount, WriteTextCountUtil::charCount(atEnter));
        } else {
            EXPECT_TRUE(versions.isEmpty());
        }
    }
}

} // namespace
