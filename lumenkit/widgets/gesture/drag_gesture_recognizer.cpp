/*
 * Turns pointer records into start, update, end and cancel callbacks. A pointer enters through
 * addPointer(), and handleEvent() then gathers its travel until the subclass finds it far enough.
 * The claim goes through resolve(), either to an outside arbiter or straight to acceptGesture(),
 * which reports the start. Pointers of one drag share its origin, its pending travel and its
 * state. When the last one leaves, the drag ends or is cancelled and the fields are reset for the
 * next press.
 */
#include "lumenkit/widgets/gesture/drag_gesture_recognizer.h"

#include <QDebug>
#include <QLineF>
#include <algorithm>
#include <cmath>
#include <exception>

DragGestureRecognizer::~DragGestureRecognizer() = default;

double DragGestureRecognizer::hitSlop(RvPointerKind kind) const
{
    return kind == RvPointerKind::mouse ? kPrecisePointerHitSlop : touchSlop.value_or(kDefaultTouchSlop);
}

bool DragGestureRecognizer::isPointerAllowed(const RvPointerEvent& down) const
{
    // `_initialButtons` is empty between drags, so the first press must be the left button alone
    // and some callback must be set. A further pointer has to carry the same buttons as the first.
    if (!_initialButtons) {
        if (down.buttons != Qt::LeftButton)
            return false;
        if (!onStart && !onUpdate && !onEnd && !onCancel)
            return false;
    } else if (down.buttons != *_initialButtons) {
        return false;
    }
    return true;
}

void DragGestureRecognizer::addAllowedPointer(const RvPointerEvent& down)
{
    _tracked.insert(down.pointer);
    // Must come before addPointerRecord(), which moves the state out of ready; the buttons would
    // otherwise go unrecorded.
    if (_state == State::ready)
        _initialButtons = down.buttons;
    addPointerRecord(down);
}

bool DragGestureRecognizer::addPointer(const RvPointerEvent& down)
{
    if (!isPointerAllowed(down))
        return false;
    addAllowedPointer(down);
    return true;
}

void DragGestureRecognizer::addPointerRecord(const RvPointerEvent& event)
{
    _trackers.insert(event.pointer, RvVelocityTracker(event.kind));
    _trackers.find(event.pointer)->addPosition(event.timeStampMs, event.localPosition);
    _lastGlobal.insert(event.pointer, event.position);
    _lastLocal.insert(event.pointer, event.localPosition);
    // The first pointer fixes the origin and clears the pending travel. One that joins a drag
    // already accepted is claimed at once, without having to travel.
    if (_state == State::ready) {
        _state = State::possible;
        _initialGlobal = event.position;
        _initialLocal = event.localPosition;
        _pendingGlobal = {};
        _pendingLocal = {};
        _globalDistanceMoved = 0;
        _lastPendingTimeStamp = event.timeStampMs;
    } else if (_state == State::accepted) {
        resolve(event.pointer, true);
    }
}

void DragGestureRecognizer::handleEvent(const RvPointerEvent& event)
{
    if (!_tracked.contains(event.pointer))
        return;
    using Phase = RvPointerEvent::Phase;
    if (event.phase == Phase::move) {
        auto tracker = _trackers.find(event.pointer);
        if (tracker != _trackers.end())
            tracker->addPosition(event.timeStampMs, event.localPosition);
        // A change of buttons ends this pointer's part in the drag, so pressing a second button
        // while dragging finishes or cancels it.
        if (_initialButtons && event.buttons != *_initialButtons) {
            giveUpPointer(event.pointer);
            return;
        }
        const QPointF globalDelta = event.position - _lastGlobal.value(event.pointer, event.position);
        const QPointF localDelta = event.localPosition - _lastLocal.value(event.pointer, event.localPosition);
        _lastGlobal.insert(event.pointer, event.position);
        _lastLocal.insert(event.pointer, event.localPosition);
        if (_state == State::accepted) {
            if (onUpdate)
                invokeCallback("onUpdate", [&] {
                    onUpdate(RvDragUpdateDetails{event.timeStampMs, localDelta, event.position, event.localPosition});
                });
        } else {
            _pendingGlobal += globalDelta;
            _pendingLocal += localDelta;
            _lastPendingTimeStamp = event.timeStampMs;
            // Adds up the path walked, not the distance from the press: 0.6 to the right and 0.6
            // back make 1.2, which is more than a mouse's hit slop of 1.0 although the pointer is
            // where it began.
            _globalDistanceMoved += std::hypot(localDelta.x(), localDelta.y());
            if (hasSufficientGlobalDistanceToAccept(event.kind))
                resolve(event.pointer, true);
        }
        return;
    }
    if (event.phase == Phase::up || event.phase == Phase::cancel)
        giveUpPointer(event.pointer);
}

