#pragma once
// The select row: the current choice as right-aligned text with a right arrow. The choice itself
// is made by the screen in onTap (a menu, a list dialog), which then writes valueForShow and
// valueForSubmit and calls updateWidget.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvFormIcon;

class RvSelectItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvSelectItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvFormLabel* valueLabel() const { return _value; }
    RvFormLabel* unitLabel() const { return _unit; }
    // The arrow's box, as high and wide as one line of the title; hidden when not editable.
    QWidget* arrowBox() const { return _arrowBox; }

protected:
    void refresh() override;

private:
    RvFormLabel* _value;
    RvFormLabel* _unit;
    QWidget* _arrowBox;
};
