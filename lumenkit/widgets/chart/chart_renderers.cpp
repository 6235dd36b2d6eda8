/*
 * Paints a chart's axes and line series. The axis renderers draw lines and labels already placed
 * in a ChartLayout. The line renderer first turns each entity's value into a position, builds a
 * curve through these points and records the stretches to draw in _segments, then draws fill,
 * line, markers and value texts. A progress below 1 cuts the curve at that share of its length and
 * holds back the points it has not reached.
 */
#include "lumenkit/widgets/chart/chart_renderers.h"

#include "lumenkit/utils/path_metric.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {

void strokeLine(QPainter& painter, const QLineF& line, const QColor& color, qreal width)
{
    // A line whose ends coincide counts as absent. Drawn anyway, the pen's default square cap
    // would leave a dot.
    if (line.isNull())
        return;
    painter.setPen(QPen(color, width));
    painter.drawLine(line);
}

// Spreads the colours evenly: three get the stops 0, 0.5 and 1. A single colour goes to 0, which
// avoids dividing by zero.
QLinearGradient gradientOf(const QList<QColor>& colors, QPointF from, QPointF to)
{
    QLinearGradient gradient(from, to);
    for (int i = 0; i < colors.size(); ++i)
        gradient.setColorAt(colors.size() == 1 ? 0 : qreal(i) / (colors.size() - 1), colors.at(i));
    return gradient;
}

// A width far beyond any value text, so that the text is measured on one line without being
// wrapped.
constexpr qreal kHugeWidth = 1e6;

} // namespace

void XAxisRender::onDraw(QPainter& painter, const XAxis& axis, const ChartLayout& layout, QSizeF size,
                         const ChartTextMeasurer& measurer) const
{
    const qreal bottom = size.height();
    strokeLine(painter, layout.xAxisLine, axis.lineColor, axis.lineWidth);
    for (const auto& info : layout.xLabels) {
        if (!info)
            continue;
        painter.save();
        // Each label is confined to its own slot in the band; the save and restore around it keep
        // this clip and the rotation below from reaching the next label.
        painter.setClipRect(QRectF(QPointF(info->left, bottom - layout.labelBand), QPointF(info->right, bottom)));
        if (axis.labelAngle == 0) {
            // Labels sit at the top of the band.
            measurer.paint(painter, info->text, QPointF(info->left, bottom - layout.labelBand), info->width,
                           axis.labelMaxLines, info->align, axis.labelColor);
        } else {
            const ChartTextBox box = measurer.layout(info->text, info->width, axis.labelMaxLines);
            painter.translate(info->x, bottom - layout.labelBand);
            // labelAngle is in radians while QPainter takes degrees. The origin was moved first,
            // so the label turns about its own top left corner.
            painter.rotate(qRadiansToDegrees(axis.labelAngle));
            // This clip lies in the rotated coordinates. Without IntersectClip it would replace
            // the slot's clip and let the label run into its neighbours.
            painter.setClipRect(QRectF(0, 0, box.width, box.height), Qt::IntersectClip);
            measurer.paint(painter, info->text, QPointF(0, 0), box.width, axis.labelMaxLines, info->align,
                           axis.labelColor);
        }
        painter.restore();
    }
    for (const QLineF& line : layout.xGridLines)
        strokeLine(painter, line, axis.gridColor, axis.gridWidth);
}

void YAxisRender::onDraw(QPainter& painter, const YAxis& axis, const ChartLayout& layout,
                         const ChartTextMeasurer& measurer) const
{
    strokeLine(painter, layout.yAxisLine, axis.lineColor, axis.lineWidth);
    for (const auto& placement : layout.yLabels) {
        if (!placement)
            continue;
        painter.save();
        painter.setClipRect(placement->clip);
        measurer.paint(painter, placement->text, placement->topLeft, placement->width, axis.labelMaxLines,
                       placement->align, axis.labelColor);
        painter.restore();
    }
    for (const QLineF& line : layout.yGridLines)
        strokeLine(painter, line, axis.gridColor, axis.gridWidth);
}

