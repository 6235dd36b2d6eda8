// The mind-map layout: node sizes (fixed-width and the real text engine), levels, the tree
// placement in the numbers the canvas is known by, and the one-pass layout matching a plain
// transcription of the recursive one, which lays every subtree out again at each ancestor, on
// random trees.
#include "app/pages/com_service/mind_map/mind_map_layout.h"
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "mind_map_test_tree.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace mind_map_layout_test {

using namespace mind_map_test;
using MindMapLayout::layoutRoot;

const FixedWidthMeasurer kMeasurer;

// The recursive layout as first written: each child is laid out at (0, 0) to learn its size,
// then again in its place.
QSizeF recursiveLayout(MindMapNodeBox& node, double x, double y)
{
    QList<NodePtr> left, right;
    // A child with any other direction lands in neither list, so it gets no rectangle, takes no
    // room, and its whole subtree is skipped with it.
    for (const auto& child : node.children) {
        if (child->direction == u"left")
            left.append(child);
        else if (child->direction == u"right")
            right.append(child);
    }
    QList<QSizeF> leftSizes, rightSizes;
    double hl = 0, hr = 0;
    // This pass matters only for the sizes; the rectangles it writes around (0, 0) are overwritten
    // below. Since each level calls its children twice, a node at depth d is laid out 2^d times,
    // which is the cost the one-pass layout avoids.
    for (const auto& child : left) {
        leftSizes.append(recursiveLayout(*child, 0, 0));
        hl += leftSizes.last().height();
    }
    for (const auto& child : right) {
        rightSizes.append(recursiveLayout(*child, 0, 0));
        hr += rightSizes.last().height();
    }
    // Gaps of 45 go between subtrees, not after the last: two of 36 give 72 + 45 = 117. An empty
    // side must stay 0, because the formula would give it -45.
    hl = hl > 0 ? hl + 45 * (left.size() - 1) : 0;
    hr = hr > 0 ? hr + 45 * (right.size() - 1) : 0;
    const double b = std::max(hl, hr);
    // The given y is the top of the whole block, so a node shorter than its children moves down to
    // their middle. With y = 300 and a block of 117 that is 300 + (117 - 36) / 2 = 340.5.
    if (b > node.height)
        y += (b - node.height) / 2;
    node.rect = QRectF(x, y, node.width, node.height);
    // Each side is centred on the node's middle by itself. Continuing the example, 340.5 + 18 -
    // 58.5 = 300 puts the first child back at the top of the block.
    double c = y + node.height / 2 - hl / 2;
    double wl = node.width, wr = node.width;
    for (int i = 0; i < left.size(); ++i) {
        // Subtracting the child's own width lines up the right edges of the left children 40
        // before the node: 400 - 40 - 80 = 280.
        recursiveLayout(*left.at(i), x - 40 - left.at(i)->width, c);
        // Advances by the height of the child's subtree and not of its box, so that grandchildren
        // of neighbouring children don't overlap.
        c += leftSizes.at(i).height() + 45;
        wl = std::max(wl, node.width + 40 + leftSizes.at(i).width());
    }
    c = y + node.height / 2 - hr / 2;
    for (int i = 0; i < right.size(); ++i) {
        recursiveLayout(*right.at(i), x + node.width + 40, c);
        c += rightSizes.at(i).height() + 45;
        wr = std::max(wr, node.width + 40 + rightSizes.at(i).width());
    }
    // The width is that of the wider side and not of both together: a node of 100 with a child of
    // 60 on each side reports 200, not 300. The one-pass layout has to return the same value.
    return QSizeF(std::max(wl, wr), std::max(node.height, b));
}

// Lists parents before children and ignores direction, so nodes the layout leaves unplaced are
// compared as well.
void collect(const NodePtr& node, QList<NodePtr>& out)
{
    out.append(node);
    for (const auto& child : node->children)
        collect(child, out);
}

class MindMapLayoutTest : public ::testing::Test {
protected:
    // The style configuration is a shared instance, and values left in it by another test would
    // change the measured sizes.
    void SetUp() override { MindMapStyleConfig::instance().values.clear(); }
};

