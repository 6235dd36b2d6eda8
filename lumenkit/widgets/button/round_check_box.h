#pragma once
// A square (or round) check box that fills with the checked colour and shows a white check mark.
// It is a checkable button (focus, Space, `toggled`, accessibility) only when a tap callback is
// given; without one it shows its value and leaves pointer and keys to the enclosing control.
#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

struct RoundCheckBoxStyle {
    std::optional<QColor> checkedColor;   // theme accent
    QColor uncheckedColor = Qt::transparent;
    std::optional<QColor> borderColor;    // 0xFFBFBFBF
    int size = 16;
    bool isRound = false;
    double radius = 2;
};

class RoundCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int animationDuration = 500;

    RoundCheckBox(bool value, std::function<void(bool)> onTap = {}, const RoundCheckBoxStyle& style = {},
                  QWidget* parent = nullptr);

    // The parent's new value (a rebuild): taken when it differs.
    void setValue(bool value) { setChecked(value); }
    bool isTappable() const { return bool(_onTap); }
    QColor fillColor() const;
    QColor borderColor() const;
    double cornerRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(bool)> _onTap;
    RoundCheckBoxStyle _style;
    QColor _checkedColor;
    QColor _borderColor;
};
