/*
 * Paints a dot that lets mouse events through to whatever lies beneath it.
 */
#include "app/widgets/vn_point.h"

#include <QPainter>
#include <cmath>

VnPoint::VnPoint(double diameter, const QColor& color, QWidget* parent)
    : QWidget(parent), _diameter(diameter), _color(color)
{
    // Rounded up so that a fractional circle is not cut off: 7.5 gets a widget of 8.
    const int side = int(std::ceil(diameter));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VnPoint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(_color);
    p.drawEllipse(QRectF(0, 0, _diameter, _diameter));
}
