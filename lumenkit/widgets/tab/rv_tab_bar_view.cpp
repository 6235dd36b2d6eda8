/*
 * Lays the pages side by side around a fractional _position and moves that position from two
 * sides. Controller ticks start a slide towards a newly chosen tab, while mouse drags, caught by
 * an application-wide event filter, move the position by hand and write index and offset back to
 * the controller. _driven separates the two: above 0 the view is following the controller, so it
 * writes nothing back and accepts no drag.
 */
#include "lumenkit/widgets/tab/rv_tab_bar_view.h"

#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/widgets/tab/tab_controller.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

RvTabBarView::RvTabBarView(TabController* controller, const QList<QWidget*>& children, bool swipeEnabled,
                           std::function<void(int)> onPageChanged, QWidget* parent)
    : QWidget(parent), _controller(controller), _pages(children), _swipeEnabled(swipeEnabled),
      _onPageChanged(std::move(onPageChanged)), _animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_StyledBackground, false);
    for (int i = 0; i < _pages.size(); ++i) {
        // The view becomes the pages' parent and deletes them with itself.
        _pages.at(i)->setParent(this);
        _slots.append(i);
    }
    _currentIndex = _controller ? _controller->index() : 0;
    _position = _currentIndex;
    // Starting from the current page keeps the first layout from reporting a page change.
    _reportedPage = _currentIndex;
    _animation->setEasingCurve(TabController::easeCurve());
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setPosition(v.toDouble()); });
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        // Moved out and cleared before the call, so a callback that starts another slide does not
        // lose its own callback.
        auto done = std::move(_animationDone);
        _animationDone = nullptr;
        if (done)
            done();
    });
    if (_controller)
        connect(_controller, &TabController::animationTicked, this, &RvTabBarView::onAnimationTick);
    // Presses land on widgets deep inside the pages, so a filter on the view alone would miss
    // them.
    if (_swipeEnabled)
        qApp->installEventFilter(this);
    layoutPages();
}

RvTabBarView::~RvTabBarView()
{
    if (_swipeEnabled)
        qApp->removeEventFilter(this);
    // Cut off first, so no animation signal reaches a view that is being destroyed.
    _animation->disconnect(this);
    _animation->stop();
}

void RvTabBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void RvTabBarView::layoutPages()
{
    const int w = width();
    for (int slot = 0; slot < _slots.size(); ++slot) {
        QWidget* page = _pages.at(_slots.at(slot));
        const double away = slot - _position;
        // At width 800 and position 1.25, place 1 sits at x -200 and place 2 at 600; places 0 and
        // 3 are more than a page away and are hidden.
        if (std::abs(away) >= 1.0) {
            page->hide();
            continue;
        }
        page->setGeometry(int(std::lround(away * w)), 0, w, height());
        page->show();
    }
}

void RvTabBarView::setPosition(double position)
{
    _position = position;
    layoutPages();
    // Moving from 1 to 2, page 2 is reported once the position reaches 1.5.
    const int nearest = int(std::lround(_position));
    if (nearest != _reportedPage) {
        _reportedPage = nearest;
        if (_onPageChanged)
            _onPageChanged(nearest);
    }
    // During a driven slide the controller leads, and writing back to it would disturb its own
    // animation.
    if (_driven == 0)
        scrollUpdated();
}

void RvTabBarView::animateTo(double target, int durationMs, std::function<void()> done)
{
    _animation->stop();
    _animationDone = std::move(done);
    // The callback runs even with nothing to animate, so a drag released exactly on a page still
    // reaches scrollEnded.
    if (durationMs <= 0 || target == _position) {
        setPosition(target);
        auto finish = std::move(_animationDone);
        _animationDone = nullptr;
        if (finish)
            finish();
        return;
    }
    _animation->setDuration(durationMs);
    _animation->setStartValue(_position);
    _animation->setEndValue(target);
    _animation->start();
}

void RvTabBarView::onAnimationTick()
{
    // Ticks outside an index change, such as those a swipe's own offsets may cause, start no
    // slide.
    if (!_controller || _driven > 0 || !_controller->indexIsChanging())
        return;
    // Only the first tick for a new index gets past here; the slide then runs on the view's own
    // animation.
    if (_controller->index() == _currentIndex)
        return;
    _currentIndex = _controller->index();
    warpToCurrentIndex();
}

void RvTabBarView::warpToCurrentIndex()
{
    if (_position == _currentIndex)
        return;
    const int target = _currentIndex;
    const int previous = _controller->previousIndex();
    const int duration = _controller->animationDurationMs();
    QPointer<RvTabBarView> self(this);
    if (std::abs(target - previous) == 1) {
        ++_driven;
        animateTo(target, duration, [self] {
            if (self)
                --self->_driven;
        });
        return;
    }
    // A far page: the target's neighbour takes the place of the page left, so only the page
    // shown and the target are ever on screen.
    const int neighbour = target > previous ? target - 1 : target + 1;
    // From tab 0 to tab 4 the neighbour is 3: the places become 3, 1, 2, 0, 4, so jumping to
    // position 3 still shows page 0 and the slide brings in page 4. The swap has to come before
    // setPosition, which lays out at once.
    ++_driven;
    _slots.swapItemsAt(neighbour, previous);
    setPosition(neighbour);
    animateTo(target, duration, [self, target] {
        if (!self)
            return;
        // The target's own place was never swapped, so restoring the order changes nothing on
        // screen.
        for (int i = 0; i < self->_slots.size(); ++i)
            self->_slots[i] = i;
        self->_position = target;
        self->layoutPages();
        --self->_driven;
    });
}

