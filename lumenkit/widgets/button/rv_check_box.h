#pragma once
// A 16 × 16 check box drawn from the library's two square pictures. It is a checkable button for
// accessibility and `toggled`, but takes no taps, keys or focus of its own: its user wraps it in a
// tappable control.
#include <QAbstractButton>
#include <QColor>

enum class CheckBoxStyle { square };

class RvCheckBox : public QAbstractButton {
    Q_OBJECT
public:
    RvCheckBox(bool checked, const QColor& tint, CheckBoxStyle style = CheckBoxStyle::square, QWidget* parent = nullptr);

    // The picture shown now.
    QString imageName() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint&) const override { return false; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor _tint;
};
