/*
 * Exercises timelines, their events and their types as one hierarchy in which an action on a
 * parent reaches its children. The tests build rows through the DAOs, act once on a timeline, a
 * type or the bin, then read the tables directly to see which rows changed. Two side effects are
 * watched throughout: the edit stamp counter of the test context and the deletion records that
 * tell sync a row is gone for good. Moving to the bin stamps and keeps the row, while purging a
 * timeline or emptying the bin records the ids without a stamp. Failure tests block event writes
 * and expect nothing to have changed.
 */
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/tables/write_book_box.h"
#include "dao_test_fixture.h"

#include <algorithm>

namespace {

class TimeLineDaoTest : public DaoTest {
protected:
    // Finds the new row as the one with the highest id, so it relies on ids that rise with each
    // add. The clock moves on after the add so that no two rows are made at the same reading. The
    // row is a copy and does not follow later changes in the table.
    TimeLineBox addTimeLine(const QString& name, qint64 typeId, qint64 bookId = 1)
    {
        must(TimeLineDao::add(name, std::nullopt, typeId, bookId));
        ctx.advanceMillis(1);
        QList<TimeLineBox> all = must(TimeLineDao::getAll());
        return *std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    }
    // The event takes its book from the timeline it is given, and the row is found by the highest
    // id as in addTimeLine.
    TimeLineEventBox addEvent(const TimeLineBox& timeLine, const QString& text, qint64 sortIndex = 0)
    {
        must(TimeLineEventDao::add(u"春"_s, u"城"_s, text, std::nullopt, 1, timeLine.id, timeLine.bookId, sortIndex));
        ctx.advanceMillis(1);
        QList<TimeLineEventBox> all = must(TimeLineEventDao::getAll());
        return *std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    }
    // Reads the row afresh, trashed or not; an unknown id gives a default row instead of
    // dereferencing an empty optional.
    TimeLineEventBox event(qint64 id) { return must(box<TimeLineEventBox>().get(id)).value_or(TimeLineEventBox{}); }
    // Looks in all three tables, so a false result means the id is in none of them. A trashed row
    // still counts as stored.
    bool stored(qint64 id)
    {
        return must(box<TimeLineBox>().contains(id)) || must(box<TimeLineEventBox>().contains(id))
            || must(box<TimeLineTypeBox>().contains(id));
    }
    qint64 deleteRecordCount() { return must(box<LocalDeleteRecordBox>().count()); }
};

// Two timelines of type 4 come before 丙, one of them trashed, and 丙 still gets index 2. The
// trashed one keeps its place in the numbering.
TEST_F(TimeLineDaoTest, NewTimelineGoesAfterItsTypeWithItsInitialValues)
{
    addTimeLine(u"甲"_s, 4);
    must(TimeLineDao::remove(addTimeLine(u"乙"_s, 4)));
    const TimeLineBox third = addTimeLine(u"丙"_s, 4);
    EXPECT_EQ(third.sortIndex, 2);
    EXPECT_EQ(third.header, u""_s);
    EXPECT_EQ(third.footer, u""_s);
    EXPECT_EQ(third.chapterId, 0);
    EXPECT_EQ(third.juanId, 0);
    EXPECT_EQ(third.cardId, 0);
    EXPECT_EQ(third.isDesc, 0);
    EXPECT_EQ(third.isDelete, 0);

    const TimeLineEventBox e = addEvent(third, u"事"_s, 7);
    EXPECT_EQ(e.sortIndex, 7);
    EXPECT_EQ(e.bgColorValue, 0);
    EXPECT_EQ(e.textColorString, std::nullopt);
    EXPECT_EQ(must(TimeLineEventDao::count(1)), 1);
}

// Four timelines are set up so that each filter has something to leave out: another type, another
// book and a trashed row.
TEST_F(TimeLineDaoTest, ListsFilterByTypeOrTextWithinTheBook)
{
    addTimeLine(u"Alpha"_s, 0);
    addTimeLine(u"Beta"_s, 3);
    addTimeLine(u"Alpha 他书"_s, 0, 2);
    must(TimeLineDao::remove(addTimeLine(u"Alpha 删"_s, 0)));
    struct Case {
        const char* what;
        qint64 typeId;
        QString text;
        QStringList expected;
    };
    // In the second case type 3 alone would give only Beta, but the text a also finds Alpha of
    // type 0, so a given text replaces the type filter. In the third, alpha does not match Alpha
    // because letter case counts.
    const Case cases[] = {
        {"type 0 without text: the book's live untyped timelines", 0, QString(), {u"Alpha"_s}},
        {"a text crosses types", 3, u"a"_s, {u"Alpha"_s, u"Beta"_s}},
        {"case-sensitive", 0, u"alpha"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(must(TimeLineDao::getAllByTypeId(1, c.typeId, c.text)), &TimeLineBox::name), c.expected) << c.what;
    EXPECT_EQ(texts(must(TimeLineDao::getAllByBookId(1, u"Al"_s)), &TimeLineBox::name), QStringList{u"Alpha"_s});
    EXPECT_EQ(texts(must(TimeLineDao::getTrash(u"删"_s)), &TimeLineBox::name), QStringList{u"Alpha 删"_s});
}

// Three kinds of book id are covered: 1 has a stored book and gets its name, 0 means no book and
// gets a fixed label, and 99 points to a book that does not exist and leaves the name empty. The
// last one must still be found.
TEST_F(TimeLineDaoTest, GlobalSearchNamesTheBookAndKeepsOrphans)
{
    WriteBookBox book;
    book.id = 1;
    book.name = u"长夜"_s;
    ASSERT_TRUE(box<WriteBookBox>().put(book).ok());
    addTimeLine(u"线一"_s, 0, 1);
    addTimeLine(u"线二"_s, 0, 0);
    addTimeLine(u"线三"_s, 0, 99);
    const QList<TimeLineBox> found = must(TimeLineDao::searchGlobal(u"线"_s));
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].bookName, u"长夜"_s);
    EXPECT_EQ(found[1].bookName, u"未关联作品"_s);
    EXPECT_EQ(found[2].bookName, std::nullopt);
    EXPECT_EQ(must(TimeLineDao::getAll()).size(), 3);
}

