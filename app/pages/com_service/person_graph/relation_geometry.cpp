/*
 * Works out where the relation graph's persons and links lie, for drawing and for finding what is
 * under a point. A link runs between the edges of two circles; when the opposite link exists too,
 * both are shifted sideways so that they lie next to each other. Drawing and hit testing take
 * their ends from linkEnds and use the same shift, so a click lands on the line that is seen. The
 * functions keep no state: positions, offset and lists come in as arguments.
 */
#include "app/pages/com_service/person_graph/relation_geometry.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace relation_geometry {

namespace {

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

// The part [t0, t1] (in units of length along the segment) of from → to that lies in the box,
// or none (Liang–Barsky).
std::optional<std::pair<double, double>> clipToBox(QPointF from, QPointF unit, double len, const QRectF& box)
{
    double t0 = 0;
    double t1 = len;
    // One entry per side: left, right, top, bottom. The line crosses a side at q / p; a negative p
    // means it enters there and raises t0, a positive one means it leaves and lowers t1. From (0,
    // 0) along (1, 0) with length 100 and a box from x 20 to 60 around y 0, the part is 20 to 60.
    const double p[4] = {-unit.x(), unit.x(), -unit.y(), unit.y()};
    const double q[4] = {from.x() - box.left(), box.right() - from.x(), from.y() - box.top(),
                         box.bottom() - from.y()};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side, so there is no crossing to compute: it is either
        // outside for its whole length or not limited by this side.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return std::nullopt;
    return std::make_pair(t0, t1);
}

} // namespace

// dx and dy are the top left corner of the circle's box, not its centre; centre() adds the radius
// for that reason.
QRectF circleBox(const RelationNodeBox& person, QPointF offset)
{
    return QRectF(double(person.dx) + offset.x(), double(person.dy) + offset.y(), kDiameter, kDiameter);
}

QPointF centre(const RelationNodeBox& person, QPointF offset)
{
    return QPointF(double(person.dx) + kRadius + offset.x(), double(person.dy) + kRadius + offset.y());
}

// The point at the given distance from c towards aim: from (0, 0) towards (30, 40) with distance
// 10 it is (6, 8). When both points coincide there is no direction, and c is returned instead of
// dividing by zero.
QPointF getNodeEdgePoint(QPointF c, QPointF aim, double distance)
{
    const QPointF d = aim - c;
    const double len = length(d);
    if (len == 0)
        return c;
    return c + d / len * distance;
}

// A triangle with its tip at "to" and two corners lying back towards "from", each turned by the
// half angle to one side. Swapping the two points gives the head for the other end.
QPolygonF arrowHead(QPointF from, QPointF to, double arrowLength)
{
    const double theta = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double half = qDegreesToRadians(kArrowHalfAngleDegrees);
    QPolygonF head;
    head << to << to - arrowLength * QPointF(std::cos(theta - half), std::sin(theta - half))
         << to - arrowLength * QPointF(std::cos(theta + half), std::sin(theta + half));
    return head;
}

// Each period starts with its dash, and only whole periods are drawn. With dash 6, gap 4 and
// length 37 the dashes cover 0-6, 10-16 and 20-26, and the rest stays blank.
void appendDashes(QList<QLineF>& out, QPointF from, QPointF to, double gap, double dash,
                  const std::optional<QRectF>& visible)
{
    const double len = length(to - from);
    const double period = gap + dash;
    if (len <= 0 || period <= 0)
        return;
    const QPointF u = (to - from) / len;
    const qint64 count = qint64(std::floor(len / period));
    qint64 first = 0;
    qint64 last = count - 1;
    if (visible) {
        // For a very long link only the dashes near the visible box are produced. The box is
        // widened by a dash and the range by a period, so none goes missing at the edge; the
        // indexes still count from the start of the line, so the pattern does not shift while
        // panning.
        const auto part = clipToBox(from, u, len, visible->adjusted(-dash, -dash, dash, dash));
        if (!part)
            return;
        first = std::max<qint64>(0, qint64(std::floor(part->first / period)) - 1);
        last = std::min<qint64>(last, qint64(std::ceil(part->second / period)));
    }
    for (qint64 i = first; i <= last; ++i) {
        const double begin = double(i) * period;
        out.append(QLineF(from + begin * u, from + (begin + dash) * u));
    }
}

