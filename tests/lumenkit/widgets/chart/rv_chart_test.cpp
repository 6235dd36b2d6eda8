/*
 * Checks a line chart from touch and drawing up to the widget that animates it. A delegate holds
 * the lines, lays them out and paints them; painting writes each point's position into the data,
 * and taps are matched against those positions, so a chart must be painted before its points can
 * be hit where they appear. The widget starts growing the line at the first paint, and a redraw
 * asked of the delegate finishes it at once, which is why tests read isAnimating() to tell whether
 * a redraw took place.
 */
#include "lumenkit/widgets/chart/rv_chart.h"

#include "fake_chart_text_measurer.h"
#include "support/wait_until.h"

#include "lumenkit/utils/path_metric.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

namespace {

// The position is a rectangle of no size whose corner is the point. Touch tests give it directly;
// elsewhere it stays at (0, 0) until a draw fills it in.
LineEntity entityAt(int index, double value, QPointF position = {})
{
    LineEntity entity;
    entity.value = value;
    entity.xIndex = index;
    entity.valueText = QString::number(value);
    entity.position = QRectF(position, QSizeF(0, 0));
    return entity;
}

LineData lineOf(QList<LineEntity> entities)
{
    LineData line;
    line.entities = std::move(entities);
    line.lineColors = {QColor::fromRgba(0xFF3F7CFF)};
    line.fillColors = {QColor::fromRgba(0x993F7CFF), QColor::fromRgba(0x0D3F7CFF)};
    return line;
}

// The y axis steps by 20, so it runs from 0 to 100, and the fixed-width measurer keeps the layout
// the same whichever fonts are installed.
std::unique_ptr<RvLineChartDelegate> delegateOf(QList<LineData> lines, int xLabels = 3)
{
    XAxis xAxis([](int i) { return Label{QStringLiteral("03/%1").arg(5 + i, 2, 10, QChar('0')), 3}; }, xLabels);
    auto delegate = std::make_unique<RvLineChartDelegate>(std::move(lines), LineChartDataRender{},
                                                          LineCharGestureHandler{}, std::move(xAxis), YAxis(20));
    delegate->setTextMeasurer(std::make_shared<FakeChartTextMeasurer>());
    return delegate;
}

// A delegate detached from any view, its handler attached to it, as the handler's own tests need.
std::unique_ptr<RvLineChartDelegate> detachedDelegate(QList<LineData> lines)
{
    auto delegate = delegateOf(std::move(lines));
    delegate->attachChart(nullptr);
    return delegate;
}

TEST(LineCharGestureHandlerTest, APointWithin10OnBothAxesIsTouched)
{
    struct Row {
        const char* name;
        QPointF tap;
        bool hit;
    };
    // The reach is a square, not a circle: (110, 40) is about 14 away in a straight line and still
    // counts.
    const Row rows[] = {
        {"on the point", {100, 50}, true},
        {"10 away on both axes", {110, 40}, true},
        {"10 away the other way", {90, 60}, true},
        {"10.01 away on x", {110.01, 50}, false},
        {"10.01 away on y", {100, 39.99}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto delegate = detachedDelegate({lineOf({entityAt(0, 1, {100, 50})})});
        const auto result = delegate->gestureHandler().getTouchData(row.tap);
        EXPECT_EQ(bool(result), row.hit);
    }
}

TEST(LineCharGestureHandlerTest, EachLineGivesItsFirstPointUnderTheTap)
{
    // The tap reaches both points of the first line, and the earlier one wins. In the second line
    // (0, 0) is out of reach and (95, 45) is 5 away on each axis, so its value 4 is given.
    auto delegate = detachedDelegate({lineOf({entityAt(0, 1, {100, 50}), entityAt(1, 2, {105, 55})}),
                                      lineOf({entityAt(0, 3, {0, 0}), entityAt(1, 4, {95, 45})})});
    const auto result = delegate->gestureHandler().getTouchData({100, 50});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 2);
    EXPECT_EQ(result->at(0).value, 1);
    EXPECT_EQ(result->at(1).value, 4);

    auto empty = detachedDelegate({});
    EXPECT_FALSE(empty->gestureHandler().getTouchData({0, 0}));
    // A handler that belongs to no delegate has no data to search and gives nothing.
    LineCharGestureHandler loose;
    EXPECT_FALSE(loose.getTouchData({0, 0}));
}

class RvChartTest : public ::testing::Test {
protected:
    // A chart painted once, so its points have their positions and its animation has started.
    std::unique_ptr<RvChart> shownChart(std::unique_ptr<RvLineChartDelegate> delegate)
    {
        auto chart = std::make_unique<RvChart>(std::move(delegate));
        chart->resize(380, 220);
        chart->grab();
        return chart;
    }
    // Point positions count from the canvas corner and mouse events from the widget's, so the
    // padding is added. Call it after a paint, since before that the positions are still (0, 0).
    QPointF tapPointOf(const RvChart& chart, int line, int entity)
    {
        return chart.delegate()->data().at(line).entities.at(entity).position.topLeft()
               + QPointF(RvChart::padding().left(), RvChart::padding().top());
    }
};

TEST_F(RvChartTest, DrawingGrowsOver500MsAndADelegateUpdatePaintsItFinishedAtOnce)
{
    auto chart = shownChart(delegateOf({lineOf({entityAt(0, 10), entityAt(1, 40), entityAt(2, 90)})}));
    EXPECT_TRUE(chart->isAnimating());
    EXPECT_LT(chart->progress(), 1);
    ASSERT_TRUE(waitUntil([&] { return chart->progress() > 0 && chart->progress() < 1; }, 2000));

    // The wait above ends part way through the growth, so this would catch an update that let the
    // animation run on.
    chart->delegate()->update();
    EXPECT_FALSE(chart->isAnimating());
    EXPECT_DOUBLE_EQ(chart->progress(), 1);

    // A new delegate grows again from 0 at its first paint.
    chart->setDelegate(delegateOf({lineOf({entityAt(0, 5), entityAt(1, 6)})}));
    EXPECT_DOUBLE_EQ(chart->progress(), 0);
    chart->grab();
    EXPECT_TRUE(chart->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return !chart->isAnimating(); }, 3000));
    EXPECT_DOUBLE_EQ(chart->progress(), 1);
}

