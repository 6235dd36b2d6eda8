// Painting a mind map: the bracket spans, the connector's shape, which plus buttons a node shows
// and where, the hit tests that match them, and pixels of a real paint (boxes, marks, hidden
// nodes, the dragged node's connector, the drop indicator, text layouts kept between paints).
#include "app/pages/com_service/mind_map/mind_map_hit_test.h"
#include "app/pages/com_service/mind_map/mind_map_painter.h"
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "mind_map_test_tree.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace mind_map_painter_test {

using namespace mind_map_test;
using Span = MindMapSpan;

// An opening bracket pairs with the first closing one after it, provided at least one character
// lies between. So "[[a]" marks "[a", "[a]]" leaves the last bracket plain, and text without a
// pair stays one unmarked span. Empty text gives no span at all, not an empty one.
TEST(MindMapPainterTest, BracketPairsBecomeMarkedSpansWithoutTheirBrackets)
{
    struct Row {
        const char* what;
        QString text;
        QList<Span> spans;
    };
    const Row rows[] = {
        {"nominal: one marked word", QStringLiteral("第一章[伏笔]结束"),
         {{QStringLiteral("第一章"), false}, {QStringLiteral("伏笔"), true}, {QStringLiteral("结束"), false}}},
        {"edge: an empty pair is drawn as typed", QStringLiteral("a[]b"), {{QStringLiteral("a[]b"), false}}},
        {"edge: the closing bracket after a pair is plain", QStringLiteral("[a]]"),
         {{QStringLiteral("a"), true}, {QStringLiteral("]"), false}}},
        {"edge: an opening bracket inside a pair is marked", QStringLiteral("[[a]"), {{QStringLiteral("[a"), true}}},
        {"nominal: two pairs side by side", QStringLiteral("[甲][乙]"),
         {{QStringLiteral("甲"), true}, {QStringLiteral("乙"), true}}},
        {"edge: no brackets", QStringLiteral("平常"), {{QStringLiteral("平常"), false}}},
        {"edge: an unclosed bracket", QStringLiteral("[开"), {{QStringLiteral("[开"), false}}},
        {"edge: nothing", QString(), {}},
    };
    for (const Row& row : rows) {
        // Adds the row's name to a failure message, as the checks in the loop share the same
        // lines.
        SCOPED_TRACE(row.what);
        EXPECT_EQ(MindMapPainter::splitSpans(row.text), row.spans);
    }
}

