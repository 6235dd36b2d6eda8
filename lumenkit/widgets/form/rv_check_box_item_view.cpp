/*
 * Sets up a form row with a wrapping title; a stretch fills the content side, which gets no value
 * widget here.
 */
#include "lumenkit/widgets/form/rv_check_box_item_view.h"

#include <QHBoxLayout>

RvCheckBoxItemView::RvCheckBoxItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity),
                    RvFormRowKind{.tap = RvFormRowKind::Tap::clearFocus, .titleWraps = true, .titleRightMargin = 40},
                    parent)
{
    contentLayout()->addStretch(1);
    refresh();
}