TEST_F(RvChartTest, TapsChooseClearAndSurviveANewDelegate)
{
    auto chart = shownChart(delegateOf({lineOf({entityAt(0, 10), entityAt(1, 40), entityAt(2, 90)})}));
    ASSERT_TRUE(chart->isAnimating());

    {
        SCOPED_TRACE("a tap on empty space with no previous choice does not redraw");
        chart->onTapDown(QPointF(370, 5));
        chart->onTapUp();
        // Still animating means no redraw happened, since a redraw would have set the chart to
        // finished.
        EXPECT_TRUE(chart->isAnimating());
        EXPECT_FALSE(chart->delegate()->gestureHandler().touchResult());
    }
    {
        SCOPED_TRACE("a tap on a point chooses it and redraws at once");
        const QPointF at = tapPointOf(*chart, 0, 1);
        QTest::mouseClick(chart.get(), Qt::LeftButton, {}, at.toPoint());
        ASSERT_TRUE(chart->delegate()->gestureHandler().touchResult());
        EXPECT_EQ(chart->delegate()->gestureHandler().touchResult()->at(0).value, 40);
        EXPECT_FALSE(chart->isAnimating());
        EXPECT_DOUBLE_EQ(chart->progress(), 1);
    }
    {
        SCOPED_TRACE("a new delegate keeps the old choice while it has none");
        chart->setDelegate(delegateOf({lineOf({entityAt(0, 7), entityAt(1, 8)})}));
        chart->grab();
        ASSERT_TRUE(chart->delegate()->gestureHandler().touchResult());
        // The result holds the old value, 40, though the new data has only 7 and 8: the choice is
        // carried over as it was, not looked up again.
        EXPECT_EQ(chart->delegate()->gestureHandler().touchResult()->at(0).value, 40);
        EXPECT_TRUE(chart->isAnimating());
    }
    {
        SCOPED_TRACE("a tap on empty space with a previous choice clears it and redraws at once");
        chart->onTapDown(QPointF(370, 5));
        chart->onTapUp();
        EXPECT_FALSE(chart->delegate()->gestureHandler().touchResult());
        EXPECT_FALSE(chart->isAnimating());
    }
}

