#pragma once
// A check box with a text that changes with the state; a tap reports the flipped value, and the
// control shows what its parent passes back (setChecked), as the parent rebuilds it.
#include <QColor>
#include <QWidget>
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

class RvCheckedButton : public QWidget {
    Q_OBJECT
public:
    RvCheckedButton(bool checked, const QString& checkedText, const QString& uncheckedText,
                    std::function<void(bool)> onChanged, const RvCheckedButtonStyle& style = {},
                    QWidget* parent = nullptr);

    // The parent's value, shown at once (a rebuild).
    void setChecked(bool checked);
    bool isChecked() const { return _checked; }
    QString text() const;
    RvInkWell* inkWell() const { return _well; }

private:
    void display(bool checked);

    bool _checked;
    QString _checkedText;
    QString _uncheckedText;
    std::function<void(bool)> _onChanged;
    RoundCheckBox* _box;
    QLabel* _label;
    RvInkWell* _well;
};
