// The timelines tab's controller on a fresh store: loading by type and search, the first type
// adopting untyped timelines, deleting a type (its timelines moved or removed with their events),
// reordering, copying, moving to another book and trashing; each of these writes whole or not at
// all, and a refused one is shown to the user.
#include "app/pages/my_book/book_detail/timeline_controller.h"
#include "timeline_test_support.h"

#include "app/database/tables/local_delete_record_box.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "support/wait_until.h"

#include <functional>

namespace {

// Binds one controller to the base fixture's book on a fresh store. A test first writes rows
// through the helpers, which bypass the controller, then calls refreshData() so that c.state holds
// them, runs one action, and compares c.state with what the store gives back. Checking both sides
// matters, because a list corrected in memory alone would look right until the next load.
class TimelineControllerTest : public TimelineStoreTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so the store and the book are ready before the controller is
        // pointed at them.
        TimelineStoreTest::SetUp();
        c.bookId = book;
    }
    TimelineController c;
};

TEST_F(TimelineControllerTest, ABookWithoutTypesListsItsUntypedTimelinesAndItsFirstTypeAdoptsThem)
{
    // Type id 0 stands for "no type": a timeline stored with it is listed while the book has no
    // types.
    timeline(u"旧设备的线"_s, 0);
    c.refreshData();
    EXPECT_TRUE(c.state.types.isEmpty());
    EXPECT_EQ(names(c.state.timelines), QStringList{u"旧设备的线"_s});

    must(c.createType(u"主线"_s));
    ASSERT_EQ(c.state.types.size(), 1);
    EXPECT_TRUE(c.state.types.first().selected);
    // Creating the first type also stores it as the book's selection, under a key made from the
    // book id, so a later load finds the same type selected.
    EXPECT_EQ(RvSpUtil::getInt(TimelineController::typeKey(book)), c.state.types.first().id);
    EXPECT_EQ(names(c.state.timelines), QStringList{u"旧设备的线"_s}) << "adopted by the new type";

    // Adoption and selection belong to the first type alone. With 主线 present, adding 支线 leaves the
    // selected id where it was.
    must(c.createType(u"支线"_s));
    EXPECT_EQ(c.state.selectedTypeId, c.state.types.first().id) << "a later type is not selected";
}

// No selection is stored here, so the load falls back to the first type, 甲, and lists its two
// timelines. Searching 战争 then drops 和平线 of 甲 and brings in 战争余波 of 乙, which shows that the filter
// ignores the selected type. An empty search text returns to the list of 甲.
TEST_F(TimelineControllerTest, SearchFindsTimelinesOfEveryTypeAndClearingItListsTheSelectedType)
{
    const qint64 a = type(u"甲"_s);
    const qint64 b = type(u"乙"_s);
    timeline(u"战争线"_s, a);
    timeline(u"和平线"_s, a);
    timeline(u"战争余波"_s, b);
    c.refreshData();
    EXPECT_EQ(names(c.state.timelines), (QStringList{u"战争线"_s, u"和平线"_s}));
    c.setSearchText(u"战争"_s);
    EXPECT_EQ(names(c.state.timelines), (QStringList{u"战争线"_s, u"战争余波"_s}));
    c.setSearchText(QString());
    EXPECT_EQ(names(c.state.timelines), (QStringList{u"战争线"_s, u"和平线"_s}));
}

TEST_F(TimelineControllerTest, AStoredSelectionThatIsGoneFallsBackToTheFirstType)
{
    const qint64 a = type(u"甲"_s);
    type(u"乙"_s);
    // No type has the id 12345, as when the selected type was deleted elsewhere. The load must not
    // only show the first type but also write its id back, or the stale id would be looked up
    // again at each load.
    must(RvSpUtil::setInt(TimelineController::typeKey(book), 12345));
    c.refreshData();
    EXPECT_EQ(c.state.selectedTypeId, a);
    EXPECT_EQ(RvSpUtil::getInt(TimelineController::typeKey(book)), a);
}

