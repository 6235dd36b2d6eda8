/*
 * Empties a layout item by item before adding the new widget; items go at once, their widgets
 * later.
 */
#include "app/widgets/layout_slot.h"

#include <QLayout>
#include <QWidget>

namespace layout_slot {

void replace(QLayout* slot, QWidget* content)
{
    while (QLayoutItem* item = slot->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    slot->addWidget(content);
}

} // namespace layout_slot
