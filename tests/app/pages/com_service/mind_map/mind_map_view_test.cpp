// The mind-map canvas driven by real mouse and wheel events offscreen: the first size centres the
// map; a drag from the root or empty space pans; a drag of a node drops it (left of the root it
// turns left, never into its own subtree), every saved node reported; a read-only canvas only
// pans and zooms; the wheel zooms about the pointer; taps, menus and hover reach the host.
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "app/pages/com_service/mind_map/mind_map_view.h"
#include "app/widgets/off_screen_render.h"
#include "tests/support/rendered_off_screen.h"
#include "mind_map_test_tree.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace mind_map_view_test {

using namespace mind_map_test;

// Drives a MindMapView with synthetic mouse and wheel events, then checks its transform, the node
// boxes and the signals it sends. The free helpers work in widget coordinates, and the fixture's
// onCanvas turns map points into them through the current transform, so a point worked out before
// a pan or zoom is stale afterwards. Events are delivered synchronously, which lets a test check
// the outcome on the next line. Fixture tests start from a new tree and view and share the list of
// reported saves. The last two tests draw the canvas to an image instead of sending it events.
void send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The event can live on the stack because sendEvent handles it before returning and takes no
    // ownership, unlike postEvent.
    QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A left-button drag from `from` to `to` in steps, as a mouse sends it.
void drag(QWidget* w, QPointF from, QPointF to, int steps = 5)
{
    // Qt's convention is that `buttons` holds the state after the event: the pressed button is
    // included here and gone again on release.
    send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Counting from 1 makes the last move land exactly on `to`. For a drag by (37, -12) in 5 steps
    // the first move is at (7.4, -2.4) from the start and the fifth at (37, -12). Moves name no
    // causing button; the held one is in `buttons`.
    for (int i = 1; i <= steps; ++i)
        send(w, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void click(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    // Press and release share one point with no move between them, so nothing here can be taken
    // for a drag.
    send(w, QEvent::MouseButtonPress, at, button, button);
    send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void wheel(QWidget* w, QPointF at, QPoint angle)
{
    // The pixel delta is left null, so the angle is the only scroll amount the view can read. Qt
    // counts 120 angle units for one notch of an ordinary wheel.
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &event);
}

// An 800 × 600 canvas over a root (100 × 36) with right children r0, r1 (r1 with a child) and a
// left child l0; every reported save recorded.
class MindMapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The style config is a process-wide singleton, so values left by an earlier test would
        // otherwise carry over into this one.
        MindMapStyleConfig::instance().values.clear();
        // 21 characters give 21 × 4 + 16 = 100 units of width; the 11-character nodes below are 11
        // × 4 + 16 = 60 wide.
        root = node(1, 21);
        r0 = add(root, node(10, 11));
        r1 = add(root, node(11, 11));
        r1a = add(r1, node(110, 11));
        // Added last, so the root's children are ordered r0, r1, l0 whatever side they are drawn
        // on.
        l0 = add(root, node(20, 11, QStringLiteral("left")));
        // The injected measurer keeps box sizes independent of the fonts installed on the machine.
        view = std::make_unique<MindMapView>(nullptr, std::make_shared<FixedWidthMeasurer>());
        // Connected before the tree is set, so a save reported during loading would also be
        // recorded and fail the tests that expect none.
        QObject::connect(view.get(), &MindMapView::nodeChanged,
                         [this](const NodePtr& n, bool withChildren) { changed.append({n->id, withChildren}); });
        // The tree is set before the view gets its size, so the 800 × 600 resize is what the first
        // layout and centring are tested against.
        view->setRoot(root);
        view->resize(800, 600);
        view->show();
    }

    // Reads the transform anew on each call, so the result holds only until the next pan or zoom.
    QPointF onCanvas(QPointF mapPoint) const { return view->transform().toCanvas(mapPoint); }

    NodePtr root, r0, r1, r1a, l0;
    std::unique_ptr<MindMapView> view;
    // Node id and the withChildren flag of each nodeChanged signal, in the order they were sent.
    QList<QPair<qint64, bool>> changed;
};

TEST_F(MindMapViewTest, TheFirstSizeLaysOutAndCentresTheMap)
{
    // Two coordinate systems are checked here. The root's box starts at map x 400, half the width
    // of 800, while the transform brings the middle of the whole tree, not of the root, to canvas
    // point (400, 300).
    const QRectF total = MindMapLayout::getTotalRect(*root);
    EXPECT_NEAR(onCanvas(total.center()).x(), 400, 1e-9);
    EXPECT_NEAR(onCanvas(total.center()).y(), 300, 1e-9);
    EXPECT_EQ(root->rect->topLeft().x(), 400) << "the root is laid out from the canvas's middle";
}

