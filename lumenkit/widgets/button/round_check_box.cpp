#include "lumenkit/widgets/button/round_check_box.h"

#include "lumenkit/theme/rv_theme_manager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RoundCheckBox::RoundCheckBox(bool value, std::function<void(bool)> onTap, const RoundCheckBoxStyle& style,
                             QWidget* parent)
    : QWidget(parent), _checked(value), _onTap(std::move(onTap)), _style(style)
{
    _checkedColor = style.checkedColor.value_or(
        QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF)));
    _borderColor = style.borderColor.value_or(QColor(0xFFBFBFBF));
    setFixedSize(style.size, style.size);
    if (_onTap)
        setCursor(Qt::PointingHandCursor);
}

void RoundCheckBox::setValue(bool value)
{
    if (value != _checked) {
        _checked = value;
        update();
    }
}

QColor RoundCheckBox::fillColor() const
{
    return _checked ? _checkedColor : _style.uncheckedColor;
}

QColor RoundCheckBox::borderColor() const
{
    return _checked ? _checkedColor : _borderColor;
}

double RoundCheckBox::cornerRadius() const
{
    return _style.isRound ? _style.size / 2.0 : _style.radius;
}

void RoundCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, cornerRadius(), cornerRadius());
    if (_checked) {
        // The white check mark, 12 wide, centred.
        const QRectF mark(QPointF(width() / 2.0 - 6, height() / 2.0 - 6), QSizeF(12, 12));
        QPainterPath tick;
        tick.moveTo(mark.left() + 2, mark.top() + 6.2);
        tick.lineTo(mark.left() + 5, mark.top() + 9);
        tick.lineTo(mark.left() + 10, mark.top() + 3.5);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
}

void RoundCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (_onTap && event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void RoundCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_onTap || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (!rect().contains(event->position().toPoint()))
        return;
    _checked = !_checked;
    update();
    _onTap(_checked);
}