TEST_F(TimeLineDaoTest, TrashingATimelineTrashesEveryEventAndRenewsTheTrashedOnes)
{
    const TimeLineBox line = addTimeLine(u"线"_s, 1);
    const TimeLineEventBox live = addEvent(line, u"活"_s);
    const TimeLineEventBox early = addEvent(line, u"早删"_s);
    must(TimeLineEventDao::remove(early));
    // The clock moves on after the first event was trashed, so an updateTime equal to the new
    // reading proves that the cascade wrote that event again.
    ctx.advanceMillis(1000);
    const int stamps = ctx.editStamps;
    must(TimeLineDao::remove(line));
    // One stamp covers the timeline and both events; the cascade does not stamp per row.
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    for (qint64 id : {live.id, early.id}) {
        EXPECT_EQ(event(id).isDelete, 1);
        EXPECT_EQ(event(id).updateTime, ctx.currentTimeMillis());
    }
    // The flag chooses between live and trashed events, so the same timeline gives none with false
    // and both with true.
    EXPECT_TRUE(must(TimeLineEventDao::getAllByTimelineId(line.id, false)).isEmpty());
    EXPECT_EQ(must(TimeLineEventDao::getAllByTimelineId(line.id, true)).size(), 2);
}

// A move takes every event of the timeline to the book; a restore also brings back the events
// that were trashed one by one, a move of a live timeline leaves them trashed.
TEST_F(TimeLineDaoTest, MovingATimelineCarriesEveryEventToTheBookInOneStampedStep)
{
    using Events = TimeLineDao::EventsOnMove;
    struct Case {
        const char* name;
        Events events;
        qint64 earlierTrashedAfter;
    };
    // Both cases run in the same store, each with its own new timeline, and differ only in what
    // happens to the event trashed earlier.
    for (const Case& c : {Case{"move of a live timeline: trashed events stay trashed", Events::KeepDeleteState, 1},
                          Case{"restore from the bin: every event live again", Events::Revive, 0}}) {
        SCOPED_TRACE(c.name);
        const TimeLineBox line = addTimeLine(QString::fromUtf8(c.name), 1, 1);
        const TimeLineEventBox live = addEvent(line, u"活"_s);
        const TimeLineEventBox early = addEvent(line, u"早删"_s);
        must(TimeLineEventDao::remove(early));
        // A control in the same type and book as the moved timeline, so a move that picked events
        // by book instead of by timeline would carry it along.
        const TimeLineEventBox elsewhere = addEvent(addTimeLine(u"别的"_s, 1, 1), u"别处"_s);
        ctx.advanceMillis(1000);
        const int stamps = ctx.editStamps;

        // Type 7 and book 2 both differ from the starting values of 1, so each can be seen to
        // change.
        must(TimeLineDao::moveToType(line, 7, 2, c.events));
        EXPECT_EQ(ctx.editStamps, stamps + 1) << "one stamp after the commit";
        const TimeLineBox moved = *must(box<TimeLineBox>().get(line.id));
        EXPECT_EQ(moved.typeId, 7);
        EXPECT_EQ(moved.bookId, 2);
        EXPECT_EQ(moved.isDelete, 0);
        EXPECT_EQ(moved.updateTime, ctx.currentTimeMillis());
        EXPECT_EQ(moved.name, line.name);
        for (qint64 id : {live.id, early.id}) {
            EXPECT_EQ(event(id).bookId, 2);
            EXPECT_EQ(event(id).updateTime, ctx.currentTimeMillis());
        }
        EXPECT_EQ(event(live.id).isDelete, 0);
        EXPECT_EQ(event(early.id).isDelete, c.earlierTrashedAfter);
        EXPECT_EQ(event(elsewhere.id).bookId, 1) << "another timeline's events stay";
    }
}

