// The canvas view transform: map and canvas points, zooming about a point that keeps its map point
// in place, the scale bounds, and centring a map point.
#include "app/widgets/canvas_transform.h"

#include <gtest/gtest.h>

namespace {

// Each coordinate is compared on its own with an absolute tolerance, since dividing by a scale and
// multiplying back need not return the same bits.
void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(CanvasTransformTest, MapAndCanvasPointsAreInverse)
{
    // A canvas point is the map point times the scale plus the offset: x is 10 × 2 + 30 = 50 and y
    // is 10 × 2 - 20 = 0. Sizes take the scale alone, so 10 × 5 becomes 20 × 10.
    const CanvasTransform t(QPointF(30, -20), 2.0);
    expectNear(t.toCanvas(QPointF(10, 10)), QPointF(50, 0));
    expectNear(t.toMap(QPointF(50, 0)), QPointF(10, 10));
    EXPECT_EQ(t.toCanvas(QRectF(0, 0, 10, 5)), QRectF(30, -20, 20, 10));
    EXPECT_EQ(t.toMap(QRectF(30, -20, 20, 10)), QRectF(0, 0, 10, 5));
    expectNear(t.transform().map(QPointF(10, 10)), QPointF(50, 0));
}

TEST(CanvasTransformTest, ZoomKeepsTheMapPointUnderTheFocalPointWithinTheBounds)
{
    struct Row {
        const char* what;
        QPointF offset;
        double scale;
        QPointF focal;
        double factor;
        double scaleAfter;
        QPointF offsetAfter;
    };
    // The offset afterwards is the focal point minus its map point times the new scale. In the
    // third row 0.31 × 0.9 = 0.279 is raised to 0.3; the focal x of 10 stands for map x 10 / 0.31,
    // which gives 10 - 10 / 0.31 × 0.3.
    const Row rows[] = {
        {"nominal: zoom in about (100, 100)", {0, 0}, 1.0, {100, 100}, 1.1, 1.1, {-10, -10}},
        {"nominal: zoom out about the origin keeps the offset", {5, 5}, 1.0, {5, 5}, 0.9, 0.9, {5, 5}},
        {"bound: never below 0.3", {0, 0}, 0.31, {10, 0}, 0.9, 0.3, {10 - 10 / 0.31 * 0.3, 0}},
        {"bound: never above 4", {0, 0}, 3.9, {0, 39}, 1.1, 4.0, {0, 39 - 10 * 4.0}},
        {"bound: at the bound nothing moves", {7, 7}, 4.0, {100, 50}, 1.1, 4.0, {7, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CanvasTransform t(row.offset, row.scale);
        // Read before zooming, because zoomBy changes the transform that gives this point its
        // meaning.
        const QPointF mapPoint = t.toMap(row.focal);
        t.zoomBy(row.focal, row.factor);
        EXPECT_NEAR(t.scale(), row.scaleAfter, 1e-12);
        expectNear(t.offset(), row.offsetAfter);
        expectNear(t.toCanvas(mapPoint), row.focal);
    }
}

TEST(CanvasTransformTest, ThreeNotchesOutFromOneGive0729)
{
    CanvasTransform t;
    for (int i = 0; i < 3; ++i)
        t.zoomBy(QPointF(0, 0), 0.9);
    // 0.9 × 0.9 × 0.9 = 0.729 stays above the lower bound of 0.3, so no step is clamped.
    EXPECT_NEAR(t.scale(), 0.729, 1e-12);
}

TEST(CanvasTransformTest, ScaleIsClampedAtCreationAndWhenSetAndBoundsAreTheCallers)
{
    EXPECT_DOUBLE_EQ(CanvasTransform({}, 0.1).scale(), 0.3);
    EXPECT_DOUBLE_EQ(CanvasTransform({}, 9).scale(), 4.0);
    CanvasTransform t({}, 1.0, 0.5, 2.0);
    t.setScale(0.2);
    EXPECT_DOUBLE_EQ(t.scale(), 0.5);
    t.setScale(3);
    EXPECT_DOUBLE_EQ(t.scale(), 2.0);
}

TEST(CanvasTransformTest, CentringShowsTheMapPointInTheMiddleAtTheCurrentScale)
{
    // The root alone, 100 × 36 at (400, 300), on a canvas of 800 × 600.
    CanvasTransform t;
    // The centre of the rectangle is (450, 318) and the middle of the canvas (400, 300), so at
    // scale 1 the offset is their difference.
    t.centerOn(QRectF(400, 300, 100, 36).center(), QSizeF(800, 600));
    expectNear(t.offset(), QPointF(-50, -18));
    t.setScale(2);
    t.centerOn(QPointF(100, 100), QSizeF(800, 600));
    expectNear(t.toCanvas(QPointF(100, 100)), QPointF(400, 300));
}

} // namespace
