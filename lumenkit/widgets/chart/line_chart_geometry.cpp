/*
 * Divides the canvas from left to right and then from bottom to top. The y label column fixes
 * where the plot starts and so the x step; the x labels laid out at that step give the height of
 * the label band; what is left above the band gives the y step, the y labels and the data
 * rectangle. Points are then placed in that rectangle with the same steps, which is why they meet
 * the grid lines. The functions keep no state, and both axes need their labels built first, since
 * the label lists are read for measuring and for the value range.
 */
#include "lumenkit/widgets/chart/line_chart_geometry.h"

#include "lumenkit/utils/path_metric.h"

#include <cmath>

namespace {

bool isDrawn(const Label& label) { return !label.text.isEmpty() && label.span > 0; }

struct Laid {
    ChartTextBox box;
    Qt::Alignment align;
};

// Laid out at `width` in `align`; a label that wraps while not left-aligned switches to the axis's
// wrap alignment.
Laid layoutAligned(const Axis& axis, const QString& text, qreal width, Qt::Alignment align,
                   const ChartTextMeasurer& measurer)
{
    const ChartTextBox box = measurer.layout(text, width, axis.labelMaxLines);
    if (!(align & Qt::AlignLeft) && box.lines > 1)
        align = axis.wrapAlign;
    return {box, align};
}

// Anchored at the bottom, so labels of different heights stand on the same lower edge of the
// canvas.
QRectF spanRect(qreal left, qreal right, qreal bottom, qreal height)
{
    const qreal h = std::max<qreal>(height, 0);
    return QRectF(QPointF(left, bottom - h), QPointF(right, bottom));
}

struct XRect {
    QRectF rect;
    Qt::Alignment align;
};

// The first label, which may spill into the chart's left padding but no further.
XRect startIndexRect(const XAxis& axis, const QString& text, qreal w, qreal x, qreal bottom, ChartRoom room,
                     const ChartTextMeasurer& measurer)
{
    const qreal roomLeft = x + room.left;
    const qreal half = w / 2;
    if (half <= roomLeft) {
        const Laid laid = layoutAligned(axis, text, w, axis.labelAlign, measurer);
        return {spanRect(x - half, x + half, bottom, laid.box.height), laid.align};
    }
    if (axis.labelAlign == Qt::AlignHCenter) {
        const ChartTextBox narrow = measurer.layout(text, 2 * roomLeft, axis.labelMaxLines);
        if (narrow.lines <= 1)
            return {spanRect(x - roomLeft, x + roomLeft, bottom, narrow.height), axis.labelAlign};
        const ChartTextBox wide = measurer.layout(text, half + roomLeft, axis.labelMaxLines);
        return {spanRect(x - roomLeft, x + half, bottom, wide.height), axis.wrapAlign};
    }
    const Laid laid = layoutAligned(axis, text, half + roomLeft, axis.labelAlign, measurer);
    return {spanRect(x - roomLeft, x + half, bottom, laid.box.height), laid.align};
}

// The last label, which may spill into the axis's end padding and the chart's right padding.
XRect endIndexRect(const XAxis& axis, const QString& text, qreal w, qreal bottom, qreal right, ChartRoom room,
                   const ChartTextMeasurer& measurer)
{
    const qreal xe = right - axis.endPadding;
    const qreal roomRight = axis.endPadding + room.right;
    const qreal half = w / 2;
    if (half <= roomRight) {
        const Laid laid = layoutAligned(axis, text, w, axis.labelAlign, measurer);
        return {spanRect(xe - half, xe + half, bottom, laid.box.height), laid.align};
    }
    if (axis.labelAlign == Qt::AlignHCenter) {
        const ChartTextBox narrow = measurer.layout(text, 2 * roomRight, axis.labelMaxLines);
        if (narrow.lines <= 1)
            return {spanRect(xe - roomRight, xe + roomRight, bottom, narrow.height), axis.labelAlign};
        const ChartTextBox wide = measurer.layout(text, half + roomRight, axis.labelMaxLines);
        return {spanRect(xe - half, xe + roomRight, bottom, wide.height), axis.wrapAlign};
    }
    const Laid laid = layoutAligned(axis, text, half + roomRight, axis.labelAlign, measurer);
    return {spanRect(xe - half, xe + roomRight, bottom, laid.box.height), laid.align};
}

} // namespace