// Splits a link into line pieces, a place for the label and the arrow heads. Links shorter than
// kShortestLink come back with drawn left at its default and nothing else filled in.
LinkLayout layoutLink(QPointF start, QPointF end, QSizeF labelSize, bool hasLabel, bool doubleArrow, double offset)
{
    LinkLayout layout;
    const QPointF d = end - start;
    const double len = length(d);
    if (len < kShortestLink)
        return layout;
    layout.drawn = true;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    // The size of the shift counts, not its sign, because the normal turns with the direction. A
    // link to the right has the normal (0, 1) and moves down, its opposite has (0, -1) and moves
    // up, so the two part without the sign.
    const double k = std::abs(offset);
    layout.start = start + k * n;
    layout.end = end + k * n;
    const QPointF m = (layout.start + layout.end) / 2;
    const double w = labelSize.width();
    const double h = labelSize.height();
    layout.labelTopLeft = m - QPointF(w / 2, h / 2);
    if (hasLabel) {
        // Half the gap for the label: the reach of its box along the line plus padding. A label of
        // 60 by 20 needs 30 on a horizontal line but 10 on a vertical one, before padding. The cap
        // keeps kLabelEndMargin of line at each end on short links, and it does not fall below 0.
        const double g = std::min(w / 2 * std::abs(u.x()) + h / 2 * std::abs(u.y()) + kLabelPadding,
                                  std::max(len / 2 - kLabelEndMargin, 0.0));
        const QPointF a = m - g * u;
        const QPointF b = m + g * u;
        // A piece no longer than kShortestPiece is left out, so a tight label leaves no specks
        // beside the arrow heads.
        if (length(a - layout.start) > kShortestPiece)
            layout.pieces.append({layout.start, a});
        if (length(layout.end - b) > kShortestPiece)
            layout.pieces.append({b, layout.end});
    } else {
        layout.pieces.append({layout.start, layout.end});
    }
    layout.head = arrowHead(layout.start, layout.end, kArrowLength);
    if (doubleArrow)
        layout.tail = arrowHead(layout.end, layout.start, kArrowLength);
    return layout;
}

// The clickable band around a link, kHitHalfWidth to each side. It uses the same minimum length
// and the same sideways shift as layoutLink, which must stay so for clicks to match the drawing.
QPolygonF lineHitPath(QPointF start, QPointF end, double offset)
{
    const QPointF d = end - start;
    const double len = length(d);
    if (len < kShortestLink)
        return {};
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const double k = std::abs(offset);
    const QPointF s = start + k * n;
    const QPointF e = end + k * n;
    QPolygonF band;
    band << s + kHitHalfWidth * n << s - kHitHalfWidth * n << e - kHitHalfWidth * n << e + kHitHalfWidth * n;
    return band;
}

// If an id occurs twice the first person wins, the same answer a search from the front of the list
// would give.
PersonIndex::PersonIndex(const QList<RelationNodeBox>& persons) : _persons(persons)
{
    _first.reserve(persons.size());
    for (int i = 0; i < persons.size(); ++i)
        if (!_first.contains(persons[i].id))
            _first.insert(persons[i].id, i);
}

const RelationNodeBox* PersonIndex::find(qint64 id) const
{
    const auto it = _first.constFind(id);
    return it == _first.constEnd() ? nullptr : &_persons[*it];
}

std::pair<QPointF, QPointF> linkEnds(const RelationNodeBox& from, const RelationNodeBox& to, QPointF offset)
{
    const QPointF f = centre(from, offset);
    const QPointF t = centre(to, offset);
    return {getNodeEdgePoint(f, t, kRadius), getNodeEdgePoint(t, f, kRadius)};
}

