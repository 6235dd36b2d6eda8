/*
 * Feeds the mouse events of one widget to two competing recognisers and settles which of them gets
 * the pointer. A press offers the pointer to both; moves and releases go to whichever still tracks
 * it. The first claim wins through resolve(), which makes the other recogniser let go.
 */
#include "lumenkit/widgets/gesture/rv_gesture_detector.h"

#include <QHBoxLayout>
#include <QMouseEvent>

RvGestureDetector::RvGestureDetector(QWidget* child, QWidget* parent) : QWidget(parent), _child(child)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    _drag.onResolve = [this](int pointer, bool accepted) { resolve(_drag, pointer, accepted); };
    _pan.onResolve = [this](int pointer, bool accepted) { resolve(_pan, pointer, accepted); };
}

void RvGestureDetector::configure()
{
    // Copied at a press that begins tracking, so a callback replaced during a drag takes effect
    // with the next one.
    _drag.onStart = onDragStart;
    _drag.onUpdate = onDragUpdate;
    _drag.onEnd = onDragEnd;
    _drag.onCancel = onDragCancel;
    _drag.dragStartBehavior = DragGestureRecognizer::DragStartBehavior::start;
    _drag.touchSlop = touchSlop;
    _pan.onStart = onPanStart;
    _pan.onUpdate = onPanUpdate;
    _pan.onEnd = onPanEnd;
    _pan.onCancel = nullptr;
    _pan.touchSlop = touchSlop;
}

void RvGestureDetector::resolve(DragGestureRecognizer& from, int pointer, bool accepted)
{
    if (!accepted)
        return;
    // The winner reports its start before the loser is rejected. If the pan wins while the drag
    // still waits, that rejection leads to onDragCancel.
    from.acceptGesture(pointer);
    DragGestureRecognizer& other = &from == &_drag ? static_cast<DragGestureRecognizer&>(_pan) : _drag;
    if (other.isTracking(pointer))
        other.rejectGesture(pointer);
}

bool RvGestureDetector::tracking() const
{
    // Records made from mouse events keep the default pointer number 0, so that one number is
    // enough.
    return _drag.isTracking(0) || _pan.isTracking(0);
}

void RvGestureDetector::dispatch(const RvPointerEvent& record)
{
    // Each recogniser may end the other's tracking; both see the record while they track.
    if (_drag.isTracking(record.pointer))
        _drag.handleEvent(record);
    // Asked again after the drag recogniser has run: if that one has just accepted, the pan
    // recogniser no longer tracks the pointer and must not see the record.
    if (_pan.isTracking(record.pointer))
        _pan.handleEvent(record);
}

void RvGestureDetector::mousePressEvent(QMouseEvent* event)
{
    RvPointerEvent record = RvPointerEvent::fromMouseEvent(*event);
    if (tracking()) {
        // Another button pressed during a drag: the buttons changed under a moving pointer.
        record.phase = RvPointerEvent::Phase::move;
        dispatch(record);
        event->accept();
        return;
    }
    configure();
    // Two separate calls, as a short-circuiting `||` would leave the pan recogniser out whenever
    // the drag one takes the pointer.
    const bool byDrag = _drag.addPointer(record);
    const bool byPan = _pan.addPointer(record);
    if (byDrag || byPan)
        event->accept();
    else
        event->ignore();
}

void RvGestureDetector::mouseMoveEvent(QMouseEvent* event)
{
    if (!tracking()) {
        event->ignore();
        return;
    }
    dispatch(RvPointerEvent::fromMouseEvent(*event));
    event->accept();
}

void RvGestureDetector::mouseReleaseEvent(QMouseEvent* event)
{
    if (!tracking()) {
        event->ignore();
        return;
    }
    RvPointerEvent record = RvPointerEvent::fromMouseEvent(*event);
    if (event->buttons() != Qt::NoButton)
        record.phase = RvPointerEvent::Phase::move; // one of several buttons released
    dispatch(record);
    event->accept();
}
