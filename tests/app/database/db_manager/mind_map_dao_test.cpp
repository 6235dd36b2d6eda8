/*
 * Exercises mind maps together with their nodes and categories: creation, listing, tree loading,
 * the recycle bin and permanent deletion. A map points to its root through rootNodeId, and nodes
 * hang from one another by pid, so most tests build a map with addMap, attach rows with addNode
 * and then compare what the data-access classes return with what is in the tables. Edit stamps and
 * delete records are checked as well, as they are side effects of the same calls.
 */
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/tables/record_helpers.h"
#include "app/database/tables/write_book_box.h"
#include "dao_test_fixture.h"

#include <algorithm>

namespace {

class MindMapDaoTest : public DaoTest {
protected:
    // Finds the new map as the one with the highest id, which holds while ids grow with the clock;
    // the clock is moved on after each add to keep them growing.
    MindMapBox addMap(const QString& title, qint64 bookId = 1, qint64 typeId = 0)
    {
        must(MindMapDao::add(bookId, std::nullopt, title, typeId));
        ctx.advanceMillis(1);
        QList<MindMapBox> all = must(MindMapDao::getAll());
        return *std::max_element(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    }
    // Puts the row straight into the table, so a test can choose states such as a live node under
    // a deleted one or a single trashed node in a live map.
    MindMapNodeBox addNode(const MindMapBox& map, qint64 pid, const QString& content, qint64 sortIndex = 0,
                           qint64 isDelete = 0)
    {
        MindMapNodeBox node;
        node.id = ctx.nanoTime();
        node.mapId = map.id;
        node.pid = pid;
        node.content = content;
        node.sortIndex = sortIndex;
        node.isDelete = isDelete;
        node.createTime = node.updateTime = ctx.currentTimeMillis();
        ctx.advanceMillis(1);
        EXPECT_TRUE(box<MindMapNodeBox>().put(node).ok());
        return node;
    }
    MindMapBox map(qint64 id) { return must(box<MindMapBox>().get(id)).value_or(MindMapBox{}); }
    // Looks in both tables, so one check serves map ids and node ids. That works because a map and
    // its nodes do not share an id.
    bool stored(qint64 id) { return must(box<MindMapBox>().contains(id)) || must(box<MindMapNodeBox>().contains(id)); }
    static QStringList contents(const QList<MindMapNodeDao::NodePtr>& nodes)
    {
        QStringList out;
        for (const auto& n : nodes)
            out << n->content;
        return out;
    }
};

TEST_F(MindMapDaoTest, NewMapGoesAfterEveryMapAndCarriesItsRoot)
{
    // Maps 0, 2 and 4 go to book 2, maps 1 and 3 to book 1, each in a category of its own. One is
    // then binned, and the new map still gets 5: neither book, category nor recycle bin shortens
    // the numbering.
    for (int i = 0; i < 5; ++i)
        addMap(u"图"_s + QString::number(i), i % 2 ? 1 : 2, i);
    must(MindMapDao::remove(map(must(MindMapDao::getAll()).first().id)));
    const int stamps = ctx.editStamps;
    const MindMapBox m = addMap(u"新图"_s);
    // Adding writes two rows, the map and its root, but counts as one edit.
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    EXPECT_EQ(m.sortIndex, 5);
    EXPECT_EQ(m.isDelete, 0);
    const MindMapNodeDao::NodePtr root = must(MindMapNodeDao::getRootNode(m.rootNodeId, false));
    ASSERT_TRUE(root);
    // Delete records are looked up by id alone, so a shared id would make the two rows
    // indistinguishable there.
    EXPECT_NE(root->id, m.id);
    EXPECT_EQ(root->content, u"新图"_s);
    EXPECT_EQ(root->mapId, m.id);
    EXPECT_EQ(root->pid, 0);
    // The root does not take over the map's book, which is 1 here.
    EXPECT_EQ(root->bookId, 0);
    EXPECT_EQ(root->direction, u"right"_s);
    EXPECT_EQ(root->level, 1);
}

TEST_F(MindMapDaoTest, ListsAndSearches)
{
    // The only book with a row. Books 2 and 99 are used by maps below but do not exist, and 0
    // means no book.
    WriteBookBox book;
    book.id = 1;
    book.name = u"长夜"_s;
    ASSERT_TRUE(box<WriteBookBox>().put(book).ok());
    addMap(u"Plan"_s, 1, 0);
    addMap(u"Plan B"_s, 2, 7);
    addMap(u"plan c"_s, 0, 0);
    addMap(u"Plan 孤"_s, 99, 0);
    MindMapBox odd = addMap(u"Plan 怪"_s, 1, 0);
    odd.isDelete = 2; // neither live nor in the recycle bin
    ASSERT_TRUE(box<MindMapBox>().put(odd).ok());
    must(MindMapDao::remove(addMap(u"Plan 删"_s, 1, 0)));

    // Without a search text the book and the category both filter, and the odd and the binned map
    // stay out.
    EXPECT_EQ(texts(must(MindMapDao::getAllByBookIdAndTypeId(1, 0, QString())), &MindMapBox::title), QStringList{u"Plan"_s});
    EXPECT_EQ(texts(must(MindMapDao::getAllByBookIdAndTypeId(1, 0, u"Plan"_s)), &MindMapBox::title),
              (QStringList{u"Plan"_s, u"Plan B"_s, u"Plan 孤"_s}))
        << "a text crosses books and categories, case-sensitively";
    EXPECT_EQ(texts(must(MindMapDao::getAllByBookId(1, u"P"_s)), &MindMapBox::title), QStringList{u"Plan"_s});
    // Called without arguments it lists category 0 across books, so "Plan B" in category 7 is
    // missing.
    EXPECT_EQ(texts(must(MindMapDao::getAllByTypeId()), &MindMapBox::title), (QStringList{u"Plan"_s, u"plan c"_s, u"Plan 孤"_s}));
    EXPECT_EQ(texts(must(MindMapDao::getTrash(QString())), &MindMapBox::title), QStringList{u"Plan 删"_s});

    // The text matches inside a title, which brings in "plan c" as well. Entry 2 has book 0 and
    // gets the placeholder name; entry 3 names book 99, which has no row, and gets no name at all.
    const QList<MindMapBox> global = must(MindMapDao::searchGlobal(u"lan"_s));
    ASSERT_EQ(global.size(), 4);
    EXPECT_EQ(global[0].bookName, u"长夜"_s);
    EXPECT_EQ(global[2].bookName, u"未关联作品"_s);
    EXPECT_EQ(global[3].bookName, std::nullopt);
}

TEST_F(MindMapDaoTest, TreeLoadsInHandOrderWithLevelsAndSkipsDeletedSubtrees)
{
    const MindMapBox m = addMap(u"根"_s);
    // Stored before a but with the higher sortIndex, so the expected order a, b cannot come from
    // ids or insertion order.
    const MindMapNodeBox b = addNode(m, m.rootNodeId, u"b"_s, 1);
    const MindMapNodeBox a = addNode(m, m.rootNodeId, u"a"_s, 0);
    const MindMapNodeBox gone = addNode(m, m.rootNodeId, u"deleted"_s, 2, 1);
    // This node is itself live; it drops out of the tree because its parent is skipped.
    addNode(m, gone.id, u"under deleted"_s);
    const MindMapNodeBox a1 = addNode(m, a.id, u"a1"_s);
    addNode(m, a1.id, u"a1x"_s);

    const MindMapNodeDao::NodePtr root = must(MindMapNodeDao::getRootNode(m.rootNodeId, false));
    ASSERT_TRUE(root);
    EXPECT_EQ(contents(root->children), (QStringList{u"a"_s, u"b"_s}));
    const auto& na = root->children[0];
    EXPECT_EQ(na->level, 2);
    // The link to the parent is weak, so it can be locked only while something, here root, keeps
    // the tree alive.
    EXPECT_EQ(na->parent.lock(), root);
    ASSERT_EQ(na->children.size(), 1);
    EXPECT_EQ(na->children[0]->level, 3);
    EXPECT_EQ(na->children[0]->children[0]->level, 4);
    EXPECT_TRUE(root->children[1]->children.isEmpty());

    const MindMapNodeDao::NodePtr all = must(MindMapNodeDao::getRootNode(m.rootNodeId, true));
    EXPECT_EQ(contents(all->children), (QStringList{u"a"_s, u"b"_s, u"deleted"_s}));
    EXPECT_EQ(contents(all->children[2]->children), QStringList{u"under deleted"_s});
    EXPECT_EQ(b.mapId, m.id);

    // An unknown id is a successful lookup with a null node, not an error.
    EXPECT_FALSE(must(MindMapNodeDao::getRootNode(424242, false)));
}

// Two loops are built: root to a to b and back to root, and a node that is its own parent. Each
// node may enter the tree once, so the walk ends at b and at self.
TEST_F(MindMapDaoTest, ParentLinksThatLoopDoNotHangTheTreeWalk)
{
    const MindMapBox m = addMap(u"根"_s);
    MindMapNodeBox a = addNode(m, m.rootNodeId, u"a"_s);
    const MindMapNodeBox b = addNode(m, a.id, u"b"_s);
    // The root's own row points under b (as a merge of two devices' edits can leave it).
    MindMapNodeBox root = *must(box<MindMapNodeBox>().get(m.rootNodeId));
    root.pid = b.id;
    ASSERT_TRUE(box<MindMapNodeBox>().put(root).ok());
    // Stored with pid 0 first, because the id it must point to is known only once the node exists.
    const MindMapNodeBox self = addNode(m, 0, u"self"_s);
    MindMapNodeBox selfLoop = self;
    selfLoop.pid = self.id;
    ASSERT_TRUE(box<MindMapNodeBox>().put(selfLoop).ok());

    const MindMapNodeDao::NodePtr tree = must(MindMapNodeDao::getRootNode(m.rootNodeId, false));
    ASSERT_TRUE(tree);
    ASSERT_EQ(contents(tree->children), QStringList{u"a"_s});
    ASSERT_EQ(contents(tree->children[0]->children), QStringList{u"b"_s});
    EXPECT_TRUE(tree->children[0]->children[0]->children.isEmpty()) << "the root is not hung under b again";
    const MindMapNodeDao::NodePtr loop = must(MindMapNodeDao::getRootNode(self.id, false));
    EXPECT_TRUE(loop->children.isEmpty());
}

TEST_F(MindMapDaoTest, CategoryDeleteTrashesMapsButNotTheirNodes)
{
    const qint64 type = must(MindMapTypeDao::add(u"分类"_s, 1));
    const qint64 second = must(MindMapTypeDao::add(u"分类二"_s, 1));
    EXPECT_EQ(must(MindMapTypeDao::getAllByBookId(1)).last().id, second);
    EXPECT_EQ(must(MindMapTypeDao::count(1)), 2);
    const MindMapBox inType = addMap(u"归类"_s, 1, type);
    const MindMapNodeBox child = addNode(inType, inType.rootNodeId, u"子"_s);
    const MindMapBox plain = addMap(u"普通"_s);
    const MindMapNodeBox plainChild = addNode(plain, plain.rootNodeId, u"子"_s);

    // The category itself goes at once and leaves a delete record, while its map is merely moved
    // to the recycle bin and the map's nodes are not marked.
    must(MindMapTypeDao::remove(type));
    EXPECT_EQ(deleteRecordsFor(type), 1);
    EXPECT_EQ(map(inType.id).isDelete, 1);
    EXPECT_EQ(must(box<MindMapNodeBox>().get(child.id))->isDelete, 0);

    // Deleted for good, a map from a removed category leaves its live nodes; a map moved to the
    // recycle bin by itself takes all of them.
    must(MindMapDao::deleteForever(map(inType.id)));
    EXPECT_FALSE(stored(inType.id));
    EXPECT_TRUE(stored(child.id));
    EXPECT_EQ(deleteRecordsFor(inType.id), 1);

    must(MindMapDao::remove(plain));
    // Taken after the move to the bin, so the comparison covers the permanent delete alone, which
    // must add no stamp.
    const int stamps = ctx.editStamps;
    must(MindMapDao::deleteForever(map(plain.id)));
    EXPECT_EQ(ctx.editStamps, stamps);
    // The map, its root and its live child each need a delete record of their own; one for the map
    // would not cover its nodes.
    for (qint64 id : {plain.id, plain.rootNodeId, plainChild.id}) {
        EXPECT_FALSE(stored(id));
        EXPECT_EQ(deleteRecordsFor(id), 1);
    }
}

TEST_F(MindMapDaoTest, ClearTrashAndNodePurgeRecordEachRemovedRow)
{
    const MindMapBox gone = addMap(u"删"_s);
    const MindMapBox kept = addMap(u"留"_s);
    // Trashed on its own inside a live map. Clearing the map bin must leave it, and clearTrashOf
    // for that map must take it.
    const MindMapNodeBox keptTrashed = addNode(kept, kept.rootNodeId, u"单删"_s, 0, 1);
    const MindMapNodeBox keptLive = addNode(kept, kept.rootNodeId, u"活"_s);
    must(MindMapDao::remove(gone));
    const int stamps = ctx.editStamps;
    must(MindMapDao::clearTrash());
    EXPECT_FALSE(stored(gone.id));
    EXPECT_FALSE(stored(gone.rootNodeId));
    EXPECT_EQ(deleteRecordsFor(gone.rootNodeId), 1);
    EXPECT_TRUE(stored(keptTrashed.id));

    must(MindMapNodeDao::clearTrashOf(kept.id));
    EXPECT_FALSE(stored(keptTrashed.id));
    EXPECT_EQ(deleteRecordsFor(keptTrashed.id), 1);
    EXPECT_TRUE(stored(keptLive.id));
    EXPECT_EQ(ctx.editStamps, stamps);
    // The root and the live node remain.
    EXPECT_EQ(must(MindMapNodeDao::getAllByMindMapId(kept.id)).size(), 2);
}

// Binning a map writes the map and its nodes, and adding one writes the map and its root. With
// node writes failing, the map row must be rolled back in both cases, so the count stays at 1.
TEST_F(MindMapDaoTest, MovingAMapToTheBinIsOneStep)
{
    const MindMapBox m = addMap(u"图"_s);
    failWritesTo("MindMapNodeBox");
    EXPECT_FALSE(MindMapDao::remove(m).ok());
    EXPECT_EQ(map(m.id).isDelete, 0);
    EXPECT_FALSE(MindMapDao::add(1, std::nullopt, u"另一个"_s, 0).ok());
    EXPECT_EQ(must(MindMapDao::count()), 1) << "no map is left without its root";
}

// A null node and empty lists are accepted as successful calls, and they must not stamp an edit,
// as nothing changed.
TEST_F(MindMapDaoTest, NullAndEmptyWritesDoNothing)
{
    must(MindMapNodeDao::update(nullptr));
    must(MindMapNodeDao::putAll({}));
    must(MindMapDao::putAll({}));
    must(MindMapTypeDao::putAll({}));
    EXPECT_EQ(ctx.editStamps, 0);
}

TEST_F(MindMapDaoTest, CopiesMadeInOneMillisecondGetDistinctIds)
{
    const MindMapBox m = addMap(u"图"_s);
    // The clock is not moved between the two copies, so the millisecond alone cannot tell their
    // ids apart.
    const MindMapBox first = RecordHelpers::copyTo(m, u"副本"_s, std::nullopt);
    const MindMapBox second = RecordHelpers::copyTo(m, u"副本"_s, std::nullopt);
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.id, m.id);
    must(MindMapDao::putAll({first, second}));
    // The original and two copies; with equal ids one copy would have replaced the other.
    EXPECT_EQ(must(MindMapDao::count()), 3);
}

} // namespace
