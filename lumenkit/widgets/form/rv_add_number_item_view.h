#pragma once
// The add-number item: a head row with the count of rows (共2条) and an add button, above one
// quantity row per entry of the entry's extraData. It starts with one row; the rows and their
// numbers stay in the entry when the form is shown again.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvNumberItemView;

class RvAddNumberItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvAddNumberItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvFormLabel* countLabel() const { return _count; }
    RvInkWell* addButton() const { return _add; }
    QList<RvNumberItemView*> rowViews() const;

protected:
    void refresh() override;

private:
    RvFormLabel* _count;
    RvInkWell* _add;
    QWidget* _rows = nullptr;
};
