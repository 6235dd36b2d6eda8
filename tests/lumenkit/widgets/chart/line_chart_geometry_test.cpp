/*
 * Checks the arithmetic that places a line chart's axes, labels, grid lines, points and value
 * texts against numbers worked out by hand. The helpers build axes whose labels are ready, and the
 * fake measurer derives widths from text length, 6 per character and 14 per line unless a test
 * asks otherwise. One test follows a whole 350 by 200 canvas through layout(); others call single
 * steps such as measureXLabel() and placeYLabel() with the x step of 152.5 or the y step of 34
 * found there.
 */
#include "lumenkit/widgets/chart/line_chart_geometry.h"

#include "fake_chart_text_measurer.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Builds an x axis with its labels filled in. The constructor's builder gives each label a span of
// 3 steps; for another span the builder is swapped before initLabels() runs, because the labels
// are made from the builder set at that moment.
XAxis xAxisOf(QStringList texts, qreal span = 3, qreal angle = 0)
{
    XAxis axis([texts](int i) { return Label{texts.value(i), 3}; }, int(texts.size()), angle);
    if (span != 3)
        axis.labelBuilder = [texts, span](int i) { return Label{texts.value(i), span}; };
    axis.initLabels();
    return axis;
}

// The axis has no usable range until initLabels() has made its six labels, at 0 to 5 steps; a step
// of 20 gives 0 to 100.
YAxis yAxisOf(double step)
{
    YAxis axis(step);
    axis.initLabels();
    return axis;
}

// Room outside the canvas on the left and on the right: with a canvas 350 wide, end labels may
// spill from -10 to 370.
const ChartRoom kAttached{10, 20};

