#pragma once
// The painting half of the line chart: the axes with their labels and grids as the layout places
// them, and each line as a curve growing with the draw progress, with its fill, point markers and
// value texts. What is painted where comes from LineChartGeometry.
#include "lumenkit/widgets/chart/chart_text_measurer.h"
#include "lumenkit/widgets/chart/line_chart_data.h"
#include "lumenkit/widgets/chart/line_chart_geometry.h"

class PathMetric;
class QPainter;

class XAxisRender {
public:
    void onDraw(QPainter& painter, const XAxis& axis, const ChartLayout& layout, QSizeF size,
                const ChartTextMeasurer& measurer) const;
};

class YAxisRender {
public:
    void onDraw(QPainter& painter, const YAxis& axis, const ChartLayout& layout,
                const ChartTextMeasurer& measurer) const;
};

class LineChartDataRender {
public:
    // Positions every point of every line (written back into the entities) and paints the lines.
    void onDraw(QPainter& painter, QList<LineData>& data, const QRectF& rect, qreal xStep, qreal progress,
                const YAxis& yAxis, const ChartTextMeasurer& measurer);

    // The segments of the last line drawn, read in threes: entity index, start length, end length.
    const QList<qreal>& segments() const { return _segments; }

    // The area under the piece of the line from length s to e, down to the rectangle's bottom;
    // empty when s ≥ e.
    static QPainterPath fillArea(const PathMetric& metric, qreal s, qreal e, const QRectF& rect);
    // The bar under a single point (s = e): 4 to each side with a marker, else 1.
    static QPainterPath pointBar(const LineEntity& entity, const QRectF& rect);

private:
    void drawLine(QPainter& painter, const LineData& line, const QRectF& rect, qreal progress, const QPainterPath& path,
                  qreal yEndPadding) const;
    void drawFill(QPainter& painter, const LineData& line, const QRectF& rect, const QPainterPath& area) const;
    void drawValueTextAndIndicator(QPainter& painter, const LineData& line, qreal top, qreal progress,
                                   const QPainterPath& path, const ChartTextMeasurer& measurer) const;

    QList<qreal> _segments;
};
