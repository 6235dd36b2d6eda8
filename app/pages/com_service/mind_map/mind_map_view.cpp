/*
 * Turns mouse, wheel and pinch input into panning, zooming, node drags and tap signals, and paints
 * the laid-out tree. A press only records its point; a move beyond kTapSlop makes it a gesture,
 * and the release ends in gestureEnd() or tap(). Canvas points pass through toLocalPosition()
 * before a hit test, since nodes live in map coordinates. Layout waits for the first resize event,
 * and scene() hands the current state to the painter.
 */
#include "app/pages/com_service/mind_map/mind_map_view.h"

#include "app/pages/com_service/mind_map/mind_map_hit_test.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

MindMapView::MindMapView(QWidget* parent, std::shared_ptr<const MindMapMeasurer> measurer)
    : QWidget(parent),
      _measurer(measurer ? std::move(measurer) : std::make_shared<MindMapTextMeasurer>()),
      _painter(&_texts)
{
    // Without tracking, Qt sends moves only while a button is held, and hover() would not be
    // reached.
    setMouseTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setFocusPolicy(Qt::ClickFocus);
}

MindMapView::~MindMapView() = default;

void MindMapView::setRoot(NodePtr root)
{
    _root = std::move(root);
    // Whatever refers to the former tree is dropped before the new layout. Resetting the press
    // point also makes the rest of a press held across the change do nothing.
    _texts.clear();
    _hoverNode.reset();
    _dragNode.reset();
    _drop = {};
    _pressPoint.reset();
    _gesture = false;
    layoutRoot(true);
}

void MindMapView::setEditable(bool editable)
{
    if (_editable == editable)
        return;
    _editable = editable;
    if (!editable) {
        _hoverNode.reset();
        _dragNode.reset();
        _drop = {};
    }
    update();
}

void MindMapView::setBackground(std::optional<QColor> color)
{
    _background = color;
    update();
}

void MindMapView::layoutRoot(bool needCenter)
{
    if (!_sized || width() <= 0 || height() <= 0) {
        // No size yet: the first size lays the map out and centres it.
        _centerPending = _centerPending || needCenter;
        return;
    }
    if (_root) {
        // The starting point follows the canvas size: widening from 800 to 1000 moves it from x =
        // 400 to x = 500.
        MindMapLayout::layoutRoot(_root, QPointF(width() / 2.0, height() / 2.0), *_measurer, _field);
        // _field is a pointer to member that selects the rectangle in use; a root without that
        // rectangle gives nothing to centre on.
        if (needCenter && (*_root).*_field) {
            _transform.centerOn(MindMapLayout::getTotalRect(*_root, _field).center(), QSizeF(size()));
            Q_EMIT transformChanged();
        }
    }
    _centerPending = false;
    update();
}

void MindMapView::setTransform(const CanvasTransform& transform)
{
    _transform = transform;
    update();
    Q_EMIT transformChanged();
}

void MindMapView::setViewScale(double scale)
{
    _transform.setScale(scale);
    update();
    Q_EMIT transformChanged();
}

void MindMapView::setHoverNode(NodePtr node)
{
    // Moves within one node stop here, without a repaint or a signal for each of them.
    if (node == _hoverNode)
        return;
    _hoverNode = std::move(node);
    update();
    Q_EMIT hoverNodeChanged(_hoverNode);
}

MindMapScene MindMapView::scene() const
{
    // setHoverNode() accepts a node on a read-only canvas too, so the mode is checked again before
    // it is painted.
    return MindMapScene{_root, _transform, _editable ? _hoverNode : nullptr, _dragNode, _drop.target,
                        _drop.asChild, _drop.index, _field};
}

void MindMapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (_background)
        painter.fillRect(event->rect(), *_background);
    _painter.paint(painter, scene(), QRectF(event->rect()));
}

void MindMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The size a hidden widget has before its first resize event is no one's: the first real
    // size centres the map. Later the root is laid out from the canvas's new middle.
    const bool first = !_sized;
    // Must be set before the call, as layoutRoot() returns early without it. A first size of zero
    // keeps the centring pending.
    _sized = true;
    layoutRoot(first || _centerPending);
}

void MindMapView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (event->button() == Qt::LeftButton) {
        _pressPoint = point;
        _gesture = false;
        return;
    }
    // A right press while the left button is dragging or panning opens no menu.
    if (event->button() == Qt::RightButton && _editable && !_gesture) {
        if (NodePtr node = MindMapHitTest::findNodeAt(_root, toLocalPosition(point)))
            Q_EMIT menuRequested(node, event->globalPosition().toPoint());
    }
}

void MindMapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (_pressPoint && (event->buttons() & Qt::LeftButton)) {
        if (!_gesture) {
            // The Manhattan length adds both axes: 2 across and 1 down make 3 and start a gesture,
            // 1 and 1 are still a tap.
            if ((point - *_pressPoint).manhattanLength() < kTapSlop)
                return;
            _gesture = true;
            // The gesture starts from the press point, not the current one, so the node first
            // pressed is grabbed and the distance already moved is not lost.
            gestureStart(*_pressPoint);
        }
        gestureUpdate(point);
        return;
    }
    if (event->buttons() == Qt::NoButton)
        hover(point);
}

void MindMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_pressPoint)
        return;
    const bool wasGesture = _gesture;
    // Cleared before gestureEnd() or tap() emit signals, so a slot they run finds no press in
    // progress.
    _pressPoint.reset();
    _gesture = false;
    if (wasGesture)
        gestureEnd();
    else
        tap(event->position());
}

void MindMapView::wheelEvent(QWheelEvent* event)
{
    // Down (towards the user) zooms out; a scroll with no vertical part zooms in.
    const int dy = !event->angleDelta().isNull() ? event->angleDelta().y() : event->pixelDelta().y();
    _transform.zoomBy(event->position(), dy < 0 ? 0.9 : 1.1);
    update();
    Q_EMIT transformChanged();
    event->accept();
}

bool MindMapView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        // A read-only canvas has no pinch zoom.
        if (gesture->gestureType() == Qt::ZoomNativeGesture && _editable && !_dragNode) {
            // The gesture's value is the change in scale: 0.05 zooms by a factor of 1.05.
            _transform.zoomBy(gesture->position(), 1.0 + gesture->value());
            update();
            Q_EMIT transformChanged();
        }
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void MindMapView::gestureStart(QPointF focal)
{
    // Set before the early return, because a read-only canvas still pans from this point.
    _lastFocalPoint = focal;
    if (!_editable || _dragNode)
        return;
    const QPointF mapPoint = toLocalPosition(focal);
    NodePtr node = MindMapHitTest::findNodeAt(_root, mapPoint, true);
    // With no draggable node under the press, _dragNode stays empty and gestureUpdate() pans
    // instead.
    if (!node || node->id == _root->id || !node->rect)
        return;
    _dragNode = node;
    _dragFocalPoint = focal;
    _dragPointer = mapPoint;
    // The drag moves the node's rectangle in place, so its starting corner is kept for
    // finishDrag().
    _dragOrigin = node->rect->topLeft();
}

void MindMapView::gestureUpdate(QPointF focal)
{
    if (_dragNode && _dragNode->rect) {
        // Mouse distance is in canvas pixels and the rectangle in map units: 30 pixels at scale 2
        // move it by 15.
        _dragNode->rect->translate((focal - _dragFocalPoint) / _transform.scale());
        _dragFocalPoint = focal;
        _dragPointer = toLocalPosition(focal);
        _drop = MindMapDrag::updateDragTarget(_root, _dragNode, _dragPointer);
        update();
        return;
    }
    _transform.panBy(focal - _lastFocalPoint);
    _lastFocalPoint = focal;
    update();
    Q_EMIT transformChanged();
}

void MindMapView::gestureEnd()
{
    if (!_dragNode)
        return;
    // Copies, because slots of nodeChanged may alter the members while finishDrag() runs, and the
    // node is still needed for dropFinished after the reset.
    const NodePtr dropped = _dragNode;
    const MindMapDrag::DropTarget drop = _drop;
    MindMapDrag::finishDrag(_root, dropped, drop, _dragPointer, _dragOrigin,
                            [this](const NodePtr& node, bool withChildren) { Q_EMIT nodeChanged(node, withChildren); });
    _drop = {};
    _dragNode.reset();
    // Recomputes the rectangles the drag shifted, before dropFinished tells the host.
    layoutRoot(false);
    Q_EMIT dropFinished(dropped);
}

void MindMapView::tap(QPointF canvasPoint)
{
    if (!_editable || !_root)
        return;
    const QPointF point = toLocalPosition(canvasPoint);
    // Buttons are tested first: where a tap matches both a button and a node, only addButtonTapped
    // goes out.
    if (const auto hit = MindMapHitTest::checkAddButtonTap(_root, point)) {
        Q_EMIT addButtonTapped(hit->node, hit->button, hit->center);
        return;
    }
    if (NodePtr node = MindMapHitTest::checkNodeTap(_root, point))
        Q_EMIT nodeTapped(node);
}

// Leaving the canvas keeps the hovered node: its buttons stay until the next hover.
void MindMapView::hover(QPointF canvasPoint)
{
    if (!_editable)
        return;
    // Over empty canvas the search yields null, which clears the hovered node.
    setHoverNode(MindMapHitTest::findNodeAt(_root, toLocalPosition(canvasPoint)));
}
