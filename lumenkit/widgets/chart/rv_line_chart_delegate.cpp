/*
 * Ties the data, axes, renderers and tap handler of a line chart together. The view attaches
 * itself and sets the size before it calls onDraw, which computes one layout and paints both axes
 * and the lines from it. A changed selection travels from the handler through update() to the
 * view.
 */
#include "lumenkit/widgets/chart/rv_line_chart_delegate.h"

#include "lumenkit/widgets/chart/rv_chart.h"

RvLineChartDelegate::RvLineChartDelegate(QList<LineData> data, LineChartDataRender dataRender,
                                         LineCharGestureHandler handler, XAxis xAxis, YAxis yAxis)
    : _data(std::move(data)), _handler(std::move(handler)), _xAxis(std::move(xAxis)), _yAxis(std::move(yAxis)),
      _dataRender(std::move(dataRender)), _measurer(std::make_shared<QtChartTextMeasurer>(11.5))
{
}

void RvLineChartDelegate::attachChart(RvChart* chart)
{
    _chart = chart;
    // The handler keeps a pointer to this object, which is why the class is not copyable.
    _handler.attachChart(this);
}

void RvLineChartDelegate::update()
{
    if (_chart)
        _chart->redrawAtOnce();
}

bool RvLineChartDelegate::isEmptyData() const
{
    for (const LineData& line : _data) {
        if (!line.entities.isEmpty())
            return false;
    }
    return true;
}

void RvLineChartDelegate::didUpdateWidget(const RvLineChartDelegate* old)
{
    if (old)
        _handler.update(&old->_handler);
}

void RvLineChartDelegate::dispose()
{
    // From here on update() does nothing and the handler finds no data.
    _chart = nullptr;
    _handler.dispose();
}

void RvLineChartDelegate::setTextMeasurer(std::shared_ptr<const ChartTextMeasurer> measurer)
{
    _measurer = std::move(measurer);
}

void RvLineChartDelegate::onDraw(QPainter& painter, qreal progress)
{
    // Labels come first because the layout is computed from the axes.
    _yAxis.initLabels();
    _xAxis.initLabels();
    const ChartRoom room = _chart ? ChartRoom{qreal(RvChart::padding().left()), qreal(RvChart::padding().right())} : ChartRoom{};
    _layout = LineChartGeometry::layout(_xAxis, _yAxis, _size, room, *_measurer);
    _xAxisRender.onDraw(painter, _xAxis, _layout, _size, *_measurer);
    _yAxisRender.onDraw(painter, _yAxis, _layout, *_measurer);
    _dataRender.onDraw(painter, _data, _layout.dataRect, _layout.xStep, progress, _yAxis, *_measurer);
}
