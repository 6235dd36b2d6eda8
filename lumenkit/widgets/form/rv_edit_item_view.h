#pragma once
// The single-line text row: the title on the left, the typed text right-aligned in the rest of the
// row and an optional unit after it. Every edit goes straight into the entry's valueForShow and
// valueForSubmit; a refresh puts valueForShow back into the field only when it differs, so the
// caret and an input-method composition survive.
#include "lumenkit/widgets/form/rv_form_item_view.h"

class RvTextFiled;

class RvEditItemView : public RvFormRowView {
    Q_OBJECT
public:
    explicit RvEditItemView(std::shared_ptr<RvFormEntity> entity, QWidget* parent = nullptr);

    RvTextFiled* field() const { return _field; }
    RvFormLabel* unitLabel() const { return _unit; }

protected:
    void refresh() override;

private:
    // What the field is made with; a change makes a new field.
    struct FieldSetup {
        bool enabled = true;
        std::optional<QString> hint;
        std::optional<int> maxCharCount;
        bool obscureText = false;
        std::optional<Qt::InputMethodHints> inputType;
        RvTextInputFormatters formatters;
        QColor textColor;
        double fontSize = 0;
        bool operator==(const FieldSetup&) const = default;
    };
    FieldSetup setupNow() const;
    void makeField(const FieldSetup& setup);

    QWidget* _valueArea = nullptr;
    RvTextFiled* _field = nullptr;
    std::optional<FieldSetup> _setup;
    RvFormLabel* _unit = nullptr;
};
