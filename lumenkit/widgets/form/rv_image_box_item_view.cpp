/*
 * Adds a right-aligned counter to the shared titled row and refills it from the entry on each
 * refresh.
 */
#include "lumenkit/widgets/form/rv_image_box_item_view.h"

#include "lumenkit/widgets/form/rv_form_label.h"

#include <QHBoxLayout>

RvImageBoxItemView::RvImageBoxItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity),
                    RvFormRowKind{.titleExpands = true,
                                  .fixedTitleRightMargin = 40,
                                  .titleUsesTheme = false,
                                  .surfacePaddedVertically = true},
                    parent)
{
    _counter = new RvFormLabel(RvFormLabel::oneLine);
    _counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentLayout()->addWidget(_counter, 0, Qt::AlignVCenter);
    // Called here because a virtual call made in the base constructor would not reach this
    // override, and the counter has to exist first.
    refresh();
}

void RvImageBoxItemView::refresh()
{
    refreshRow();
    _counter->setFullText(QStringLiteral("0/") + QString::number(_entity->maxImageCount));
    _counter->setPixelSize(RvFormLook::config().contentSize);
    _counter->setColor(RvFormLook::contentColor(*_entity));
    // Measured after the text and size are set, since the hint depends on both; the minimum keeps
    // the expanding title from squeezing the counter.
    _counter->setMinimumWidth(_counter->sizeHint().width());
}