// Labels that are not drawn do not widen the column. Longer texts than the maximum width are left
// to wrap or be elided when they are placed.
qreal LineChartGeometry::yLabelColumnWidth(const YAxis& axis, const ChartTextMeasurer& measurer)
{
    qreal widest = 0;
    for (const Label& label : axis.labels) {
        if (isDrawn(label))
            widest = std::max(widest, measurer.singleLineWidth(label.text));
    }
    if (widest < axis.minLabelWidth)
        return axis.minLabelWidth;
    if (widest >= axis.maxLabelWidth)
        return axis.maxLabelWidth;
    return widest;
}

std::optional<XLabelInfo> LineChartGeometry::measureXLabel(const XAxis& axis, int i, qreal x, qreal xStep,
                                                           qreal bottom, qreal right, qreal paintedWidth,
                                                           ChartRoom room, const ChartTextMeasurer& measurer)
{
    if (i < 0 || i >= axis.labels.size())
        return std::nullopt;
    const Label& label = axis.labels.at(i);
    const qreal w = xStep * label.span;
    if (!isDrawn(label) || w <= 0)
        return std::nullopt;
    XRect placed;
    // A sole label is both first and last; testing for the first one first gives it the left-hand
    // treatment.
    if (i == 0) {
        placed = startIndexRect(axis, label.text, w, x, bottom, room, measurer);
    } else if (i == axis.labels.size() - 1) {
        placed = endIndexRect(axis, label.text, w, bottom, right, room, measurer);
    } else {
        const Laid laid = layoutAligned(axis, label.text, w, axis.labelAlign, measurer);
        placed = {spanRect(x - w / 2, x + w / 2, bottom, laid.box.height), laid.align};
    }
    XLabelInfo info{label.text, placed.rect.left(), placed.rect.right(), placed.rect.height(),
                    placed.rect.width(), placed.align, x};
    if (axis.labelAngle != 0) {
        // A turned label needs the height of its turned box and may draw across the whole view.
        const ChartTextBox box = measurer.layout(label.text, info.width, axis.labelMaxLines);
        const qreal s = std::abs(std::sin(axis.labelAngle));
        const qreal c = std::abs(std::cos(axis.labelAngle));
        // Height of the turned rectangle's bounding box. It uses the text's own width rather than
        // the slot's, so a short label in a wide slot does not inflate the band: 30 wide and 14
        // high at 30° needs 15 + 12.1 = 27.1.
        if (s != 0)
            info.height = box.width * s + placed.rect.height() * c;
        info.left = -room.left;
        info.right = paintedWidth + room.right;
    }
    return info;
}

