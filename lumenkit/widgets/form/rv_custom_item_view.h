#pragma once
// A title row with an empty content area that calls onTap; the content is left to the screen.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvCustomItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvCustomItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

protected:
    void refresh() override { refreshRow(); }
};