TEST_F(MindMapViewTest, DraggingFromTheRootOrEmptySpacePans)
{
    // The start is a function because earlier rows have already panned the view; a point computed
    // when the table is built would miss its node by the second or third row.
    struct Row {
        const char* what;
        bool editable;
        std::function<QPointF()> start;
    };
    const Row rows[] = {
        {"nominal: from the root", true, [this] { return onCanvas(root->rect->center()); }},
        {"nominal: from empty space", true, [] { return QPointF(20, 20); }},
        {"read-only: from a node", false, [this] { return onCanvas(r0->rect->center()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        view->setEditable(row.editable);
        // The transform is not reset between rows, so each drag is compared with the offset just
        // before it rather than with a fixed number.
        const QPointF offset = view->transform().offset();
        const QRectF before = *r0->rect;
        const QPointF from = row.start();
        drag(view.get(), from, from + QPointF(37, -12));
        EXPECT_NEAR(view->transform().offset().x(), offset.x() + 37, 1e-9);
        EXPECT_NEAR(view->transform().offset().y(), offset.y() - 12, 1e-9);
        EXPECT_EQ(*r0->rect, before) << "no node moves";
        // The list is not cleared between rows, so this also covers the drags of the rows before.
        EXPECT_TRUE(changed.isEmpty());
    }
}

TEST_F(MindMapViewTest, ADropLeftOfTheRootTurnsTheSubtreeLeft)
{
    QList<qint64> dropped;
    QObject::connect(view.get(), &MindMapView::dropFinished, [&](const NodePtr& n) { dropped.append(n->id); });
    // The pointer ends 5 units inside the root's left edge, well left of its centre at 50. As r1
    // is grabbed at its centre and is 60 wide, its box then reaches from 25 units left of that
    // edge to 35 units right of it.
    const QPointF target = onCanvas(QPointF(root->rect->left() + 5, root->rect->center().y()));
    drag(view.get(), onCanvas(r1->rect->center()), target, 8);
    EXPECT_EQ(r1->direction, u"left");
    EXPECT_EQ(r1a->direction, u"left");
    // The dropped node goes behind its siblings, so the children change from r0, r1, l0 to r0, l0,
    // r1.
    EXPECT_EQ(root->children.last(), r1);
    // The turned descendant is reported on its own first. Then the root is reported with its
    // children, which covers r1 itself with its new place and direction. Both order and flags are
    // compared.
    EXPECT_EQ(changed, (QList<QPair<qint64, bool>>{{110, false}, {1, true}}));
    EXPECT_EQ(dropped, (QList<qint64>{11}));
    EXPECT_LT(r1->rect->right(), root->rect->left()) << "laid out again on the left";
    // The drag state must be empty after the release, or the next press would start with an old
    // node or target.
    EXPECT_FALSE(view->dragNode());
    EXPECT_FALSE(view->dropTarget().target);
}

TEST_F(MindMapViewTest, ANodeIsNeverDroppedIntoItsOwnSubtree)
{
    // Letting r1 become a child of r1a would close a loop in the tree, and any walk over the
    // children would not end. Parents are weak pointers, hence the lock() in the checks.
    drag(view.get(), onCanvas(r1->rect->center()), onCanvas(r1a->rect->center()), 8);
    EXPECT_EQ(r1a->parent.lock(), r1);
    EXPECT_EQ(r1->parent.lock(), root);
    EXPECT_TRUE(r1a->children.isEmpty());
}

TEST_F(MindMapViewTest, WhileDraggingOnlyTheNodesBoxMovesAndItsConnectorIsGone)
{
    const QRectF r1Before = *r1->rect;
    const QRectF r1aBefore = *r1a->rect;
    const QPointF from = onCanvas(r1->rect->center());
    send(view.get(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A single move, with the release held back, so the state in the middle of the drag can be
    // checked.
    send(view.get(), QEvent::MouseMove, from + QPointF(0, 150), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view->dragNode(), r1);
    // The pointer moves in canvas pixels but boxes are in map units, so the distance is divided by
    // the scale: 150 pixels are 150 units at scale 1 and would be 75 at scale 2.
    EXPECT_EQ(*r1->rect, r1Before.translated(0, 150 / view->transform().scale()));
    EXPECT_EQ(*r1a->rect, r1aBefore) << "descendants stay until the drop";
    send(view.get(), QEvent::MouseButtonRelease, from + QPointF(0, 150), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->dragNode());
}

TEST_F(MindMapViewTest, WheelZoomsAboutThePointerWithinItsBounds)
{
    struct Row {
        const char* what;
        QPoint angle;
        int notches;
        double scale;
    };
    // A notch down multiplies the scale by 0.9 and a notch up by 1.1, so three down give 0.9³ =
    // 0.729. Forty notches would reach about 0.015 or 45 unbounded, far enough past both limits to
    // show the clamp. A purely horizontal scroll has a vertical part of 0, which counts as up.
    const Row rows[] = {
        {"nominal: three notches down from 1", {0, -120}, 3, 0.729},
        {"nominal: one notch up", {0, 120}, 1, 1.1},
        {"edge: a scroll with no vertical part zooms in", {120, 0}, 1, 1.1},
        {"bound: never below 0.3", {0, -120}, 40, 0.3},
        {"bound: never above 4", {0, 120}, 40, 4.0},
    };
    for (const bool editable : {true, false}) {
        view->setEditable(editable);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (editable ? "" : " (read-only)"));
            // A default transform has scale 1 and no offset, so the pointer at (100, 100) lies
            // over map point (100, 100), the value expected after zooming, even when the scale is
            // clamped.
            view->setTransform(CanvasTransform());
            const QPointF pointer(100, 100);
            for (int i = 0; i < row.notches; ++i)
                wheel(view.get(), pointer, row.angle);
            EXPECT_NEAR(view->transform().scale(), row.scale, 1e-9);
            EXPECT_NEAR(view->transform().toMap(pointer).x(), 100, 1e-9) << "the map point stays under it";
            EXPECT_NEAR(view->transform().toMap(pointer).y(), 100, 1e-9);
        }
    }
    view->setTransform(CanvasTransform());
    wheel(view.get(), QPointF(100, 100), QPoint(0, 120));
    // To keep map point 100 under canvas point 100 at scale 1.1, the offset must be 100 - 1.1 ×
    // 100 = -10.
    EXPECT_NEAR(view->transform().offset().x(), -10, 1e-9);
    EXPECT_NEAR(view->transform().offset().y(), -10, 1e-9);
}

TEST_F(MindMapViewTest, TapsMenusAndHoverReachTheHostOnlyWhenEditable)
{
    QList<QString> events;
    QObject::connect(view.get(), &MindMapView::nodeTapped,
                     [&](const NodePtr& n) { events.append(QStringLiteral("tap %1").arg(n->id)); });
    // The handler writes the button as its enum number and the anchor as plain coordinates, so one
    // string comparison checks node, button and place together.
    QObject::connect(view.get(), &MindMapView::addButtonTapped,
                     [&](const NodePtr& n, MindMapPainter::Button b, QPointF anchor) {
                         events.append(QStringLiteral("add %1 %2 %3,%4").arg(n->id).arg(int(b)).arg(anchor.x()).arg(
                             anchor.y()));
                     });
    QObject::connect(view.get(), &MindMapView::menuRequested,
                     [&](const NodePtr& n, QPoint) { events.append(QStringLiteral("menu %1").arg(n->id)); });

    const QRectF rootBox = *root->rect;
    click(view.get(), onCanvas(r0->rect->center()));
    // This point is 10 units right of the root's box, where its add button is hit. The anchor is
    // expected in map coordinates: 400 + 100 + 10 = 510 for x, not the canvas position clicked.
    click(view.get(), onCanvas(QPointF(rootBox.right() + 10, rootBox.center().y())));
    click(view.get(), onCanvas(r0->rect->center()), Qt::RightButton);
    // A right click on empty space must add nothing, which the exact list below proves.
    click(view.get(), QPointF(2, 2), Qt::RightButton);
    // A move with no button held is a hover, not a drag.
    send(view.get(), QEvent::MouseMove, onCanvas(l0->rect->center()), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(events, (QList<QString>{QStringLiteral("tap 10"),
                                      QStringLiteral("add 1 1 %1,%2").arg(rootBox.right() + 10).arg(rootBox.center().y()),
                                      QStringLiteral("menu 10")}));
    EXPECT_EQ(view->hoverNode(), l0);
    send(view.get(), QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(view->hoverNode());

    events.clear();
    // The same gestures at the same places are repeated read-only. The painter's scene is checked
    // as well as the view, since a hover left there would still be drawn.
    view->setEditable(false);
    click(view.get(), onCanvas(r0->rect->center()));
    click(view.get(), onCanvas(r0->rect->center()), Qt::RightButton);
    send(view.get(), QEvent::MouseMove, onCanvas(l0->rect->center()), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(view->hoverNode());
    EXPECT_FALSE(view->scene().hoverNode);
}

TEST_F(MindMapViewTest, RebuildsKeepPanAndZoomButANewTreeOrACentreRequestCentres)
{
    // Pans by (50, 30) and then zooms in one notch, so that both parts of the transform differ
    // from the centred state and a reset of either would show.
    drag(view.get(), QPointF(10, 10), QPointF(60, 40));
    wheel(view.get(), QPointF(200, 200), QPoint(0, 120));
    const CanvasTransform moved = view->transform();
    view->updateAll();
    EXPECT_EQ(view->transform(), moved);
    view->recenter();
    EXPECT_NEAR(onCanvas(MindMapLayout::getTotalRect(*root).center()).x(), 400, 1e-9);
    EXPECT_DOUBLE_EQ(view->transform().scale(), moved.scale()) << "centred at the current scale";
}

TEST(MindMapViewRenderTest, ANeverShownReadOnlyCanvasRendersItsCentredMap)
{
    MindMapStyleConfig::instance().values.clear();
    NodePtr root = node(1, 21);
    add(root, node(2, 11));
    MindMapView view(nullptr, std::make_shared<FixedWidthMeasurer>());
    view.setEditable(false);
    view.setBackground(QColor(Qt::white));
    view.setRoot(root);
    // The view is given its size by the renderer alone, without show(), so layout and centring
    // must happen on that path too.
    const auto rendered = renderedOffScreen(&view, QSize(400, 200));
    ASSERT_TRUE(rendered.ok());
    EXPECT_EQ(rendered->passes, 1);
    // The image has three pixels for each widget unit: 400 × 200 becomes 1200 × 600. The sampled
    // point is therefore multiplied by 3 below.
    EXPECT_EQ(rendered->image.size(), QSize(1200, 600));
    const QPointF middle = view.transform().toCanvas(MindMapLayout::getTotalRect(*root).center());
    EXPECT_EQ(middle, QPointF(200, 100));
    // A box is 16 units larger than its text in both directions, so a point 4 units in from the
    // bottom left corner shows the box's fill and not a character.
    const QPointF rootPixel = view.transform().toCanvas(root->rect->bottomLeft() + QPointF(4, -4)) * 3;
    EXPECT_EQ(rendered->image.pixel(rootPixel.toPoint()), 0xFF3042A7u);
}

} // namespace mind_map_view_test

namespace mind_map_view_test {

// A map with both sides, marked words, a long node and a hovered node, as the page shows it; the
// picture goes to the temporary folder.
TEST(MindMapViewPictureTest, TheCanvasAsAPersonSeesIt)
{
    MindMapStyleConfig::instance().values.clear();
    auto make = [](qint64 id, const QString& text, const QString& direction = QStringLiteral("right")) {
        auto n = std::make_shared<MindMapNodeBox>();
        n->id = id;
        n->content = text;
        n->direction = direction;
        return n;
    };
    NodePtr root = make(1, QStringLiteral("长夜行"));
    NodePtr people = add(root, make(2, QStringLiteral("人物")));
    add(people, make(21, QStringLiteral("主角：林照")));
    add(people, make(22, QStringLiteral("反派：[暗线]的主人")));
    NodePtr plot = add(root, make(3, QStringLiteral("第一章[伏笔]结束")));
    add(plot, make(31, QStringLiteral("一段很长的说明文字，用来看换行是否正确：夜色渐深，城门将闭，远处传来三声钟响，"
                                      "每一声都像是落在心上。")));
    NodePtr world = add(root, make(4, QStringLiteral("世界观"), QStringLiteral("left")));
    add(world, make(41, QStringLiteral("九州"), QStringLiteral("left")));
    // A node without any text must still be laid out and drawn.
    add(world, make(42, QString(), QStringLiteral("left")));
    // A direction that is neither left nor right. As the fourth child of the root it is the one
    // read with at(3) below, where its rect must still be unset.
    add(root, make(5, QStringLiteral("不该出现"), QStringLiteral("up")));
    // No measurer is passed here, so text is measured by the view's default and box sizes depend
    // on the machine's fonts; the checks below avoid exact sizes for that reason.
    MindMapView view;
    view.setBackground(QColor(0xFFF5F6F9));
    view.setRoot(root);
    view.resize(1000, 560);
    view.show();
    // Sets the hover directly instead of sending a mouse move, so the picture does not depend on
    // where the node was placed.
    view.setHoverNode(people);
    const QImage picture = view.grab().toImage();
    EXPECT_TRUE(picture.save(QDir::temp().filePath(QStringLiteral("mindmap_canvas.png"))));
    EXPECT_FALSE(root->children.at(3)->rect) << "a node of another direction is not placed";
    // The long note is the first child of the second branch; its box must wrap at 400 units or
    // less instead of growing with the text.
    EXPECT_LE(root->children.at(1)->children.first()->width, 400.0);
}

} // namespace mind_map_view_test