TEST_F(TimelineControllerTest, DeletingATypeMovesItsTimelinesOrRemovesThemWithTheirEventsLeavingNoOrphan)
{
    const qint64 keep = type(u"留"_s);
    const qint64 gone = type(u"去"_s);
    timeline(u"原有"_s, keep);
    const TimeLineBox moved = timeline(u"搬走"_s, gone);
    event(moved, u"事件一"_s, 0);
    c.refreshData();
    // The timeline of the deleted type is listed after the one already in the target type, and its
    // event is still found under the same timeline id.
    must(c.moveTimelinesAndRemoveType(gone, keep));
    EXPECT_EQ(must(TimeLineTypeDao::getAllByBookId(book)).size(), 1);
    EXPECT_EQ(names(must(TimeLineDao::getAllByTypeId(book, keep))), (QStringList{u"原有"_s, u"搬走"_s}));
    EXPECT_EQ(titles(events(moved.id)), QStringList{u"事件一"_s});

    const qint64 other = type(u"再去"_s);
    const TimeLineBox removed = timeline(u"一起删"_s, other);
    const TimeLineEventBox e = event(removed, u"随之而去"_s, 0);
    must(c.removeType(other));
    // The second argument makes the helper return trashed events too, so an event that was merely
    // flagged as deleted would still fail this check.
    EXPECT_TRUE(events(removed.id, true).isEmpty()) << "no event is left without its timeline";
    // A removed row leaves exactly one delete record under its own id, one for the timeline and
    // one for its event.
    EXPECT_EQ(deleteRecordsFor(removed.id), 1);
    EXPECT_EQ(deleteRecordsFor(e.id), 1);
}

// The drag takes the item at place 2 out and puts it in at place 0: 一, 二, 三 becomes 三, 一, 二.
// Exchanging the two ends would give 三, 二, 一 instead.
TEST_F(TimelineControllerTest, ADragRenumbersEveryShownTimelineInOneWrite)
{
    const qint64 a = type(u"甲"_s);
    for (const QString& name : {u"一"_s, u"二"_s, u"三"_s})
        timeline(name, a);
    c.refreshData();
    c.swapTimeline(2, 0);
    EXPECT_EQ(names(c.state.timelines), (QStringList{u"三"_s, u"一"_s, u"二"_s}));
    // Read from the store rather than from c.state, so the new order is known to be saved. The
    // numbers must equal the places, 0, 1 and 2, with no gap left by the move.
    const auto stored = must(TimeLineDao::getAllByTypeId(book, a));
    EXPECT_EQ(names(stored), (QStringList{u"三"_s, u"一"_s, u"二"_s}));
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].sortIndex, i);
}

TEST_F(TimelineControllerTest, ACopyTakesTheLiveEventsWithoutTextColourUnderFreshIds)
{
    const qint64 a = type(u"甲"_s);
    const TimeLineBox source = timeline(u"主线"_s, a);
    TimeLineEventBox coloured = event(source, u"上色"_s, 0);
    // Both colours are set so that the copy can be seen to drop one and keep the other: the text
    // colour goes back to 0 with no string, and the background keeps its value and its string.
    coloured.textColorValue = 0xFFFF0000;
    coloured.textColorString = u"#FF0000"_s;
    coloured.bgColorValue = 0xFF00FF00;
    coloured.bgColorString = u"#00FF00"_s;
    must(TimeLineEventDao::update(coloured));
    event(source, u"第二件"_s, 1);
    // A third event is trashed before the copy. The copy is later read with trashed events
    // included, so finding two titles there proves this one was not copied at all, not even as a
    // trashed row.
    must(TimeLineEventDao::remove(event(source, u"已删"_s, 2)));
    c.refreshData();

    must(c.copyTimeline(source, u"主线(1)"_s, u"备注"_s));
    EXPECT_EQ(names(c.state.timelines), (QStringList{u"主线"_s, u"主线(1)"_s}));
    const TimeLineBox copy = c.state.timelines[1];
    // The copy shares its source's sort number, yet it is listed right after the source, so the
    // number alone does not settle the order of the two.
    EXPECT_EQ(copy.sortIndex, source.sortIndex);
    const auto copies = events(copy.id, true);
    EXPECT_EQ(titles(copies), (QStringList{u"上色"_s, u"第二件"_s}));
    EXPECT_EQ(copies[0].textColorValue, 0);
    EXPECT_FALSE(copies[0].textColorString.has_value());
    EXPECT_EQ(copies[0].bgColorValue, 0xFF00FF00);
    EXPECT_EQ(copies[0].bgColorString, u"#00FF00"_s);
    EXPECT_NE(copies[0].id, copies[1].id);
    // Takes one more id from the allocator. It must be larger than both copied ids; had the copy
    // made up its ids by counting on from a first one, a later allocation could hand out an id
    // already in use.
    const qint64 next = ctx.nanoTime();
    EXPECT_GT(next, std::max(copies[0].id, copies[1].id)) << "ids come from the allocator";
    EXPECT_EQ(titles(events(source.id)), (QStringList{u"上色"_s, u"第二件"_s})) << "the source keeps its events";
}

