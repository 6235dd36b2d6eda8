/*
 * Applies user input to the form's data without touching widgets, except for updateWidget, which
 * asks the showing view to re-read. Stepper texts all pass through one parser, so a stored number
 * is at least 1 whatever was typed. Quantity rows are created on demand and call back into the
 * entry that made them.
 */
#include "lumenkit/widgets/form/rv_form_entity.h"

#include "lumenkit/widgets/form/rv_form_item_view.h"

#include <algorithm>
#include <limits>

int RvFormStepper::valueOf(const QString& text)
{
    if (text.isEmpty())
        return kMinimum;
    bool ok = false;
    // Parsed as 64 bits and then capped, so "3000000000" gives 2147483647, while "0", "-4" and
    // "abc" give 1.
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < kMinimum)
        return kMinimum;
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

std::optional<QString> RvFormStepper::decText(int value)
{
    if (!decAble(value))
        return std::nullopt;
    return QString::number(value - 1);
}

void RvFormQtyEntity::onValueChanged(const QString& text)
{
    // The row's own minimum wins over the typed number: with minQty 5, "3" gives 5.
    qty = std::max(minQty, RvFormStepper::valueOf(text));
    isEmpty = text.isEmpty();
}

void RvFormEntity::updateWidget()
{
    if (widgetState)
        widgetState->update();
}

void RvFormEntity::setTypedText(const QString& text)
{
    valueForShow = text;
    valueForSubmit = text;
}

bool RvFormEntity::isChosen(const RadioData& option) const
{
    // A null QVariant converts to an empty string, so without the null check an unset entry would
    // match an option whose value is empty.
    return !valueForSubmit.isNull() && valueForSubmit.toString() == option.value;
}

void RvFormEntity::chooseRadio(const RadioData& option)
{
    valueForSubmit = option.value;
    valueForShow = option.label;
    // A copy: the callback may replace the entry's options.
    const RadioData chosen = option;
    if (onRadioChanged)
        onRadioChanged(*this, chosen);
}

void RvFormEntity::toggleSwitcher()
{
    if (editable)
        checked = !checked;
}

void RvFormEntity::onNumberChanged(const QString& text)
{
    // For "007" the number is 7, the shown text stays "007" and "7" is submitted; an empty text
    // shows empty but submits "1".
    numberValue = RvFormStepper::valueOf(text);
    valueForShow = text;
    valueForSubmit = QString::number(numberValue);
}

RvFormQtyRows& RvFormEntity::ensureRows()
{
    // Only a list that never existed gets a first row; one emptied by removals stays empty.
    if (!extraData) {
        extraData.emplace();
        addRow();
    }
    return *extraData;
}

std::shared_ptr<RvFormQtyEntity> RvFormEntity::addRow()
{
    if (!extraData)
        extraData.emplace();
    auto row = std::make_shared<RvFormQtyEntity>();
    row->hint = hint;
    row->qty = numberValue;
    row->minQty = 1;
    row->unit = unit;
    row->onSelectTap = [](RvFormQtyEntity&) {};
    // The row's delete button removes that very row, wherever it stands by then.
    row->onRemove = [this](RvFormQtyEntity& self) { removeRow(&self); };
    extraData->push_back(row);
    for (auto& each : *extraData)
        each->removable = true;
    return row;
}

void RvFormEntity::removeRow(const RvFormQtyEntity* row)
{
    if (!extraData)
        return;
    auto& rows = *extraData;
    // Matched by identity, so rows with equal contents are not confused; an unknown pointer
    // removes nothing.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [row](const auto& each) { return each.get() == row; }),
               rows.end());
    for (auto& each : rows)
        each->removable = true;
}
