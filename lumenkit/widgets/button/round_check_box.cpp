/*
 * Draws the box by hand and leaves the checked state to QAbstractButton. Whether a tap callback
 * was given decides the behaviour once, in the constructor, and each input handler tests it again.
 * With a callback, input takes the base class's path to `clicked`, which reports the new value.
 * Without one, events are ignored and so travel on to the parent widget.
 */
#include "lumenkit/widgets/button/round_check_box.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RoundCheckBox::RoundCheckBox(bool value, std::function<void(bool)> onTap, const RoundCheckBoxStyle& style,
                             QWidget* parent)
    : QAbstractButton(parent), _onTap(std::move(onTap)), _style(style)
{
    _checkedColor = style.checkedColor.value_or(
        QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF)));
    _borderColor = style.borderColor.value_or(QColor(0xFFBFBFBF));
    setCheckable(true);
    // Set before the connection below, and `clicked` does not follow from setChecked, so neither
    // this nor a later setValue calls the callback.
    setChecked(value);
    setFixedSize(style.size, style.size);
    if (_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractButton::clicked, this, [this](bool checked) { _onTap(checked); });
    } else {
        // Shown inside a tappable control, which takes the focus and the keys.
        setFocusPolicy(Qt::NoFocus);
    }
}

QColor RoundCheckBox::fillColor() const
{
    return isChecked() ? _checkedColor : _style.uncheckedColor;
}

QColor RoundCheckBox::borderColor() const
{
    return isChecked() ? _checkedColor : _borderColor;
}

double RoundCheckBox::cornerRadius() const
{
    // A round box of size 16 gets a radius of 8, which makes it a circle.
    return _style.isRound ? _style.size / 2.0 : _style.radius;
}

void RoundCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the one-wide border inside the widget: at size 16 its centre line
    // runs from 0.5 to 15.5. The two-wide focus border needs a whole pixel, 1 to 15.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A keyboard user sees where the focus is: the border drawn in the checked colour, thicker.
    const bool focusShown = hasFocus();
    painter.setPen(QPen(focusShown ? _checkedColor : borderColor(), focusShown ? 2 : 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(focusShown ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box, cornerRadius(), cornerRadius());
    if (isChecked()) {
        // The white check mark, 12 wide, centred.
        const QRectF mark(QPointF(width() / 2.0 - 6, height() / 2.0 - 6), QSizeF(12, 12));
        QPainterPath tick;
        // The mark keeps its size whatever the box's. At size 16 it starts at (2, 2), and the
        // stroke runs through (4, 8.2), (7, 11) and (12, 5.5).
        tick.moveTo(mark.left() + 2, mark.top() + 6.2);
        tick.lineTo(mark.left() + 5, mark.top() + 9);
        tick.lineTo(mark.left() + 10, mark.top() + 3.5);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
}

bool RoundCheckBox::hitButton(const QPoint& pos) const
{
    return _onTap && QAbstractButton::hitButton(pos);
}

void RoundCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (!_onTap) {
        event->ignore(); // the enclosing control takes the tap
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void RoundCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_onTap) {
        event->ignore();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void RoundCheckBox::keyPressEvent(QKeyEvent* event)
{
    // Without the press the button does not go down, so releasing Space does not toggle it either.
    if (!_onTap) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
