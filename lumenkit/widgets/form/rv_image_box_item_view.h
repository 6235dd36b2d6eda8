#pragma once
// A title row with an image counter: 0, a slash and the entry's maxImageCount. This program picks
// no images there, so the first number is always 0.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvImageBoxItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvImageBoxItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvFormLabel* counterLabel() const { return _counter; }

protected:
    void refresh() override;

private:
    RvFormLabel* _counter;
};
