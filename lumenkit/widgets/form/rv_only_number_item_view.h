#pragma once
// The number stepper row: the title, then minus, a small number field and plus for the entry's
// numberValue, never below 1. Typed text goes through the stepper rules of the entry; the field
// then shows the number (or stays empty while the user has cleared it).
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvFormStepperView;

class RvOnlyNumberItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvOnlyNumberItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvFormStepperView* stepper() const { return _stepper; }

    void onValueChanged(const QString& text);
    void onPlus();
    void onDec();

protected:
    void refresh() override;

private:
    RvFormStepperView* _stepper;
};