TEST_F(TimelineControllerTest, MovingToAnotherBookCarriesTrashedEventsToo)
{
    const qint64 a = type(u"甲"_s);
    const TimeLineBox t = timeline(u"主线"_s, a);
    event(t, u"在"_s, 0);
    // An event keeps its own book id beside its timeline's id, so a move has to rewrite events as
    // well. This trashed one is the easiest to overlook; left behind, it would name a book that no
    // longer has its timeline.
    must(TimeLineEventDao::remove(event(t, u"废"_s, 1)));
    const qint64 other = must(WriteBookDao::importBook(u"另一本"_s, 0));
    const qint64 otherType = type(u"乙"_s, other);
    c.refreshData();

    must(c.restoreToType(t, otherType, u"乙"_s, other, u"另一本"_s));
    // The controller still shows the first book, so the moved timeline leaves its list.
    EXPECT_TRUE(c.state.timelines.isEmpty());
    const auto moved = must(TimeLineDao::getAllByTypeId(other, otherType));
    ASSERT_EQ(names(moved), QStringList{u"主线"_s});
    for (const TimeLineEventBox& e : events(t.id, true))
        EXPECT_EQ(e.bookId, other) << e.events.toStdString();
    EXPECT_EQ(lastToastText(), u"已移动到《另一本》作品的“乙”分类"_s);
}

TEST_F(TimelineControllerTest, TrashingKeepsOnlyTheEventsThatWereLive)
{
    const qint64 a = type(u"甲"_s);
    const TimeLineBox t = timeline(u"主线"_s, a);
    event(t, u"在"_s, 0);
    // Trashed before its timeline, so it must not count as part of what the timeline takes into
    // the bin.
    const TimeLineEventBox old = event(t, u"早已删"_s, 1);
    must(TimeLineEventDao::remove(old));
    c.refreshData();
    must(c.trashTimeline(t));
    EXPECT_TRUE(c.state.timelines.isEmpty());
    // Trashed rows are included in this reading, so the earlier one is really gone and not just
    // hidden; its delete record is checked next.
    EXPECT_EQ(titles(events(t.id, true)), QStringList{u"在"_s});
    EXPECT_EQ(deleteRecordsFor(old.id), 1);
}