void DragGestureRecognizer::resolve(int pointer, bool accepted)
{
    if (onResolve)
        onResolve(pointer, accepted);
    else if (accepted)
        acceptGesture(pointer);
}

void DragGestureRecognizer::acceptGesture(int pointer)
{
    // Recorded before the state check, so that a pointer joining an accepted drag counts as won
    // without a second onStart.
    _accepted.insert(pointer);
    if (_state == State::accepted)
        return;
    _state = State::accepted;
    const QPointF pendingGlobal = _pendingGlobal;
    const QPointF pendingLocal = _pendingLocal;
    const qint64 timeStamp = _lastPendingTimeStamp.value_or(0);
    QPointF updateDelta;
    // Decides what becomes of the travel made before acceptance. For a press at x = 100 accepted
    // at x = 103, `start` reports a start at 103 and no update, while `down` reports a start at
    // 100 followed by an update with a delta of 3.
    if (dragStartBehavior == DragStartBehavior::start) {
        _initialGlobal += pendingGlobal;
        _initialLocal += pendingLocal;
    } else {
        updateDelta = pendingLocal;
    }
    _pendingGlobal = {};
    _pendingLocal = {};
    _lastPendingTimeStamp.reset();
    const RvPointerKind kind = _trackers.contains(pointer) ? _trackers.value(pointer).kind() : RvPointerKind::mouse;
    if (onStart)
        invokeCallback("onStart", [&] { onStart(RvDragStartDetails{timeStamp, _initialGlobal, _initialLocal, kind}); });
    if (!updateDelta.isNull() && onUpdate) {
        const RvDragUpdateDetails details{timeStamp, updateDelta, _initialGlobal + updateDelta,
                                          _initialLocal + updateDelta};
        invokeCallback("onUpdate", [&] { onUpdate(details); });
    }
    // Claims the drag's other pointers too. The loop walks a copy because an arbiter may make this
    // recogniser drop pointers meanwhile; the state is already accepted, so a nested
    // acceptGesture() returns early.
    for (int other : QSet<int>(_tracked))
        if (other != pointer)
            resolve(other, true);
}

void DragGestureRecognizer::rejectGesture(int pointer)
{
    giveUpPointer(pointer);
}

void DragGestureRecognizer::giveUpPointer(int pointer)
{
    // Read before stopTrackingPointer(), which clears `_accepted` when the last pointer goes. A
    // pointer that was won is not surrendered afterwards.
    const bool wasAccepted = _accepted.remove(pointer);
    stopTrackingPointer(pointer);
    if (!wasAccepted)
        resolve(pointer, false);
}

void DragGestureRecognizer::stopTrackingPointer(int pointer)
{
    // A pointer no longer tracked stops here, so giving it up twice cannot end the drag twice.
    if (!_tracked.remove(pointer))
        return;
    _lastGlobal.remove(pointer);
    _lastLocal.remove(pointer);
    if (_tracked.isEmpty())
        didStopTrackingLastPointer(pointer);
}

void DragGestureRecognizer::didStopTrackingLastPointer(int pointer)
{
    if (_state == State::possible) {
        resolve(pointer, false);
        if (onCancel)
            invokeCallback("onCancel", [&] { onCancel(); });
    } else if (_state == State::accepted) {
        checkEnd(pointer);
    }
    // Cleared after the callbacks: checkEnd() still needs the tracker of the pointer that left,
    // and state() keeps its old value while onEnd or onCancel runs.
    _trackers.clear();
    _accepted.clear();
    _initialButtons.reset();
    _state = State::ready;
}

void DragGestureRecognizer::checkEnd(int pointer)
{
    if (!onEnd)
        return;
    RvDragEndDetails details;
    auto tracker = _trackers.constFind(pointer);
    if (tracker != _trackers.cend()) {
        const std::optional<RvVelocityEstimate> estimate = tracker->estimate();
        if (estimate && isFlingGesture(*estimate, tracker->kind())) {
            const QPointF v = estimate->pixelsPerSecond;
            const double speed = std::hypot(v.x(), v.y());
            // Limits the speed and keeps the direction: (6000, 8000) has a speed of 10000, is
            // scaled by 0.8 and arrives as (4800, 6400). Without a fling the velocity stays zero.
            const double clamped = std::clamp(speed, kMinFlingVelocity, kMaxFlingVelocity);
            details.velocity = speed > 0 ? v * (clamped / speed) : QPointF();
        }
    }
    invokeCallback("onEnd", [&] { onEnd(details); });
}

void DragGestureRecognizer::invokeCallback(const char* name, const std::function<void()>& call)
{
    // An exception let through from onEnd or onCancel would skip the reset in
    // didStopTrackingLastPointer() and leave the recogniser stuck in its old state.
    try {
        call();
    } catch (const std::exception& e) {
        qWarning() << "drag recogniser:" << name << "threw:" << e.what();
    } catch (...) {
        qWarning() << "drag recogniser:" << name << "threw";
    }
}
