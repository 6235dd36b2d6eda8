// What the recycle bin's planning lists store, on a real store without a window: restores bring a
// record back with its events, persons and links or nodes, in one transaction; purges remove it
// for good with a delete record per removed id and stamp the edit time once; the trash lists
// filter case-sensitively.
#include "planning_trash_test_support.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/pages/com_service/recycle_bin/planning_trash.h"

namespace {

using planning_trash_test = PlanningTrashTest;

// Checks field by field that the restore writes a new book, type and edit time and leaves the name
// alone.
TEST_F(planning_trash_test, ACardComesBackIntoTheChosenBookAndType)
{
    // This copy keeps bookA and isDelete 1 after the restore; it does not follow the store, which
    // is why the row is read again through stored() below.
    const CardBox trashed = card(u"林远"_s, bookA);
    const qint64 type = must(CardTypeDao::addCardType(u"人物"_s, bookB));
    // Moves the clock past the time card() stamped. Without this step the updateTime check below
    // would hold even if the restore wrote no new time.
    ctx.advanceMillis(500);
    must(planning_trash::restoreCard(trashed, type, bookB));
    const CardBox back = *stored<CardBox>(trashed.id);
    EXPECT_EQ(back.isDelete, 0);
    EXPECT_EQ(back.bookId, bookB);
    EXPECT_EQ(back.typeId, type);
    EXPECT_EQ(back.updateTime, ctx.currentTimeMillis());
    EXPECT_EQ(back.name, u"林远"_s);
}

// Events trashed one by one before the timeline come back with it, and all move to the book.
TEST_F(planning_trash_test, ATimelineComesBackWithEveryEventIntoTheChosenBook)
{
    const TimeLineBox trashed = timeline(u"主线"_s, bookA);
    // Both events are trashed rows of the same timeline, differing in text and stamped a
    // millisecond apart, so the restore has to revive the two of them alike.
    const TimeLineEventBox earlier = event(trashed, u"早先删掉的事件"_s, 1);
    const TimeLineEventBox withIt = event(trashed, u"随时间轴删掉的事件"_s, 1);
    // The control: trashed and in bookA like the others, but on another timeline. A restore that
    // picked events by book instead of by timeLineId would wrongly revive it.
    const TimeLineEventBox other = event(timeline(u"别的"_s, bookA), u"别的时间轴的事件"_s, 1);
    const qint64 type = must(TimeLineTypeDao::add(u"分类"_s, bookB));
    ctx.advanceMillis(500);
    must(planning_trash::restoreTimeline(trashed, type, bookB));
    const TimeLineBox back = *stored<TimeLineBox>(trashed.id);
    EXPECT_EQ(back.isDelete, 0);
    EXPECT_EQ(back.bookId, bookB);
    EXPECT_EQ(back.typeId, type);
    // An event has a bookId of its own, copied from its timeline by event(), so moving the
    // timeline row alone would leave these two in bookA.
    for (const TimeLineEventBox& e : {earlier, withIt}) {
        SCOPED_TRACE(e.events.toStdString());
        const TimeLineEventBox revived = *stored<TimeLineEventBox>(e.id);
        EXPECT_EQ(revived.isDelete, 0);
        EXPECT_EQ(revived.bookId, bookB);
        EXPECT_EQ(revived.updateTime, ctx.currentTimeMillis());
    }
    EXPECT_EQ(stored<TimeLineEventBox>(other.id)->isDelete, 1) << "another timeline's events stay";
}

// No choice: the graph keeps its book and type, even a book that is gone.
TEST_F(planning_trash_test, ARelationGraphComesBackInPlaceWithAllItsPersonsAndLinks)
{
    // No book is stored under 999, so a restore that insisted on an existing book, or put another
    // in its place, would fail the bookId check below.
    RelationBox trashed = graph(u"人物关系"_s, 999);
    trashed.typeId = 7;
    // graph() has stored the row already; a second put under the same id adds the type, and
    // trashed.id stays valid for the persons and the link.
    must(dao::box<RelationBox>().put(trashed));
    const RelationNodeBox a = person(trashed, u"甲"_s);
    const RelationNodeBox b = person(trashed, u"乙"_s);
    const RelationLinkBox ab = link(trashed, a, b);
    ctx.advanceMillis(500);
    // Takes just the id, not the listed copy, so the graph has to be read from the store at this
    // moment. The next test relies on that to notice a missing row.
    must(planning_trash::restoreRelation(trashed.id));
    const RelationBox back = *stored<RelationBox>(trashed.id);
    EXPECT_EQ(back.isDelete, 0);
    EXPECT_EQ(back.bookId, 999);
    EXPECT_EQ(back.typeId, 7);
    for (qint64 id : {a.id, b.id})
        EXPECT_EQ(stored<RelationNodeBox>(id)->isDelete, 0);
    EXPECT_EQ(stored<RelationLinkBox>(ab.id)->isDelete, 0);
    // The link gets the restore's time as well, 500 ms after the last builder ran, so its new edit
    // time is more than a leftover.
    EXPECT_EQ(stored<RelationLinkBox>(ab.id)->updateTime, ctx.currentTimeMillis());
}

// Deleted for good on another device after the bin was listed: nothing comes back.
TEST_F(planning_trash_test, ARelationGraphGoneSinceItWasListedIsNotRecreated)
{
    const RelationBox trashed = graph(u"关系"_s, bookA);
    const RelationNodeBox a = person(trashed, u"甲"_s);
    // Takes out the graph row alone; its person stays behind in the trash, pointing at an id that
    // no longer exists.
    must(dao::box<RelationBox>().remove(trashed.id));
    const platform::Status restored = planning_trash::restoreRelation(trashed.id);
    // Compared with a named error, not just checked for failure, because a vanished graph has to
    // be told apart from a store that refused a write.
    EXPECT_EQ(restored.error(), planning_trash::kRelationGone);
    EXPECT_FALSE(stored<RelationBox>(trashed.id).has_value());
    // Still trashed: a restore that revived the persons and then failed on the graph would leave a
    // live person without a graph.
    EXPECT_EQ(stored<RelationNodeBox>(a.id)->isDelete, 1);
}

TEST_F(planning_trash_test, AMindMapComesBackWithItsWholeTreeLinkedOrUnlinked)
{
    struct Case {
        const char* name;
        qint64 book;
    };
    for (const Case& c : {Case{"nominal: into a book", 0}, Case{"nominal: 不关联作品 (book 0)", -1}}) {
        SCOPED_TRACE(c.name);
        // The case's number is a mere switch, not a book id: 0 turns into bookB, and -1 turns into
        // 0, which stands for a map linked to no book.
        const qint64 target = c.book == 0 ? bookB : 0;
        // map() finds the new record by its title, so the two rounds need different titles; the
        // case's name serves for that.
        const MindMapBox trashed = map(QString::fromUtf8(c.name), bookA);
        const MindMapNodeBox child = node(trashed, trashed.rootNodeId, u"子"_s);
        // Sits two levels below the root, so a restore that revived just the root's direct
        // children would miss it.
        const MindMapNodeBox grandChild = node(trashed, child.id, u"孙"_s);
        const qint64 type = must(MindMapTypeDao::add(u"分类"_s, target));
        ctx.advanceMillis(500);
        // must() unwraps the result and fails the test on a store error; the bool inside is true
        // here, where the root exists, and false for the rootless map in the next test.
        EXPECT_TRUE(must(planning_trash::restoreMindMap(trashed, type, target)));
        const MindMapBox back = *stored<MindMapBox>(trashed.id);
        EXPECT_EQ(back.isDelete, 0);
        EXPECT_EQ(back.bookId, target);
        EXPECT_EQ(back.typeId, type);
        for (qint64 id : {trashed.rootNodeId, child.id, grandChild.id}) {
            EXPECT_EQ(stored<MindMapNodeBox>(id)->isDelete, 0);
            EXPECT_EQ(stored<MindMapNodeBox>(id)->bookId, target);
        }
    }
}

TEST_F(planning_trash_test, AMindMapWithoutItsRootComesBackAlone)
{
    const MindMapBox trashed = map(u"无根"_s, bookA);
    // The map row keeps its rootNodeId, which now leads to no node.
    must(dao::box<MindMapNodeBox>().remove(trashed.rootNodeId));
    const qint64 type = must(MindMapTypeDao::add(u"分类"_s, bookA));
    // A missing root is no error: must() still gets a value, false, and the map itself is live
    // again afterwards. Callers therefore have to look at both the status and the bool.
    EXPECT_FALSE(must(planning_trash::restoreMindMap(trashed, type, bookA)));
    EXPECT_EQ(stored<MindMapBox>(trashed.id)->isDelete, 0);
}

// A restore is one step: a store that refuses one of its writes half-way leaves the record and
// every one of its parts in the bin exactly as they were.
TEST_F(planning_trash_test, aRestoreRefusedHalfWayLeavesTheRecordAndItsPartsInTheBin)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const QList<Case> cases{
        {"timeline: its second event refused",
         [this] {
             const TimeLineBox trashed = this->timeline(u"主线"_s, this->bookA);
             const TimeLineEventBox first = this->event(trashed, u"一"_s);
             this->event(trashed, u"二"_s);
             const qint64 type = must(TimeLineTypeDao::add(u"分类"_s, this->bookB));
             // Set up after the events are stored, so the refusal meets the restore and not the
             // setup. The condition picks the second event by its text and leaves the first one
             // writable.
             this->failWritesWhere("TimeLineEventBox", "$ROW.events = '二'");
             EXPECT_FALSE(planning_trash::restoreTimeline(trashed, type, this->bookB).ok());
             EXPECT_EQ(this->stored<TimeLineBox>(trashed.id)->isDelete, 1);
             // The book is checked as well as the flag, since the restore would have written bookB
             // into the same row.
             EXPECT_EQ(this->stored<TimeLineBox>(trashed.id)->bookId, this->bookA);
             // Nothing refuses this event's own write, so if it was revived before the second one
             // failed, the transaction has to put it back.
             EXPECT_EQ(this->stored<TimeLineEventBox>(first.id)->isDelete, 1);
         }},
        {"relation graph: its persons refused after the links",
         [this] {
             const RelationBox trashed = this->graph(u"关系"_s, this->bookA);
             const RelationNodeBox a = this->person(trashed, u"甲"_s);
             const RelationNodeBox b = this->person(trashed, u"乙"_s);
             const RelationLinkBox ab = this->link(trashed, a, b);
             // Matches the second person only; the graph, the link and the first person could all
             // be written, so any of them left live would show a partial commit.
             this->failWritesWhere("RelationNodeBox", "$ROW.name = '乙'");
             EXPECT_FALSE(planning_trash::restoreRelation(trashed.id).ok());
             EXPECT_EQ(this->stored<RelationBox>(trashed.id)->isDelete, 1);
             EXPECT_EQ(this->stored<RelationLinkBox>(ab.id)->isDelete, 1);
         }},
        {"mind map: a deep node refused",
         [this] {
             const MindMapBox trashed = this->map(u"导图"_s, this->bookA);
             const MindMapNodeBox child = this->node(trashed, trashed.rootNodeId, u"子"_s);
             // The refused node is a child of child, so by the time a walk from the root reaches
             // it, the nodes above it may have been written already.
             this->node(trashed, child.id, u"坏"_s);
             const qint64 type = must(MindMapTypeDao::add(u"分类"_s, 0));
             this->failWritesWhere("MindMapNodeBox", "$ROW.content = '坏'");
             EXPECT_FALSE(planning_trash::restoreMindMap(trashed, type, 0).ok());
             EXPECT_EQ(this->stored<MindMapBox>(trashed.id)->isDelete, 1);
             EXPECT_EQ(this->stored<MindMapNodeBox>(trashed.rootNodeId)->isDelete, 1);
             EXPECT_EQ(this->stored<MindMapNodeBox>(child.id)->isDelete, 1);
         }},
        {"card: its one write refused",
         [this] {
             const CardBox trashed = this->card(u"卡"_s, this->bookA);
             const qint64 type = must(CardTypeDao::addCardType(u"人物"_s, this->bookB));
             // With one row to write there is no half-way state; the case checks that the refusal
             // reaches the caller as a failed status and the card stays trashed.
             this->failWritesWhere("CardBox", "$ROW.name = '卡'");
             EXPECT_FALSE(planning_trash::restoreCard(trashed, type, this->bookB).ok());
             EXPECT_EQ(this->stored<CardBox>(trashed.id)->isDelete, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case refuses only its own rows, on a table of its own.
        c.run();
    }
}

// Each case builds a record with its parts, purges it and returns the ids that must be gone. The
// loop then applies the same checks to those ids whatever their kind.
TEST_F(planning_trash_test, APurgeRemovesTheRecordAndItsTrashedPartsWithADeleteRecordEachAndStampsOnce)
{
    int before = 0; // the edit stamps just before the purge
    struct Case {
        const char* name;
        // The kept list may hold person ids and nothing else, because the loop below looks them up
        // as RelationNodeBox rows.
        std::function<QList<qint64>(QList<qint64>& kept)> run; // → the ids gone
    };
    const QList<Case> cases{
        {"card",
         [this, &before](QList<qint64>&) {
             const CardBox c = this->card(u"卡"_s, this->bookA);
             // Read after the setup and right before the purge, so whatever the builders add to
             // the counter is left out of the comparison.
             before = ctx.editStamps;
             must(planning_trash::purgeCard(c));
             return QList<qint64>{c.id};
         }},
        {"timeline with all its events",
         [this, &before](QList<qint64>&) {
             const TimeLineBox tl = this->timeline(u"主线"_s, this->bookA);
             const TimeLineEventBox a = this->event(tl, u"一"_s);
             // Live, yet expected among the ids gone: purging a timeline takes all its events. The
             // relation case below differs, since there a live person survives.
             const TimeLineEventBox b = this->event(tl, u"二"_s, 0);
             before = ctx.editStamps;
             must(planning_trash::purgeTimeline(tl));
             return QList<qint64>{tl.id, a.id, b.id};
         }},
        {"relation graph with its trashed persons and links; live ones stay",
         [this, &before](QList<qint64>& kept) {
             const RelationBox g = this->graph(u"关系"_s, this->bookA);
             const RelationNodeBox a = this->person(g, u"甲"_s);
             const RelationNodeBox b = this->person(g, u"乙"_s);
             const RelationLinkBox ab = this->link(g, a, b);
             // Passing 0 makes this person live; it belongs to the purged graph, so the purge has
             // to choose by isDelete and not by relationId alone.
             kept << this->person(g, u"活的"_s, 0).id;
             before = ctx.editStamps;
             must(planning_trash::purgeRelation(g));
             return QList<qint64>{g.id, a.id, b.id, ab.id};
         }},
        {"mind map with its trashed nodes",
         [this, &before](QList<qint64>&) {
             const MindMapBox m = this->map(u"导图"_s, this->bookA);
             const MindMapNodeBox child = this->node(m, m.rootNodeId, u"子"_s);
             before = ctx.editStamps;
             must(planning_trash::purgeMindMap(m));
             // The root node counts as a part too: map() creates it with the map, so three ids are
             // expected although the case adds one node itself.
             return QList<qint64>{m.id, m.rootNodeId, child.id};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A live card in the same book as the purged records, to catch a purge that reaches beyond
        // its own record.
        const CardBox live = card(u"不相干的卡片"_s, bookA, 0);
        QList<qint64> kept;
        const QList<qint64> gone = c.run(kept);
        // One stamp per purge, not per row: the relation case removes four ids and still raises
        // the counter by 1.
        EXPECT_EQ(ctx.editStamps, before + 1) << "one stamp after the commit";
        // Exactly one per id: a part without its record and a part recorded twice both fail.
        for (qint64 id : gone)
            EXPECT_EQ(deleteRecordsFor(id), 1) << id;
        EXPECT_TRUE(stored<CardBox>(live.id)) << "live records are never touched";
        for (qint64 id : kept)
            EXPECT_TRUE(stored<RelationNodeBox>(id));
    }
    // An empty text lists the whole trash, so these four checks prove that no round left a trashed
    // record behind. The live cards do not appear in it.
    EXPECT_TRUE(must(CardDao::getTrash(QString())).isEmpty());
    EXPECT_TRUE(must(TimeLineDao::getTrash(QString())).isEmpty());
    EXPECT_TRUE(must(RelationDao::getTrash(QString())).isEmpty());
    EXPECT_TRUE(must(MindMapDao::getTrash(QString())).isEmpty());
    // Counts live rows too, so the live event of the timeline case must have gone. Persons are not
    // counted this way, as one is meant to stay.
    EXPECT_EQ(must(dao::box<TimeLineEventBox>().count()), 0);
    EXPECT_EQ(must(dao::box<MindMapNodeBox>().count()), 0);
}

TEST_F(planning_trash_test, aPurgeRefusedHalfWayRemovesNothingAndDoesNotStamp)
{
    const TimeLineBox tl = timeline(u"主线"_s, bookA);
    const TimeLineEventBox a = event(tl, u"一"_s);
    const TimeLineEventBox b = event(tl, u"二"_s);
    // Refuses the second event's removal, while the timeline and the first event could still be
    // removed; both have to survive all the same.
    failWritesWhere("TimeLineEventBox", "$ROW.events = '二'");
    const int stamps = ctx.editStamps;
    EXPECT_FALSE(planning_trash::purgeTimeline(tl).ok());
    EXPECT_TRUE(stored<TimeLineBox>(tl.id));
    EXPECT_TRUE(stored<TimeLineEventBox>(a.id));
    EXPECT_TRUE(stored<TimeLineEventBox>(b.id));
    // Delete records belong to the same transaction as the removals: a record left behind for a
    // row that still exists would announce a deletion that did not happen.
    EXPECT_EQ(deleteRecordsFor(tl.id), 0);
    EXPECT_EQ(deleteRecordsFor(a.id), 0);
    // The stamp follows a successful commit, so a purge that was rolled back leaves the counter
    // where it was.
    EXPECT_EQ(ctx.editStamps, stamps);
}

// These four lists match their text exactly (the chapters' lists ignore case); a card matches on
// its aliases too, and an empty text lists everything, newest change first.
TEST_F(planning_trash_test, TheTrashListsFilterCaseSensitively)
{
    // The name holds no Latin letters, so a hit for "Abel" can come from the alias alone. Aliases
    // are joined by '|', and the text matches inside the joined string.
    CardBox aliased = card(u"林远"_s);
    aliased.aliasName = u"Abel|小林"_s;
    // Stored again with its first updateTime, so this card stays older than "abel", which is
    // stamped 1 ms later. The order expected for the empty text depends on that.
    must(dao::box<CardBox>().put(aliased));
    card(u"abel"_s);
    timeline(u"Abel 线"_s);
    timeline(u"abel 线"_s);
    graph(u"Abel 图"_s);
    graph(u"abel 图"_s);
    map(u"Abel 导图"_s);
    map(u"abel 导图"_s);
    struct Case {
        QString text;
        QStringList cards, timelines, graphs, maps;
    };
    // "ABEL" finds nothing since no stored text is written that way. For the empty text the
    // lower-case records come first, as each was stored after its partner.
    const QList<Case> cases{
        {u"Abel"_s, {u"林远"_s}, {u"Abel 线"_s}, {u"Abel 图"_s}, {u"Abel 导图"_s}},
        {u"abel"_s, {u"abel"_s}, {u"abel 线"_s}, {u"abel 图"_s}, {u"abel 导图"_s}},
        {u"ABEL"_s, {}, {}, {}, {}},
        {QString(), {u"abel"_s, u"林远"_s}, {u"abel 线"_s, u"Abel 线"_s}, {u"abel 图"_s, u"Abel 图"_s},
         {u"abel 导图"_s, u"Abel 导图"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // texts() pulls one field out of the rows and keeps their order, so comparing with a
        // QStringList checks the sorting along with the filter.
        EXPECT_EQ(texts(must(CardDao::getTrash(c.text)), &CardBox::name), c.cards);
        EXPECT_EQ(texts(must(TimeLineDao::getTrash(c.text)), &TimeLineBox::name), c.timelines);
        EXPECT_EQ(texts(must(RelationDao::getTrash(c.text)), &RelationBox::name), c.graphs);
        EXPECT_EQ(texts(must(MindMapDao::getTrash(c.text)), &MindMapBox::title), c.maps);
    }
}

} // namespace