void RvTabBarView::scrollUpdated()
{
    if (!_controller || _controller->length() == 0)
        return;
    if (!_controller->indexIsChanging()) {
        // Keeps the offset within one page of the index: with index 1 and position 2.3, the index
        // becomes 2 and the offset 0.3.
        if (std::abs(_position - _controller->index()) > 1.0) {
            _controller->setIndex(int(std::lround(_position)));
            _currentIndex = _controller->index();
        }
        _controller->setOffset(std::clamp(_position - _controller->index(), -1.0, 1.0));
    }
}

void RvTabBarView::scrollEnded()
{
    if (!_controller || _controller->length() == 0)
        return;
    // A drag of up to one page leaves the index alone until here, where the page it settled on
    // becomes the selection. _currentIndex follows, so a later tick does not take it for a new
    // target.
    _controller->setIndex(int(std::lround(_position)));
    _currentIndex = _controller->index();
    if (!_controller->indexIsChanging())
        _controller->setOffset(std::clamp(_position - _controller->index(), -1.0, 1.0));
}

bool RvTabBarView::keepsItsOwnDrag(QWidget* receiver) const
{
    // One such widget anywhere between the pressed one and the view is enough to refuse the swipe.
    for (QWidget* w = receiver; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSlider*>(w))
            return true;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && !PcScrollConfig::appliesTo(area))
            return true;
    }
    return false;
}

bool RvTabBarView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // The release that handleMouse makes up passes through this filter too and must reach its
    // control.
    if (_cancellingPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver != this && !isAncestorOf(receiver))
        return QWidget::eventFilter(watched, event);
    return handleMouse(receiver, static_cast<QMouseEvent*>(event));
}

// Returning true swallows the event. Until a drag is recognised everything passes on, so ordinary
// clicks in the pages keep working.
bool RvTabBarView::handleMouse(QWidget* receiver, QMouseEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The same press reaches the parents again as it propagates: the first receiver counts.
        if (_pressReceiver || _dragging)
            return _dragging;
        if (event->button() != Qt::LeftButton || count() < 2 || keepsItsOwnDrag(receiver))
            return false;
        _pressReceiver = receiver;
        _pressGlobal = event->globalPosition();
        return false;
    case QEvent::MouseMove: {
        // Copies of a move passed up to parent widgets are not tracked, only swallowed once a drag
        // is on.
        if (!_pressReceiver || _pressReceiver.data() != receiver)
            return _dragging;
        const QPointF travel = event->globalPosition() - _pressGlobal;
        if (!_dragging) {
            if (std::abs(travel.x()) <= kSwipeSlop)
                return false;
            if (std::abs(travel.y()) > std::abs(travel.x()) || _driven > 0) {
                _pressReceiver = nullptr; // an up-and-down drag belongs to the page
                return false;
            }
            _dragging = true;
            // A drag may catch pages that are still settling; dropping the callback keeps
            // scrollEnded from running in the middle of it. A driven slide was ruled out above, so
            // no pending decrement of _driven is lost.
            _animation->stop();
            _animationDone = nullptr;
            // The pressed control lets go without a click: it is told of a release far outside it.
            _cancellingPress = true;
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-100000, -100000), QPointF(-100000, -100000),
                                Qt::LeftButton, Qt::NoButton, event->modifiers());
            QApplication::sendEvent(receiver, &release);
            _cancellingPress = false;
            // The drag starts where it was recognised.
            _pressGlobal = event->globalPosition();
            _pressPosition = _position;
        }
        // At width 800, dragging 200 to the left from position 1 gives 1.25. The clamp stops the
        // pages at the first and the last one.
        if (width() > 0)
            setPosition(std::clamp(_pressPosition - (event->globalPosition().x() - _pressGlobal.x()) / width(), 0.0,
                                   double(count() - 1)));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!_pressReceiver || _pressReceiver.data() != receiver)
            return _dragging;
        const bool wasDragging = _dragging;
        // Cleared before animateTo, which may finish at once and call scrollEnded.
        _pressReceiver = nullptr;
        _dragging = false;
        if (!wasDragging)
            return false;
        QPointer<RvTabBarView> self(this);
        // A release at 1.4 goes back to page 1, one at 1.5 goes on to page 2.
        animateTo(std::round(_position), kSettleMs, [self] {
            if (self)
                self->scrollEnded();
        });
        return true;
    }
    default:
        return false;
    }
}
