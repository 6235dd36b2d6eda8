#pragma once
// A filled circle of a given diameter and colour (legend marks, unread dots).
#include <QColor>
#include <QWidget>

class VnPoint : public QWidget {
    Q_OBJECT
public:
    VnPoint(double diameter, const QColor& color, QWidget* parent = nullptr);

    QColor color() const { return _color; }
    double diameter() const { return _diameter; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _diameter;
    QColor _color;
};