TEST_F(RvChartTest, ATapUpWithoutATapDownTestsTheOrigin)
{
    // Never painted: every point still sits at (0, 0).
    RvChart chart(delegateOf({lineOf({entityAt(0, 3), entityAt(1, 4)})}));
    // With no tap down before it, the tap position is (0, 0), where both unpainted points lie; the
    // first, 3, is taken.
    chart.onTapUp();
    ASSERT_TRUE(chart.delegate()->gestureHandler().touchResult());
    EXPECT_EQ(chart.delegate()->gestureHandler().touchResult()->at(0).value, 3);
}

TEST_F(RvChartTest, DataWithoutPointsShowsOnlyTheEmptyTextAndTakesNoTaps)
{
    auto chart = shownChart(delegateOf({lineOf({}), lineOf({})}));
    EXPECT_TRUE(chart->delegate()->isEmptyData());
    EXPECT_FALSE(chart->isAnimating());
    const QImage image = chart->grab().toImage();
    // Something dark (the text) is painted around the centre and nothing at the edges.
    bool dark = false;
    // Row 110 is the middle of the 220-high widget and the columns lie around its middle, 190; one
    // dark pixel is enough.
    for (int x = 150; x < 230 && !dark; ++x)
        dark = qGray(image.pixel(x, 110)) < 128;
    EXPECT_TRUE(dark);
    QTest::mouseClick(chart.get(), Qt::LeftButton, {}, QPoint(10, 0));
    EXPECT_FALSE(chart->delegate()->gestureHandler().touchResult());
    EXPECT_TRUE(delegateOf({})->isEmptyData());
}

