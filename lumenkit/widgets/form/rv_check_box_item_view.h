#pragma once
// The check-box row: a title row whose value the screen sets (onTap) and reads from valueForSubmit;
// it lists no options of its own.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvCheckBoxItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvCheckBoxItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

protected:
    void refresh() override { refreshRow(); }
};
