/*
 * Paints one time line entry in the 16 pixels left of its child, as two line pieces at x 4.5 with
 * a hollow dot between them.
 */
#include "lumenkit/widgets/view/rv_step_line.h"

#include <QHBoxLayout>
#include <QPainter>

RvStepLine::RvStepLine(QWidget* child, bool showTopLine, bool showBottomLine, QWidget* parent)
    : QWidget(parent), _top(showTopLine), _bottom(showBottomLine)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

void RvStepLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFFD8D8D8), 1, Qt::SolidLine, Qt::RoundCap));
    if (_top)
        p.drawLine(QPointF(4.5, 0), QPointF(4.5, 20));
    // The upper piece stops at 20 and this one begins at 30, which keeps the dot's band free.
    if (drawsBottomLine(_bottom, height()))
        p.drawLine(QPointF(4.5, 30), QPointF(4.5, height()));
    // The dot: 9 × 9 at the top 20, hollow, a 1 px border.
    p.setPen(QPen(QColor(0xFF999999), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(0.5, 20.5, 8, 8));
}