// Chooses which links are drawn and with which shift; each result keeps the index of its link in
// the list. For 1 -> 2, 2 -> 1 and another 1 -> 2, the first two come out together as a pair and
// the third is skipped. A link with a missing person is left out.
QList<DrawnLink> linksToDraw(const QList<RelationLinkBox>& links, const QList<RelationNodeBox>& persons,
                             QPointF offset)
{
    const PersonIndex index(persons);
    // The first link of each direction, for the opposite-link lookup.
    QHash<std::pair<qint64, qint64>, int> firstByDirection;
    firstByDirection.reserve(links.size());
    for (int i = 0; i < links.size(); ++i)
        if (!firstByDirection.contains({links[i].fromId, links[i].toId}))
            firstByDirection.insert({links[i].fromId, links[i].toId}, i);
    auto firstOf = [&](qint64 from, qint64 to) -> std::optional<int> {
        const auto it = firstByDirection.constFind({from, to});
        return it == firstByDirection.constEnd() ? std::nullopt : std::optional<int>(*it);
    };
    QSet<std::pair<qint64, qint64>> drawn;
    QList<DrawnLink> out;
    out.reserve(links.size());
    for (int i = 0; i < links.size(); ++i) {
        const RelationLinkBox& link = links[i];
        const RelationNodeBox* from = index.find(link.fromId);
        const RelationNodeBox* to = index.find(link.toId);
        if (!from || !to)
            continue;
        const std::pair<qint64, qint64> key{link.fromId, link.toId};
        const std::pair<qint64, qint64> rkey{link.toId, link.fromId};
        if (drawn.contains(key) || drawn.contains(rkey))
            continue;
        const auto [s, e] = linkEnds(*from, *to, offset);
        const std::optional<int> opposite = firstOf(link.toId, link.fromId);
        if (!opposite) {
            out.append({i, s, e, 0});
            drawn.insert(key);
            continue;
        }
        out.append({i, s, e, kPairShift});
        // The opposite link is added right here with its ends swapped, and both directions are
        // marked, so the loop passes over it when it gets there.
        out.append({*opposite, e, s, -kPairShift});
        drawn.insert(key);
        drawn.insert(rkey);
    }
    return out;
}

// A point exactly on the rim counts as inside. Where circles overlap, the person that comes first
// in the list is returned.
std::optional<int> getNodeAtPosition(const QList<RelationNodeBox>& persons, QPointF offset, QPointF point)
{
    for (int i = 0; i < persons.size(); ++i)
        if (length(centre(persons[i], offset) - point) <= kRadius)
            return i;
    return std::nullopt;
}

std::optional<int> findLinkAtPoint(const QList<RelationLinkBox>& links, const QList<RelationNodeBox>& persons,
                                   QPointF offset, QPointF point)
{
    const PersonIndex index(persons);
    QSet<std::pair<qint64, qint64>> directions;
    directions.reserve(links.size());
    // Collects the directions beforehand, so that each link can tell in one lookup whether it is
    // half of a pair and has to be tested at its shifted place.
    for (const RelationLinkBox& link : links)
        directions.insert({link.fromId, link.toId});
    for (int i = 0; i < links.size(); ++i) {
        const RelationLinkBox& link = links[i];
        const RelationNodeBox* from = index.find(link.fromId);
        const RelationNodeBox* to = index.find(link.toId);
        if (!from || !to)
            continue;
        const auto [s, e] = linkEnds(*from, *to, offset);
        const double k = directions.contains({link.toId, link.fromId}) ? kPairShift : 0;
        const QPolygonF band = lineHitPath(s, e, k);
        // The first match in the list wins. Among links of the same direction that is the one
        // linksToDraw shows.
        if (!band.isEmpty() && band.containsPoint(point, Qt::OddEvenFill))
            return i;
    }
    return std::nullopt;
}

qint64 roundHalfAway(double value)
{
    return qint64(std::llround(value));
}

} // namespace relation_geometry
