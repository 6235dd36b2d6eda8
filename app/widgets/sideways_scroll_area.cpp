/*
 * Scrolls a row of widgets sideways with the wheel while both scroll bars stay hidden.
 */
#include "app/widgets/sideways_scroll_area.h"

#include <QScrollBar>
#include <QWheelEvent>

SidewaysScrollArea::SidewaysScrollArea(QWidget* row, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    setWidget(row);
}

void SidewaysScrollArea::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    QScrollBar* bar = horizontalScrollBar();
    // A horizontal movement wins over a vertical one. Half the delta is used, so a turn of 120
    // moves the row left by 60; setValue stops at the ends.
    bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
    // Accepted even at either end, so a page around the row does not scroll instead.
    event->accept();
}