// Every change of several records is one step: a store that refuses one of its writes half-way
// leaves every type, timeline, event and delete record exactly as it was.
TEST_F(TimelineControllerTest, aWriteRefusedHalfWayChangesNothing)
{
    const qint64 a = type(u"甲"_s);
    const qint64 other = must(WriteBookDao::importBook(u"另一本"_s, 0));
    const qint64 otherType = type(u"乙"_s, other);
    const qint64 bare = must(WriteBookDao::importBook(u"无分类的书"_s, 0));
    // A second controller is needed for the adoption case: the book of c already has the type 甲,
    // so a type created there would not be its first and would adopt nothing.
    TimelineController bareTab;
    bareTab.bookId = bare;
    using Act = std::function<platform::Status()>;
    // The loop runs arrange, takes the snapshot and only then runs the returned action. Rows made
    // by arrange are therefore part of the "before" picture, and any difference afterwards comes
    // from the action.
    struct Case {
        const char* name;
        std::function<Act()> arrange; // refuses a write of its own rows, then gives the action
    };
    const QList<Case> cases{
        {"move to another book: the second event refused after the timeline was written",
         [&]() -> Act {
             const TimeLineBox t = timeline(u"搬"_s, a);
             event(t, u"搬一"_s, 0);
             // Trashing writes the event's row, so it has to come before the refusal for that same
             // row is set up.
             must(TimeLineEventDao::remove(event(t, u"搬二"_s, 1)));
             // Each case refuses rows by a text of its own, so a refusal still in force from an
             // earlier case does not strike the rows of a later one.
             failWritesWhere("TimeLineEventBox", "$ROW.events = '搬二'");
             // The timeline is captured by copy because it is a local of arrange, which has
             // returned by the time the action runs. The ids captured by reference outlive the
             // loop.
             return [&, t] { return c.restoreToType(t, otherType, u"乙"_s, other, u"另一本"_s); };
         }},
        {"copy: the second event's copy refused after the copy was written",
         [&]() -> Act {
             const TimeLineBox t = timeline(u"抄"_s, a);
             event(t, u"抄一"_s, 0);
             event(t, u"抄二"_s, 1);
             // The original 抄二 is stored already; what is refused is its copy, which carries the
             // same text under a new id.
             failWritesWhere("TimeLineEventBox", "$ROW.events = '抄二'");
             return [&, t] { return c.copyTimeline(t, u"抄(1)"_s, QString()); };
         }},
        {"trash: a live event refused after the earlier trashed one was purged",
         [&]() -> Act {
             const TimeLineBox t = timeline(u"删"_s, a);
             event(t, u"删一"_s, 0);
             must(TimeLineEventDao::remove(event(t, u"早已删"_s, 1)));
             // The refused row is the live event. By then the purge of 早已删 and its delete record
             // have been written, and both must be undone.
             failWritesWhere("TimeLineEventBox", "$ROW.events = '删一'");
             return [&, t] { return c.trashTimeline(t); };
         }},
        {"a book's first type: an adopted timeline refused after the type was written",
         [&]() -> Act {
             timeline(u"无类一"_s, 0, bare);
             timeline(u"无类二"_s, 0, bare);
             // The second of two untyped timelines is refused, so the new type and the first
             // adoption have to be rolled back together.
             failWritesWhere("TimeLineBox", "$ROW.name = '无类二'");
             return [&] { return bareTab.createType(u"新类"_s); };
         }},
        {"deleting a type whose timelines move on: the type's removal refused after the move",
         [&]() -> Act {
             const qint64 gone = type(u"将删"_s);
             timeline(u"随类"_s, gone);
             // Here the refused write is a removal: the type's own row, after its timeline has
             // been moved to 甲.
             failWritesWhere("TimeLineTypeBox", "$ROW.name = '将删'");
             return [&, gone] { return c.moveTimelinesAndRemoveType(gone, a); };
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Act act = test.arrange();
        // Snapshots of the four tables an action may touch. Delete records are among them because
        // a record that outlived a rolled-back purge would report a row as deleted that still
        // exists.
        const auto types = allRows<TimeLineTypeBox>();
        const auto lines = allRows<TimeLineBox>();
        const auto events = allRows<TimeLineEventBox>();
        const auto records = allRows<LocalDeleteRecordBox>();
        const platform::Status status = act();
        // An assertion that stops the test, since comparing the tables says nothing about rollback
        // if the action went through.
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.error().contains(u"失败"_s)) << status.error().toStdString();
        EXPECT_EQ(allRows<TimeLineTypeBox>(), types);
        EXPECT_EQ(allRows<TimeLineBox>(), lines);
        EXPECT_EQ(allRows<TimeLineEventBox>(), events);
        EXPECT_EQ(allRows<LocalDeleteRecordBox>(), records);
    }
}

// Through the menu: the store's message is shown where the user acted, and the list still shows
// the timeline where it is stored.
TEST_F(TimelineControllerTest, aRefusedMoveOrTrashShowsTheStoresMessageAndKeepsTheTimelineListed)
{
    const qint64 a = type(u"甲"_s);
    const TimeLineBox t = timeline(u"主线"_s, a);
    event(t, u"一"_s, 0);
    const qint64 other = must(WriteBookDao::importBook(u"另一本"_s, 0));
    type(u"乙"_s, other);
    c.refreshData();
    // The refusal is on the event, not on the timeline, so the timeline's own change has to be
    // taken back with it. It is set after the rows are stored and stays for both actions below.
    failWritesWhere("TimeLineEventBox", "$ROW.events = '一'");

    c.chooseBookToMoveBook(t);
    chooseBook(other);
    // The move runs on through the book chooser and the event loop, so the toast is waited for
    // instead of read at once.
    ASSERT_TRUE(waitUntil([&] { return lastToastText().startsWith(u"保存"_s); })) << lastToastText().toStdString();
    // The row is read by its id, whatever book it is in, so a timeline that had moved after all
    // would show its new book here.
    EXPECT_EQ(must(dao::box<TimeLineBox>().get(t.id))->bookId, book);
    EXPECT_EQ(names(c.state.timelines), QStringList{u"主线"_s});

    c.deleteTimeline(t);
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() != nullptr; }));
    // The right-hand button of the dialog is the one that confirms; the trashing starts from it.
    tap(top<RvConfirmDialog>()->rightWell());
    ASSERT_TRUE(waitUntil([&] { return top<RvConfirmDialog>() == nullptr; }));
    EXPECT_TRUE(lastToastText().startsWith(u"保存"_s)) << lastToastText().toStdString();
    EXPECT_EQ(must(dao::box<TimeLineBox>().get(t.id))->isDelete, 0);
    EXPECT_EQ(names(c.state.timelines), QStringList{u"主线"_s});
}

} // namespace
