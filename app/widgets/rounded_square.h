#pragma once
// A rounded rectangle of one colour, filling the widget: a backing behind a logo or a box.
#include <QPainter>
#include <QWidget>

class RoundedSquare : public QWidget {
public:
    RoundedSquare(const QColor& color, double radius, QWidget* parent = nullptr)
        : QWidget(parent), _color(color), _radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_color);
        p.drawRoundedRect(QRectF(rect()), _radius, _radius);
    }

private:
    QColor _color;
    double _radius;
};
