/*
 * Exercises the DAOs for relation graphs, their persons and the links between persons: listing and
 * searching, moving to the trash, permanent deletion and copying. Each test builds its rows
 * through the fixture helpers, graph first, because persons and links copy the graph's id. It then
 * runs a DAO operation and looks at the raw boxes, at the delete records kept per id, and at
 * ctx.editStamps, which tells whether the operation counted as an edit. The fake clock moves only
 * when a helper or test advances it, so times can be compared exactly.
 */
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/tables/record_helpers.h"
#include "app/database/tables/write_book_box.h"
#include "dao_test_fixture.h"

#include <algorithm>

namespace {

class RelationDaoTest : public DaoTest {
protected:
    // The new row is found as the graph with the largest id in getAll(), which works only while
    // each add gets a larger id than those before. The list must not be empty here, as the result
    // of max_element is dereferenced.
    RelationBox addGraph(const QString& name, qint64 bookId = 1)
    {
        must(RelationDao::add(bookId, name));
        ctx.advanceMillis(1);
        QList<RelationBox> all = must(RelationDao::getAll());
        return *std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    }
    // Goes through putAll so that a test can start with a person who is already deleted. The book
    // id is taken from the graph, so both agree.
    RelationNodeBox addPerson(const RelationBox& graph, const QString& name, qint64 isDelete = 0)
    {
        RelationNodeBox person;
        person.id = ctx.nanoTime();
        person.name = name;
        person.relationId = graph.id;
        person.bookId = graph.bookId;
        person.isDelete = isDelete;
        person.createTime = person.updateTime = ctx.currentTimeMillis();
        ctx.advanceMillis(1);
        must(RelationNodeDao::putAll({person}));
        return person;
    }
    // The ends are not checked against the graph: tests use this to link persons of one graph
    // inside another, or a person to itself.
    RelationLinkBox addLink(const RelationBox& graph, qint64 from, qint64 to, qint64 isDelete = 0)
    {
        RelationLinkBox link;
        link.id = ctx.nanoTime();
        link.fromId = from;
        link.toId = to;
        link.relation = u"师徒"_s;
        link.relationId = graph.id;
        link.isDelete = isDelete;
        link.createTime = link.updateTime = ctx.currentTimeMillis();
        ctx.advanceMillis(1);
        must(RelationLinkDao::putAll({link}));
        return link;
    }
    // Looks in all three boxes, so one loop can check graph, person and link ids together. Rows in
    // the trash count as stored, since isDelete is not looked at.
    bool stored(qint64 id)
    {
        return must(box<RelationBox>().contains(id)) || must(box<RelationNodeBox>().contains(id))
            || must(box<RelationLinkBox>().contains(id));
    }
    // A missing row gives the isDelete of a default-constructed R instead of a failure, so a check
    // for that default value does not by itself prove that the row exists.
    template <class R>
    qint64 isDeleteOf(qint64 id)
    {
        return must(box<R>().get(id)).value_or(R{}).isDelete;
    }
};

// Three graphs of three other books come first, one of them trashed, and the fourth still gets
// sortIndex 3: neither the book nor the trash state narrows the numbering.
TEST_F(RelationDaoTest, NewGraphGoesAfterEveryGraph)
{
    addGraph(u"甲"_s, 2);
    addGraph(u"乙"_s, 3);
    must(RelationDao::remove(addGraph(u"丙"_s, 4)));
    const RelationBox g = addGraph(u"丁"_s);
    EXPECT_EQ(g.sortIndex, 3);
    EXPECT_EQ(g.remark, u""_s);
    EXPECT_EQ(g.typeId, 0);
    EXPECT_EQ(g.canvasDx, 0);
    EXPECT_EQ(must(RelationDao::count()), 4);
    EXPECT_TRUE(must(RelationNodeDao::getAllByRelationId(g.id, true)).isEmpty());
}

TEST_F(RelationDaoTest, ListsAndSearches)
{
    WriteBookBox book;
    book.id = 1;
    book.name = u"长夜"_s;
    ASSERT_TRUE(box<WriteBookBox>().put(book).ok());
    addGraph(u"Clan"_s, 1);
    RelationBox typed = addGraph(u"Clan 分类"_s, 1);
    typed.typeId = 5;
    must(RelationDao::update(&typed));
    addGraph(u"Clan 无书"_s, 0);
    addGraph(u"clan 孤"_s, 77);
    must(RelationDao::remove(addGraph(u"Clan 删"_s, 1)));

    // The graph with typeId 5 belongs to this list, because a book's list does not filter by
    // category; the trashed one is left out.
    EXPECT_EQ(texts(must(RelationDao::getAllByBookId(1, QString())), &RelationBox::name), (QStringList{u"Clan"_s, u"Clan 分类"_s}));
    EXPECT_EQ(texts(must(RelationDao::getAllByTypeId(u"Clan"_s)), &RelationBox::name), (QStringList{u"Clan"_s, u"Clan 无书"_s}))
        << "every book, category 0 only, case-sensitive";
    EXPECT_EQ(texts(must(RelationDao::getTrash(u"删"_s)), &RelationBox::name), QStringList{u"Clan 删"_s});
    // All five names contain "lan", so the size of 4 shows that only the trashed graph is left
    // out. Book id 0 gives a fixed label, while id 77, which has no stored book, gives no name at
    // all.
    const QList<RelationBox> global = must(RelationDao::searchGlobal(u"lan"_s));
    ASSERT_EQ(global.size(), 4);
    EXPECT_EQ(global[0].bookName, u"长夜"_s);
    EXPECT_EQ(global[2].bookName, u"未关联作品"_s);
    EXPECT_EQ(global[3].bookName, std::nullopt);
}

TEST_F(RelationDaoTest, DeletingAPersonRemovesItsLinksForGoodWithRecords)
{
    const RelationBox g = addGraph(u"图"_s);
    const RelationBox other = addGraph(u"别图"_s);
    const RelationNodeBox a = addPerson(g, u"甲"_s);
    const RelationNodeBox b = addPerson(g, u"乙"_s);
    const RelationNodeBox c = addPerson(g, u"丙"_s);
    const RelationLinkBox out = addLink(g, a.id, b.id);
    const RelationLinkBox in = addLink(g, c.id, a.id, 1);
    const RelationLinkBox elsewhere = addLink(other, a.id, c.id);
    const RelationLinkBox unrelated = addLink(g, b.id, c.id);
    // Taken after the setup, so that the comparison below sees only the stamps made by the
    // removal.
    const int stamps = ctx.editStamps;

    must(RelationNodeDao::remove(a));
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    // These three cover a link from the person, an already deleted link to the person, and a link
    // in another graph: neither direction, state nor graph spares a link that names the person.
    for (qint64 id : {out.id, in.id, elsewhere.id}) {
        EXPECT_FALSE(stored(id));
        EXPECT_EQ(deleteRecordsFor(id), 1) << "sync must not bring back a link to a deleted person";
    }
    EXPECT_TRUE(stored(unrelated.id));
    // The person is only marked as deleted, so no delete record is due and the row is still among
    // the three returned when deleted persons are asked for.
    EXPECT_EQ(deleteRecordsFor(a.id), 0);
    const QList<RelationNodeBox> all = must(RelationNodeDao::getAllByRelationId(g.id, true));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].isDelete, 1);
    EXPECT_EQ(must(RelationNodeDao::getAllByRelationId(g.id, false)).size(), 2);
}

