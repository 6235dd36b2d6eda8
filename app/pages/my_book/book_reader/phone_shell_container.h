#pragma once
// A phone drawn around a child: a rounded body (black by day, white at night) with a soft shadow,
// and inside its bezel the screen (0xFFE8E3D0 by day, black at night), rounded a little less, on
// which the child stands. The widget is the body's size plus room for the shadow.
#include <QMarginsF>
#include <QSizeF>
#include <QWidget>

class PhoneShellContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kScreenDay = 0xFFE8E3D0;
    // Shadow offset and blur.
    static constexpr double kShadowOffset = 4;
    static constexpr double kShadowBlur = 8;

    PhoneShellContainer(QWidget* child, QSizeF size, QMarginsF bezel, double cornerRadius, QWidget* parent = nullptr);

    void setShape(QSizeF size, QMarginsF bezel, double cornerRadius);
    QWidget* child() const { return _child; }
    // The screen in this widget's coordinates.
    QRectF screenRect() const;
    double screenRadius() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeChild();

    QWidget* _child;
    QSizeF _size;
    QMarginsF _bezel;
    double _radius;
};
