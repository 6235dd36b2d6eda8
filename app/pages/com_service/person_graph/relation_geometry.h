#pragma once
// The geometry of a relation graph, apart from any painting: where a person's circle and centre
// lie, where a link leaves and meets the circles, how a link and its opposite run side by side,
// where its label gap, dashes and arrow heads go, the band in which a click hits a link, and which
// person or link lies under a point. The painter draws what these return and the editor hit-tests
// with the same numbers, so what is drawn is what is hit.
//
// Lookups go through PersonIndex (id → first person with that id), built once per paint or hit
// test, so that a graph of many persons is not scanned once per link. Links whose person is
// missing are neither drawn nor hit; duplicate links (two devices' copies merged) are drawn and
// hit once, the first in list order.
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"

#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <optional>
#include <utility>

namespace relation_geometry {

inline constexpr double kRadius = 30;
inline constexpr double kDiameter = 60;
inline constexpr double kPairShift = 15;
inline constexpr double kLabelPadding = 3;
inline constexpr double kLabelEndMargin = 10;
inline constexpr double kShortestPiece = 0.5;
inline constexpr double kShortestLink = 0.001;
inline constexpr double kArrowLength = 10;
inline constexpr double kBandArrowLength = 12;
inline constexpr double kArrowHalfAngleDegrees = 30;
inline constexpr double kLinkDash = 6;
inline constexpr double kLinkGap = 4;
inline constexpr double kGuideDash = 8;
inline constexpr double kGuideGap = 6;
inline constexpr double kGuideReach = 10000;
inline constexpr double kHitHalfWidth = 11;

// The 60 × 60 box of the person's circle and its centre, with the canvas offset added.
QRectF circleBox(const RelationNodeBox& person, QPointF offset);
QPointF centre(const RelationNodeBox& person, QPointF offset);

// c + (p − c) / |p − c| × r; c itself when p = c.
QPointF getNodeEdgePoint(QPointF centre, QPointF aim, double distance);

// The filled head at `to` of an arrow coming from `from`: the tip and the two back corners.
QPolygonF arrowHead(QPointF from, QPointF to, double length);

// The dashes of a dashed line from `from` to `to`: a dash of `dash`, then a gap of `gap`, the
// rest after the last whole period left empty. Only dashes that may meet `visible` are appended
// (a link between persons 10⁹ apart has 10⁸ periods; only those on screen are made).
void appendDashes(QList<QLineF>& out, QPointF from, QPointF to, double gap, double dash,
                  const std::optional<QRectF>& visible = std::nullopt);

// How one link is drawn between its edge points S → E with the sideways offset k.
struct LinkLayout {
    bool drawn = false;            // false when S and E (nearly) coincide: nothing is drawn
    QPointF start, end;            // S' and E', shifted |k| to the right of the direction of travel
    QPointF labelTopLeft;          // where the label's box goes (centred on the middle)
    QList<std::pair<QPointF, QPointF>> pieces; // the dashed pieces (one without a label, up to two with)
    QPolygonF head;                // at E'
    std::optional<QPolygonF> tail; // at S', for a double arrow
};
LinkLayout layoutLink(QPointF start, QPointF end, QSizeF labelSize, bool hasLabel, bool doubleArrow, double offset);

// The closed band 22 wide around the shifted segment S' → E'; empty when S and E coincide.
QPolygonF lineHitPath(QPointF start, QPointF end, double offset);

// Id → index of the first person with that id.
class PersonIndex {
public:
    explicit PersonIndex(const QList<RelationNodeBox>& persons);
    const RelationNodeBox* find(qint64 id) const;

private:
    const QList<RelationNodeBox>& _persons;
    QHash<qint64, int> _first;
};

// The links to draw, each once: a link whose pair is already drawn (a duplicate, or the other half
// of an opposite pair) is left out; an opposite pair is drawn as two entries with offsets 15 and
// −15, the second running E → S with the opposite link's own record.
struct DrawnLink {
    int link = 0;    // index in the list of links
    QPointF start;   // S (for the second of a pair: the first link's E)
    QPointF end;
    double offset = 0;
};
QList<DrawnLink> linksToDraw(const QList<RelationLinkBox>& links, const QList<RelationNodeBox>& persons,
                             QPointF offset);

// The edge points of a link from F to T.
std::pair<QPointF, QPointF> linkEnds(const RelationNodeBox& from, const RelationNodeBox& to, QPointF offset);

// The index of the first person whose centre lies within 30 of the point, or none.
std::optional<int> getNodeAtPosition(const QList<RelationNodeBox>& persons, QPointF offset, QPointF point);
// The index of the first link whose band holds the point, or none.
std::optional<int> findLinkAtPoint(const QList<RelationLinkBox>& links, const QList<RelationNodeBox>& persons,
                                   QPointF offset, QPointF point);

// The rounding of every stored position and offset: to the nearest whole number, halves away from
// zero.
qint64 roundHalfAway(double value);

} // namespace relation_geometry
