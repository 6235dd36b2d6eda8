/*
 * Turns left-button drags into calls on a GestureTouchRule and paints what that rule holds. A
 * press clears the old drawing and starts a drag, moves feed in positions, and the release hands
 * the code to onComplete. The handler there decides what becomes of the drawing: showError and
 * startResetTimer both start the single-shot timer that ends in reset. The dots and points live in
 * the rule; the widget adds the error colour, the drag flag and the timer.
 */
#include "app/pages/home/app_lock/gesture_password_widget.h"

#include "app/utils/theme_utils.h"

#include <QMouseEvent>
#include <QPainter>

namespace gesture_password_widget_detail {

QColor faded(QRgb rgb, double opacity)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace gesture_password_widget_detail

using gesture_password_widget_detail::faded;

GesturePasswordWidget::GesturePasswordWidget(int size, QWidget* parent) : QWidget(parent), _rule(size)
{
    // The widget is as large as the square the rule was built with, so event positions reach it
    // unscaled.
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("手势密码"));
    _resetTimer.setSingleShot(true);
    _resetTimer.setInterval(kResetMs);
    connect(&_resetTimer, &QTimer::timeout, this, &GesturePasswordWidget::reset);
}

void GesturePasswordWidget::reset()
{
    _resetTimer.stop();
    _rule.reset();
    _isError = false;
    update();
    if (onReset)
        onReset();
}

void GesturePasswordWidget::startResetTimer() { _resetTimer.start(); }

void GesturePasswordWidget::showError()
{
    _isError = true;
    update();
    startResetTimer();
}

void GesturePasswordWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    _drawing = true;
    // This also stops a pending clear, which would otherwise fire during the new drag and wipe it.
    reset();
    _rule.panStart(event->position());
    update();
    if (onStart)
        onStart();
}

void GesturePasswordWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!_drawing)
        return;
    _rule.panUpdate(event->position());
    update();
}

void GesturePasswordWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_drawing || event->button() != Qt::LeftButton)
        return;
    _drawing = false;
    const QString code = _rule.panEnd();
    update();
    // The list is a reference into the rule, so a handler that calls reset() sees it emptied; the
    // code is a string of its own.
    if (onComplete)
        onComplete(_rule.selected(), code);
}

void GesturePasswordWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor plain = QColor::fromRgba(ThemeUtils::isDarkMode() ? 0xFF8C8C8C : 0xFFECEFF1);
    const QRgb line = _isError ? 0xFFD86C48 : 0xFF4FAF78;
    const QColor halo = faded(line, 0.3);
    const QColor centre = QColor::fromRgba(_isError ? 0xFFEF805B : 0xFF70CD98);
    const double dot = GestureTouchRule::kDotRadius;
    const double touch = GestureTouchRule::kTouchRadius;
    for (int n = 0; n < 9; ++n) {
        const QPointF c = _rule.dotCenter(n);
        p.setBrush(plain);
        p.drawEllipse(c, dot, dot);
        if (!_rule.selected().contains(n))
            continue;
        p.setBrush(halo);
        p.drawEllipse(c, touch, touch);
        p.setBrush(centre);
        p.drawEllipse(c, dot, dot);
    }
    QPen pen(QColor::fromRgba(line), 4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const auto& points = _rule.points();
    for (qsizetype i = 1; i < points.size(); ++i)
        p.drawLine(points[i - 1], points[i]);
    // The loose end follows the mouse only during a drag: panEnd clears the current point, so a
    // released pattern ends at its last dot.
    if (!_isError && _rule.currentPoint() && !points.isEmpty())
        p.drawLine(points.last(), *_rule.currentPoint());
}