TEST(LineChartGeometryTest, YLabelColumnIsTheWidestDrawnLabelBetween20And50)
{
    const FakeChartTextMeasurer measurer(5);
    struct Row {
        const char* name;
        QList<Label> labels;
        qreal width;
    };
    // At 5 per character, 7 characters make 35 and 12 make 60, which is cut to 50. An empty text
    // or a span of 0 takes a label out of the comparison, so only "12" is left at 10, which widens
    // to 20.
    const Row rows[] = {
        {"narrow labels widen to the minimum", {{"1", 1}, {"20", 1}}, 20},
        {"a 35-wide label", {{"1234567", 1}}, 35},
        {"exactly the maximum", {{"1234567890", 1}}, 50},
        {"wider labels are cut to the maximum", {{"123456789012", 1}}, 50},
        {"hidden labels do not count", {{"", 1}, {"123456789012", 0}, {"12", 1}}, 20},
        {"no labels", {}, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YAxis axis(20);
        axis.labels = row.labels;
        EXPECT_DOUBLE_EQ(LineChartGeometry::yLabelColumnWidth(axis, measurer), row.width);
    }
}

TEST(LineChartGeometryTest, YAxisLabelsAreTheStepsWrittenShort)
{
    const YAxis axis = yAxisOf(296);
    QStringList texts;
    for (const Label& label : axis.labels)
        texts << label.text;
    EXPECT_EQ(texts, QStringList({"0", "296", "592", "888", "1184", "1480"}));
    EXPECT_DOUBLE_EQ(axis.range(), 1480);
    EXPECT_EQ(yAxisOf(0.5).labels.at(3).text, "1.5");
}

TEST(LineChartGeometryTest, CanvasDividesIntoLabelColumnBandAndDataRectangle)
{
    const FakeChartTextMeasurer measurer;
    const ChartLayout layout = LineChartGeometry::layout(xAxisOf({"03/05", "03/06", "03/07"}), yAxisOf(20),
                                                         QSizeF(350, 200), kAttached, measurer);
    // The widest label, "100", is 18 and widens to 20; the axis stands 4 further right. The data
    // begins after the 1-wide axis line and 10 of start padding, at 35, and ends 10 before the
    // edge, at 340, so two steps share 305.
    EXPECT_DOUBLE_EQ(layout.yLabelWidth, 20);
    EXPECT_DOUBLE_EQ(layout.axisX, 24);
    EXPECT_DOUBLE_EQ(layout.xStep, 152.5);
    // From the bottom up: one text line of 14 plus 4 makes the band of 18, the 1-wide axis line is
    // centred on 181.5, and the data ends at 181. With 11 kept free at the top, five steps share
    // 170, 34 each.
    EXPECT_DOUBLE_EQ(layout.labelBand, 14);
    EXPECT_DOUBLE_EQ(layout.xAxisBand, 18);
    EXPECT_EQ(layout.xAxisLine, QLineF(24, 181.5, 350, 181.5));
    EXPECT_DOUBLE_EQ(layout.yBottom, 181);
    EXPECT_DOUBLE_EQ(layout.yStep, 34);
    EXPECT_EQ(layout.yAxisLine, QLineF(24.5, 0, 24.5, 181));
    EXPECT_EQ(layout.dataRect, QRectF(QPointF(35, 11), QPointF(340, 181)));

    ASSERT_EQ(layout.xLabels.size(), 3u);
    struct XRow {
        const char* name;
        qreal left, right, width, x;
    };
    // The first label has 34.5 + 10 = 44.5 to its left, doubled to 89; the last has 10 + 20 = 30
    // to its right, doubled to 60. The middle one takes 3 × 152.5, even where that runs past the
    // canvas.
    const XRow xRows[] = {
        {"first: centred in twice its room (grid x + left padding)", -10, 79, 89, 34.5},
        {"middle: its full span of three steps", 187 - 228.75, 187 + 228.75, 457.5, 187},
        {"last: centred on the axis end, in twice end padding + right padding", 310, 370, 60, 339.5},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(xRows[i].name);
        ASSERT_TRUE(layout.xLabels[i]);
        EXPECT_DOUBLE_EQ(layout.xLabels[i]->left, xRows[i].left);
        EXPECT_DOUBLE_EQ(layout.xLabels[i]->right, xRows[i].right);
        EXPECT_DOUBLE_EQ(layout.xLabels[i]->width, xRows[i].width);
        EXPECT_DOUBLE_EQ(layout.xLabels[i]->x, xRows[i].x);
        EXPECT_DOUBLE_EQ(layout.xLabels[i]->height, 14);
        EXPECT_EQ(layout.xLabels[i]->align, Qt::AlignHCenter);
    }
    ASSERT_EQ(layout.xGridLines.size(), 3u);
    EXPECT_EQ(layout.xGridLines[0], QLineF(35, 11, 35, 181));
    EXPECT_EQ(layout.xGridLines[2], QLineF(340, 11, 340, 181));

    ASSERT_EQ(layout.yLabels.size(), 6u);
    ASSERT_TRUE(layout.yLabels[0] && layout.yLabels[2] && layout.yLabels[5]);
    // The lowest label has no room below the axis, so its text ends at 181. Label 2 is centred on
    // 181 - 68 = 113 and starts at 106. The clips reach half a step, 17, towards the next label.
    EXPECT_EQ(layout.yLabels[0]->topLeft, QPointF(0, 167));
    EXPECT_EQ(layout.yLabels[0]->clip, QRectF(QPointF(0, 164), QPointF(20, 181)));
    EXPECT_EQ(layout.yLabels[2]->topLeft, QPointF(0, 106));
    EXPECT_EQ(layout.yLabels[5]->topLeft, QPointF(0, 4));
    EXPECT_EQ(layout.yLabels[5]->clip, QRectF(QPointF(0, 0), QPointF(20, 28)));
    // The lowest grid line is left out (no room below it); the last is a quarter longer.
    ASSERT_EQ(layout.yGridLines.size(), 5u);
    EXPECT_EQ(layout.yGridLines[0], QLineF(25, 147, 340, 147));
    EXPECT_EQ(layout.yGridLines[4], QLineF(25, 11, 340.25, 11));
}

TEST(LineChartGeometryTest, StepsAndGridLinesAtTheBoundaries)
{
    const FakeChartTextMeasurer measurer;
    {
        SCOPED_TRACE("a single x label divides by 1, not 0");
        const ChartLayout layout =
            LineChartGeometry::layout(xAxisOf({"2025"}), yAxisOf(20), QSizeF(350, 200), kAttached, measurer);
        EXPECT_DOUBLE_EQ(layout.xStep, 305);
        ASSERT_EQ(layout.xLabels.size(), 1u);
        ASSERT_TRUE(layout.xLabels[0]);
        EXPECT_DOUBLE_EQ(layout.xLabels[0]->left, -10);
    }
    {
        SCOPED_TRACE("x start padding 0 leaves out the first vertical grid line");
        XAxis axis = xAxisOf({"a", "b", "c"});
        axis.startPadding = 0;
        const ChartLayout layout = LineChartGeometry::layout(axis, yAxisOf(20), QSizeF(350, 200), kAttached, measurer);
        ASSERT_EQ(layout.xGridLines.size(), 2u);
        EXPECT_DOUBLE_EQ(layout.xGridLines[0].x1(), 24 + layout.xStep + 1);
    }
    {
        SCOPED_TRACE("y start padding above 0 draws the lowest grid line");
        YAxis axis = yAxisOf(20);
        axis.startPadding = 5;
        const ChartLayout layout = LineChartGeometry::layout(xAxisOf({"a", "b"}), axis, QSizeF(350, 200), kAttached, measurer);
        ASSERT_EQ(layout.yGridLines.size(), 6u);
        EXPECT_DOUBLE_EQ(layout.yGridLines[0].y1(), layout.yBottom - 5);
    }
    // Label column, gap, axis line and paddings use up 45, so a canvas of 45 gives a step of
    // exactly 0 and the narrower ones a negative step. The band keeps its 4 although no label was
    // measured.
    for (qreal width : {45.0, 30.0, 0.0}) {
        SCOPED_TRACE(QStringLiteral("an x step ≤ 0 measures no x label, canvas %1 wide").arg(width).toStdString());
        const ChartLayout layout = LineChartGeometry::layout(xAxisOf({"03/05", "03/06", "03/07"}), yAxisOf(20),
                                                             QSizeF(width, 200), kAttached, measurer);
        EXPECT_LE(layout.xStep, 0);
        EXPECT_TRUE(layout.xLabels.empty());
        EXPECT_DOUBLE_EQ(layout.labelBand, 0);
        EXPECT_DOUBLE_EQ(layout.xAxisBand, 4);
    }
    {
        SCOPED_TRACE("no x labels: the axis line lies on the bottom");
        const ChartLayout layout =
            LineChartGeometry::layout(xAxisOf({}), yAxisOf(20), QSizeF(350, 200), kAttached, measurer);
        // An axis without labels drops even that 4, so the line is centred on 199.5 and the data
        // ends at 199.
        EXPECT_EQ(layout.xAxisLine, QLineF(24, 199.5, 350, 199.5));
        EXPECT_DOUBLE_EQ(layout.yBottom, 199);
    }
}

TEST(LineChartGeometryTest, XLabelsAtTheEndsFitTheirRoom)
{
    const FakeChartTextMeasurer measurer;
    const qreal x = 34.5, step = 152.5, bottom = 200, right = 350;
    struct Row {
        const char* name;
        int index;
        QString text;
        Qt::Alignment labelAlign;
        qreal left, right, height;
        Qt::Alignment align;
    };
    const QString wide = QStringLiteral("0123456789012345"); // 96 wide: two lines in 89 or 60
    // A width of 89 holds 14 characters and 60 holds 10, so the 16 of the wide text would wrap
    // when centred. The label then gives up centring for the larger room, 273.25 at the start or
    // 258.75 at the end, where one line is enough and the height stays 14.
    const Row rows[] = {
        {"first, one line at twice its room: centred on its grid point", 0, "03/05", Qt::AlignHCenter, -10, 79, 14,
         Qt::AlignHCenter},
        {"first, wrapping at twice its room: left-aligned from the view edge to half its span", 0, wide,
         Qt::AlignHCenter, -10, x + 228.75, 14, Qt::AlignLeft},
        {"first, not centred: from the view edge to half its span", 0, "03/05", Qt::AlignRight, -10, x + 228.75, 14,
         Qt::AlignRight},
        {"last, wrapping at twice its room: from half its span to the view edge", 2, wide, Qt::AlignHCenter,
         340 - 228.75, 370, 14, Qt::AlignLeft},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XAxis axis = xAxisOf({row.text, row.text, row.text});
        axis.labelAlign = row.labelAlign;
        const qreal gridX = x + row.index * step;
        const auto info = LineChartGeometry::measureXLabel(axis, row.index, gridX, step, bottom, right, right,
                                                           kAttached, measurer);
        ASSERT_TRUE(info);
        EXPECT_DOUBLE_EQ(info->left, row.left);
        EXPECT_DOUBLE_EQ(info->right, row.right);
        EXPECT_DOUBLE_EQ(info->height, row.height);
        EXPECT_EQ(info->align, row.align);
    }
    {
        SCOPED_TRACE("a middle label that wraps in its span turns left-aligned and two lines high");
        const XAxis axis = xAxisOf({"a", "03/05", "c"}, 0.1);
        const auto info = LineChartGeometry::measureXLabel(axis, 1, 187, step, bottom, right, right, kAttached, measurer);
        ASSERT_TRUE(info);
        // A span of 0.1 steps is 15.25 wide and holds two characters a line. Five characters would
        // need three lines, but the height of 28 shows the limit of two.
        EXPECT_DOUBLE_EQ(info->height, 28);
        EXPECT_EQ(info->align, Qt::AlignLeft);
    }
    {
        SCOPED_TRACE("detached from a view the first label has no padding to spill into");
        const auto info = LineChartGeometry::measureXLabel(xAxisOf({"03/05", "b"}), 0, x, step, bottom, right, right,
                                                           ChartRoom{}, measurer);
        ASSERT_TRUE(info);
        // Without outside room only the 34.5 inside the canvas counts, doubled to 69.
        EXPECT_DOUBLE_EQ(info->left, 0);
        EXPECT_DOUBLE_EQ(info->right, 69);
    }
    for (const Label& hidden : {Label{"", 3}, Label{"03/05", 0}, Label{"03/05", -1}}) {
        XAxis axis([hidden](int) { return hidden; }, 3);
        axis.initLabels();
        EXPECT_FALSE(LineChartGeometry::measureXLabel(axis, 1, 187, step, bottom, right, right, kAttached, measurer));
    }
}

TEST(LineChartGeometryTest, TurnedLabelsNeedTheHeightOfTheirTurnedBox)
{
    const FakeChartTextMeasurer measurer;
    QStringList texts;
    for (int i = 0; i < 8; ++i)
        texts << QStringLiteral("03/%1").arg(5 + i, 2, 10, QChar('0'));
    texts[3] = QStringLiteral("2025/03/05 周三"); // 13 characters, 78 wide
    const ChartLayout layout = LineChartGeometry::layout(xAxisOf(texts, 3, std::numbers::pi / 4), yAxisOf(20),
                                                         QSizeF(350, 200), kAttached, measurer);
    // At 45 degrees sine and cosine are equal, so a text of width w and height h needs (w + h) ×
    // s: about 31 for the 30-wide dates and 65 for the 78-wide text. The band takes the tallest.
    const qreal s = std::sin(std::numbers::pi / 4);
    ASSERT_EQ(layout.xLabels.size(), 8u);
    ASSERT_TRUE(layout.xLabels[0] && layout.xLabels[3]);
    EXPECT_NEAR(layout.xLabels[0]->height, 30 * s + 14 * s, 1e-9);
    EXPECT_NEAR(layout.xLabels[3]->height, 78 * s + 14 * s, 1e-9);
    EXPECT_NEAR(layout.labelBand, 78 * s + 14 * s, 1e-9);
    // Turned labels may draw across the whole view, its padding included.
    EXPECT_DOUBLE_EQ(layout.xLabels[3]->left, -10);
    EXPECT_DOUBLE_EQ(layout.xLabels[3]->right, 370);
}

TEST(LineChartGeometryTest, YLabelsKeepInsideTheirRoom)
{
    const FakeChartTextMeasurer measurer; // text height 14
    struct Row {
        const char* name;
        int index;
        qreal yStep, startPadding, endPadding;
        qreal top, clipTop, clipBottom; // relative to y
    };
    // Towards a neighbour a label may reach half a step, 17 or 5; on the outer side of the lowest
    // or highest label the padding sets the limit. In the fourth row the top stops at -5 and the
    // 14-high text ends at 9, within the 20 below. In the seventh the bottom stops at 5, so the
    // top is 5 - 14 = -9.
    const Row rows[] = {
        {"lowest, no room below: bottom on the grid line", 0, 34, 0, 11, -14, -17, 0},
        {"lowest, room below for half the text: centred", 0, 34, 10, 11, -7, -17, 7},
        {"lowest, text taller than its room: top at half the step", 0, 10, 0, 11, -5, -5, 0},
        {"lowest, much room below, little above: hangs down from half the step", 0, 10, 20, 11, -5, -5, 9},
        {"highest, room above for half the text: centred", 5, 34, 0, 11, -7, -11, 17},
        {"highest, little room above: top at the room", 5, 34, 0, 3, -3, -3, 17},
        {"highest, much room above, little below: ends half a step below", 5, 10, 0, 20, -9, -20, 5},
        {"highest, no room above: top on the grid line", 5, 10, 0, 0, 0, 0, 5},
        {"middle, fits its step: centred", 2, 34, 0, 11, -7, -17, 17},
        {"middle, taller than its step: top at half the step", 2, 10, 0, 11, -5, -5, 5},
    };
    const qreal y = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YAxis axis = yAxisOf(20);
        axis.startPadding = row.startPadding;
        axis.endPadding = row.endPadding;
        const auto placement = LineChartGeometry::placeYLabel(axis, row.index, 24, 20, y, row.yStep, measurer);
        ASSERT_TRUE(placement);
        EXPECT_DOUBLE_EQ(placement->topLeft.y() - y, row.top);
        EXPECT_DOUBLE_EQ(placement->clip.top() - y, row.clipTop);
        EXPECT_DOUBLE_EQ(placement->clip.bottom() - y, row.clipBottom);
        EXPECT_DOUBLE_EQ(placement->clip.left(), 0);
        EXPECT_DOUBLE_EQ(placement->clip.right(), 20);
        EXPECT_EQ(placement->align, Qt::AlignRight);
    }
    YAxis wide = yAxisOf(20);
    // Six characters are 36 wide in a column of 20, three to a line: two lines, 28 high, still
    // centred on y but left-aligned.
    wide.labels[1].text = QStringLiteral("123456");
    const auto wrapped = LineChartGeometry::placeYLabel(wide, 1, 24, 20, y, 34, measurer);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->align, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(wrapped->topLeft.y(), y - 14);
    wide.labels[1].span = 0;
    EXPECT_FALSE(LineChartGeometry::placeYLabel(wide, 1, 24, 20, y, 34, measurer));
    // A y step of 0 leaves no room, so even a visible label gets no placement.
    EXPECT_FALSE(LineChartGeometry::placeYLabel(wide, 2, 24, 20, y, 0, measurer));
}

