/*
 * Builds a title row whose remaining width is a plain stretch, which keeps the title at the left.
 */
#include "lumenkit/widgets/form/rv_custom_item_view.h"

#include <QHBoxLayout>

RvCustomItemView::RvCustomItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity),
                    RvFormRowKind{.tap = RvFormRowKind::Tap::clearFocus, .fixedTitleRightMargin = 10}, parent)
{
    contentLayout()->addStretch(1);
    refresh();
}
