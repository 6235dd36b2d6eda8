/*
 * Checks what LocalDeleteRecordDao::clearAll removes, what it leaves alone and what remains when
 * it fails part-way. The tests store pairs of live and trashed rows directly, run the purge, and
 * then look the ids up again. Effects outside the tables, the forgotten sync file names and the
 * edit stamp, are read from the fake context ctx.
 */
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/tables/auto_replace_box.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/note_box.h"
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_event_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "dao_test_fixture.h"

namespace {

class ClearAllTest : public DaoTest {
protected:
    // One live and one trashed row of R; returns the ids (live, trashed).
    template <class R>
    std::pair<qint64, qint64> putLiveAndTrashed()
    {
        // The two ids have to differ, or the second put would replace the first row; the pair
        // relies on successive nanoTime calls giving distinct values.
        R live;
        live.id = ctx.nanoTime();
        R trashed;
        trashed.id = ctx.nanoTime();
        trashed.isDelete = 1;
        // Non-fatal checks, because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(box<R>().put(live).ok());
        EXPECT_TRUE(box<R>().put(trashed).ok());
        return {live.id, trashed.id};
    }
    template <class R>
    bool stored(qint64 id)
    {
        return must(box<R>().contains(id));
    }
    qint64 deleteRecordCount() { return must(box<LocalDeleteRecordBox>().count()); }
    // Compared as a whole list, so clearAll has to remove exactly these two keys, in this order.
    const QStringList lastSyncKeys{u"sp_key_of_last_sync_file_name"_s, u"sp_key_of_last_sync_file_name2"_s};
};

// With nothing to purge, the call must still succeed and do its work on the preferences; an early
// return for an empty store would break this.
TEST_F(ClearAllTest, OnAnEmptyStoreStillForgetsTheLastSyncAndStamps)
{
    must(LocalDeleteRecordDao::clearAll());
    EXPECT_EQ(ctx.removedPreferences, lastSyncKeys);
    EXPECT_EQ(ctx.editStamps, 1);
}

TEST_F(ClearAllTest, EmptiesTheRecordsAndTheBinsItOwnsAndLeavesTheOthers)
{
    // The repeated 12 covers duplicate input. However many rows it makes, the count must be 0
    // after the purge.
    must(LocalDeleteRecordDao::addRecords({11, 12, 12}));
    const auto card = putLiveAndTrashed<CardBox>();
    const auto note = putLiveAndTrashed<NoteBox>();
    const auto graph = putLiveAndTrashed<RelationBox>();
    const auto link = putLiveAndTrashed<RelationLinkBox>();
    const auto person = putLiveAndTrashed<RelationNodeBox>();
    const auto line = putLiveAndTrashed<TimeLineBox>();
    const auto event = putLiveAndTrashed<TimeLineEventBox>();
    const auto map = putLiveAndTrashed<MindMapBox>();
    const auto node = putLiveAndTrashed<MindMapNodeBox>();
    const auto rule = putLiveAndTrashed<AutoReplaceBox>();
    // A chapter gets just a trashed row, since that is the one a purge could wrongly take.
    WriteChapterBox chapter;
    chapter.id = ctx.nanoTime();
    chapter.isDelete = true;
    ASSERT_TRUE(box<WriteChapterBox>().put(chapter).ok());

    must(LocalDeleteRecordDao::clearAll());
    EXPECT_EQ(deleteRecordCount(), 0) << "no delete record is written by the purge either";

    EXPECT_TRUE(stored<CardBox>(card.first));
    EXPECT_FALSE(stored<CardBox>(card.second));
    EXPECT_FALSE(stored<NoteBox>(note.second));
    EXPECT_FALSE(stored<RelationBox>(graph.second));
    EXPECT_FALSE(stored<RelationLinkBox>(link.second));
    EXPECT_FALSE(stored<RelationNodeBox>(person.second));
    EXPECT_FALSE(stored<TimeLineBox>(line.second));
    EXPECT_FALSE(stored<TimeLineEventBox>(event.second));
    for (bool live : {stored<NoteBox>(note.first), stored<RelationBox>(graph.first),
                      stored<RelationLinkBox>(link.first), stored<RelationNodeBox>(person.first),
                      stored<TimeLineBox>(line.first), stored<TimeLineEventBox>(event.first)})
        EXPECT_TRUE(live);

    EXPECT_TRUE(stored<MindMapBox>(map.second)) << "trashed mind maps stay in the recycle bin";
    EXPECT_TRUE(stored<MindMapNodeBox>(node.second));
    EXPECT_TRUE(stored<AutoReplaceBox>(rule.second));
    EXPECT_TRUE(stored<WriteChapterBox>(chapter.id));
    EXPECT_EQ(ctx.removedPreferences, lastSyncKeys);
}

// The purge is all or nothing. Two record types have something in the bin but writes to one table
// fail, so the surviving card shows that the other bin was kept as well, whichever of the two is
// emptied first.
TEST_F(ClearAllTest, AFailedPurgeKeepsTheRecordsAndTheSyncNames)
{
    must(LocalDeleteRecordDao::addRecord(11));
    const auto event = putLiveAndTrashed<TimeLineEventBox>();
    const auto card = putLiveAndTrashed<CardBox>();
    // Must come after the rows are stored, because the triggers refuse inserts too.
    failWritesTo("TimeLineEventBox");
    EXPECT_FALSE(LocalDeleteRecordDao::clearAll().ok());
    EXPECT_EQ(deleteRecordsFor(11), 1);
    EXPECT_TRUE(stored<CardBox>(card.second));
    EXPECT_TRUE(stored<TimeLineEventBox>(event.second));
    // Preferences live outside the store, so a rollback could not bring them back. They may be
    // removed, and the edit stamped, once the purge has succeeded.
    EXPECT_TRUE(ctx.removedPreferences.isEmpty());
    EXPECT_EQ(ctx.editStamps, 0);
}

} // namespace
