#pragma once
// One quantity row of the add-number item: a delete button, a selector showing the row's hint, a
// stepper for the row's qty and an optional unit, on a light grey band.
#include "lumenkit/widgets/form/rv_form_entity.h"

#include <QWidget>
#include <functional>
#include <memory>

class RvFormLabel;
class RvFormStepperView;
class RvInkWell;

class RvNumberItemView : public QWidget {
    Q_OBJECT
public:
    // removed: runs after the row's own onRemove, for the item to show its rows again.
    RvNumberItemView(std::shared_ptr<RvFormQtyEntity> row, std::function<void()> removed, QWidget* parent = nullptr);

    const std::shared_ptr<RvFormQtyEntity>& row() const { return _row; }
    RvInkWell* deleteButton() const { return _delete; }
    RvInkWell* selector() const { return _selector; }
    RvFormStepperView* stepper() const { return _stepper; }

    void onValueChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::shared_ptr<RvFormQtyEntity> _row;
    RvInkWell* _delete;
    RvInkWell* _selector;
    RvFormStepperView* _stepper;
};
