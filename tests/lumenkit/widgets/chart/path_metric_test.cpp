/*
 * Checks that a path can be measured by length, giving the point at a length and the piece between
 * two lengths. A metric is made from a path's first contour, and making one can fail, so tests
 * check it before use. Straight lines are compared with exact figures, curves with QPainterPath's
 * own measurements within a small tolerance.
 */
#include "lumenkit/utils/path_metric.h"

#include <gtest/gtest.h>

namespace {

TEST(PathMetricTest, PointAtALengthAlongLinesAndCurves)
{
    QPainterPath lines(QPointF(0, 0));
    lines.lineTo(30, 40); // 50 long
    lines.lineTo(30, 90); // 50 more
    const auto metric = PathMetric::ofFirstContour(lines);
    ASSERT_TRUE(metric);
    EXPECT_DOUBLE_EQ(metric->length(), 100);
    struct Row {
        qreal at;
        QPointF point;
    };
    // Lengths past either end are held to the path: 140 gives the end and -5 the start. Within it,
    // 25 is half of the first line and so half of (30, 40).
    for (const Row& row : {Row{0, {0, 0}}, Row{25, {15, 20}}, Row{50, {30, 40}}, Row{75, {30, 65}},
                           Row{100, {30, 90}}, Row{140, {30, 90}}, Row{-5, {0, 0}}}) {
        SCOPED_TRACE(row.at);
        EXPECT_NEAR(metric->pointAt(row.at).x(), row.point.x(), 1e-6);
        EXPECT_NEAR(metric->pointAt(row.at).y(), row.point.y(), 1e-6);
    }

    // A symmetric S curve: half its length lies at its centre.
    QPainterPath curve(QPointF(0, 0));
    curve.cubicTo(QPointF(50, 0), QPointF(50, 100), QPointF(100, 100));
    const auto curveMetric = PathMetric::ofFirstContour(curve);
    ASSERT_TRUE(curveMetric);
    EXPECT_NEAR(curveMetric->length(), curve.length(), 1e-6);
    EXPECT_NEAR(curveMetric->pointAt(curveMetric->length() / 2).x(), 50, 0.01);
    EXPECT_NEAR(curveMetric->pointAt(curveMetric->length() / 2).y(), 50, 0.01);
}

TEST(PathMetricTest, PiecesBetweenTwoLengthsHaveTheirLength)
{
    QPainterPath path(QPointF(0, 0));
    path.cubicTo(QPointF(50, 0), QPointF(50, 80), QPointF(100, 80));
    path.cubicTo(QPointF(150, 80), QPointF(150, 10), QPointF(200, 10));
    const auto metric = PathMetric::ofFirstContour(path);
    ASSERT_TRUE(metric);
    const qreal total = metric->length();
    struct Row {
        const char* name;
        qreal s, e;
    };
    // 30 and 80 percent of the length fall on either side of the join, so that piece has to be put
    // together from parts of both curves.
    for (const Row& row : {Row{"whole", 0, total}, Row{"inside the first curve", 10, 40},
                           Row{"across both curves", total * 0.3, total * 0.8}, Row{"the first half", 0, total / 2}}) {
        SCOPED_TRACE(row.name);
        const QPainterPath piece = metric->extract(row.s, row.e);
        EXPECT_NEAR(piece.length(), row.e - row.s, 0.05);
        EXPECT_NEAR(piece.pointAtPercent(0).x(), metric->pointAt(row.s).x(), 0.05);
        EXPECT_NEAR(piece.pointAtPercent(1).y(), metric->pointAt(row.e).y(), 0.05);
    }
    // A piece with no length, or with its ends reversed, is empty.
    EXPECT_TRUE(metric->extract(40, 40).isEmpty());
    EXPECT_TRUE(metric->extract(50, 10).isEmpty());
}

TEST(PathMetricTest, OnlyTheFirstContourCountsAndAMoveAloneIsNone)
{
    QPainterPath path(QPointF(0, 0));
    path.lineTo(30, 40);
    path.moveTo(100, 100);
    path.lineTo(200, 100);
    ASSERT_TRUE(PathMetric::ofFirstContour(path));
    EXPECT_DOUBLE_EQ(PathMetric::ofFirstContour(path)->length(), 50);
    EXPECT_FALSE(PathMetric::ofFirstContour(QPainterPath()));
    // A path with only a starting point has no length to measure, so it yields no metric, just
    // like an empty one.
    EXPECT_FALSE(PathMetric::ofFirstContour(QPainterPath(QPointF(5, 5))));
}

} // namespace
