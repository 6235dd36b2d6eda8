#pragma once
// One person of a relation graph as the canvas paints and drags it: a 60 × 60 circle in the
// person's background colour with the name in the middle, and a yellow ring while another person
// has just been aligned with it. It is not a child widget (those would not follow the canvas's
// zoom): the canvas owns the persons' records and asks this class to paint one and to apply a drag
// step to it.
//
// A drag step moves the person by the pointer's delta in canvas units; a slow step (at most 5
// units along its main direction) snaps the main coordinate to the nearest other person whose
// centre lies within 3 on that axis, marks that person (ring, and a guide through its centre drawn
// by the link painter) and rounds the position to whole numbers. The marks are cleared at every
// step and at the drag's end, so they show only while the dragged person stays aligned.
#include "app/database/tables/relation_node_box.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

class QFont;
class QPainter;

struct SnapResult {
    std::optional<double> snapX; // the new left edge
    std::optional<double> snapY; // the new top edge
    int target = -1;             // index of the person aligned with
    QString axis;                // "x" or "y"
};

class DraggablePersonWidget {
public:
    static constexpr double kFastestSnapStep = 5;
    static constexpr double kAlignTolerance = 3;
    static constexpr double kNameSize = 13.5;
    static constexpr QRgb kRingColor = 0xFFFFFF00;

    // The persons of the graph (the editor's list) and the one shown, by index.
    DraggablePersonWidget(QList<RelationNodeBox>& allNodes, int index, bool snapEnabled);

    // x and y are the dragged person's proposed left and top.
    std::optional<SnapResult> snapToNearestNodeByAxis(double deltaX, double deltaY, double x, double y) const;

    // One drag update by `delta` (canvas units); returns the person's new position.
    QPointF dragUpdate(QPointF delta);
    // The drag ended: every mark is cleared; returns the person's position.
    QPointF dragEnd();

    // Paints the person with the canvas offset in the name font (RelationLinePainter::labelFont);
    // persons wholly outside `visible` are skipped. The painter's pen and brush are left changed.
    static void paint(QPainter& painter, const RelationNodeBox& person, QPointF offset, const QFont& font,
                      const std::optional<QRectF>& visible = std::nullopt);

private:
    void clearMarks();

    QList<RelationNodeBox>& _all;
    int _index;
    bool _snapEnabled;
};
