#pragma once
// What a line chart draws: its lines, its two axes and its tap handler. The chart view (RvChart)
// attaches itself, tells the size of each paint and asks onDraw to paint at a progress 0 … 1; a
// delegate update() (a tap that changed the selection) redraws the view at once, unanimated.
#include "lumenkit/widgets/chart/chart_renderers.h"
#include "lumenkit/widgets/chart/line_chart_data.h"
#include "lumenkit/widgets/chart/line_chart_geometry.h"
#include "lumenkit/widgets/chart/line_chart_gesture_handler.h"

#include <QSizeF>
#include <memory>

class QPainter;
class RvChart;

class RvLineChartDelegate {
public:
    RvLineChartDelegate(QList<LineData> data, LineChartDataRender dataRender, LineCharGestureHandler handler,
                        XAxis xAxis, YAxis yAxis);
    RvLineChartDelegate(const RvLineChartDelegate&) = delete;
    RvLineChartDelegate& operator=(const RvLineChartDelegate&) = delete;

    static constexpr int animDurationMs = 500;

    void attachChart(RvChart* chart);
    // Redraws the attached view at once, without animation.
    void update();
    // True when there is no line or no line has a point.
    bool isEmptyData() const;
    // The view was rebuilt with this delegate in place of the old one's: the selection moves over.
    void didUpdateWidget(const RvLineChartDelegate* old);
    void dispose();
    void onDraw(QPainter& painter, qreal progress);

    // Texts are measured and painted through this (Qt's font metrics unless a test gives another).
    void setTextMeasurer(std::shared_ptr<const ChartTextMeasurer> measurer);

    RvChart* chart() const { return _chart; }
    QSizeF size() const { return _size; }
    void setSize(QSizeF size) { _size = size; }
    const QList<LineData>& data() const { return _data; }
    const XAxis& xAxis() const { return _xAxis; }
    const YAxis& yAxis() const { return _yAxis; }
    LineCharGestureHandler& gestureHandler() { return _handler; }
    const LineCharGestureHandler& gestureHandler() const { return _handler; }
    // The layout of the last paint.
    const ChartLayout& lastLayout() const { return _layout; }

private:
    QList<LineData> _data;
    LineCharGestureHandler _handler;
    RvChart* _chart = nullptr;
    QSizeF _size;
    XAxis _xAxis;
    YAxis _yAxis;
    YAxisRender _yAxisRender;
    XAxisRender _xAxisRender;
    LineChartDataRender _dataRender;
    std::shared_ptr<const ChartTextMeasurer> _measurer;
    ChartLayout _layout;
};
