#pragma once
// The mind-map canvas: one map's tree painted as rounded boxes joined by connectors, the root in
// the middle of the canvas, each node's children on their side. The left button is one gesture:
// a press that moves pans the map, or, on an editable canvas, drags the node under it (not the
// root) to drop it onto another node or among its siblings; a press released in place is a tap
// on a plus button or on a node. The right button asks for a node's menu, the wheel and a pinch
// zoom about the pointer (0.3 to 4), and hovering an editable canvas shows a node's plus buttons.
// What the taps and menus do is the host's: the canvas reports them as signals, as it reports
// every node a drop changed. A read-only canvas only pans and zooms.
//
// Coordinates: a map point P is drawn at P × scale + offset (transform()).
#include "app/pages/com_service/mind_map/mind_map_drag.h"
#include "app/pages/com_service/mind_map/mind_map_layout.h"
#include "app/pages/com_service/mind_map/mind_map_painter.h"
#include "app/widgets/canvas_transform.h"

#include <QColor>
#include <QWidget>
#include <memory>
#include <optional>

class MindMapView : public QWidget {
    Q_OBJECT
public:
    using NodePtr = MindMapLayout::NodePtr;

    // Moves shorter than this (in pixels) between press and release are a tap.
    static constexpr int kTapSlop = 3;

    // `measurer`: how node texts are measured (the platform's text engine when none is given).
    explicit MindMapView(QWidget* parent = nullptr, std::shared_ptr<const MindMapMeasurer> measurer = nullptr);
    ~MindMapView() override;

    // A new tree: laid out and centred (at once when the canvas has a size, else when it gets one).
    void setRoot(NodePtr root);
    NodePtr root() const { return _root; }

    // A read-only canvas only pans and zooms: no hover, taps, menus or drags.
    void setEditable(bool editable);
    bool isEditable() const { return _editable; }

    // The rectangles this canvas lays out and paints: the nodes' `rect`, or the picture export's
    // `exportRect` for a canvas that only renders. Hit tests always use `rect`.
    void setRectField(MindMapLayout::RectField field) { _field = field; }
    // Filled behind the map; none leaves the canvas clear.
    void setBackground(std::optional<QColor> color);

    // The layout pass from the canvas's middle; with `needCenter` the middle of the whole map is
    // then shown in the middle of the canvas at the current scale. Keeps pan and zoom otherwise.
    void layoutRoot(bool needCenter = false);
    // Lays out again and repaints, keeping pan and zoom (the default styles changed).
    void updateAll() { layoutRoot(false); }
    // Lays out again and centres the map (the host's centre request).
    void recenter() { layoutRoot(true); }

    const CanvasTransform& transform() const { return _transform; }
    void setTransform(const CanvasTransform& transform);
    // The scale alone, about the canvas's origin as the offset stays (the host's initial scale).
    void setViewScale(double scale);
    // A canvas point in map coordinates.
    QPointF toLocalPosition(QPointF canvasPoint) const { return _transform.toMap(canvasPoint); }

    NodePtr hoverNode() const { return _hoverNode; }
    void setHoverNode(NodePtr node);
    NodePtr dragNode() const { return _dragNode; }
    const MindMapDrag::DropTarget& dropTarget() const { return _drop; }

    const MindMapMeasurer& measurer() const { return *_measurer; }
    // The scene as the next paint shows it.
    MindMapScene scene() const;

Q_SIGNALS:
    // A tap on a node (its box widened by 20 to each side) that hit no plus button.
    void nodeTapped(const MindMapView::NodePtr& node);
    // A tap on a plus button of `node`; `anchor` is the button's centre in map coordinates.
    void addButtonTapped(const MindMapView::NodePtr& node, MindMapPainter::Button button, QPointF anchor);
    // A right press on a node (or its plus-button margin).
    void menuRequested(const MindMapView::NodePtr& node, QPoint globalPos);
    // A drop changed `node` (and with `withChildren` its direct children): to be saved.
    void nodeChanged(const MindMapView::NodePtr& node, bool withChildren);
    // A drag ended, dropped or not, and the map was laid out again.
    void dropFinished(const MindMapView::NodePtr& node);
    void hoverNodeChanged(const MindMapView::NodePtr& node);
    // Pan or zoom changed.
    void transformChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void gestureStart(QPointF focal);
    void gestureUpdate(QPointF focal);
    void gestureEnd();
    void tap(QPointF canvasPoint);
    void hover(QPointF canvasPoint);

    std::shared_ptr<const MindMapMeasurer> _measurer;
    MindMapTextCache _texts;
    MindMapPainter _painter;
    NodePtr _root;
    bool _editable = true;
    bool _sized = false; // a resize event has given the canvas its size
    bool _centerPending = false;
    MindMapLayout::RectField _field = &MindMapNodeBox::rect;
    std::optional<QColor> _background;
    CanvasTransform _transform;

    NodePtr _hoverNode;
    // The left-button gesture.
    std::optional<QPointF> _pressPoint;
    bool _gesture = false;
    QPointF _lastFocalPoint;
    NodePtr _dragNode;
    QPointF _dragFocalPoint;
    QPointF _dragPointer;
    QPointF _dragOrigin;
    MindMapDrag::DropTarget _drop;
};
