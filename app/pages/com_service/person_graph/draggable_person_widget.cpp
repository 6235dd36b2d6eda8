/*
 * Moves one person of a shared list by drag steps, aligns it with a neighbour, and paints persons.
 * dragUpdate() proposes a position, clears the old marks, asks snapToNearestNodeByAxis() for a
 * match and writes position and new mark back into the list; dragEnd() clears the marks. Painting
 * is static and reads the mark from the record alone.
 */
#include "app/pages/com_service/person_graph/draggable_person_widget.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/com_service/person_graph/relation_geometry.h"
#include "app/pages/com_service/person_graph/relation_text_cache.h"

#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;
namespace geo = relation_geometry;

// Keeps a reference to the list, not a copy: the list must outlive this object and the index must
// stay valid in it.
DraggablePersonWidget::DraggablePersonWidget(QList<RelationNodeBox>& allNodes, int index, bool snapEnabled)
    : _all(allNodes), _index(index), _snapEnabled(snapEnabled)
{
}

std::optional<SnapResult> DraggablePersonWidget::snapToNearestNodeByAxis(double deltaX, double deltaY, double x,
                                                                        double y) const
{
    // Equal deltas count as vertical, since the comparison is strict.
    const bool sideways = std::abs(deltaX) > std::abs(deltaY);
    const double step = sideways ? std::abs(deltaX) : std::abs(deltaY);
    if (step > kFastestSnapStep)
        return std::nullopt;
    const double mine = (sideways ? x : y) + geo::kRadius;
    int best = -1;
    double bestDiff = 0;
    for (int i = 0; i < _all.size(); ++i) {
        if (i == _index)
            continue;
        const RelationNodeBox& other = _all[i];
        const double diff = std::abs(mine - (double(sideways ? other.dx : other.dy) + geo::kRadius));
        // With x proposed at 104, a person at 106 is 2 off and matches, while one at 107 is
        // exactly 3 off and does not. On a tie the lower index stays.
        if (diff < kAlignTolerance && (best < 0 || diff < bestDiff)) {
            best = i;
            bestDiff = diff;
        }
    }
    if (best < 0)
        return std::nullopt;
    SnapResult result;
    result.target = best;
    if (sideways) {
        result.snapX = double(_all[best].dx);
        result.axis = u"x"_s;
    } else {
        result.snapY = double(_all[best].dy);
        result.axis = u"y"_s;
    }
    return result;
}

void DraggablePersonWidget::clearMarks()
{
    for (RelationNodeBox& person : _all) {
        person.isSnapTarget = false;
        person.snapAxis.reset();
    }
}

QPointF DraggablePersonWidget::dragUpdate(QPointF delta)
{
    RelationNodeBox& me = _all[_index];
    QPointF p(double(me.dx) + delta.x(), double(me.dy) + delta.y());
    // Cleared before the search, so at most one person is marked after a step.
    clearMarks();
    if (_snapEnabled) {
        if (const auto r = snapToNearestNodeByAxis(delta.x(), delta.y(), p.x(), p.y())) {
            if (r->snapX)
                p.setX(*r->snapX);
            if (r->snapY)
                p.setY(*r->snapY);
            _all[r->target].isSnapTarget = true;
            _all[r->target].snapAxis = r->axis;
        }
    }
    // Rounded after snapping; the next step starts from this stored value, not from the pointer's
    // exact path.
    me.dx = geo::roundHalfAway(p.x());
    me.dy = geo::roundHalfAway(p.y());
    return RecordHelpers::position(me);
}

QPointF DraggablePersonWidget::dragEnd()
{
    clearMarks();
    return RecordHelpers::position(_all[_index]);
}

void DraggablePersonWidget::paint(QPainter& painter, const RelationNodeBox& person, QPointF offset, const QFont& font,
                                  const std::optional<QRectF>& visible)
{
    const QRectF box = geo::circleBox(person, offset);
    // Grown by 2 on each side, so a circle just touching the edge of the visible area is still
    // painted.
    if (visible && !visible->intersects(box.adjusted(-2, -2, 2, 2)))
        return;
    painter.setBrush(RecordHelpers::toBgColor(person));
    if (person.isSnapTarget)
        painter.setPen(QPen(QColor::fromRgba(kRingColor), 2));
    else
        painter.setPen(Qt::NoPen);
    // The pen is 2 wide and centred on the outline, so an inset of 1 keeps the ring's outer edge
    // on the circle's box.
    painter.drawEllipse(person.isSnapTarget ? box.adjusted(1, 1, -1, -1) : box);
    painter.setPen(RecordHelpers::toTextColor(person));
    const QStaticText& name = relation_text_cache::text(person.name, font, box.width());
    // Centred in the circle; a name taller than it runs over, as a wrapped text does.
    painter.drawStaticText(QPointF(box.left(), box.center().y() - name.size().height() / 2), name);
}
