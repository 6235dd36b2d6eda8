/*
 * Paints a value from 0 to 100 as an arc over a full track circle, repainting when the value or
 * the arc's colour is set.
 */
#include "app/widgets/circle_progress_view.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kStroke = 3;

} // namespace

CircleProgressView::CircleProgressView(double value, QColor progressColor, QColor trackColor, QWidget* parent)
    : QWidget(parent), _value(value), _progress(progressColor), _track(trackColor)
{
}

double CircleProgressView::fraction(double value)
{
    return std::clamp(value / 100, 0.0, 1.0);
}

void CircleProgressView::setValue(double value)
{
    _value = value;
    update();
}

void CircleProgressView::setProgressColor(const QColor& color)
{
    if (color == _progress)
        return;
    _progress = color;
    update();
}

void CircleProgressView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::min(width(), height());
    const double r = (d - kStroke) / 2;
    // The pen straddles the circle, so the radius gives up half a stroke: a box of 20 gives 8.5,
    // and the outer edge lands on 10.
    const QRectF circle(width() / 2.0 - r, height() / 2.0 - r, 2 * r, 2 * r);
    p.setPen(QPen(_track, kStroke, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(circle);
    // A value of 25 gives 0.25 and a span of -1440 sixteenths, a quarter turn. Zero stops here,
    // since round caps could still leave a dot.
    const double f = fraction(_value);
    if (f <= 0)
        return;
    p.setPen(QPen(_progress, kStroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles counter-clockwise in 1/16 degree: start at 90° (the top), run negative.
    p.drawArc(circle, 90 * 16, -int(std::lround(360 * 16 * f)));
}
