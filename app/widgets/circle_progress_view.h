#pragma once
// A thin progress ring (the dark-room progress in the editor's title bar). It has no size of its
// own and fills the box its parent gives it; the arc starts at the top and runs clockwise.
#include <QColor>
#include <QWidget>

class CircleProgressView : public QWidget {
    Q_OBJECT
public:
    CircleProgressView(double value, QColor progressColor, QColor trackColor, QWidget* parent = nullptr);

    // value / 100 limited to 0 … 1.
    static double fraction(double value);
    void setValue(double value);
    double value() const { return _value; }
    void setProgressColor(const QColor& color);
    QColor progressColor() const { return _progress; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _value;
    QColor _progress;
    QColor _track;
};
