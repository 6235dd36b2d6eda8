/*
 * Supplies the thresholds that the base recogniser asks for when it accepts a drag and when it
 * judges the release.
 */
#include "lumenkit/widgets/gesture/rv_drag_gesture_recognizer.h"

bool RvDragGestureRecognizer::hasSufficientGlobalDistanceToAccept(RvPointerKind kind) const
{
    return globalDistanceMoved() > hitSlop(kind);
}

bool RvDragGestureRecognizer::isFlingGesture(const RvVelocityEstimate& estimate, RvPointerKind kind) const
{
    const QPointF v = estimate.pixelsPerSecond;
    const QPointF d = estimate.offset;
    const double slop = hitSlop(kind);
    // Both comparisons are strict and use squares, which spares the roots: a velocity of (30, 40)
    // is exactly 50 and so no fling.
    return v.x() * v.x() + v.y() * v.y() > kMinFlingVelocity * kMinFlingVelocity &&
           d.x() * d.x() + d.y() * d.y() > slop * slop;
}

double PanGestureRecognizer::panSlop(RvPointerKind kind) const
{
    return kind == RvPointerKind::mouse ? kPrecisePointerPanSlop : 2 * touchSlop.value_or(kDefaultTouchSlop);
}

bool PanGestureRecognizer::hasSufficientGlobalDistanceToAccept(RvPointerKind kind) const
{
    return globalDistanceMoved() > panSlop(kind);
}
