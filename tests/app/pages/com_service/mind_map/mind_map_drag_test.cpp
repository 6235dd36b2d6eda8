// Dropping a dragged node: the target by pointer and nearest sibling, never the node's own
// subtree; the move onto a node (turned to the pointer's side of the root, the subtree with it,
// every changed node reported), the move among siblings, and the snap back without a target.
#include "app/pages/com_service/mind_map/mind_map_drag.h"
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "mind_map_test_tree.h"

#include <gtest/gtest.h>

namespace mind_map_drag_test {

using namespace mind_map_test;
using namespace MindMapDrag;

const FixedWidthMeasurer kMeasurer;

// A root (400, 300, 100, 36 before centring on its children) with right children r0, r1, r2
// (r1 has two children) and a left child l0.
struct Map {
    Map()
    {
        MindMapStyleConfig::instance().values.clear();
        root = node(1, 21);
        r0 = add(root, node(10, 11));
        r1 = add(root, node(11, 11));
        r1a = add(r1, node(110, 11));
        r1b = add(r1, node(111, 11));
        r2 = add(root, node(12, 11));
        l0 = add(root, node(20, 11, QStringLiteral("left")));
        layOut();
    }
    void layOut() { MindMapLayout::layoutRoot(root, QPointF(400, 300), kMeasurer); }
    // Moves the dragged node's box so that its middle is at `y`, as a drag would.
    void moveTo(const NodePtr& n, double y) { n->rect->moveTop(y - n->rect->height() / 2); }

    NodePtr root, r0, r1, r1a, r1b, r2, l0;
    QList<QPair<qint64, bool>> changed;
    NodeChanged record()
    {
        return [this](const NodePtr& n, bool withChildren) { changed.append({n->id, withChildren}); };
    }
};

QList<qint64> ids(const QList<NodePtr>& nodes)
{
    QList<qint64> out;
    for (const auto& n : nodes)
        out.append(n->id);
    return out;
}

TEST(MindMapDragTest, TargetIsTheNodeUnderThePointerElseTheNearestSiblingOnTheSameSide)
{
    Map map;
    // Over r2: a child target.
    DropTarget t = updateDragTarget(map.root, map.r0, map.r2->rect->center());
    EXPECT_EQ(t.target, map.r2);
    EXPECT_TRUE(t.asChild);

    // Over empty space with the box just below r1's middle: r1, after it.
    map.moveTo(map.r0, map.r1->rect->center().y() + 1);
    t = updateDragTarget(map.root, map.r0, QPointF(900, 900));
    EXPECT_EQ(t.target, map.r1);
    EXPECT_FALSE(t.asChild);
    EXPECT_EQ(t.index, 2);

    // Just above r1's middle: r1, before it.
    map.moveTo(map.r0, map.r1->rect->center().y() - 1);
    t = updateDragTarget(map.root, map.r0, QPointF(900, 900));
    EXPECT_EQ(t.target, map.r1);
    EXPECT_EQ(t.index, 1);

    // The left child has no sibling on its side: no target away from other nodes.
    t = updateDragTarget(map.root, map.l0, QPointF(-900, -900));
    EXPECT_FALSE(t.target);
}

TEST(MindMapDragTest, ANodeIsNeverATargetInsideItsOwnSubtree)
{
    Map map;
    const DropTarget t = updateDragTarget(map.root, map.r1, map.r1a->rect->center());
    EXPECT_NE(t.target, map.r1a);
    EXPECT_FALSE(t.asChild) << "the descendants are no candidates, so no child target here";
    EXPECT_TRUE(t.target == map.r0 || t.target == map.r2) << "a sibling target instead";
}

TEST(MindMapDragTest, DropOntoTheRootLeftOfItsMiddleTurnsTheWholeSubtreeLeft)
{
    Map map;
    const QPointF pointer(map.root->rect->left() + 10, map.root->rect->center().y());
    const DropTarget t = updateDragTarget(map.root, map.r1, pointer);
    ASSERT_EQ(t.target, map.root);
    ASSERT_TRUE(t.asChild);
    finishDrag(map.root, map.r1, t, pointer, {}, map.record());
    EXPECT_EQ(ids(map.root->children), (QList<qint64>{10, 12, 20, 11}));
    EXPECT_EQ(map.r1->direction, u"left");
    EXPECT_EQ(map.r1a->direction, u"left");
    EXPECT_EQ(map.r1b->direction, u"left");
    EXPECT_EQ(map.r1->sortIndex, 3);
    EXPECT_EQ(map.r0->sortIndex, 0) << "the others keep their sortIndex";
    EXPECT_EQ(map.r2->sortIndex, 2);
    EXPECT_EQ(map.changed, (QList<QPair<qint64, bool>>{{110, false}, {111, false}, {1, true}}))
        << "each descendant whose direction changed, then the target with its children";
}

TEST(MindMapDragTest, DropOntoAnotherNodeTakesItsSideAndPid)
{
    Map map;
    finishDrag(map.root, map.r1, DropTarget{map.l0, true, std::nullopt}, map.l0->rect->center(), {}, map.record());
    EXPECT_EQ(map.r1->pid, 20);
    EXPECT_EQ(map.r1->parent.lock(), map.l0);
    EXPECT_EQ(map.r1->level, 3);
    EXPECT_EQ(map.r1->direction, u"left");
    EXPECT_EQ(map.r1a->pid, 11);
    EXPECT_EQ(ids(map.l0->children), (QList<qint64>{11}));
    EXPECT_EQ(map.changed.last(), (QPair<qint64, bool>{20, true}));
}

TEST(MindMapDragTest, SiblingDropsMoveOnePlaceOrStay)
{
    struct Row {
        const char* what;
        int dragged;
        int index;
        QList<qint64> order;
    };
    const Row rows[] = {
        {"nominal: below the next sibling moves one place down", 0, 2, {11, 10, 12, 20}},
        {"nominal: above the previous sibling moves one place up", 1, 0, {11, 10, 12, 20}},
        {"edge: near its own old place it stays", 1, 1, {10, 11, 12, 20}},
        {"edge: an index past the end is clamped", 0, 99, {11, 12, 20, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Map map;
        const NodePtr drag = map.root->children.at(row.dragged);
        const NodePtr target = map.root->children.at(row.index < 2 ? row.index : 1);
        finishDrag(map.root, drag, DropTarget{target, false, row.index}, {}, {}, map.record());
        EXPECT_EQ(ids(map.root->children), row.order);
        for (int i = 0; i < map.root->children.size(); ++i)
            EXPECT_EQ(map.root->children.at(i)->sortIndex, i);
        EXPECT_EQ(map.changed, (QList<QPair<qint64, bool>>{{1, true}}));
    }
}

TEST(MindMapDragTest, WithoutATargetTheBoxSnapsBack)
{
    Map map;
    const QPointF origin = map.l0->rect->topLeft();
    map.l0->rect->translate(-300, 200);
    finishDrag(map.root, map.l0, {}, {}, origin, map.record());
    EXPECT_EQ(map.l0->rect, QRectF(origin, QSizeF(map.l0->width, map.l0->height)));
    EXPECT_EQ(ids(map.root->children), (QList<qint64>{10, 11, 12, 20}));
    EXPECT_TRUE(map.changed.isEmpty());
}

} // namespace mind_map_drag_test
