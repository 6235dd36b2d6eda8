/*
 * Shows one content widget above a page, places it by the route's mode and ends itself once. The
 * host calls attach() and then activate(), so the content must be set before that; later resizes
 * and layout requests place it again through contentGeometry(). Barrier clicks, sheet drags, keys
 * and a departing owner can all lead to close(), which takes the route off the host at once but
 * leaves completion and deletion to the event loop.
 */
#include "lumenkit/widgets/overlay/rv_modal_route.h"

#include "lumenkit/widgets/overlay/rv_overlay_host.h"
#include "platform/state/controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

RvModalRoute::RvModalRoute(QWidget* content, Placement placement) : _placement(placement)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    if (content)
        setContent(content);
}

void RvModalRoute::setContent(QWidget* content)
{
    Q_ASSERT(!_content && content);
    _content = content;
    content->setParent(this);
    content->installEventFilter(this);
}

RvModalRoute::~RvModalRoute() = default;

void RvModalRoute::attach(RvOverlayHost* host)
{
    _host = host;
    // Read before the route takes the focus, so that close() can give it back to this widget.
    _focusBefore = QApplication::focusWidget();
    setParent(host->host());
    setGeometry(host->host()->rect());
    layoutContent();
    show();
}

void RvModalRoute::activate()
{
    // The content's own field may ask for the focus (autofocus); otherwise the route takes it, so
    // keys no longer reach the page below.
    QWidget* inside = QApplication::focusWidget();
    if (!inside || !isAncestorOf(inside))
        setFocus(Qt::OtherFocusReason);
}

void RvModalRoute::close()
{
    if (_closed)
        return;
    // Set before hide() and the signal, so a second call made from within them returns above and
    // the completion is queued only once.
    _closed = true;
    hide();
    if (_host)
        _host->routeClosed(this);
    if (_focusBefore && _focusBefore->isVisible())
        _focusBefore->setFocus(Qt::OtherFocusReason);
    Q_EMIT closed();
    auto onComplete = std::move(_onComplete);
    // The timer hangs on the host, not on the route, which deleteLater() is about to remove; a
    // route without a host uses the application object.
    QObject* context = _host ? static_cast<QObject*>(_host.data()) : static_cast<QObject*>(qApp);
    QTimer::singleShot(0, context, [onComplete] {
        if (onComplete)
            onComplete();
    });
    // Deferred because close() can be called from the route's own event handlers or its content's
    // signals, which are still running when it returns.
    deleteLater();
}

void RvModalRoute::closeWith(QObject* owner)
{
    if (!owner)
        return;
    auto* controller = qobject_cast<platform::state::Controller*>(owner);
    // A connection made now would miss a close that has already happened, so the route closes at
    // once.
    if (controller && controller->isClosed()) {
        close();
        return;
    }
    connect(owner, &QObject::destroyed, this, &RvModalRoute::close);
    if (controller)
        connect(controller, &platform::state::Controller::closed, this, &RvModalRoute::close);
}

bool RvModalRoute::closeRouteOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* route = qobject_cast<RvModalRoute*>(w)) {
            route->close();
            return true;
        }
    }
    return false;
}

QRect RvModalRoute::contentGeometry() const
{
    const QSize area = size();
    if (_placement == Placement::Anchored)
        return _placer ? _placer(area) : QRect(QPoint(0, 0), _content->sizeHint());
    if (_placement == Placement::Center) {
        // A card keeps its own size whatever the window's size.
        const QSize hint = _content->sizeHint();
        const int w = std::clamp(hint.width(), _content->minimumWidth(), _content->maximumWidth());
        int h = _content->hasHeightForWidth() ? _content->heightForWidth(w) : hint.height();
        h = std::clamp(h, _content->minimumHeight(), _content->maximumHeight());
        const QSize s(w, h);
        // Half the inset centres the card in what is left above it: an area of 800x600, a card of
        // 300x200 and an inset of 100 give x = 250 and y = 200 - 50 = 150, the same as centring in
        // the upper 500.
        return QRect((area.width() - s.width()) / 2, (area.height() - s.height()) / 2 - _bottomInset / 2, s.width(),
                     s.height());
    }
    const int width = _maxContentWidth > 0 ? std::min(_maxContentWidth, area.width()) : area.width();
    // A sheet takes at most 9/16 of the window's height, as it needs.
    const int maxHeight = area.height() * 9 / 16;
    int height = _content->hasHeightForWidth() ? _content->heightForWidth(width) : _content->sizeHint().height();
    // The cap comes last, so it wins over the content's minimum height: in an area 640 high, a
    // sheet that wants 500 gets 360 and stands at y = 280.
    height = std::min(std::clamp(height, _content->minimumHeight(), _content->maximumHeight()), maxHeight);
    return QRect((area.width() - width) / 2, area.height() - height + _dragOffset, width, height);
}

void RvModalRoute::layoutContent()
{
    _content->setGeometry(contentGeometry());
}

void RvModalRoute::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void RvModalRoute::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), _barrierColor);
}

void RvModalRoute::mousePressEvent(QMouseEvent* event)
{
    // Presses that the content leaves to its parent arrive here too.
    const bool inContent = _content->geometry().contains(event->position().toPoint());
    _pressOnBarrier = !inContent;
    if (inContent && _placement == Placement::Bottom && event->button() == Qt::LeftButton) {
        _dragging = true;
        _dragStartY = int(event->globalPosition().y());
        _dragOffset = 0;
    }
    event->accept();
}

void RvModalRoute::mouseMoveEvent(QMouseEvent* event)
{
    if (_dragging) {
        // Clamped at 0: the sheet follows the pointer down but does not rise above its resting
        // place.
        _dragOffset = std::max(0, int(event->globalPosition().y()) - _dragStartY);
        layoutContent();
    }
    event->accept();
}

void RvModalRoute::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (_dragging) {
        _dragging = false;
        // Dragged down past half its height: the sheet closes; otherwise it springs back.
        const bool dismiss = _dragOffset > _content->height() / 2;
        // Cleared before layoutContent(), which would otherwise leave the sheet where it was
        // dropped. A sheet 400 high closes from 201 px on; at 200 it springs back.
        _dragOffset = 0;
        if (dismiss)
            close();
        else
            layoutContent();
        return;
    }
    const bool onBarrier = !_content->geometry().contains(event->position().toPoint());
    // Press and release must both lie on the barrier, so a text selection dragged out of a card
    // does not close it.
    if (_pressOnBarrier && onBarrier && _barrierDismissible && event->button() == Qt::LeftButton)
        close();
    _pressOnBarrier = false;
}

void RvModalRoute::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries KeypadModifier, which must not count as a modifier here.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A held key confirms once: its repeats would run the action again while the route closes.
    if (plain && enter && _onEnter && !_closed) {
        if (!event->isAutoRepeat()) {
            auto onEnter = _onEnter; // the action may close the route and drop its actions
            onEnter();
        }
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape && !_closed && (_onEscape || _barrierDismissible)) {
        if (!event->isAutoRepeat()) {
            if (auto onEscape = _onEscape)
                onEscape();
            else
                close();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RvModalRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _content && event->type() == QEvent::LayoutRequest) {
        // The content changed what it needs (a growing field, a rebuilt list): place it again.
        QTimer::singleShot(0, this, [this] {
            // The route lives on until its deferred deletion, so a call queued earlier can still
            // find it closed.
            if (!_closed)
                layoutContent();
        });
    }
    return QWidget::eventFilter(watched, event);
}
