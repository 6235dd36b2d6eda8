/*
 * Measures the first contour of a painter path segment by segment, so that a distance along it can
 * be turned into a point or a cut-out piece. ofFirstContour walks the path elements once and
 * records each line or cubic with its own length and the length before it. pointAt and extract
 * clamp the distances they get, find the segments concerned through those running lengths, and let
 * tAt turn a distance inside a segment into a parameter from 0 to 1. At that parameter lines are
 * interpolated and cubics are split.
 */
#include "lumenkit/utils/path_metric.h"

#include <algorithm>

namespace {

QPointF lerp(const QPointF& a, const QPointF& b, qreal t) { return a + (b - a) * t; }

// De Casteljau split of a cubic at t: the left part into `left`, the right part into `right`.
void splitCubic(const QPointF (&p)[4], qreal t, QPointF (&left)[4], QPointF (&right)[4])
{
    const QPointF ab = lerp(p[0], p[1], t), bc = lerp(p[1], p[2], t), cd = lerp(p[2], p[3], t);
    const QPointF abc = lerp(ab, bc, t), bcd = lerp(bc, cd, t);
    const QPointF mid = lerp(abc, bcd, t);
    left[0] = p[0]; left[1] = ab; left[2] = abc; left[3] = mid;
    right[0] = mid; right[1] = bcd; right[2] = cd; right[3] = p[3];
}

} // namespace

std::optional<PathMetric> PathMetric::ofFirstContour(const QPainterPath& path)
{
    PathMetric metric;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() && i > 0)
            break;
        if (e.isMoveTo()) {
            metric._contour.moveTo(e);
            current = e;
            continue;
        }
        Segment segment;
        segment.p[0] = current;
        if (e.isLineTo()) {
            metric._contour.lineTo(e);
            segment.p[1] = e;
        } else if (e.isCurveTo()) {
            // A cubic segment is stored as the curve element followed by two data elements.
            if (i + 2 >= path.elementCount())
                break;
            segment.curve = true;
            segment.p[1] = e;
            segment.p[2] = path.elementAt(i + 1);
            segment.p[3] = path.elementAt(i + 2);
            metric._contour.cubicTo(segment.p[1], segment.p[2], segment.p[3]);
            i += 2;
        } else {
            continue;
        }
        QPainterPath piece(segment.p[0]);
        if (segment.curve)
            piece.cubicTo(segment.p[1], segment.p[2], segment.p[3]);
        else
            piece.lineTo(segment.p[1]);
        // The total before this segment is added: lines of length 3 and 4 start at 0 and 3, and
        // _length ends at 7.
        segment.startLength = metric._length;
        segment.length = piece.length();
        metric._length += segment.length;
        current = segment.curve ? segment.p[3] : segment.p[1];
        metric._segments.push_back(segment);
    }
    if (metric._segments.empty())
        return std::nullopt;
    return metric;
}

qreal PathMetric::tAt(const Segment& segment, qreal distance)
{
    // Guards the division below, as a segment whose points coincide has length 0.
    if (segment.length <= 0)
        return 0;
    const qreal d = std::clamp(distance, qreal(0), segment.length);
    if (!segment.curve)
        return d / segment.length;
    // On a path of this one curve the fraction Qt gives is the curve's own parameter.
    QPainterPath piece(segment.p[0]);
    piece.cubicTo(segment.p[1], segment.p[2], segment.p[3]);
    return piece.percentAtLength(d);
}

QPointF PathMetric::pointOf(const Segment& segment, qreal t)
{
    if (!segment.curve)
        return lerp(segment.p[0], segment.p[1], t);
    QPointF left[4], right[4];
    splitCubic(segment.p, t, left, right);
    return left[3];
}

QPointF PathMetric::pointAt(qreal distance) const
{
    const qreal d = std::clamp(distance, qreal(0), _length);
    for (const Segment& s : _segments) {
        // The first segment whose end reaches d is taken, so a distance right on a joint gives the
        // end of the earlier segment.
        if (d <= s.startLength + s.length)
            return pointOf(s, tAt(s, d - s.startLength));
    }
    const Segment& last = _segments.back();
    return last.curve ? last.p[3] : last.p[1];
}

void PathMetric::appendPiece(QPainterPath& path, const Segment& segment, qreal t0, qreal t1)
{
    if (!segment.curve) {
        path.lineTo(lerp(segment.p[0], segment.p[1], t1));
        return;
    }
    // Cut the tail at t1, then the head of that left part at t0 rescaled into it.
    QPointF left[4], right[4];
    splitCubic(segment.p, t1, left, right);
    QPointF piece[4];
    std::copy(std::begin(left), std::end(left), std::begin(piece));
    if (t0 > 0 && t1 > 0) {
        QPointF head[4], tail[4];
        // t0 counts along the whole curve while left covers only 0 to t1: to keep 0.25 to 0.5,
        // left is split at 0.25 / 0.5 = 0.5.
        splitCubic(left, t0 / t1, head, tail);
        std::copy(std::begin(tail), std::end(tail), std::begin(piece));
    }
    path.cubicTo(piece[1], piece[2], piece[3]);
}

QPainterPath PathMetric::extract(qreal start, qreal end) const
{
    const qreal s = std::clamp(start, qreal(0), _length);
    const qreal e = std::clamp(end, qreal(0), _length);
    QPainterPath path;
    if (s >= e)
        return path;
    path.moveTo(pointAt(s));
    for (const Segment& segment : _segments) {
        const qreal a = segment.startLength, b = segment.startLength + segment.length;
        // Segments that merely touch the range at one end would add a piece of no length, so they
        // are passed over.
        if (b <= s || a >= e || segment.length <= 0)
            continue;
        // For two lines of length 10 and a range from 5 to 15, the first is cut from 0.5 to 1 and
        // the second from 0 to 0.5.
        const qreal t0 = s > a ? tAt(segment, s - a) : 0;
        const qreal t1 = e < b ? tAt(segment, e - a) : 1;
        appendPiece(path, segment, t0, t1);
    }
    return path;
}