TEST(LineChartGeometryTest, PointsSitByValueOnTheDataRectangle)
{
    const QRectF rect(QPointF(35, 11), QPointF(340, 181));
    const YAxis axis = yAxisOf(20); // 0 … 100
    struct Row {
        const char* name;
        double value;
        int index;
        QPointF at;
    };
    // The rectangle is 170 high for a range of 100, so 50 lies 85 above 181. Values are not
    // clamped: 120 lies 204 above it, at -23, outside the rectangle.
    const Row rows[] = {
        {"zero on the bottom", 0, 0, {35, 181}},
        {"half way", 50, 1, {187.5, 96}},
        {"the axis top", 100, 2, {340, 11}},
        {"above the axis top", 120, 2, {340, -23}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LineChartGeometry::entityPosition(row.value, row.index, rect, 152.5, axis), row.at);
    }
    YAxis unbuilt(20);
    // An axis whose labels were not made has no range to divide by, and its value falls on the
    // bottom edge.
    EXPECT_EQ(LineChartGeometry::entityPosition(50, 1, rect, 152.5, unbuilt), QPointF(187.5, 181));
    const YAxis huge = yAxisOf(2e11); // counters from a synced record far beyond 32 bits
    EXPECT_EQ(LineChartGeometry::entityPosition(5e11, 0, rect, 152.5, huge), QPointF(35, 96));
}