void LineChartDataRender::onDraw(QPainter& painter, QList<LineData>& data, const QRectF& rect, qreal xStep,
                                 qreal progress, const YAxis& yAxis, const ChartTextMeasurer& measurer)
{
    for (LineData& line : data) {
        for (LineEntity& entity : line.entities) {
            // The position is written back into the caller's data as a rectangle of size 0 whose
            // top left is the point; the drawing methods below read it from there, so this loop
            // has to come first.
            entity.position = QRectF(LineChartGeometry::entityPosition(entity.value, entity.xIndex, rect, xStep, yAxis),
                                     QSizeF(0, 0));
        }
        QPainterPath path;
        // One segment over the whole line; a line of fewer than two points has none and no curve.
        _segments.clear();
        if (line.entities.size() >= 2) {
            QList<QPointF> points;
            for (const LineEntity& entity : line.entities)
                points.append(entity.position.topLeft());
            path = LineChartGeometry::horizontalBezierPath(points);
            // _segments holds triples of entity index, start and end, the last two being distances
            // along the curve. When it stays empty drawLine returns early, yet the markers and
            // texts are still handled.
            _segments = {0, 0, path.length()};
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        drawLine(painter, line, rect, progress, path, yAxis.endPadding);
        drawValueTextAndIndicator(painter, line, rect.top(), progress, path, measurer);
        painter.restore();
    }
}

QPainterPath LineChartDataRender::fillArea(const PathMetric& metric, qreal s, qreal e, const QRectF& rect)
{
    QPainterPath area = metric.extract(s, e);
    if (area.isEmpty())
        return area;
    // The curve ends at e, so the outline drops to the bottom there first and then runs back below
    // s. The other order would make the sides cross.
    area.lineTo(metric.pointAt(e).x(), rect.bottom());
    area.lineTo(metric.pointAt(s).x(), rect.bottom());
    area.closeSubpath();
    return area;
}

QPainterPath LineChartDataRender::pointBar(const LineEntity& entity, const QRectF& rect)
{
    // Half the bar's width: 8 wide for a point with an indicator, otherwise 2.
    const qreal hb = entity.indicatorSize > 0 ? 4 : 1;
    const QPointF p = entity.position.topLeft();
    QPainterPath bar(QPointF(p.x() - hb, p.y()));
    bar.lineTo(p.x() + hb, p.y());
    bar.lineTo(p.x() + hb, rect.bottom());
    bar.lineTo(p.x() - hb, rect.bottom());
    bar.closeSubpath();
    return bar;
}

void LineChartDataRender::drawFill(QPainter& painter, const LineData& line, const QRectF& rect,
                                   const QPainterPath& area) const
{
    if (line.fillColors.isEmpty() || area.isEmpty())
        return;
    if (line.fillColors.size() == 1)
        painter.fillPath(area, line.fillColors.first());
    else
        painter.fillPath(area, gradientOf(line.fillColors, QPointF(rect.center().x(), rect.top()),
                                          QPointF(rect.center().x(), rect.bottom())));
}

void LineChartDataRender::drawLine(QPainter& painter, const LineData& line, const QRectF& rect, qreal progress,
                                   const QPainterPath& path, qreal yEndPadding) const
{
    const auto metric = PathMetric::ofFirstContour(path);
    if (_segments.isEmpty() || _segments.size() % 3 != 0 || !metric || line.lineColors.isEmpty())
        return;
    QPen pen(line.lineColors.first(), line.lineWidth);
    if (line.lineColors.size() >= 2)
        pen.setBrush(gradientOf(line.lineColors, QPointF(rect.left(), rect.center().y()),
                                QPointF(rect.right(), rect.center().y())));
    pen.setCapStyle(Qt::RoundCap);
    painter.save();
    // The clip reaches yEndPadding above the chart, leaving room there for a curve or stroke that
    // rises past the top.
    painter.setClipRect(QRectF(QPointF(rect.left(), rect.top() - yEndPadding), rect.bottomRight()));
    const qreal grown = metric->length() * progress;
    for (int i = 0; i + 2 < _segments.size(); i += 3) {
        const int k = int(_segments.at(i));
        const qreal s = _segments.at(i + 1), e = _segments.at(i + 2);
        qreal end = e;
        // A triple without length stands for a single point: it gets a bar down to the bottom
        // instead of a line, whatever the progress. The index is checked because it comes from a
        // stored number.
        if (s >= e) {
            if (k >= 0 && k < line.entities.size())
                drawFill(painter, line, rect, pointBar(line.entities.at(k), rect));
            continue;
        }
        // With a curve 200 long and progress 0.5, grown is 100: a segment from 0 to 200 is drawn
        // up to 100, and one starting at 100 or later is skipped.
        if (progress < 1) {
            if (grown <= s)
                continue;
            end = std::min(grown, e);
        }
        // The fill first, so that the line lies on top.
        drawFill(painter, line, rect, fillArea(*metric, s, end, rect));
        painter.strokePath(metric->extract(s, end), pen);
    }
    painter.restore();
}

void LineChartDataRender::drawValueTextAndIndicator(QPainter& painter, const LineData& line, qreal top,
                                                    qreal progress, const QPainterPath& path,
                                                    const ChartTextMeasurer& measurer) const
{
    if (progress <= 0)
        return;
    qreal head = 0;
    if (progress < 1) {
        // The head is compared by x, not by distance along the curve, because the entities are
        // known only by their points.
        const auto x = LineChartGeometry::headX(path, progress);
        if (!x || *x <= 0)
            return;
        head = *x;
    }
    for (const LineEntity& entity : line.entities) {
        const QPointF point = entity.position.topLeft();
        // Points the line has not reached yet show no marker or text.
        if (progress < 1 && point.x() > head)
            break;
        qreal gap = 4;
        // indicatorSize only switches the marker on; the painter is always handed 4. The gap for
        // the text doubles to 8 even when no indicatorPainter is set.
        if (entity.indicatorSize > 0) {
            if (entity.indicatorPainter)
                entity.indicatorPainter(painter, point, 4);
            gap = 8;
        }
        if (entity.valueText.isEmpty())
            continue;
        const ChartTextBox box = measurer.layout(entity.valueText, kHugeWidth, 1);
        const qreal textTop = LineChartGeometry::valueTextTop(point, gap, box.height, top);
        // Half the measured width centres the text on its point: a box 30 wide at x 100 starts at
        // 85.
        measurer.paint(painter, entity.valueText, QPointF(point.x() - box.width / 2, textTop), box.width, 1,
                       Qt::AlignHCenter, entity.valueTextColor);
    }
}