TEST(MindMapPainterTest, ConnectorsRunStraightWhenLevelElseBendIntoTheChild)
{
    // The right edge is at 500 and the left one at 400, which are the start points of the rows
    // below.
    const QRectF parent(400, 300, 100, 40); // middle 320
    struct Row {
        const char* what;
        double childMiddle;
        bool left;
        QPointF start, bendFrom, end;
    };
    // The bend lies halfway between the two boxes: (500 + 640) / 2 = 570 on the right, (400 + 260)
    // / 2 = 330 on the left. Its height is 15 short of the child's middle, on the parent's side:
    // 300 + 15 = 315 for a child above, 340 - 15 = 325 for one below. At a difference of 3 it is
    // the child's middle itself.
    const Row rows[] = {
        {"edge: 3 below is straight", 323, false, {500, 320}, {570, 323}, {640, 323}},
        {"edge: 3 above is straight", 317, false, {500, 320}, {570, 317}, {640, 317}},
        {"nominal: 20 above stops 15 below the child's middle", 300, false, {500, 320}, {570, 315}, {640, 300}},
        {"nominal: 20 below stops 15 above it", 340, false, {500, 320}, {570, 325}, {640, 340}},
        {"nominal: a left child from the left edge", 300, true, {400, 320}, {330, 315}, {260, 300}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The box is 20 high, so starting 10 above childMiddle puts its middle there. A left child
        // spans 200 to 260, and its connector ends at the right edge, 260.
        const QRectF child(row.left ? 200 : 640, row.childMiddle - 10, 60, 20);
        const QPainterPath path = MindMapPainter::connectorPath(parent, child, row.left);
        // Move, two lines, and the quadratic curve as the cubic one it is stored as (3 elements).
        ASSERT_EQ(path.elementCount(), 6);
        EXPECT_EQ(QPointF(path.elementAt(0)), row.start);
        // The first line stays at the height of the parent's middle until it is halfway across.
        EXPECT_EQ(QPointF(path.elementAt(1)), QPointF((row.start.x() + row.end.x()) / 2, row.start.y()));
        EXPECT_EQ(QPointF(path.elementAt(2)), row.bendFrom);
        // Elements 3 and 4 are the control points of the cubic curve, so its end point is element
        // 5.
        EXPECT_EQ(QPointF(path.elementAt(5)), row.end);
        EXPECT_EQ(path.elementAt(3).type, QPainterPath::CurveToElement);
    }
}

TEST(MindMapPainterTest, ButtonsByNodeAndTheHitTestsThatMatchThem)
{
    using B = MindMapPainter::Button;
    MindMapNodeBox n;
    // The second argument marks the root, which gets a button on both sides even with no direction
    // set. The other nodes get one on their outer side, plus top and bottom for siblings.
    EXPECT_EQ(MindMapPainter::buttonsOf(n, true), (QList<B>{B::Left, B::Right}));
    n.direction = QStringLiteral("right");
    EXPECT_EQ(MindMapPainter::buttonsOf(n, false), (QList<B>{B::Right, B::Top, B::Bottom}));
    n.direction = QStringLiteral("left");
    EXPECT_EQ(MindMapPainter::buttonsOf(n, false), (QList<B>{B::Left, B::Top, B::Bottom}));
    // A direction other than left or right leaves only the top and bottom buttons.
    n.direction = QStringLiteral("up");
    EXPECT_EQ(MindMapPainter::buttonsOf(n, false), (QList<B>{B::Top, B::Bottom}));
    // Each button is a 20 × 20 square that touches the box from outside, centred on its edge. The
    // box's centre is (130, 120), so the left one starts at 100 - 20 = 80 and 120 - 10 = 110, and
    // the top one at 130 - 10 = 120 and 100 - 20 = 80.
    const auto rects = MindMapPainter::buttonRects(QRectF(100, 100, 60, 40));
    EXPECT_EQ(rects[B::Left], QRectF(80, 110, 20, 20));
    EXPECT_EQ(rects[B::Right], QRectF(160, 110, 20, 20));
    EXPECT_EQ(rects[B::Top], QRectF(120, 80, 20, 20));
    EXPECT_EQ(rects[B::Bottom], QRectF(120, 140, 20, 20));

    // The style cache is shared by the whole process. Clearing it makes the layout use the
    // built-in styles, whatever an earlier test loaded.
    MindMapStyleConfig::instance().values.clear();
    const FixedWidthMeasurer measurer;
    NodePtr root = node(1, 21);
    NodePtr right = add(root, node(2, 11));
    MindMapLayout::layoutRoot(root, QPointF(400, 300), measurer);
    const QRectF r = *right->rect; // (540, 300, 60, 36)
    using namespace MindMapHitTest;
    struct Row {
        const char* what;
        QPointF point;
        NodePtr node; // found with the button margin
        NodePtr bare; // found on the bare box
        std::optional<B> button;
        NodePtr tapped;
    };
    // The right node spans x 540 to 600 and y 300 to 336, so (570, 290) is the centre of its top
    // button, and (530, 318) lies where a left button would be if it had one. At the root's left
    // button both the button test and the tap test answer, so a caller that asks for the tap first
    // would edit and not add.
    const Row rows[] = {
        {"nominal: the root's left button", {390, 318}, root, nullptr, B::Left, root},
        {"nominal: a right node's top button", {570, 290}, right, nullptr, B::Top, nullptr},
        {"edge: a right node's left strip adds nothing and edits it", {530, 318}, right, nullptr, std::nullopt, right},
        {"nominal: inside the box", r.center(), right, right, std::nullopt, right},
        {"edge: 20 outside the box is still the node", {r.right() + 19, r.top() - 19}, right, nullptr, std::nullopt,
         nullptr},
        {"edge: empty space", {0, 0}, nullptr, nullptr, std::nullopt, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(findNodeAt(root, row.point), row.node);
        // With true the 20 wide margin for the buttons is left out and only the box itself counts.
        EXPECT_EQ(findNodeAt(root, row.point, true), row.bare);
        const auto hit = checkAddButtonTap(root, row.point);
        EXPECT_EQ(hit.has_value(), row.button.has_value());
        // The guard keeps a failed check above from reading an empty optional.
        if (hit && row.button)
            EXPECT_EQ(hit->button, *row.button);
        EXPECT_EQ(checkNodeTap(root, row.point), row.tapped);
    }
}

// A map painted at scale 1 into a picture of 1200 × 800, its texts measured by the text engine.
struct Painted {
    // The child stored as "up" gets no rect from the layout, which makes it the hidden node of the
    // paint tests.
    Painted()
    {
        MindMapStyleConfig::instance().values.clear();
        root = node(1, 6);
        child = add(root, node(2, 4));
        hidden = add(root, node(3, 4, QStringLiteral("up")));
        layOut();
    }
    // Boxes are computed only here, so a test that changes a text has to call this again before it
    // paints.
    void layOut() { MindMapLayout::layoutRoot(root, QPointF(400, 300), measurer); }
    QImage paint(const MindMapScene& scene, QRectF exposed = QRectF(0, 0, 1200, 800))
    {
        QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The painter is made anew for each paint while the cache belongs to the fixture, so text
        // layouts can outlive a single paint.
        MindMapPainter(&cache).paint(painter, scene, exposed);
        return image;
    }
    MindMapScene scene() const
    {
        // Only the root is set; tests add the hovered, dragged or target node themselves.
        MindMapScene s;
        s.root = root;
        return s;
    }

    MindMapTextMeasurer measurer;
    MindMapTextCache cache;
    NodePtr root, child, hidden;
};

// Whether a pixel is within a few steps of a colour (edges are antialiased).
bool near(const QImage& image, QPointF at, QRgb expected, int tolerance = 40)
{
    const QColor c = QColor::fromRgba(image.pixel(at.toPoint()));
    const QColor e = QColor::fromRgba(expected);
    // Each channel is compared on its own, so a tolerance of 0 asks for the exact colour. Alpha is
    // not compared.
    return std::abs(c.red() - e.red()) <= tolerance && std::abs(c.green() - e.green()) <= tolerance &&
           std::abs(c.blue() - e.blue()) <= tolerance;
}

TEST(MindMapPainterTest, BoxesConnectorsAndButtonsArePaintedWhereLaidOut)
{
    Painted map;
    const QRectF root = *map.root->rect;
    const QRectF child = *map.child->rect;
    const QImage plain = map.paint(map.scene());
    // Four pixels in from a corner lies inside the box but away from its text, so the pixel shows
    // the plain fill.
    EXPECT_TRUE(near(plain, root.bottomLeft() + QPointF(4, -4), 0xFF3042A7)) << "level 1 fill";
    EXPECT_TRUE(near(plain, child.bottomRight() + QPointF(-4, -4), 0xFF8690E3)) << "level 2 fill";
    // Ten pixels out is on the level first half of the connector. The line is thin and blends with
    // the white around it, hence the wider tolerance of 70.
    EXPECT_TRUE(near(plain, QPointF(root.right() + 10, root.center().y()), 0xFF727ECB, 70)) << "the connector";
    EXPECT_FALSE(map.hidden->rect) << "a child of another direction has no box";
    // Pure white is asked for here, so even a faint trace of the hidden node or of its connector
    // would fail.
    EXPECT_TRUE(near(plain, QPointF(root.center().x(), root.top() - 60), 0xFFFFFFFF, 0));

    MindMapScene hovered = map.scene();
    hovered.hoverNode = map.root;
    const QImage withButtons = map.paint(hovered);
    const double middle = root.center().y();
    // The button's centre is 10 outside the box. This point is 7 further out and 7 higher, which
    // keeps it inside the button but clear of the plus sign that crosses the centre.
    EXPECT_TRUE(near(withButtons, QPointF(root.left() - 17, middle - 7), 0xFF4CAF50)) << "the root's left button";
    EXPECT_TRUE(near(withButtons, QPointF(root.right() + 17, middle - 7), 0xFF4CAF50)) << "its right button";
    EXPECT_TRUE(near(withButtons, QPointF(root.left() - 10, middle), 0xFFFFFFFF, 60)) << "the plus sign is white";
    // A top button would be centred 10 above the box, so this point would be inside it. The same
    // offset on the child below is green, which shows that it is a fair place to look.
    EXPECT_TRUE(near(withButtons, QPointF(root.center().x() + 7, root.top() - 13), 0xFFFFFFFF, 0))
        << "the root shows no top button";

    hovered.hoverNode = map.child;
    const QImage childButtons = map.paint(hovered);
    EXPECT_TRUE(near(childButtons, QPointF(child.center().x() + 7, child.top() - 13), 0xFF4CAF50)) << "top";
    EXPECT_TRUE(near(childButtons, QPointF(child.center().x() + 7, child.bottom() + 13), 0xFF4CAF50)) << "bottom";
    EXPECT_TRUE(near(childButtons, QPointF(child.right() + 17, child.center().y() - 7), 0xFF4CAF50)) << "right";
    EXPECT_FALSE(near(childButtons, QPointF(child.left() - 17, child.center().y() - 7), 0xFF4CAF50))
        << "a right node shows no left button";
}

TEST(MindMapPainterTest, TheDraggedNodeHasNoConnectorAndTheDropIndicatorIsDrawnOnce)
{
    Painted map;
    MindMapScene dragging = map.scene();
    dragging.dragNode = map.child;
    const QImage image = map.paint(dragging);
    // The same pixel carries the connector in the test above; here it has to stay white.
    EXPECT_TRUE(near(image, QPointF(map.root->rect->right() + 10, map.root->rect->center().y()), 0xFFFFFFFF, 0));

    MindMapScene dropping = map.scene();
    dropping.dropTarget = map.root;
    dropping.dropAsChild = true;
    const QImage glow = map.paint(dropping);
    const QColor above = QColor::fromRgba(glow.pixel(450, map.root->rect->top() - 3));
    EXPECT_LT(above.red(), 255) << "the glow tints the white above the box";
    // White has equal channels, so more blue than red means a bluish tint and not a grey shadow.
    EXPECT_GT(above.blue(), above.red());
}

TEST(MindMapPainterTest, MarkedWordsAreRedAndTextLayoutsAreKeptUntilTheyChange)
{
    Painted map;
    map.root->content = QStringLiteral("[伏笔伏笔伏笔]");
    // The new text has another width, so the box must be laid out again before painting.
    map.layOut();
    const QImage image = map.paint(map.scene());
    int red = 0;
    // Where the glyphs fall depends on the font, so red pixels are counted over the whole box and
    // no single point is probed.
    for (int x = int(map.root->rect->left()); x < int(map.root->rect->right()); ++x)
        for (int y = int(map.root->rect->top()); y < int(map.root->rect->bottom()); ++y) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Neither the fill (48, 66, 167) nor white text passes: the first has too little red,
            // the second too much green and blue.
            if (c.red() > 200 && c.green() < 120 && c.blue() < 120)
                ++red;
        }
    EXPECT_GT(red, 20) << "the marked text and its underline are red";

    const QTextLayout* first = &map.cache.layoutFor(*map.root, *map.root->rect);
    map.paint(map.scene());
    // The addresses are compared: the same object must come back after another paint.
    EXPECT_EQ(&map.cache.layoutFor(*map.root, *map.root->rect), first) << "kept between paints";
    EXPECT_EQ(map.cache.layoutFor(*map.root, *map.root->rect).text(), QStringLiteral("伏笔伏笔伏笔"));
    map.root->content = QStringLiteral("新");
    // The text was changed without a new layout pass, and the rect is the same, so the cache has
    // to notice the new content by itself.
    EXPECT_EQ(map.cache.layoutFor(*map.root, *map.root->rect).text(), QStringLiteral("新"));
}

TEST(MindMapPainterTest, NodesOutsideTheExposedAreaAreNotTextLaidOut)
{
    Painted map;
    // The map is laid out from (400, 300), so this area touches no box and the cache, new with
    // this fixture, stays empty.
    map.paint(map.scene(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(map.cache.size(), 0);
    // The area covers 380 to 420 across and 280 to 320 down, which reaches the root's top left
    // corner but not the child to its right.
    map.paint(map.scene(), QRectF(380, 280, 40, 40));
    EXPECT_EQ(map.cache.size(), 1) << "only the root lies in the area";
}

} // namespace mind_map_painter_test
