/*
 * Keeps a floating widget at an offset over a background and moves it as drag events arrive
 * through the delegate. The offsets in _left and _top are clamped by one rule at layout and
 * another during a drag, then applied to the size reporter that wraps the floating widget. Layout,
 * drags and size changes all end in report(), which calls the owner when the resulting position
 * differs from the last one told.
 */
#include "lumenkit/widgets/floating/rv_floating_view.h"

#include "lumenkit/widgets/view/rv_size_reporting_widget.h"

#include <QResizeEvent>
#include <algorithm>

namespace rv_floating_clamp {

std::optional<double> atLayout(std::optional<double> value, double viewExtent)
{
    if (!value)
        return value;
    // In a view of 400 px, 380 becomes 350. The lower limit is applied last, so a view of 30 px
    // gives 0 and not -20.
    return std::max(0.0, std::min(*value, viewExtent - kRoomBeforeEdge));
}

double whileDragging(double value, std::optional<double> childExtent, double viewExtent)
{
    // With a child of 80 px in a view of 400 px, 380 becomes 320. Until the child's size is known
    // just the lower limit holds.
    value = std::max(0.0, value);
    if (childExtent && value > viewExtent - *childExtent)
        value = viewExtent - *childExtent;
    return value;
}

bool leftHalf(std::optional<double> left, std::optional<double> childWidth, double viewWidth)
{
    // An unset offset or width counts as 0. In a view of 400 px a child 80 px wide at 150 has its
    // centre at 190 and is on the left; at 160 the centre is 200, which counts as right.
    return left.value_or(0) + childWidth.value_or(0) / 2 < viewWidth / 2;
}

} // namespace rv_floating_clamp

void RvFloatingViewDragDelegate::onDragStart(const RvDragStartDetails& details)
{
    if (attached)
        attached->onDragStart(details);
}

void RvFloatingViewDragDelegate::onDragUpdate(const RvDragUpdateDetails& details)
{
    if (attached)
        attached->onDragUpdate(details);
}

void RvFloatingViewDragDelegate::onDragEnd(const RvDragEndDetails& details)
{
    if (attached)
        attached->onDragEnd(details);
}

void RvFloatingViewDragDelegate::onDragCancel()
{
    if (attached)
        attached->onDragCancel();
}

RvFloatingView::RvFloatingView(QWidget* background, QWidget* floating, std::optional<double> initialX,
                               std::optional<double> initialY, RvFloatingViewDragDelegate* dragDelegate,
                               std::function<void(const RvFloatingPosition&)> onChanged, QWidget* parent)
    : QWidget(parent), _background(background), _floating(floating), _onChanged(std::move(onChanged)),
      _left(initialX), _top(initialY)
{
    if (_background)
        _background->setParent(this);
    // The side of the view depends on the child's width, so a new size can change the reported
    // position without any move.
    _sizeReporter = new RvSizeReportingWidget(floating, [this](QSize size) {
        _childSize = size;
        report();
    });
    _sizeReporter->setParent(this);
    _sizeReporter->raise();
    setDragDelegate(dragDelegate);
}

// Reads the delegate, which the view does not own, so the delegate must outlive the view or be
// replaced first. It is detached only if it still points here, since another view may have taken
// it over.
RvFloatingView::~RvFloatingView()
{
    if (_delegate && _delegate->attached == this)
        _delegate->attached = nullptr;
}

void RvFloatingView::setDragDelegate(RvFloatingViewDragDelegate* delegate)
{
    if (_delegate && _delegate->attached == this)
        _delegate->attached = nullptr;
    // Null is allowed and leaves the view without a source of drags. A delegate attached to
    // another view is taken from it.
    _delegate = delegate;
    if (_delegate)
        _delegate->attached = this;
}

RvFloatingPosition RvFloatingView::position() const
{
    std::optional<double> childWidth;
    if (_childSize)
        childWidth = _childSize->width();
    return {_left, _top, rv_floating_clamp::leftHalf(_left, childWidth, width()), _dragging};
}

void RvFloatingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFloating();
}

void RvFloatingView::layoutFloating()
{
    // The clamped values are written back, so an offset cut from 300 to 250 in a view of 300 px
    // stays at 250 when the view grows again.
    _left = rv_floating_clamp::atLayout(_left, width());
    _top = rv_floating_clamp::atLayout(_top, height());
    if (_background)
        _background->setGeometry(rect());
    const QSize size = _sizeReporter->sizeHint();
    // An unset top puts the widget's upper edge at half the height, but _top itself stays unset,
    // so the place follows later resizes and the owner is told that no top is set.
    _sizeReporter->setGeometry(int(_left.value_or(0)), int(_top.value_or(height() / 2.0)), size.width(), size.height());
    report();
}

void RvFloatingView::report()
{
    const RvFloatingPosition now = position();
    if (_reported == now)
        return;
    // Stored before the callback, so a report triggered from inside it compares with the new
    // position.
    _reported = now;
    if (_onChanged)
        _onChanged(now);
}

// Keeps the point where the widget was grabbed. The drag flag waits for the first update, so a
// start without a move reports nothing.
void RvFloatingView::onDragStart(const RvDragStartDetails& details)
{
    _dragStart = details.localPosition;
}

void RvFloatingView::onDragUpdate(const RvDragUpdateDetails& details)
{
    _dragging = true;
    const QPointF origin = mapToGlobal(QPointF(0, 0));
    const QPointF start = _dragStart.value_or(QPointF());
    std::optional<double> childWidth, childHeight;
    if (_childSize) {
        childWidth = _childSize->width();
        childHeight = _childSize->height();
    }
    // Pointer minus grab point minus the view's origin: a pointer at 700, grabbed at 20, in a view
    // starting at 500 gives 180. Without the grab point the widget's corner would jump to the
    // pointer.
    _left = rv_floating_clamp::whileDragging(details.globalPosition.x() - start.x() - origin.x(), childWidth, width());
    _top = rv_floating_clamp::whileDragging(details.globalPosition.y() - start.y() - origin.y(), childHeight, height());
    const QSize size = _sizeReporter->sizeHint();
    _sizeReporter->setGeometry(int(*_left), int(*_top), size.width(), size.height());
    report();
}

void RvFloatingView::onDragEnd(const RvDragEndDetails&)
{
    // The cleared flag alone makes the position differ from the last report, so the owner hears of
    // the end even if the widget has not moved since.
    _dragging = false;
    report();
}

// The widget stays where the last update put it; the offsets are not rolled back.
void RvFloatingView::onDragCancel()
{
    _dragging = false;
    _dragStart.reset();
    report();
}