TEST_F(RelationDaoTest, TrashingAGraphMarksEveryPersonAndLinkInOneStep)
{
    const RelationBox g = addGraph(u"图"_s);
    const RelationNodeBox a = addPerson(g, u"甲"_s);
    const RelationNodeBox b = addPerson(g, u"乙"_s, 1);
    const RelationLinkBox l = addLink(g, a.id, b.id);
    // Puts the current time well past b's creation, so the updateTime check below can only pass if
    // the row was really renewed.
    ctx.advanceMillis(500);
    must(RelationDao::remove(g));
    EXPECT_EQ(isDeleteOf<RelationBox>(g.id), 1);
    EXPECT_EQ(isDeleteOf<RelationNodeBox>(a.id), 1);
    EXPECT_EQ(must(box<RelationNodeBox>().get(b.id))->updateTime, ctx.currentTimeMillis())
        << "an already deleted person is renewed too";
    EXPECT_EQ(isDeleteOf<RelationLinkBox>(l.id), 1);

    const RelationBox h = addGraph(u"二图"_s);
    const RelationNodeBox p = addPerson(h, u"丙"_s);
    // The cascade needs a link row to write, or the failure set up next would have nothing to hit.
    // A link from the person to itself is enough.
    addLink(h, p.id, p.id);
    failWritesTo("RelationLinkBox"); // the links are the cascade's last step
    EXPECT_FALSE(RelationDao::remove(h).ok());
    // The graph and the person come before the links in the cascade, so finding both unmarked
    // shows that their changes were undone together with the failed step.
    EXPECT_EQ(isDeleteOf<RelationBox>(h.id), 0);
    EXPECT_EQ(isDeleteOf<RelationNodeBox>(p.id), 0);
}

