/*
 * Paints a fixed 28 by 28 outlined plus, with a thicker outline on focus; the tool tip doubles as
 * accessible name.
 */
#include "app/pages/my_book/book_detail/add_type_button.h"

#include <QPainter>

AddTypeButton::AddTypeButton(QColor color, const QString& toolTip, QWidget* parent)
    : QAbstractButton(parent), _color(color)
{
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
}

void AddTypeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(_color, hasFocus() ? 2 : 1));
    // The half-pixel inset puts a one-pixel line on pixel centres, so it stays sharp and is not
    // clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const QPointF c = QRectF(rect()).center();
    p.setPen(QPen(_color, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - 6, c.y()), QPointF(c.x() + 6, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 6));
}