// The label's slot is span × yStep high and centred on y, except that at the two ends the padding
// replaces the outer half. Text taller than its slot starts at the slot's top, so the clip cuts
// its lower part and the beginning stays readable.
std::optional<YLabelPlacement> LineChartGeometry::placeYLabel(const YAxis& axis, int i, qreal axisLeft, qreal yw,
                                                              qreal y, qreal yStep,
                                                              const ChartTextMeasurer& measurer)
{
    if (i < 0 || i >= axis.labels.size())
        return std::nullopt;
    const Label& label = axis.labels.at(i);
    const qreal hs = yStep * label.span;
    if (!isDrawn(label) || hs <= 0)
        return std::nullopt;
    const Laid laid = layoutAligned(axis, label.text, yw, axis.labelAlign, measurer);
    const qreal th = laid.box.height;
    const qreal half = hs / 2;
    const qreal right = axisLeft - axis.labelMargin;
    const qreal left = right - yw;
    qreal top = 0, ct = 0, cb = 0;
    if (i == 0) {
        // The lowest label may reach into the room below the lowest grid line.
        const qreal o = axis.startPadding;
        ct = y - half;
        cb = y + o;
        // With padding on both sides of y the text is centred if it fits. Otherwise it is pushed
        // towards the larger side until it just fits. With the default start padding of 0, y =
        // 200, half = 20 and a text height of 14, top is 186 and the text stands on the grid line.
        if (th >= half + o) {
            top = y - half;
        } else if (th / 2 < half && th / 2 < o) {
            top = y - th / 2;
            cb = y + th / 2;
        } else if (half > o) {
            top = y - (th - o);
        } else {
            top = y - half;
            cb = y + (th - half);
        }
    } else if (i == axis.labels.size() - 1) {
        // The highest label may reach into the room above the highest grid line (the chart has no
        // top padding).
        const qreal r = axis.endPadding;
        ct = y - r;
        cb = y + half;
        // The same choice upside down, with the spare room above. With the default end padding of
        // 11, y = 11, half = 20 and a text height of 14, half the text (7) fits on both sides, so
        // it is centred at top = 4.
        if (th >= half + r)
            top = y - r;
        else if (th / 2 < half && th / 2 < r)
            top = y - th / 2;
        else if (half > r)
            top = y - r;
        else
            top = y + half - th;
    } else {
        ct = y - half;
        cb = y + half;
        top = th <= 2 * half ? y - th / 2 : y - half;
    }
    return YLabelPlacement{label.text, QPointF(left, top), yw, laid.align, QRectF(QPointF(left, ct), QPointF(right, cb))};
}

ChartLayout LineChartGeometry::layout(const XAxis& xAxis, const YAxis& yAxis, QSizeF size, ChartRoom room,
                                      const ChartTextMeasurer& measurer)
{
    const qreal w = size.width(), h = size.height();
    ChartLayout out;
    out.yLabelWidth = yLabelColumnWidth(yAxis, measurer);
    // With the default label margin of 4 the label column begins exactly at canvas x 0.
    out.axisX = out.yLabelWidth + 4;
    const qreal ax = out.axisX;
    // The 1 taken off here returns as the + 1 in the grid lines and in dataRect.left(), so the
    // last point lands on dataRect.right(). For w = 300, ax = 30, paddings of 10 and four labels,
    // the step is 249 / 3 = 83. The lower bound of 1 avoids dividing by zero for a single label.
    // On a narrow canvas the step can be zero or negative.
    out.xStep = (w - ax - 1 - xAxis.startPadding - xAxis.endPadding) / std::max(xAxis.labelCount - 1, 1);

    // The x axis on the rectangle (ax, 0, w, h).
    if (xAxis.labels.isEmpty()) {
        if (xAxis.lineWidth > 0)
            out.xAxisLine = QLineF(ax, h - 0.5, w, h - 0.5);
    } else {
        const qreal x0 = ax + xAxis.startPadding;
        if (out.xStep > 0) {
            for (int i = 0; i < xAxis.labels.size(); ++i) {
                auto info = measureXLabel(xAxis, i, x0 + i * out.xStep + 0.5, out.xStep, h, w, w, room, measurer);
                if (info)
                    out.labelBand = std::max(out.labelBand, info->height);
                // Labels that are not drawn are stored as empty entries, so an index here still
                // matches the axis's label index.
                out.xLabels.push_back(std::move(info));
            }
        }
        out.xAxisBand = out.labelBand + 4;
        if (xAxis.lineWidth > 0)
            out.xAxisLine = QLineF(ax, h - out.xAxisBand - 0.5, w, h - out.xAxisBand - 0.5);
        // Needs a loop of its own, because the lines end above the label band and its height is
        // known only after every label is measured.
        if (xAxis.gridWidth > 0) {
            for (int j = 0; j < xAxis.labels.size(); ++j) {
                // Without start padding this line would fall on the y axis.
                if (j == 0 && xAxis.startPadding <= 0)
                    continue;
                const qreal x = x0 + j * out.xStep + 1;
                out.xGridLines.emplace_back(x, yAxis.endPadding, x, h - 1 - out.labelBand - 4);
            }
        }
    }

    // Top edge of a one-pixel x axis line. For h = 200 and a label band of 14, the axis band is 18
    // and yBottom is 181; with the default paddings and six labels the y step is (181 - 11) / 5 =
    // 34.
    out.yBottom = h - out.xAxisBand - 1;
    out.yStep = (out.yBottom - yAxis.startPadding - yAxis.endPadding) / std::max(yAxis.labelCount - 1, 1);

    // The y axis on the rectangle (ax, 0, ax + 1, yBottom), its grid across the plot width w − ax.
    if (yAxis.lineWidth > 0)
        out.yAxisLine = QLineF(ax + 0.5, 0, ax + 0.5, out.yBottom);
    const qreal plotWidth = w - ax;
    for (int i = 0; i < yAxis.labels.size(); ++i) {
        const qreal yi = out.yBottom - yAxis.startPadding - i * out.yStep;
        if (out.yStep > 0 && out.yLabelWidth > 0)
            out.yLabels.push_back(placeYLabel(yAxis, i, ax, out.yLabelWidth, yi, out.yStep, measurer));
        else
            out.yLabels.push_back(std::nullopt);
        // Without start padding the lowest grid line would run along the x axis line, so it is
        // left out.
        if (yAxis.gridWidth > 0 && !(i == 0 && yAxis.startPadding <= 0)) {
            const qreal end = ax + plotWidth - xAxis.endPadding + (i == yAxis.labels.size() - 1 ? 0.25 : 0);
            out.yGridLines.emplace_back(ax + 1, yi, end, yi);
        }
    }

    // Its height is labelCount - 1 y steps when there are at least two labels, so a value of
    // minValue + i × step falls on grid line i.
    out.dataRect = QRectF(QPointF(ax + xAxis.startPadding + 1, yAxis.endPadding),
                          QPointF(w - xAxis.endPadding, out.yBottom - yAxis.startPadding));
    return out;
}

