#pragma once
// The geometry of a line chart as plain functions: how the canvas divides into the y label column,
// the axes, the x label band and the data rectangle; where each x and y label goes and how it is
// clipped; where each point lies; the curve through the points and how far the line has grown at a
// draw progress. Painting only draws what these give, so the numbers are tested without a window.
#include "lumenkit/widgets/chart/chart_text_measurer.h"
#include "lumenkit/widgets/chart/line_chart_data.h"

#include <QLineF>
#include <QPainterPath>
#include <optional>
#include <vector>

// The chart view's padding beside the canvas (0 when the delegate is not attached to a view):
// labels at the ends may spill into it.
struct ChartRoom {
    qreal left = 0;
    qreal right = 0;
};

// One measured x label.
struct XLabelInfo {
    QString text;
    qreal left = 0; // clip bounds
    qreal right = 0;
    qreal height = 0; // the height it needs in the label band
    qreal width = 0;  // the width it is laid out in
    Qt::Alignment align;
    qreal x = 0; // the grid position it belongs to
};

// One placed y label: painted at topLeft in a column `width` wide, clipped to `clip`.
struct YLabelPlacement {
    QString text;
    QPointF topLeft;
    qreal width = 0;
    Qt::Alignment align;
    QRectF clip;
};

struct ChartLayout {
    qreal yLabelWidth = 0;
    qreal axisX = 0;
    qreal xStep = 0;
    qreal labelBand = 0;  // the tallest x label
    qreal xAxisBand = 0;  // labelBand + 4, the room below the plot
    qreal yBottom = 0;
    qreal yStep = 0;
    QRectF dataRect;

    QLineF xAxisLine; // absent (null line) when the axis line width is 0
    std::vector<std::optional<XLabelInfo>> xLabels; // one per label; empty when the x step ≤ 0
    std::vector<QLineF> xGridLines;
    QLineF yAxisLine;
    std::vector<std::optional<YLabelPlacement>> yLabels;
    std::vector<QLineF> yGridLines;
};

namespace LineChartGeometry {

// The widest single-line width of the y labels that are drawn, clamped to the axis's minimum and
// maximum label width (0 labels give the minimum).
qreal yLabelColumnWidth(const YAxis& axis, const ChartTextMeasurer& measurer);

// The whole layout of a canvas of `size`; both axes must have their labels built.
ChartLayout layout(const XAxis& xAxis, const YAxis& yAxis, QSizeF size, ChartRoom room,
                   const ChartTextMeasurer& measurer);

// x label i at grid position x on the band whose bottom is `bottom`, the canvas `right` wide and
// painted `paintedWidth` wide; none when it is not drawn.
std::optional<XLabelInfo> measureXLabel(const XAxis& axis, int i, qreal x, qreal xStep, qreal bottom, qreal right,
                                        qreal paintedWidth, ChartRoom room, const ChartTextMeasurer& measurer);

// y label i at height y in the column of width yw left of axisLeft; none when it is not drawn.
std::optional<YLabelPlacement> placeYLabel(const YAxis& axis, int i, qreal axisLeft, qreal yw, qreal y, qreal yStep,
                                           const ChartTextMeasurer& measurer);

// The canvas position of a point with this value and x index in the data rectangle.
QPointF entityPosition(double value, int xIndex, const QRectF& dataRect, qreal xStep, const YAxis& yAxis);

// Horizontal Bezier curve through the points: each piece from P to Q has its control points at
// half the x distance, at P's and at Q's height. Empty for fewer than two points.
QPainterPath horizontalBezierPath(const QList<QPointF>& points);

// The x the line has reached at this progress (0 … 1) of its length; none when the path has no
// contour.
std::optional<qreal> headX(const QPainterPath& path, qreal progress);

// The top of a value text: `gap` above the point, or `gap` below it when that would rise above the
// data rectangle's top.
qreal valueTextTop(QPointF point, qreal gap, qreal textHeight, qreal dataTop);

} // namespace LineChartGeometry
