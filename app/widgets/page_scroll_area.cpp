/*
 * Wraps a widget in a frameless scroll area that fits it to the viewport's width; setWidget()
 * makes the area own the content.
 */
#include "app/widgets/page_scroll_area.h"

#include <QScrollArea>

QScrollArea* makePageScrollArea(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(content);
    return scroll;
}
