/*
 * A row in a form that shows and flips one boolean of the shared entity: a tap changes the entity
 * first, and refresh() then copies `checked` back into the switch.
 */
#include "lumenkit/widgets/form/rv_switcher_item_view.h"

#include "lumenkit/utils/text_filed_utils.h"
#include "lumenkit/widgets/button/rv_switch_button.h"

#include <QHBoxLayout>

RvSwitcherItemView::RvSwitcherItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity), RvFormRowKind{.tap = RvFormRowKind::Tap::clearFocus}, parent)
{
    contentLayout()->addStretch(1);
    _switch = new RvSwitchButton(_entity->checked);
    // A display: the row takes the pointer and the keys and does the toggling.
    _switch->setAttribute(Qt::WA_TransparentForMouseEvents);
    _switch->setFocusPolicy(Qt::NoFocus);
    contentLayout()->addWidget(_switch, 0, Qt::AlignVCenter);
    // Runs last because refresh() writes to `_switch`, which must exist by then.
    refresh();
}

void RvSwitcherItemView::refresh()
{
    refreshRow();
    _switch->setValue(_entity->checked);
}

void RvSwitcherItemView::tapped()
{
    TextFiledUtil::clearFocus(this);
    _entity->toggleSwitcher();
    refresh();
}
