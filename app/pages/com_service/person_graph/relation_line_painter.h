#pragma once
// Draws the links of a relation graph below the person circles: each link dashed from circle
// edge to circle edge with its label in a gap in the middle and a filled arrow head at the target
// (and at the source for a double arrow); two opposite links side by side; the grey rubber band
// from the start person to the pointer while a link is drawn; and the orange dashed guide through
// the centre of a person another one has just been aligned with. The geometry is
// relation_geometry's; this class only paints it.
//
// The painter is made anew for every paint, from the lists as they are. It paints in canvas
// coordinates; `visible` (canvas coordinates) lets it skip what lies off screen, so a graph whose
// persons lie 10⁹ apart paints as quickly as one on screen.
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>

class QPainter;

class RelationLinePainter {
public:
    static constexpr QRgb kDefaultLinkColor = 0xFF2196F3;
    static constexpr QRgb kRubberBandColor = 0xFF9E9E9E;
    static constexpr QRgb kGuideColor = 0x99FF9800; // 60 % opacity
    static constexpr double kLabelSize = 13.5;

    RelationLinePainter(const QList<RelationLinkBox>& links, const QList<RelationNodeBox>& nodes, QPointF offset,
                        const RelationNodeBox* connectingNode = nullptr,
                        std::optional<QPointF> currentMousePosition = std::nullopt);

    // Paints over a canvas of `size`; only what may meet `visible` is drawn (none: everything).
    void paint(QPainter& painter, QSizeF size, const std::optional<QRectF>& visible = std::nullopt) const;
    // The two halves of paint(), for a canvas that keeps the links that stay still in a layer of
    // their own while a person is dragged: the links, then the band and guides drawn above them.
    void paintLinks(QPainter& painter, const std::optional<QRectF>& visible = std::nullopt) const;
    void paintMarks(QPainter& painter, QSizeF size, const std::optional<QRectF>& visible = std::nullopt) const;

    // The font of labels and names: the custom font when one is set, else the default Kai-style one.
    static QFont labelFont();
    // The colour of a link; blue when its colour text is missing or unreadable.
    static QColor linkColor(const RelationLinkBox& link);

private:
    const QList<RelationLinkBox>& _links;
    const QList<RelationNodeBox>& _nodes;
    QPointF _offset;
    const RelationNodeBox* _connecting;
    std::optional<QPointF> _mouse;
};
