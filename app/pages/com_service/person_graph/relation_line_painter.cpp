/*
 * Draws a relation graph's links and, over them, the rubber band and the alignment guides. paint()
 * runs paintLinks() and then paintMarks(); each saves and restores the painter's state, so a
 * caller may also run them apart. For a link, linksToDraw() gives the ends, layoutLink() the
 * pieces, label place and heads, and appendDashes() the strokes near the visible part.
 */
#include "app/pages/com_service/person_graph/relation_line_painter.h"

#include "app/my_app.h"
#include "app/pages/com_service/person_graph/relation_geometry.h"
#include "app/pages/com_service/person_graph/relation_text_cache.h"
#include "app/utils/tools_util.h"

#include <QPainter>
#include <QPainterPath>

namespace geo = relation_geometry;

// Both lists are kept by reference and the connecting person by pointer, so they must outlive this
// object; a temporary list would leave it dangling.
RelationLinePainter::RelationLinePainter(const QList<RelationLinkBox>& links, const QList<RelationNodeBox>& nodes,
                                         QPointF offset, const RelationNodeBox* connectingNode,
                                         std::optional<QPointF> currentMousePosition)
    : _links(links), _nodes(nodes), _offset(offset), _connecting(connectingNode), _mouse(currentMousePosition)
{
}

// The size works out as 13.5 × 72 / 96 = 10.125 points.
QFont RelationLinePainter::labelFont()
{
    QFont font;
    const QString custom = MyApp::customFontFamily();
    font.setFamilies({custom.isEmpty() ? MyApp::kDefaultFontFamily : custom});
    // 13.5 logical pixels (a pixel size cannot be fractional): points at the 96 dpi of the canvas
    // and of the exported image.
    font.setPointSizeF(kLabelSize * 72.0 / 96.0);
    return font;
}

QColor RelationLinePainter::linkColor(const RelationLinkBox& link)
{
    return Tools::hexToColor(link.lineColor.value_or(QString()), QColor::fromRgba(kDefaultLinkColor));
}

void RelationLinePainter::paint(QPainter& painter, QSizeF size, const std::optional<QRectF>& visible) const
{
    paintLinks(painter, visible);
    paintMarks(painter, size, visible);
}

void RelationLinePainter::paintLinks(QPainter& painter, const std::optional<QRectF>& visible) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont();
    painter.setFont(font);
    // Wider than `visible` by 10 on each side, because a head is tested by its tip alone: with the
    // tip just off screen, its back corners can still reach in.
    const std::optional<QRectF> near =
        visible ? std::optional<QRectF>(visible->adjusted(-geo::kArrowLength, -geo::kArrowLength, geo::kArrowLength,
                                                          geo::kArrowLength))
                : std::nullopt;

    QList<QLineF> dashes;
    for (const geo::DrawnLink& drawn : geo::linksToDraw(_links, _nodes, _offset)) {
        const RelationLinkBox& link = _links[drawn.link];
        const bool hasLabel = !link.relation.isEmpty();
        // Growing the box by 15 covers the sideways shift of a pair and gives a level link some
        // height, without which intersects() is false. A link from (30, 100) to (270, 100) is
        // tested as (15, 85) to (285, 115).
        if (near) {
            // A link wholly off screen (label included) is skipped before its label is measured.
            const QRectF span = QRectF(drawn.start, drawn.end).normalized().adjusted(-geo::kPairShift, -geo::kPairShift,
                                                                                     geo::kPairShift, geo::kPairShift);
            const bool labelMayShow = hasLabel && near->contains((drawn.start + drawn.end) / 2);
            if (!span.intersects(*near) && !labelMayShow)
                continue;
        }
        const QStaticText* label = hasLabel ? &relation_text_cache::text(link.relation, font) : nullptr;
        const QSizeF labelSize = label ? label->size() : QSizeF();
        const geo::LinkLayout layout =
            geo::layoutLink(drawn.start, drawn.end, labelSize, hasLabel, link.doubleArrow == 1, drawn.offset);
        // Must come before head.first() below, which needs a filled polygon.
        if (!layout.drawn)
            continue;
        const QColor colour = linkColor(link);
        dashes.clear();
        for (const auto& [from, to] : layout.pieces)
            geo::appendDashes(dashes, from, to, geo::kLinkGap, geo::kLinkDash, near);
        // The dashes are real segments, so the cap must be flat: a square cap on a pen 2 wide adds
        // 1 at both ends and would turn 6 on, 4 off into 8 on, 2 off.
        painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        if (!dashes.isEmpty())
            painter.drawLines(dashes);
        // Static text takes the pen's colour, so the label has to be drawn before the pen is
        // switched off for the heads.
        if (hasLabel && (!near || near->intersects(QRectF(layout.labelTopLeft, labelSize))))
            painter.drawStaticText(layout.labelTopLeft, *label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        if (!near || near->contains(layout.head.first()))
            painter.drawPolygon(layout.head);
        if (layout.tail && (!near || near->contains(layout.tail->first())))
            painter.drawPolygon(*layout.tail);
    }
    painter.restore();
}

void RelationLinePainter::paintMarks(QPainter& painter, QSizeF size, const std::optional<QRectF>& visible) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (_connecting && _mouse) {
        // The band leaves the circle's edge on the side of the pointer: with the centre at (100,
        // 100) and the pointer at (200, 100) it starts at (130, 100).
        const QPointF start = geo::getNodeEdgePoint(geo::centre(*_connecting, _offset), *_mouse, geo::kRadius);
        const QColor band = QColor::fromRgba(kRubberBandColor);
        painter.setPen(QPen(band, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(start, *_mouse);
        painter.setPen(Qt::NoPen);
        painter.setBrush(band);
        painter.drawPolygon(geo::arrowHead(start, *_mouse, geo::kBandArrowLength));
    }

    QList<QLineF> dashes;
    for (const RelationNodeBox& person : _nodes) {
        if (!person.isSnapTarget || !person.snapAxis)
            continue;
        const QPointF c = geo::centre(person, _offset);
        // "x" means a shared x, hence an upright guide; "y" gives a level one. On a canvas 800
        // high the upright guide runs from −10000 to 10800, and `visible` limits how many dashes
        // are made.
        if (*person.snapAxis == QLatin1String("x"))
            geo::appendDashes(dashes, QPointF(c.x(), -geo::kGuideReach), QPointF(c.x(), size.height() + geo::kGuideReach),
                              geo::kGuideGap, geo::kGuideDash, visible);
        else if (*person.snapAxis == QLatin1String("y"))
            geo::appendDashes(dashes, QPointF(-geo::kGuideReach, c.y()), QPointF(size.width() + geo::kGuideReach, c.y()),
                              geo::kGuideGap, geo::kGuideDash, visible);
    }
    // All guides share one colour, so their dashes are gathered first and drawn in a single call.
    if (!dashes.isEmpty()) {
        painter.setPen(QPen(QColor::fromRgba(kGuideColor), 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(dashes);
    }
    painter.restore();
}