TEST(LineChartGeometryTest, CurveGrowsAlongItsLengthAndTextsFlipBelowTheTop)
{
    const QPainterPath path = LineChartGeometry::horizontalBezierPath({{0, 100}, {100, 0}, {200, 100}});
    // One move and two curves of three elements each. Both control points of a curve share the x
    // midway between its ends and keep the heights of the ends, which makes the curve level at
    // each point.
    ASSERT_EQ(path.elementCount(), 7);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(50, 100));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(50, 0));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(100, 0));
    EXPECT_TRUE(LineChartGeometry::horizontalBezierPath({{5, 5}}).isEmpty());

    // On a level line length equals x, so progress 0.25 of 200 must give 50.
    const QPainterPath flat = LineChartGeometry::horizontalBezierPath({{0, 50}, {100, 50}, {200, 50}});
    for (auto [progress, x] : {std::pair{0.5, 100.0}, {0.25, 50.0}, {1.0, 200.0}, {0.0, 0.0}}) {
        SCOPED_TRACE(progress);
        ASSERT_TRUE(LineChartGeometry::headX(flat, progress));
        EXPECT_NEAR(*LineChartGeometry::headX(flat, progress), x, 1e-6);
    }
    EXPECT_FALSE(LineChartGeometry::headX(QPainterPath(), 0.5));

    // The text goes 8 above the point: 50 - 8 - 14 = 28. At y 20 that would be -2, past the limit
    // of 11, so it flips below to 20 + 8 = 28. At 33 it comes to exactly 11 and stays above.
    EXPECT_DOUBLE_EQ(LineChartGeometry::valueTextTop({100, 50}, 8, 14, 11), 28);
    EXPECT_DOUBLE_EQ(LineChartGeometry::valueTextTop({100, 20}, 8, 14, 11), 28);
    EXPECT_DOUBLE_EQ(LineChartGeometry::valueTextTop({100, 33}, 8, 14, 11), 11);
    EXPECT_DOUBLE_EQ(LineChartGeometry::valueTextTop({100, 20}, 4, 14, 0), 2);
}

} // namespace
