/*
 * Keeps an offset and a bounded scale, and converts points, rectangles and painter coordinates
 * with them.
 */
#include "app/widgets/canvas_transform.h"

#include <algorithm>

CanvasTransform::CanvasTransform(QPointF offset, double scale, double minScale, double maxScale)
    : _offset(offset), _scale(1.0), _minScale(minScale), _maxScale(std::max(minScale, maxScale))
{
    // Clamped here rather than in the initialiser list, because _scale is declared before the
    // bounds and would be set before them.
    _scale = clampScale(scale);
}

double CanvasTransform::clampScale(double scale) const
{
    return std::clamp(scale, _minScale, _maxScale);
}

QRectF CanvasTransform::toMap(const QRectF& canvasRect) const
{
    return QRectF(toMap(canvasRect.topLeft()), canvasRect.size() / _scale);
}

QRectF CanvasTransform::toCanvas(const QRectF& mapRect) const
{
    return QRectF(toCanvas(mapRect.topLeft()), mapRect.size() * _scale);
}

QTransform CanvasTransform::transform() const
{
    return QTransform(_scale, 0, 0, _scale, _offset.x(), _offset.y());
}

void CanvasTransform::zoomAbout(QPointF focal, double scale)
{
    const double next = clampScale(scale);
    // toMap() must still see the old scale. From offset 0 and scale 1, zooming to 2 about 100
    // gives 100 − 200 = −100, and map point 100 stays at 200 − 100 = 100.
    _offset = focal - toMap(focal) * next;
    _scale = next;
}

void CanvasTransform::centerOn(QPointF mapPoint, QSizeF canvasSize)
{
    _offset = QPointF(canvasSize.width() / 2, canvasSize.height() / 2) - mapPoint * _scale;
}
