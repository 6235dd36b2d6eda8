/*
 * Turns wheel steps and left-button drags on a list that stands at its top into a refresh request.
 * The constructor puts the list under a hidden strip and filters the events of both the list and
 * its viewport; eventFilter measures the pull, showPull words the strip and beginRefresh runs the
 * callback. The owner has to call finishRefresh afterwards, since _refreshing blocks new pulls
 * until then.
 */
#include "lumenkit/widgets/list/rv_pull_refresh.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

RvPullRefresh::RvPullRefresh(QAbstractScrollArea* list, QWidget* parent)
    : QWidget(parent), _list(list), _indicator(new QLabel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _indicator->setAlignment(Qt::AlignCenter);
    _indicator->setTextFormat(Qt::PlainText);
    _indicator->setFixedHeight(36);
    QPalette palette = _indicator->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF8C8C8C));
    _indicator->setPalette(palette);
    _indicator->hide();
    column->addWidget(_indicator);
    column->addWidget(_list, 1);
    // Mouse and wheel input arrives at the viewport, while F5 goes to whichever of the two has the
    // focus, so both are filtered.
    _list->viewport()->installEventFilter(this);
    _list->installEventFilter(this);
}

void RvPullRefresh::beginRefresh()
{
    if (_refreshing)
        return;
    // Set before resetPull, which hides the strip otherwise, and before the callback, so that a
    // callback may call finishRefresh at once.
    _refreshing = true;
    resetPull();
    _indicator->setText(kRefreshingText);
    _indicator->show();
    if (_onRefresh)
        _onRefresh();
}

void RvPullRefresh::finishRefresh()
{
    _refreshing = false;
    resetPull();
}

bool RvPullRefresh::atTop() const
{
    const QScrollBar* bar = _list->verticalScrollBar();
    return !bar || bar->value() <= bar->minimum();
}

void RvPullRefresh::showPull(int distance, int threshold)
{
    if (distance <= 0) {
        _indicator->hide();
        return;
    }
    _indicator->setText(distance >= threshold ? kReleaseText : kPullText);
    _indicator->show();
}

void RvPullRefresh::resetPull()
{
    _wheel = 0;
    _dragging = false;
    _dragDistance = 0;
    if (!_refreshing)
        _indicator->hide();
}

bool RvPullRefresh::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
            beginRefresh();
            return true;
        }
        break;
    case QEvent::Wheel: {
        if (_refreshing || watched != _list->viewport())
            break;
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // A step down, a purely horizontal one or a list away from its top drops the sum, so only
        // an unbroken run upwards counts.
        if (dy <= 0 || !atTop()) {
            resetPull();
            break;
        }
        // With steps of 120, the first gives 120 and shows the pull text; the second reaches 240
        // and starts the refresh.
        _wheel += dy;
        if (_wheel >= kWheelThreshold)
            beginRefresh();
        else
            showPull(_wheel, kWheelThreshold);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!_refreshing && mouse->button() == Qt::LeftButton && atTop()) {
            _dragging = true;
            _dragStartY = mouse->position().toPoint().y();
            _dragDistance = 0;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!_dragging)
            break;
        _dragDistance = static_cast<QMouseEvent*>(event)->position().toPoint().y() - _dragStartY;
        showPull(_dragDistance, kDragThreshold);
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!_dragging)
            break;
        // Read before resetPull, which sets the distance back to zero.
        const bool armed = _dragDistance >= kDragThreshold;
        resetPull();
        if (armed) {
            beginRefresh();
            // The drag was a pull, not a click on the row under the pointer.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