// Canvas y grows downwards, so the offset is taken from the bottom: value 50 in a range of 100
// over a height of 170 lies 85 above it. Values outside the range are not clamped and land outside
// the rectangle. A zero range or height would divide by zero or mean nothing, so the point goes to
// the bottom.
QPointF LineChartGeometry::entityPosition(double value, int xIndex, const QRectF& dataRect, qreal xStep,
                                          const YAxis& yAxis)
{
    const double range = yAxis.range();
    const qreal height = dataRect.height();
    const qreal offset = range != 0 && height != 0 ? qreal((value - yAxis.minValue) / range * height) : 0;
    return QPointF(dataRect.left() + xStep * xIndex, dataRect.bottom() - offset);
}

QPainterPath LineChartGeometry::horizontalBezierPath(const QList<QPointF>& points)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i) {
        const QPointF p = points.at(i - 1), q = points.at(i);
        const qreal mx = p.x() + (q.x() - p.x()) / 2;
        // From (0, 100) to (40, 60) the control points are (20, 100) and (20, 60). The curve
        // leaves and enters each point horizontally, so pieces join without a kink, and it never
        // rises or dips beyond the two points' heights.
        path.cubicTo(QPointF(mx, p.y()), QPointF(mx, q.y()), q);
    }
    return path;
}

std::optional<qreal> LineChartGeometry::headX(const QPainterPath& path, qreal progress)
{
    const auto metric = PathMetric::ofFirstContour(path);
    if (!metric)
        return std::nullopt;
    // Progress is measured along the curve, not along x, so the head moves more slowly in x where
    // the line is steep.
    return metric->pointAt(metric->length() * progress).x();
}

// With gap 8, text height 14 and dataTop 11, a point at y = 50 puts the top at 28; at y = 20 it
// would be -2, so the text goes below, at 28.
qreal LineChartGeometry::valueTextTop(QPointF point, qreal gap, qreal textHeight, qreal dataTop)
{
    const qreal above = point.y() - gap - textHeight;
    return above < dataTop ? point.y() + gap : above;
}
