/*
 * Paints a filled shape with a soft edge by drawing it into an off-screen image, blurring that
 * image and drawing it back. paintBlurredShape chooses the image's size and density, and blurImage
 * runs three box widths over it, each along the rows and then along the columns. The sigma given
 * to blurImage counts image pixels, so paintBlurredShape multiplies its own by the density first.
 */
#include "lumenkit/utils/rv_blur.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rv_blur_detail {

// Box widths whose three passes together match a Gaussian of this sigma.
std::vector<int> boxesForGauss(double sigma)
{
    const int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    // An odd width centres the box on its pixel and makes (size - 1) / 2 exact. For sigma 2, ideal
    // is about 4.12, lower becomes 3 and upper 5, m is 1.5, and the widths are 3, 3 and 5.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4);
    const int countLower = int(std::round(m));
    std::vector<int> sizes;
    for (int i = 0; i < n; ++i)
        sizes.push_back(i < countLower ? lower : upper);
    return sizes;
}

// One running-sum box pass along rows (horizontal) or columns, on all four channels.
void boxPass(QImage& image, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<uint32_t> line(static_cast<size_t>(length));
    const double scale = 1.0 / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        // The pass writes into the image while the window still has to subtract old values, so it
        // reads from this copy.
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        double sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, double sign) {
            if (i < 0 || i >= length)
                return; // outside the image counts as transparent
            const QRgb c = line[size_t(i)];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            auto channel = [&](int k) { return std::clamp(int(std::lround(sum[k] * scale)), 0, 255); };
            at(i) = qRgba(channel(1), channel(2), channel(3), channel(0));
            // Sliding the window costs one subtraction and one addition per pixel, whatever the
            // radius.
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace rv_blur_detail

double RvBlur::sigmaForRadius(double radius)
{
    return radius > 0 ? radius * 0.57735 + 0.5 : 0;
}

void RvBlur::blurImage(QImage& image, double sigma)
{
    if (sigma <= 0 || image.isNull())
        return;
    // boxPass reads each pixel as a 32-bit value, and averaging is right only for premultiplied
    // colour, where transparent pixels add no tint of their own.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int size : rv_blur_detail::boxesForGauss(sigma)) {
        rv_blur_detail::boxPass(image, (size - 1) / 2, true);
        rv_blur_detail::boxPass(image, (size - 1) / 2, false);
    }
}

void RvBlur::paintBlurredShape(QPainter& painter, const QPainterPath& shape, const QColor& color, double sigma)
{
    if (sigma <= 0) {
        painter.fillPath(shape, color);
        return;
    }
    // Drawn at the device's pixel density, so the blur keeps its size on high-density screens.
    const QTransform world = painter.worldTransform();
    const double density = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Room for the blur to fade out: sigma 2 gives 7 on each side, while its boxes reach 1 + 1 + 2
    // = 4 pixels at density 1.
    const int margin = int(std::ceil(3 * sigma)) + 1;
    const QRect box = world.map(shape).boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    if (box.isEmpty())
        return;
    QImage image(box.size() * density, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(world * QTransform::fromTranslate(-box.left(), -box.top()));
        p.fillPath(shape, color);
    }
    blurImage(image, sigma * density);
    painter.save();
    // The box is already in transformed coordinates, so keeping the world transform would apply it
    // twice.
    painter.setWorldTransform(QTransform());
    painter.drawImage(box.topLeft(), image);
    painter.restore();
}
