#pragma once
// The relation-graph editor's canvas: one painted widget that shows the links and, above them, the
// persons in list order (later ones on top) under a viewport zoom (the wheel, 0.3× to 4× about the
// pointer, not stored) over canvas coordinates, in which the graph's own offset and the persons
// live. It turns mouse events into the controller's events: a right press anywhere, a left press
// on a person (drag it, or click it when released without moving), a left press elsewhere (the link
// under it, and a drag pans the graph), and hover while a link is drawn. Drags are divided by the
// zoom. In trash mode persons take no pointer and every left drag pans. While a person is dragged
// the canvas paints through PersonDragLayers, so a step costs the moving parts only.
//
// RelationGraphPicture paints the same at zoom 1 on the picture's background, for the export.
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"
#include "app/pages/com_service/person_graph/person_drag_layers.h"
#include "app/widgets/canvas_transform.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

class PersonGraphController;

namespace person_graph_paint {
// Links, rubber band, guides, then persons, in canvas coordinates. While the person whose id is
// `lifted` is dragged, its links are drawn after the other links, as the canvas's drag layers
// draw them.
void paintGraph(QPainter& painter, const QList<RelationNodeBox>& nodes, const QList<RelationLinkBox>& links,
                QPointF offset, const RelationNodeBox* connecting, std::optional<QPointF> mouse, QSizeF size,
                const std::optional<QRectF>& visible, std::optional<qint64> lifted = std::nullopt);
// The persons from index `first` up to (not including) `last`, in list order.
void paintPersons(QPainter& painter, const QList<RelationNodeBox>& nodes, qsizetype first, qsizetype last,
                  QPointF offset, const std::optional<QRectF>& visible);
// The links that touch the person with `personId` and the others, each in list order. A link's
// opposite and its duplicates share its persons, so each part lays out alone as in the whole.
struct SplitLinks {
    QList<RelationLinkBox> touching;
    QList<RelationLinkBox> others;
};
SplitLinks splitLinks(const QList<RelationLinkBox>& links, qint64 personId);
} // namespace person_graph_paint

class PersonGraphCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWheelScale = 200;
    // Movement (pixels) before a press becomes a drag.
    static constexpr double kDragSlop = 2;

    explicit PersonGraphCanvas(PersonGraphController* controller, QWidget* parent = nullptr);

    const CanvasTransform& view() const { return _view; }
    // The canvas point under a point of the widget.
    QPointF toCanvas(QPointF widgetPoint) const { return _view.toMap(widgetPoint); }
    QPointF toWidget(QPointF canvasPoint) const { return _view.toCanvas(canvasPoint); }

    // Whether the layers of the current drag are kept (for tests: they never outlive a change).
    bool holdsDragLayers() const { return _layers.holds(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<PersonGraphController> _controller;
    CanvasTransform _view;
    // The left button's press: on a person (its id and index), or on the canvas.
    bool _leftDown = false;
    bool _dragging = false;
    std::optional<qint64> _pressedPerson;
    QPointF _pressAt;
    QPointF _lastAt;
    // What stays still while a person is dragged, painted once for the drag.
    PersonDragLayers _layers;
    // Set while the canvas itself applies a drag step: the controller's update it causes leaves
    // the layers, every other update drops them.
    bool _inDragStep = false;
};

class RelationGraphPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kLightBackground = 0xFFF5F6F9;
    static constexpr QRgb kDarkBackground = 0xFF2E2E2E;

    RelationGraphPicture(QList<RelationNodeBox> nodes, QList<RelationLinkBox> links, QPointF offset, QColor background,
                         QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RelationNodeBox> _nodes;
    QList<RelationLinkBox> _links;
    QPointF _offset;
    QColor _background;
};