TEST_F(MindMapLayoutTest, PlacementInTheCanvasNumbers)
{
    struct Row {
        const char* what;
        QList<QPair<int, QString>> children; // characters and direction of the root's children
        QRectF root;
        QList<QRectF> placed; // the children's rectangles, in order
    };
    const QString right = QStringLiteral("right"), left = QStringLiteral("left");
    // In the row with both sides, the left block is 3 × 36 + 2 × 45 = 198 high, which puts the
    // root at 300 + (198 - 36) / 2 = 381. Its middle is 399, so the left side starts at 399 - 99 =
    // 300 and the single right child at 399 - 18 = 381.
    const Row rows[] = {
        {"nominal: the root alone at the canvas's middle", {}, QRectF(400, 300, 100, 36), {}},
        {"nominal: two right children centre the root on their block",
         {{11, right}, {11, right}},
         QRectF(400, 340.5, 100, 36),
         {QRectF(540, 300, 60, 36), QRectF(540, 381, 60, 36)}},
        {"nominal: a left child's right edge 40 left of the root", {{16, left}}, QRectF(400, 300, 100, 36),
         {QRectF(280, 300, 80, 36)}},
        {"nominal: both sides centre on the root's middle; the taller decides",
         {{11, left}, {11, right}, {11, left}, {11, left}},
         QRectF(400, 381, 100, 36),
         {QRectF(300, 300, 60, 36), QRectF(540, 381, 60, 36), QRectF(300, 381, 60, 36),
          QRectF(300, 462, 60, 36)}},
        {"robustness: a child of another direction is neither placed nor measured",
         {{11, QStringLiteral("up")}, {11, right}},
         QRectF(400, 300, 100, 36),
         {QRectF(), QRectF(540, 300, 60, 36)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        NodePtr root = node(1, 21);
        for (int i = 0; i < row.children.size(); ++i)
            add(root, node(10 + i, row.children.at(i).first, row.children.at(i).second));
        layoutRoot(root, QPointF(400, 300), kMeasurer);
        EXPECT_EQ(root->rect, row.root);
        for (int i = 0; i < row.placed.size(); ++i) {
            // A null rectangle in the table stands for a child that must have no rectangle at all.
            if (row.placed.at(i).isNull())
                EXPECT_FALSE(root->children.at(i)->rect) << i;
            else
                EXPECT_EQ(root->children.at(i)->rect, row.placed.at(i)) << i;
        }
    }
}

TEST_F(MindMapLayoutTest, SizesFromTheMeasuredTextWithTheHintForEmptyContent)
{
    struct Row {
        const char* what;
        QString content;
        QSizeF box;
    };
    // At 4 per character a line of 384 holds 96 characters, so 1000 of them need 11 lines: 11 × 20
    // + 16 = 236 high. With a line break the longest line sets the width, here 2 characters, 8 +
    // 16 = 24.
    const Row rows[] = {
        {"nominal: one line", textOf(21), QSizeF(100, 36)},
        {"edge: empty content is measured as the hint", QString(), QSizeF(4 * 6 + 16, 36)},
        {"edge: brackets are measured as stored", QStringLiteral("第一章[伏笔]结束"), QSizeF(4 * 9 + 16, 36)},
        {"robustness: 1000 characters wrap at 384, 400 wide", textOf(1000), QSizeF(400, 11 * 20 + 16)},
        {"edge: a line break makes two lines", QStringLiteral("ab\ncd"), QSizeF(8 + 16, 56)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MindMapNodeBox n;
        n.content = row.content;
        EXPECT_EQ(MindMapLayout::calculateNodeSize(n, kMeasurer), row.box);
    }
}

TEST_F(MindMapLayoutTest, TheTextEngineKeepsEvenAVeryLongNodeAtMost400Wide)
{
    const MindMapTextMeasurer measurer;
    struct Row {
        const char* what;
        QString content;
    };
    const Row rows[] = {
        {"robustness: 10,000 Chinese characters", textOf(10000)},
        {"robustness: 10,000 Latin letters without a space", QString(10000, u'a')},
        {"nominal: one short line", QStringLiteral("短")},
    };
    // Real font metrics differ between machines, so these checks are bounds instead of exact
    // sizes. Both dimensions must exceed 16, the padding alone, which shows that some text was
    // measured.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MindMapNodeBox n;
        n.content = row.content;
        const QSizeF box = MindMapLayout::calculateNodeSize(n, measurer);
        EXPECT_LE(box.width(), 400.0);
        EXPECT_GT(box.width(), 16.0);
        EXPECT_GT(box.height(), 16.0);
        if (row.content.size() > 1000) {
            EXPECT_EQ(box.width(), 400.0) << "a wrapped text takes the whole width";
            EXPECT_GT(box.height(), 100 * 15.0) << "drawn whole: every wrapped line is measured";
        }
    }
    MindMapNodeBox bold;
    bold.content = QStringLiteral("加粗的文字加粗的文字");
    const double normal = MindMapLayout::calculateNodeSize(bold, measurer).width();
    bold.isBold = 1;
    // Equality is allowed because bold glyphs can be as wide as normal ones, as is common in
    // Chinese fonts.
    EXPECT_GE(MindMapLayout::calculateNodeSize(bold, measurer).width(), normal);
}

TEST_F(MindMapLayoutTest, LevelsParentsAndTheTotalRectangle)
{
    NodePtr root = node(1, 21);
    NodePtr a = add(root, node(2, 11, QStringLiteral("left")));
    NodePtr b = add(a, node(3, 11, QStringLiteral("up")));
    NodePtr c = add(b, node(4, 11));
    // Wrong levels and a lost parent link are planted here to show that layoutRoot sets both again
    // from the children lists.
    a->level = b->level = c->level = 9;
    a->parent.reset();
    EXPECT_EQ(MindMapLayout::getTotalRect(*root), QRectF()) << "nothing placed yet";
    layoutRoot(root, QPointF(400, 300), kMeasurer);
    EXPECT_EQ(a->level, 2);
    EXPECT_EQ(b->level, 3) << "levels count every child whatever its direction";
    EXPECT_EQ(c->level, 4);
    EXPECT_EQ(a->parent.lock(), root);
    EXPECT_FALSE(b->rect);
    // The left child starts at 400 - 40 - 60 = 300 and the root ends at 500. The two unplaced
    // nodes add nothing.
    EXPECT_EQ(MindMapLayout::getTotalRect(*root), QRectF(QPointF(300, 300), QPointF(500, 336)));

    // The export fills its own rectangles and leaves the canvas's as they are.
    layoutRoot(root, QPointF(0, 0), kMeasurer, &MindMapNodeBox::exportRect);
    EXPECT_EQ(root->exportRect, QRectF(0, 0, 100, 36));
    EXPECT_EQ(root->rect, QRectF(400, 300, 100, 36));
    EXPECT_EQ(MindMapLayout::getTotalRect(*root, &MindMapNodeBox::exportRect), QRectF(-100, 0, 200, 36));
}

TEST_F(MindMapLayoutTest, OnePassLayoutEqualsTheRecursiveOneOnRandomTrees)
{
    // The fixed seed gives the same trees on every run, so a failing round can be repeated.
    QRandomGenerator random(20261216);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        NodePtr root = node(1, 1 + int(random.bounded(30)));
        QList<NodePtr> all{root};
        const int count = 1 + int(random.bounded(120));
        for (int i = 0; i < count; ++i) {
            // Mostly shallow, now and then a long chain, as maps are drawn.
            const NodePtr& parent = random.bounded(4) == 0 ? all.last() : all.at(random.bounded(int(all.size())));
            // Of the 20 values, one gives a direction the layout doesn't place, nine give left and
            // ten give right.
            const int pick = int(random.bounded(20));
            const QString direction = pick == 0 ? QStringLiteral("middle") : pick < 10 ? QStringLiteral("left")
                                                                                      : QStringLiteral("right");
            // Lengths run from 0 to 149, which covers the hint for empty content as well as texts
            // over 96 characters that wrap.
            NodePtr child = node(2 + i, int(random.bounded(150)), direction);
            if (random.bounded(5) == 0)
                child->content += QStringLiteral("\n第二行");
            all.append(add(parent, child));
        }
        layoutRoot(root, QPointF(640, 400), kMeasurer);
        QList<NodePtr> nodes;
        collect(root, nodes);
        QList<std::optional<QRectF>> fast;
        for (const auto& n : nodes) {
            fast.append(n->rect);
            // Clearing the rectangle is needed for the comparison of has_value below: otherwise a
            // node skipped by the recursive layout would still show the fast layout's result.
            n->rect.reset();
        }
        // Has to come after layoutRoot, because recursiveLayout reads width and height but never
        // measures text.
        recursiveLayout(*root, 640, 400);
        for (int i = 0; i < nodes.size(); ++i) {
            // Stops the test on a mismatch, since the lines below dereference both rectangles.
            ASSERT_EQ(fast.at(i).has_value(), nodes.at(i)->rect.has_value()) << "node " << nodes.at(i)->id;
            if (fast.at(i)) {
                // Positions are sums added up in a different order by the two layouts, so they may
                // differ by rounding; the sizes are the same stored values and must match exactly.
                EXPECT_NEAR(fast.at(i)->x(), nodes.at(i)->rect->x(), 1e-9);
                EXPECT_NEAR(fast.at(i)->y(), nodes.at(i)->rect->y(), 1e-9);
                EXPECT_EQ(fast.at(i)->size(), nodes.at(i)->rect->size());
            }
        }
        EXPECT_EQ(MindMapLayout::layoutTree(*root, 640, 400), recursiveLayout(*root, 640, 400))
            << "the subtree size as the callers read it";
    }
}

} // namespace mind_map_layout_test
