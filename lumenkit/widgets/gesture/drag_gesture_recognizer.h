#pragma once
// The library's drag recogniser: follows one drag, which may gather several pointers, from the
// first press through acceptance to the end. It is fed pointer records and knows no widget, so
// it is driven the same way by a widget and by a test. Subclasses decide how far a pointer must
// move before the drag is accepted and what counts as a fling at the end.
//
// ready → possible (first pointer) → accepted (moved far enough) → ready (last pointer gone: end
// when accepted, cancel when only possible).
#include "lumenkit/widgets/gesture/rv_pointer_event.h"
#include "lumenkit/widgets/gesture/rv_velocity_tracker.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <optional>

class DragGestureRecognizer {
public:
    enum class DragStartBehavior { down, start };
    enum class State { ready, possible, accepted };

    static constexpr double kMinFlingVelocity = 50;
    static constexpr double kMaxFlingVelocity = 8000;
    static constexpr double kDefaultTouchSlop = 18;
    static constexpr double kPrecisePointerHitSlop = 1.0;
    static constexpr double kPrecisePointerPanSlop = 2.0;

    virtual ~DragGestureRecognizer();

    std::function<void(const RvDragStartDetails&)> onStart;
    std::function<void(const RvDragUpdateDetails&)> onUpdate;
    std::function<void(const RvDragEndDetails&)> onEnd;
    std::function<void()> onCancel;
    DragStartBehavior dragStartBehavior = DragStartBehavior::start;
    // The device's touch slop; none: 18.
    std::optional<double> touchSlop;
    // Where a claim or a surrender of a pointer goes when several recognisers compete for it;
    // without it a claim is granted at once.
    std::function<void(int pointer, bool accepted)> onResolve;

    State state() const { return _state; }

    // A down record: whether this recogniser takes the pointer.
    bool isPointerAllowed(const RvPointerEvent& down) const;
    void addAllowedPointer(const RvPointerEvent& down);
    // isPointerAllowed, then addAllowedPointer; answers whether the pointer was taken.
    bool addPointer(const RvPointerEvent& down);
    void handleEvent(const RvPointerEvent& event);
    void acceptGesture(int pointer);
    void rejectGesture(int pointer);
    bool isTracking(int pointer) const { return _tracked.contains(pointer); }

    // The hit slop of a pointer kind: 1.0 for a mouse, the touch slop (18 when unknown) for the rest.
    double hitSlop(RvPointerKind kind) const;

protected:
    virtual bool hasSufficientGlobalDistanceToAccept(RvPointerKind kind) const = 0;
    virtual bool isFlingGesture(const RvVelocityEstimate& estimate, RvPointerKind kind) const = 0;
    double globalDistanceMoved() const { return _globalDistanceMoved; }

private:
    void addPointerRecord(const RvPointerEvent& event);
    void giveUpPointer(int pointer);
    void stopTrackingPointer(int pointer);
    void didStopTrackingLastPointer(int pointer);
    void resolve(int pointer, bool accepted);
    void checkEnd(int pointer);
    // Runs a callback so that an exception thrown by it is reported and the routing goes on.
    void invokeCallback(const char* name, const std::function<void()>& call);

    State _state = State::ready;
    QPointF _initialGlobal, _initialLocal;
    QPointF _pendingGlobal, _pendingLocal;
    std::optional<qint64> _lastPendingTimeStamp;
    std::optional<Qt::MouseButtons> _initialButtons;
    double _globalDistanceMoved = 0;
    QHash<int, RvVelocityTracker> _trackers;
    // Records carry positions; the last one of each pointer gives the next move's delta.
    QHash<int, QPointF> _lastGlobal, _lastLocal;
    QSet<int> _tracked;
    QSet<int> _accepted;
};
