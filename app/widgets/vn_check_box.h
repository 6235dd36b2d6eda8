#pragma once
// A check box with a label, the whole row clickable. With followValue the screen decides what it
// shows (a click reports the new value, and the box keeps the value the screen gives); without it
// the box keeps what the user last made it.
#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

class RoundCheckBox;
class QLabel;

struct VnCheckBoxOptions {
    std::optional<QColor> labelColor;    // none: the theme's secondary text colour
    bool round = false;
    bool followValue = false;
    QString tooltip;
    bool labelAtNaturalWidth = true;     // false: the label fills the rest of the row
};

class VnCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    VnCheckBox(bool value, const QString& label, std::function<void(bool)> onChanged,
               const VnCheckBoxOptions& options = {}, QWidget* parent = nullptr);

    // The screen's rebuild with a value: shown when following it, otherwise only remembered.
    void setValue(bool value);
    RoundCheckBox* box() const { return _box; }
    QLabel* label() const { return _label; }

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> _onChanged;
    VnCheckBoxOptions _options;
    RoundCheckBox* _box;
    QLabel* _label;
    bool _given;
};
