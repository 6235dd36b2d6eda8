/*
 * Keeps a child widget as large as its parent by watching the parent's resize events, which still
 * reach the parent afterwards.
 */
#include "app/widgets/parent_cover.h"

#include <QEvent>

ParentCover::ParentCover(QWidget* parent) : QWidget(parent)
{
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    hide();
}

bool ParentCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
