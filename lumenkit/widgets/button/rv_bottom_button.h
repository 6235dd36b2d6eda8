#pragma once
// A bar across the window with one wide outline button in the theme's primary colour.
#include <QColor>
#include <QWidget>
#include <functional>

class RvOutlineButton;

class RvBottomButton : public QWidget {
    Q_OBJECT
public:
    RvBottomButton(const QString& text, std::function<void(bool)> onTap, bool flag = false,
                   const QColor& barColor = Qt::transparent, QWidget* parent = nullptr);
    RvOutlineButton* button() const { return _button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RvOutlineButton* _button;
    QColor _barColor;
};
