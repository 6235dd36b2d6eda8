#pragma once
// A background filling the view with one floating widget laid over it, which the user drags
// through an RvFloatingViewDragDelegate wired to a gesture detector in the floating widget. The
// view never leaves the floating widget outside itself: while dragging it stays inside the view
// (once its size is known); at each layout it keeps at least 50 px of room before the right and
// bottom edges and, as a stored position may come from an edited preferences file, never starts
// left of or above the view. The view stores nothing: it tells the owner the position, the side
// of the view the widget is on and whether a drag runs, at each change and when a drag ends, so
// an owner stores the position once per drag.
#include "lumenkit/widgets/gesture/rv_pointer_event.h"

#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

class RvFloatingView;

struct RvFloatingPosition {
    std::optional<double> left;
    std::optional<double> top;
    bool leftHalf = true;
    bool dragging = false;
    bool operator==(const RvFloatingPosition&) const = default;
};

namespace rv_floating_clamp {
constexpr double kRoomBeforeEdge = 50;
// The position laid out in a view of the given size: each set value at most size − 50, and not
// below 0.
std::optional<double> atLayout(std::optional<double> value, double viewExtent);
// A dragged position: not below 0 and, when the floating widget's extent is known, not beyond
// the view's far edge.
double whileDragging(double value, std::optional<double> childExtent, double viewExtent);
// Whether the widget's centre lies in the left half of the view.
bool leftHalf(std::optional<double> left, std::optional<double> childWidth, double viewWidth);
} // namespace rv_floating_clamp

class RvFloatingViewDragDelegate {
public:
    QPointer<RvFloatingView> attached;

    // Each forwards to the attached view; with none attached the call is dropped.
    void onDragStart(const RvDragStartDetails& details);
    void onDragUpdate(const RvDragUpdateDetails& details);
    void onDragEnd(const RvDragEndDetails& details);
    void onDragCancel();
};

class RvFloatingView : public QWidget {
    Q_OBJECT
public:
    RvFloatingView(QWidget* background, QWidget* floating, std::optional<double> initialX,
                   std::optional<double> initialY, RvFloatingViewDragDelegate* dragDelegate,
                   std::function<void(const RvFloatingPosition&)> onChanged = {}, QWidget* parent = nullptr);
    ~RvFloatingView() override;

    RvFloatingPosition position() const;
    std::optional<QSize> childSize() const { return _childSize; }
    QWidget* floatingWidget() const { return _floating; }
    // Another delegate (the owner rebuilt with a new one): the view attaches to it.
    void setDragDelegate(RvFloatingViewDragDelegate* delegate);

    void onDragStart(const RvDragStartDetails& details);
    void onDragUpdate(const RvDragUpdateDetails& details);
    void onDragEnd(const RvDragEndDetails& details);
    void onDragCancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutFloating();
    void report();

    QWidget* _background;
    QWidget* _sizeReporter;
    QWidget* _floating;
    RvFloatingViewDragDelegate* _delegate = nullptr;
    std::function<void(const RvFloatingPosition&)> _onChanged;
    std::optional<double> _left, _top;
    std::optional<QPointF> _dragStart;
    std::optional<QSize> _childSize;
    bool _dragging = false;
    std::optional<RvFloatingPosition> _reported;
};
