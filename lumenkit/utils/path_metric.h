#pragma once
// Length measure along the first contour of a drawing path: its length, the point at a length and
// the piece between two lengths. The chart kit draws its lines growing along their length with it,
// and the application's drawing helpers measure paths with it too.
#include <QPainterPath>
#include <QPointF>
#include <optional>
#include <vector>

class PathMetric {
public:
    // The metric of the path's first contour (contours are not closed by force); none when the
    // path has no contour, that is no segment after its first move.
    static std::optional<PathMetric> ofFirstContour(const QPainterPath& path);

    const QPainterPath& contour() const { return _contour; }
    qreal length() const { return _length; }
    // The point at a length along the contour, the length clamped to 0 … length().
    QPointF pointAt(qreal distance) const;
    // The piece of the contour from one length to another (both clamped, start ≤ end), starting
    // with a move to its first point; an empty path when start ≥ end.
    QPainterPath extract(qreal start, qreal end) const;

private:
    struct Segment {
        bool curve = false;
        QPointF p[4];
        qreal startLength = 0;
        qreal length = 0;
    };
    // The curve parameter at a length into one segment.
    static qreal tAt(const Segment& segment, qreal distance);
    static QPointF pointOf(const Segment& segment, qreal t);
    // Appends the part of one segment between two parameters (the path already stands at its start).
    static void appendPiece(QPainterPath& path, const Segment& segment, qreal t0, qreal t1);

    QPainterPath _contour;
    qreal _length = 0;
    std::vector<Segment> _segments;
};
