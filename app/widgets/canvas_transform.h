#pragma once
// The view transform of a pannable, zoomable canvas (the mind map, the relation graph): a map point
// P is drawn at P × scale + offset, and a canvas point Q lies over the map point (Q − offset) / scale.
// Zooming about a point keeps the map point under it in place; the scale stays within its bounds.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class CanvasTransform {
public:
    static constexpr double kMinScale = 0.3;
    static constexpr double kMaxScale = 4.0;

    explicit CanvasTransform(QPointF offset = {}, double scale = 1.0, double minScale = kMinScale,
                             double maxScale = kMaxScale);

    QPointF offset() const { return _offset; }
    double scale() const { return _scale; }
    double minScale() const { return _minScale; }
    double maxScale() const { return _maxScale; }

    void setOffset(QPointF offset) { _offset = offset; }
    // Sets the scale within the bounds, leaving the offset as it is.
    void setScale(double scale) { _scale = clampScale(scale); }
    double clampScale(double scale) const;

    QPointF toMap(QPointF canvasPoint) const { return (canvasPoint - _offset) / _scale; }
    QPointF toCanvas(QPointF mapPoint) const { return mapPoint * _scale + _offset; }
    QRectF toMap(const QRectF& canvasRect) const;
    QRectF toCanvas(const QRectF& mapRect) const;
    // Map coordinates to canvas coordinates, for a painter.
    QTransform transform() const;

    void panBy(QPointF delta) { _offset += delta; }
    // Zooms to `scale` (clamped) keeping the map point under `focal` (a canvas point) under it.
    void zoomAbout(QPointF focal, double scale);
    // The same by a factor of the current scale.
    void zoomBy(QPointF focal, double factor) { zoomAbout(focal, _scale * factor); }
    // Shows the map point `mapPoint` in the middle of a canvas of `canvasSize` at the current scale.
    void centerOn(QPointF mapPoint, QSizeF canvasSize);

    bool operator==(const CanvasTransform&) const = default;

private:
    QPointF _offset;
    double _scale;
    double _minScale;
    double _maxScale;
};
