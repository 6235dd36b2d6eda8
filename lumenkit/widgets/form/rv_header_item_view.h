#pragma once
// A grey section heading between groups of rows. Screens also build it directly, outside a form.
// It does not register with its entry and takes no tap.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvFormLabel;

class RvHeaderItemView : public RvFormItemView {
    Q_OBJECT
public:
    explicit RvHeaderItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvFormLabel* titleLabel() const { return _title; }
    // The form theme's row background, else 0xFFF4F4F4 (the entry's own is not used).
    static QColor background();

protected:
    void refresh() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _mark;
    RvFormLabel* _title;
};
