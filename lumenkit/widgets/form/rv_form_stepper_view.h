#pragma once
// The minus button, the small number field and the plus button of the number rows. The field lets
// only digits through (nine at most); what it shows is set by its row after every change.
#include <QWidget>
#include <functional>
#include <optional>

class RvFormIcon;
class RvInkWell;
class RvTextFiled;

class RvFormStepperView : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString&)> onValueChanged;
        std::function<void()> onPlus;
        std::function<void()> onDec;
    };

    RvFormStepperView(bool enabled, std::optional<int> maxCharCount, double fontSize, Callbacks callbacks,
                      QWidget* parent = nullptr);

    // The value as the field should show it (empty while cleared) and whether minus works.
    void display(const QString& fieldText, bool decAble);

    RvTextFiled* field() const { return _field; }
    RvInkWell* minusButton() const { return _minus; }
    RvInkWell* plusButton() const { return _plus; }
    QString minusImage() const;

private:
    RvTextFiled* _field;
    RvInkWell* _minus;
    RvInkWell* _plus;
    RvFormIcon* _minusIcon;
};