// The timeline is trashed first, so a partial Revive would show as a cleared delete flag as well
// as a changed book.
TEST_F(TimeLineDaoTest, AMoveRefusedHalfWayLeavesTheTimelineAndItsEventsWhereTheyWere)
{
    const TimeLineBox line = addTimeLine(u"线"_s, 1);
    addEvent(line, u"一"_s, 0);
    addEvent(line, u"二"_s, 1);
    must(TimeLineDao::remove(line));
    const auto lines = allRows<TimeLineBox>();
    const auto events = allRows<TimeLineEventBox>();
    // Only the event with text 二 is refused. The timeline and the event 一 can be written before
    // the failure, and the comparisons below then hold only if those writes are rolled back.
    failWritesWhere("TimeLineEventBox", "$ROW.events = '二'");
    const int stamps = ctx.editStamps;
    // The second attempt starts from the same rows as the first only because the first left
    // nothing behind.
    for (TimeLineDao::EventsOnMove how : {TimeLineDao::EventsOnMove::KeepDeleteState, TimeLineDao::EventsOnMove::Revive}) {
        const platform::Status moved = TimeLineDao::moveToType(line, 7, 2, how);
        ASSERT_FALSE(moved.ok());
        EXPECT_TRUE(moved.error().startsWith(u"保存"_s)) << moved.error().toStdString();
    }
    EXPECT_EQ(allRows<TimeLineBox>(), lines);
    EXPECT_EQ(allRows<TimeLineEventBox>(), events);
    EXPECT_EQ(ctx.editStamps, stamps);
}

// Event b is trashed beforehand to show that the purge takes events whatever their delete state.
// Each id needs its own deletion record, since sync knows rows by id.
TEST_F(TimeLineDaoTest, DeleteForeverRecordsTheTimelineAndEveryEventWithoutStamp)
{
    const TimeLineBox line = addTimeLine(u"线"_s, 1);
    const TimeLineEventBox a = addEvent(line, u"甲"_s);
    const TimeLineEventBox b = addEvent(line, u"乙"_s);
    must(TimeLineEventDao::remove(b));
    // Read after the setup, so that only the purge itself is measured.
    const int stamps = ctx.editStamps;
    must(TimeLineDao::deleteForever(line));
    EXPECT_EQ(ctx.editStamps, stamps);
    for (qint64 id : {line.id, a.id, b.id}) {
        EXPECT_FALSE(stored(id));
        EXPECT_EQ(deleteRecordsFor(id), 1);
    }
}

// An event is purged only if both it and its timeline are trashed. e1 meets both conditions,
// synced is live under a trashed timeline, and e2 is trashed under a live one.
TEST_F(TimeLineDaoTest, ClearTrashTakesOnlyTrashedEventsOfTrashedTimelines)
{
    const TimeLineBox gone = addTimeLine(u"删"_s, 1);
    const TimeLineBox kept = addTimeLine(u"留"_s, 1);
    const TimeLineEventBox e1 = addEvent(gone, u"一"_s);
    const TimeLineEventBox e2 = addEvent(kept, u"二"_s);
    // This also trashes e1, which is why the live event can only be added to the timeline
    // afterwards.
    must(TimeLineDao::remove(gone));
    must(TimeLineEventDao::remove(e2));
    // A live event of a trashed timeline, as a sync can leave it.
    TimeLineEventBox synced = addEvent(gone, u"同步"_s);
    const int stamps = ctx.editStamps;
    must(TimeLineDao::clearTrash());
    EXPECT_EQ(ctx.editStamps, stamps);
    EXPECT_FALSE(stored(gone.id));
    EXPECT_FALSE(stored(e1.id));
    EXPECT_EQ(deleteRecordsFor(gone.id), 1);
    EXPECT_EQ(deleteRecordsFor(e1.id), 1);
    EXPECT_TRUE(stored(synced.id));
    EXPECT_TRUE(stored(e2.id)) << "a trashed event of a live timeline stays";
    // The total rules out records for rows other than the timeline and e1.
    EXPECT_EQ(deleteRecordCount(), 2);
}

