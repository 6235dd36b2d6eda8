#pragma once
// A check box with a text that changes with the state. It is a checkable button (focus, Space,
// `toggled`, accessibility): a tap or Space reports the flipped value, and the control shows what
// its parent passes back (setChecked), as the parent rebuilds it.
#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

class QLabel;
class RoundCheckBox;
class RvInkWell;

struct RvCheckedButtonStyle {
    double fontSize = 14;
    QColor textColor;                     // invalid: inherited
    std::optional<QColor> checkColor;     // theme secondary text colour
    std::optional<QColor> borderColor;    // 0xFFBFBFBF
    QColor uncheckedFill = Qt::transparent;
};

class RvCheckedButton : public QAbstractButton {
    Q_OBJECT
public:
    RvCheckedButton(bool checked, const QString& checkedText, const QString& uncheckedText,
                    std::function<void(bool)> onChanged, const RvCheckedButtonStyle& style = {},
                    QWidget* parent = nullptr);

    RvInkWell* inkWell() const { return _well; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void display(bool checked);

    QString _checkedText;
    QString _uncheckedText;
    QColor _checkColor;
    RoundCheckBox* _box;
    QLabel* _label;
    RvInkWell* _well;
};
