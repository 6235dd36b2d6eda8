#pragma once
// Soft shadows for painted controls: a shape filled in one colour and blurred with a Gaussian of a
// given sigma (approximated by three box blurs), drawn through a QPainter. Blur radii given the way
// designers give them turn into a sigma with sigmaForRadius.
#include <QColor>
#include <QImage>
#include <QPainterPath>

class QPainter;

namespace RvBlur {

// The sigma of a blur radius: radius × 0.57735 + 0.5, and 0 for a radius of 0 or less.
double sigmaForRadius(double radius);
// Blurs an ARGB32 premultiplied image in place; a sigma of 0 or less leaves it unchanged.
void blurImage(QImage& image, double sigma);
// Fills the shape (painter coordinates) in the colour, blurred by sigma.
void paintBlurredShape(QPainter& painter, const QPainterPath& shape, const QColor& color, double sigma);

} // namespace RvBlur