TEST_F(RelationDaoTest, DeleteForeverTakesOnlyTheDeletedPersonsAndLinks)
{
    const RelationBox g = addGraph(u"图"_s);
    const RelationNodeBox live = addPerson(g, u"活"_s);
    const RelationNodeBox gone = addPerson(g, u"删"_s, 1);
    const RelationLinkBox liveLink = addLink(g, live.id, gone.id);
    const RelationLinkBox goneLink = addLink(g, live.id, gone.id, 1);
    must(RelationDao::remove(g)); // by itself: the list page purges first
    // Removing the graph marked live and liveLink as well. Both are written back from the copies
    // taken earlier, which leaves gone and goneLink as the deleted rows.
    RelationNodeBox back = live;
    back.isDelete = 0;
    must(RelationNodeDao::update(back));
    RelationLinkBox backLink = liveLink;
    backLink.isDelete = 0;
    must(RelationLinkDao::update(&backLink));
    const int stamps = ctx.editStamps;

    // The stored row is read again because g still holds the state from before the graph was
    // trashed.
    must(RelationDao::deleteForever(*must(box<RelationBox>().get(g.id))));
    EXPECT_EQ(ctx.editStamps, stamps);
    for (qint64 id : {g.id, gone.id, goneLink.id}) {
        EXPECT_FALSE(stored(id));
        EXPECT_EQ(deleteRecordsFor(id), 1);
    }
    // liveLink points to gone, who no longer exists, and stays all the same: the purge goes by a
    // row's own isDelete, not by its ends.
    EXPECT_TRUE(stored(live.id));
    EXPECT_TRUE(stored(liveLink.id));
}

TEST_F(RelationDaoTest, ClearTrashAndThePurgesOfOneGraph)
{
    const RelationBox trashedGraph = addGraph(u"删"_s);
    const RelationNodeBox p = addPerson(trashedGraph, u"甲"_s);
    must(RelationDao::remove(trashedGraph));
    const RelationBox kept = addGraph(u"留"_s);
    const RelationNodeBox keptGone = addPerson(kept, u"乙"_s, 1);
    const RelationLinkBox keptGoneLink = addLink(kept, keptGone.id, keptGone.id, 1);
    const RelationNodeBox keptLive = addPerson(kept, u"丙"_s);
    const int stamps = ctx.editStamps;

    // Clearing the trash works by graph: p goes with its trashed graph, while keptGone, deleted
    // inside a graph that is kept, has to wait for the two purges of that graph below.
    must(RelationDao::clearTrash());
    EXPECT_FALSE(stored(trashedGraph.id));
    EXPECT_FALSE(stored(p.id));
    EXPECT_EQ(deleteRecordsFor(p.id), 1);
    EXPECT_TRUE(stored(keptGone.id));

    must(RelationLinkDao::deleteLogicDeletedOf(kept.id));
    must(RelationNodeDao::clearTrashOf(kept.id));
    EXPECT_FALSE(stored(keptGone.id));
    EXPECT_FALSE(stored(keptGoneLink.id));
    EXPECT_EQ(deleteRecordsFor(keptGoneLink.id), 1);
    EXPECT_TRUE(stored(keptLive.id));
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(RelationDaoTest, NullAndEmptyWritesDoNothing)
{
    must(RelationDao::update(nullptr));
    must(RelationLinkDao::update(nullptr));
    must(RelationDao::putAll({}));
    must(RelationNodeDao::putAll({}));
    must(RelationLinkDao::putAll({}));
    // A null pointer or an empty list is accepted as success and must not count as an edit.
    EXPECT_EQ(ctx.editStamps, 0);
}

TEST_F(RelationDaoTest, CopiedGraphsGetDistinctIdsFromTheIdAllocator)
{
    const RelationBox g = addGraph(u"图"_s);
    // The clock is not advanced between the two copies, so an id taken from the milliseconds alone
    // would be the same for both.
    const RelationBox first = RecordHelpers::copyTo(g, u"副本"_s);
    const RelationBox second = RecordHelpers::copyTo(g, u"副本"_s);
    EXPECT_NE(first.id, second.id) << "two copies within one millisecond";
    EXPECT_GT(first.id, g.id);
    EXPECT_GT(first.id, ctx.currentTimeMillis() * 1000 - 1) << "an id of the microsecond allocator";
    // Copying only builds the records. They reach the store here, which makes three graphs with
    // the original.
    must(RelationDao::putAll({first, second}));
    EXPECT_EQ(must(RelationDao::count()), 3);
}

} // namespace
