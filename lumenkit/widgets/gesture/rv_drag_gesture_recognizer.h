#pragma once
// The drag recogniser of the library's gesture detector: a drag in any direction, accepted once
// the pointer has travelled more than its hit slop (1.0 for a mouse, the touch slop otherwise),
// so a window dragged with it moves with the first pixel of mouse travel.
#include "lumenkit/widgets/gesture/drag_gesture_recognizer.h"

class RvDragGestureRecognizer : public DragGestureRecognizer {
protected:
    bool hasSufficientGlobalDistanceToAccept(RvPointerKind kind) const override;
    bool isFlingGesture(const RvVelocityEstimate& estimate, RvPointerKind kind) const override;
};

// The standard any-direction recogniser (the detector's pan callbacks): the same, but accepted
// only beyond the pan slop (2.0 for a mouse, twice the touch slop otherwise).
class PanGestureRecognizer : public RvDragGestureRecognizer {
public:
    double panSlop(RvPointerKind kind) const;

protected:
    bool hasSufficientGlobalDistanceToAccept(RvPointerKind kind) const override;
};
