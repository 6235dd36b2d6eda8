/*
 * Builds the triangle in one static function that both the widget and the bubble's outline use, so
 * their shapes agree. A size of 12 × 6 gives the points (0, 0), (6, 6) and (12, 0).
 */
#include "app/widgets/down_arrow.h"

#include <QPainter>

QPolygonF DownArrowPainter::triangle(QSizeF size)
{
    return QPolygonF({QPointF(0, 0), QPointF(size.width() / 2, size.height()), QPointF(size.width(), 0)});
}

void DownArrowPainter::paint(QPainter& painter, QSizeF size, const QColor& color)
{
    // Save and restore keep the caller's pen, brush and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(triangle(size));
    painter.restore();
}

DownArrow::DownArrow(QColor color, QSize size, QWidget* parent) : QWidget(parent), _color(color)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DownArrow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DownArrowPainter::paint(p, size(), _color);
}
