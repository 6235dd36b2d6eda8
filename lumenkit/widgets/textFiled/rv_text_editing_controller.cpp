/*
 * Holds one editing value; every setter builds a whole value and passes it to setValue(), which
 * ignores an equal one, so writing the same value back ends there.
 */
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

RvTextEditingController::RvTextEditingController(const QString& text, QObject* parent) : QObject(parent)
{
    _value.text = text;
    _value.selection = RvTextSelection::collapsed(-1);
}

void RvTextEditingController::setValue(const RvTextEditingValue& value)
{
    if (value == _value)
        return;
    _value = value;
    Q_EMIT valueChanged();
}

void RvTextEditingController::setText(const QString& text)
{
    setValue({text, RvTextSelection::collapsed(int(text.size())), {}});
}

void RvTextEditingController::setSelection(const RvTextSelection& selection)
{
    // Copied so that text and composing range survive.
    RvTextEditingValue next = _value;
    next.selection = selection;
    setValue(next);
}
