#pragma once
// The multi-line text row: a title line above a 140 high box of text. Every edit goes into the
// entry's valueForShow and valueForSubmit. It does not register with its entry: it is built again
// only with the form around it.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvFormLabel;
class RvTextFiled;

class RvEditMoreView : public RvFormItemView {
    Q_OBJECT
public:
    explicit RvEditMoreView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvTextFiled* field() const { return _field; }
    RvFormLabel* titleLabel() const { return _title; }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _titleLine;
    QWidget* _mark;
    RvFormLabel* _title;
    QWidget* _box;
    RvTextFiled* _field;
};
