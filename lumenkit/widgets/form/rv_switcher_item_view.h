#pragma once
// The switcher row: a switch at the right of the row, which only shows the entry's `checked`; a
// tap anywhere on the row (the switch included) or Space toggles it. A locked row (not editable)
// keeps its value, so what it shows stays what the screen does.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvSwitchButton;

class RvSwitcherItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvSwitcherItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvSwitchButton* switchButton() const { return _switch; }

protected:
    void refresh() override;
    void tapped() override;

private:
    RvSwitchButton* _switch;
};