// Points the line has not reached show no marker: the indicator painter is called only up to the
// head, and a line of one point marks it only at the end.
TEST_F(RvChartTest, MarkersFollowTheGrowingLine)
{
    struct Row {
        const char* name;
        int points;
        qreal progress;
        int markers;
    };
    // Equal values make a level line, so progress is a share of its width: the points lie at 0,
    // 0.5 and 1, and 0.6 has passed two. At progress 0 even the first point is unmarked. A single
    // point has no line to follow and waits for 1.
    const Row rows[] = {
        {"three points at 0", 3, 0, 0},
        {"three points past half way", 3, 0.6, 2},
        {"three points at the end", 3, 1, 3},
        {"one point half way", 1, 0.5, 0},
        {"one point at the end", 1, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int marked = 0;
        QList<LineEntity> entities;
        for (int i = 0; i < row.points; ++i) {
            LineEntity entity = entityAt(i, 50);
            entity.indicatorPainter = [&marked](QPainter&, QPointF, qreal radius) {
                EXPECT_EQ(radius, 4);
                ++marked;
            };
            entities.append(entity);
        }
        auto delegate = detachedDelegate({lineOf(entities)});
        delegate->setSize(QSizeF(350, 200));
        QImage image(350, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        delegate->onDraw(painter, row.progress);
        EXPECT_EQ(marked, row.markers);
    }
}

TEST_F(RvChartTest, FillCoversTheDrawnPartOfTheLine)
{
    QList<QPointF> points{{35, 100}, {187.5, 40}, {340, 160}};
    const QPainterPath path = LineChartGeometry::horizontalBezierPath(points);
    const auto metric = PathMetric::ofFirstContour(path);
    ASSERT_TRUE(metric);
    const QRectF rect(QPointF(35, 11), QPointF(340, 181));
    // Half the length is not half the width here: the second curve falls 120 where the first rises
    // 60, so it is longer and the head lies right of 187.5. The fill has to end at that head and
    // reach down to the data bottom.
    const QRectF half = LineChartDataRender::fillArea(*metric, 0, metric->length() / 2, rect).boundingRect();
    EXPECT_NEAR(half.left(), 35, 1e-6);
    EXPECT_NEAR(half.right(), *LineChartGeometry::headX(path, 0.5), 0.01);
    EXPECT_DOUBLE_EQ(half.bottom(), 181);
    EXPECT_TRUE(LineChartDataRender::fillArea(*metric, 10, 10, rect).isEmpty());

    LineEntity marked = entityAt(0, 1, {100, 50});
    // The bar runs from the point down to the bottom of the rectangle, 4 to each side. With a
    // marker size of 0 it keeps 1 to each side, so it still has an area to fill.
    EXPECT_EQ(LineChartDataRender::pointBar(marked, rect).boundingRect(), QRectF(QPointF(96, 50), QPointF(104, 181)));
    marked.indicatorSize = 0;
    EXPECT_EQ(LineChartDataRender::pointBar(marked, rect).boundingRect(), QRectF(QPointF(99, 50), QPointF(101, 181)));

    // The segment list of a line holds one segment over its whole length; a single point has none.
    auto delegate = detachedDelegate({lineOf({entityAt(0, 1), entityAt(1, 2)})});
    LineChartDataRender render;
    // A copy that can be changed, because onDraw() writes positions into the points it is given.
    QList<LineData> data = delegate->data();
    QImage image(350, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const FakeChartTextMeasurer measurer;
    YAxis yAxis(20);
    yAxis.initLabels();
    render.onDraw(painter, data, rect, 305, 1, yAxis, measurer);
    ASSERT_EQ(render.segments().size(), 3);
    EXPECT_EQ(render.segments().at(0), 0);
    // The two points are 305 apart across and differ in height, so the curve between them is
    // longer than 305.
    EXPECT_GT(render.segments().at(2), 305);
    QList<LineData> single{lineOf({entityAt(0, 1)})};
    render.onDraw(painter, single, rect, 305, 1, yAxis, measurer);
    // The second draw has to drop the segments left by the first.
    EXPECT_TRUE(render.segments().isEmpty());
    // Value 1 of 100 lies 170 / 100 = 1.7 above the bottom, at 179.3.
    EXPECT_EQ(single[0].entities[0].position.topLeft(), QPointF(35, 181 - 170 / 100.0));
}

TEST_F(RvChartTest, PictureOfAChart)
{
    // The real font metrics, as the program draws it; saved for a look, not compared.
    QList<LineEntity> entities;
    const double values[] = {1200, 3400, 0, 2800, 4100, 900, 2500, 3900};
    for (int i = 0; i < 8; ++i)
        entities.append(entityAt(i, values[i]));
    XAxis xAxis([](int i) { return Label{QStringLiteral("03/%1").arg(5 + i, 2, 10, QChar('0')), 3}; }, 8, std::numbers::pi / 4);
    auto delegate = std::make_unique<RvLineChartDelegate>(QList<LineData>{lineOf(entities)}, LineChartDataRender{},
                                                          LineCharGestureHandler{}, std::move(xAxis), YAxis(1000));
    RvChart chart(std::move(delegate));
    chart.resize(380, 220);
    chart.grab();
    // The first grab() only starts the animation; update() brings it to the end, so the saved
    // picture shows the whole line.
    chart.delegate()->update();
    // save() returns false when the file cannot be written, so the test also needs a writable
    // /tmp.
    EXPECT_TRUE(chart.grab().save(QStringLiteral("/tmp/rv_chart.png")));
}

} // namespace
