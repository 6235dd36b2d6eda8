#pragma once
// A 16 × 16 check box drawn from the library's two square pictures; it takes no taps of its own.
#include <QColor>
#include <QWidget>

enum class CheckBoxStyle { square };

class RvCheckBox : public QWidget {
    Q_OBJECT
public:
    RvCheckBox(bool checked, const QColor& tint, CheckBoxStyle style = CheckBoxStyle::square, QWidget* parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const { return _checked; }
    // The picture shown now.
    QString imageName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _checked;
    QColor _tint;
};
