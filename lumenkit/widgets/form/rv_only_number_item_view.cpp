/*
 * Joins the shared titled row to a stepper, with the entry holding the number. A plus or minus tap
 * is first turned into text and then sent through onValueChanged like typed input, so both follow
 * the entry's rules, and refresh shows the outcome.
 */
#include "lumenkit/widgets/form/rv_only_number_item_view.h"

#include "lumenkit/widgets/form/rv_form_stepper_view.h"

#include <QHBoxLayout>

RvOnlyNumberItemView::RvOnlyNumberItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent)
    : RvFormRowView(std::move(entity),
                    RvFormRowKind{.titleWraps = true,
                                  .titleExpands = true,
                                  .fixedTitleRightMargin = 40,
                                  .backgroundFallback = 0x80FFFFFF,
                                  .dividerAlways = true},
                    parent)
{
    // The editable flag and the character limit are handed over once, here; refresh does not pass
    // them again.
    _stepper = new RvFormStepperView(_entity->editable, _entity->maxCharCount, RvFormLook::config().contentSize,
                                     {.onValueChanged = [this](const QString& text) { onValueChanged(text); },
                                      .onPlus = [this] { onPlus(); },
                                      .onDec = [this] { onDec(); }});
    contentLayout()->addWidget(_stepper, 0, Qt::AlignVCenter);
    refresh();
}

void RvOnlyNumberItemView::onValueChanged(const QString& text)
{
    _entity->onNumberChanged(text);
    refresh();
}

void RvOnlyNumberItemView::onPlus()
{
    onValueChanged(RvFormStepper::plusText(_entity->numberValue));
}

void RvOnlyNumberItemView::onDec()
{
    // No text comes back when the number cannot go down, and the tap then leaves both entry and
    // field as they are.
    if (const auto text = RvFormStepper::decText(_entity->numberValue))
        onValueChanged(*text);
}

void RvOnlyNumberItemView::refresh()
{
    refreshRow();
    // The cleared flag travels beside the number because an emptied field still has a number
    // behind it. The look of the minus button follows that number, not the empty text.
    _stepper->display(RvFormStepper::fieldText(_entity->numberValue, _entity->numberFieldCleared()),
                      RvFormStepper::decAble(_entity->numberValue));
}
