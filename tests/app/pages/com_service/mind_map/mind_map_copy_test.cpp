// "复制为副本" in the store: consecutive ids from one block in tree order, only live nodes, the
// new map beside the old one, nothing left behind by a failure.
#include "app/pages/com_service/mind_map/mind_map_copy.h"
#include "mind_map_test_support.h"

#include "app/pages/com_service/mind_map/mind_map_tree.h"

namespace {

// Small maps are built in the store, copied with MindMapCopy::copyToNew, and then both the copy
// and the original are read back. The success case compares ids, texts and the exported outline;
// the other two check that a copy which can't be made, or fails halfway, leaves the row counts or
// the rows as they were.
class MindMapCopyTest : public MindMapStoreTest {};

TEST_F(MindMapCopyTest, AFiveNodeCopyTakesIdsRToRPlusFourInTreeOrderAndNoIdIsReusedLater)
{
    const MindMapBox map = addMap(u"大纲"_s);
    const MindMapNodeBox a = addNode(map, map.rootNodeId, u"A"_s);
    addNode(map, a.id, u"B"_s);
    addNode(map, map.rootNodeId, u"D"_s, u"left"_s);
    // C is added after D although it hangs under A, so creation order (A, B, D, C) differs from
    // tree order (A, B, C, D). Without that difference the id check below couldn't tell which
    // order the copy follows.
    addNode(map, a.id, u"C"_s);
    addNode(map, a.id, u"已删"_s, u"right"_s, 1);

    const auto copy = must(MindMapCopy::copyToNew(map, u"大纲(1)"_s, u"备注"_s));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->id, map.id);
    EXPECT_EQ(copy->title, u"大纲(1)"_s);
    EXPECT_EQ(copy->remark, u"备注"_s);
    EXPECT_EQ(copy->typeId, map.typeId);
    EXPECT_EQ(copy->bookId, map.bookId);
    EXPECT_EQ(copy->isDelete, 0);

    const MindMapNodeDao::NodePtr root = tree(*copy, true);
    ASSERT_TRUE(root);
    const qint64 r = root->id;
    EXPECT_EQ(copy->rootNodeId, r);
    QList<qint64> ids{r};
    QStringList contents{root->content};
    for (const auto& node : MindMapTree::collectChildren(root)) {
        ids << node->id;
        contents << node->content;
        EXPECT_EQ(node->mapId, copy->id);
    }
    // The root keeps its text 大纲 although the copy's title is 大纲(1): the new title goes to the
    // map's row, not to the root node.
    EXPECT_EQ(contents, (QStringList{u"大纲"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s})) << "only live nodes";
    EXPECT_EQ(ids, (QList<qint64>{r, r + 1, r + 2, r + 3, r + 4}));
    EXPECT_EQ(MindMapTree::exportMindMapToIndentedText(root.get()),
              MindMapTree::exportMindMapToIndentedText(tree(map).get()));

    // Records made later in the same microsecond never take an id of the block.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(ids.contains(ctx.nanoTime()));
    // Six rows are the root, A, B, C, D and the deleted node, so this query counts deleted rows
    // too.
    EXPECT_EQ(must(MindMapNodeDao::getAllByMindMapId(map.id)).size(), 6) << "the original is untouched";
}

TEST_F(MindMapCopyTest, AMapWithoutItsRootCopiesNothing)
{
    MindMapBox map = addMap(u"大纲"_s);
    must(dao::box<MindMapNodeBox>().remove(map.rootNodeId));
    const qint64 maps = must(MindMapDao::count());
    // A missing root is a success that holds no map, so must() passes and the value is empty. The
    // failed write in the next test is different: there ok() itself is false.
    EXPECT_FALSE(must(MindMapCopy::copyToNew(map, u"副本"_s, std::nullopt)));
    EXPECT_EQ(must(MindMapDao::count()), maps);
}

TEST_F(MindMapCopyTest, AFailedCopyLeavesNothingBehind)
{
    const MindMapBox map = addMap(u"大纲"_s);
    const MindMapNodeBox a = addNode(map, map.rootNodeId, u"A"_s);
    addNode(map, a.id, u"B"_s);
    const auto nodesBefore = allRows<MindMapNodeBox>();
    const auto mapsBefore = allRows<MindMapBox>();
    const int stamps = ctx.editStamps;

    // The map's own row fails after every node was written.
    failWritesWhere("MindMapBox", "$ROW.title = '副本'");
    EXPECT_FALSE(MindMapCopy::copyToNew(map, u"副本"_s, std::nullopt).ok());
    EXPECT_EQ(allRows<MindMapNodeBox>(), nodesBefore);
    EXPECT_EQ(allRows<MindMapBox>(), mapsBefore);
    // A copy that was rolled back must not count as an edit either, so the stamp counter has to
    // stay where it was.
    EXPECT_EQ(ctx.editStamps, stamps);
}

} // namespace
