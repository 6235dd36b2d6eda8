/*
 * Turns a point in a visible, already created widget into window coordinates.
 */
#include "lumenkit/extentions/rv_extentions.h"

#include <QWidget>

QWidget* BuildContextExt::renderBox(QWidget* widget)
{
    if (!widget || !widget->isVisible() || !widget->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    return widget;
}

std::optional<QPoint> BuildContextExt::position(QWidget* widget, QPoint offset)
{
    QWidget* box = renderBox(widget);
    if (!box)
        return std::nullopt;
    QWidget* window = box->window();
    // A top-level widget is its own window, so the offset needs no mapping.
    return window == box ? offset : box->mapTo(window, offset);
}
