/*
 * Turns raw mouse and hover events into tap, long-press, right-click and hover callbacks, and
 * paints the matching feedback around one child. A left press sets _pressed and may start the
 * long-press timer; the release then decides whether a tap is reported. The event handlers keep
 * _pressed and _hovered, which feedbackColor() reads when painting, so each change to them is
 * followed by update().
 */
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>

RvInkWell::RvInkWell(QWidget* child, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _longPressTimer = new QTimer(this);
    _longPressTimer->setSingleShot(true);
    _longPressTimer->setInterval(kLongPressMs);
    // leaveEvent clears _pressed but lets the timer run, so the timeout checks _pressed before it
    // reports anything. Setting _longPressed makes the later release end without a tap.
    connect(_longPressTimer, &QTimer::timeout, this, [this] {
        if (_pressed && _onLongPress) {
            _longPressed = true;
            _onLongPress();
        }
    });
    if (child)
        setChild(child);
}

// The layout takes the new child as its own; null leaves the well empty. The old child goes
// through deleteLater, so it can be replaced while one of its own handlers is still running.
void RvInkWell::setChild(QWidget* child)
{
    if (_child) {
        layout()->removeWidget(_child);
        _child->deleteLater();
    }
    _child = child;
    if (child)
        layout()->addWidget(child);
}

void RvInkWell::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    setCursor(_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RvInkWell::setRadius(double radius)
{
    _radius = radius;
    update();
}

void RvInkWell::setPadding(double horizontal, double vertical)
{
    _paddingH = horizontal;
    _paddingV = vertical;
    applyPadding();
}

void RvInkWell::setBgColor(const QColor& color)
{
    _bgColor = color;
    update();
}

void RvInkWell::setBorderColor(const QColor& color)
{
    _borderColor = color;
    update();
}

void RvInkWell::setBorderWidth(double width)
{
    _borderWidth = width;
    applyPadding();
}

void RvInkWell::setSplash(bool splash)
{
    _splash = splash;
    update();
}

void RvInkWell::setHoverColor(const std::optional<QColor>& color)
{
    _hoverColor = color;
    update();
}

QColor RvInkWell::effectiveBorderColor() const
{
    // Qt::transparent has all four channels at 0, so the default border is drawn in the background
    // colour.
    return _borderColor.rgba() == 0 ? _bgColor : _borderColor;
}

QMargins RvInkWell::innerPadding() const
{
    const int h = int(std::lround(std::max(0.0, _paddingH - _borderWidth)));
    const int v = int(std::lround(std::max(0.0, _paddingV - _borderWidth)));
    return QMargins(h, v, h, v);
}

void RvInkWell::applyPadding()
{
    // The border lies inside the padding: the child keeps clear of it without the control growing.
    const int b = int(std::ceil(_borderWidth));
    // With padding 8 and border 1 the inner padding is 7 and the margin 7 + 1 = 8. With padding 2
    // and border 3 the inner padding stops at 0 and the margin is 3.
    layout()->setContentsMargins(innerPadding() + QMargins(b, b, b, b));
    update();
}

// With the splash on, a press wins over hovering and _hoverColor is not used. With it off, a press
// shows nothing of its own.
QColor RvInkWell::feedbackColor() const
{
    if (_splash) {
        if (_pressed)
            return QColor::fromRgba(kSplashHighlight);
        if (_hovered)
            return QColor::fromRgba(kHover);
        return Qt::transparent;
    }
    if (_hovered && _hoverColor)
        return *_hoverColor;
    return Qt::transparent;
}

void RvInkWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(area, _radius, _radius);
    if (_bgColor.alpha() > 0)
        painter.fillPath(shape, _bgColor);
    const QColor feedback = feedbackColor();
    if (feedback.alpha() > 0)
        painter.fillPath(shape, feedback);
    if (_borderWidth != 0) {
        // The pen is centred on its outline, so the rectangle moves in by half the width to keep
        // the border inside the widget. Radius 2 with width 1 gives an inset of 0.5 and a radius
        // of 1.5, whose outer edge follows the background's corner.
        const double half = _borderWidth / 2;
        QPen pen(effectiveBorderColor(), _borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double r = std::max(0.0, _radius - half);
        painter.drawRoundedRect(area.adjusted(half, half, -half, -half), r, r);
    }
}

void RvInkWell::mousePressEvent(QMouseEvent* event)
{
    const bool primary = event->button() == Qt::LeftButton && takesPrimary();
    const bool secondary = event->button() == Qt::RightButton && _onSecondaryTapUp;
    if (!primary && !secondary) {
        event->ignore(); // left to an enclosing control
        return;
    }
    event->accept();
    // Only a left press sets state; a right click is reported by the release alone.
    if (primary) {
        _pressed = true;
        _longPressed = false;
        // The timer starts only when there is a long-press callback, so without one a press held
        // for any time still ends as a tap.
        if (_onLongPress)
            _longPressTimer->start();
        update();
    }
}

void RvInkWell::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        if (inside && _onSecondaryTapUp)
            _onSecondaryTapUp(event->position());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !_pressed) {
        event->ignore();
        return;
    }
    event->accept();
    _pressed = false;
    _longPressTimer->stop();
    update();
    // A release outside the well, or after a reported long press, still clears the pressed state
    // above but calls neither tap callback.
    if (!inside || _longPressed)
        return;
    const QPointF position = event->position();
    // A callback may close the view this surface lies in; take copies first.
    auto onTapUp = _onTapUp;
    auto onTap = _onTap;
    if (onTapUp)
        onTapUp(position);
    if (onTap)
        onTap();
}

void RvInkWell::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    _hovered = true;
    update();
    if (_onHover)
        _onHover(true);
}

void RvInkWell::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    _hovered = false;
    // Leaving drops the press, so a release after it is ignored.
    _pressed = false;
    update();
    if (_onHover)
        _onHover(false);
}
