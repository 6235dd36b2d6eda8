#pragma once
// A square (or round) check box that fills with the checked colour and shows a white check mark;
// taps are taken only when a tap callback is given, otherwise they reach the enclosing control.
#include <QColor>
#include <QWidget>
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

class RoundCheckBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int animationDuration = 500;

    RoundCheckBox(bool value, std::function<void(bool)> onTap = {}, const RoundCheckBoxStyle& style = {},
                  QWidget* parent = nullptr);

    bool isChecked() const { return _checked; }
    // The parent's new value (a rebuild): taken when it differs.
    void setValue(bool value);
    QColor fillColor() const;
    QColor borderColor() const;
    double cornerRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _checked;
    std::function<void(bool)> _onTap;
    RoundCheckBoxStyle _style;
    QColor _checkedColor;
    QColor _borderColor;
};