// The first run calls one name and the second the other, each on a new timeline with one live and
// one trashed event.
TEST_F(TimeLineDaoTest, BothNamesOfTheEventPurgeDoTheSame)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const TimeLineBox line = addTimeLine(u"线"_s, 1);
        const TimeLineEventBox live = addEvent(line, u"活"_s);
        const TimeLineEventBox trashed = addEvent(line, u"删"_s);
        must(TimeLineEventDao::remove(trashed));
        must(run == 0 ? TimeLineEventDao::deleteLogicDeletedOf(line.id) : TimeLineEventDao::clearTrashOf(line.id));
        EXPECT_TRUE(stored(live.id));
        EXPECT_FALSE(stored(trashed.id));
        EXPECT_EQ(deleteRecordsFor(trashed.id), 1);
    }
}

// The cascade goes from type to timelines to events and must not stop at trashed timelines.
// Timeline c under the other type is the control that has to survive with its event.
TEST_F(TimeLineDaoTest, DeletingATypeRemovesItsTimelinesAndEventsEachWithARecord)
{
    const qint64 type = must(TimeLineTypeDao::add(u"主线"_s, 1));
    const qint64 other = must(TimeLineTypeDao::add(u"支线"_s, 1));
    EXPECT_EQ(must(TimeLineTypeDao::getAllByBookId(1)).size(), 2);
    const TimeLineBox a = addTimeLine(u"甲"_s, type);
    const TimeLineBox b = addTimeLine(u"乙"_s, type);
    must(TimeLineDao::remove(b));
    const TimeLineBox c = addTimeLine(u"丙"_s, other);
    const TimeLineEventBox ea = addEvent(a, u"甲事"_s);
    // Added after b was trashed, so this is a live event under a trashed timeline, and it has to
    // go too.
    const TimeLineEventBox eb = addEvent(b, u"乙事"_s);
    const TimeLineEventBox ec = addEvent(c, u"丙事"_s);
    const int stamps = ctx.editStamps;

    must(TimeLineTypeDao::remove(type));
    // Unlike purging a single timeline, removing a type counts as an edit and stamps once for the
    // whole cascade.
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    for (qint64 id : {type, a.id, b.id, ea.id, eb.id}) {
        EXPECT_FALSE(stored(id));
        EXPECT_EQ(deleteRecordsFor(id), 1) << "sync must not bring back a timeline of a removed type";
    }
    EXPECT_TRUE(stored(c.id));
    EXPECT_TRUE(stored(ec.id));
    EXPECT_TRUE(stored(other));
}

// Removing the type, trashing the timeline and purging it all have to write to the event table, so
// blocking that table fails each of them. They can share one setup because none may leave a trace
// for the next.
TEST_F(TimeLineDaoTest, ACascadeThatFailsLeavesTheStoreAsItWas)
{
    const qint64 type = must(TimeLineTypeDao::add(u"主线"_s, 1));
    const TimeLineBox line = addTimeLine(u"甲"_s, type);
    const TimeLineEventBox e = addEvent(line, u"事"_s);
    failWritesTo("TimeLineEventBox");
    const int stamps = ctx.editStamps;
    EXPECT_FALSE(TimeLineTypeDao::remove(type).ok());
    EXPECT_FALSE(TimeLineDao::remove(line).ok());
    EXPECT_FALSE(TimeLineDao::deleteForever(line).ok());
    EXPECT_EQ(ctx.editStamps, stamps);
    EXPECT_TRUE(stored(type));
    EXPECT_TRUE(stored(e.id));
    EXPECT_EQ(must(box<TimeLineBox>().get(line.id))->isDelete, 0);
    // A record left over from a failed purge would make sync treat a row that still exists as
    // deleted.
    EXPECT_EQ(deleteRecordCount(), 0);
}

// The same call has two modes: by default the events go to the bin, and with true they are removed
// for good.
TEST_F(TimeLineDaoTest, EventsOfOneTimelineForGoodOrIntoTheBin)
{
    const TimeLineBox line = addTimeLine(u"线"_s, 1);
    const TimeLineEventBox a = addEvent(line, u"甲"_s, 1);
    const TimeLineEventBox b = addEvent(line, u"乙"_s, 0);
    const QList<TimeLineEventBox> ordered = must(TimeLineEventDao::getAllByTimelineId(line.id, false));
    ASSERT_EQ(ordered.size(), 2);
    // Event b was added second but has sortIndex 0 against 1, so the list follows sortIndex and
    // not the order of adding.
    EXPECT_EQ(ordered[0].id, b.id);
    must(TimeLineEventDao::deleteOfTimeLine(line.id));
    EXPECT_EQ(event(a.id).isDelete, 1);
    const int stamps = ctx.editStamps;
    // Both events are already in the bin here, so the permanent mode must also reach trashed
    // events.
    must(TimeLineEventDao::deleteOfTimeLine(line.id, true));
    EXPECT_EQ(ctx.editStamps, stamps);
    EXPECT_FALSE(stored(a.id));
    EXPECT_EQ(deleteRecordsFor(a.id), 1);
    EXPECT_EQ(deleteRecordsFor(b.id), 1);
}

} // namespace
