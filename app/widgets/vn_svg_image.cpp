/*
 * Turns an SVG asset into a square image and paints it. The static render() does the drawing,
 * picture() keeps its last result, and paintEvent() draws that copy at the screen's pixel ratio.
 */
#include "app/widgets/vn_svg_image.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

double DoubleEvenExt::toEvenIfOdd(double value)
{
    if (std::floor(value) != value)
        return value;
    const auto whole = static_cast<long long>(value);
    return whole % 2 == 0 ? value : value + 1;
}

VnSvgImage::VnSvgImage(const QString& assetPath, std::optional<QColor> color, std::optional<double> size,
                       QWidget* parent)
    : QWidget(parent), _path(assetPath), _color(color), _side(size ? DoubleEvenExt::toEvenIfOdd(*size) : 24)
{
    // Widget sizes are whole numbers, so a side of 22.5 takes a square of 23.
    const int side = int(std::ceil(_side));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VnSvgImage::setColor(std::optional<QColor> color)
{
    _color = color;
    // picture() compares only the pixel ratio, so the old tint would stay on screen if the kept
    // image were not dropped here.
    _shown = QImage();
    update();
}

QSize VnSvgImage::sizeHint() const
{
    const int side = int(std::ceil(_side));
    return {side, side};
}

QImage VnSvgImage::render(double pixelRatio) const
{
    return render(_path, _color, _side, pixelRatio);
}

QImage VnSvgImage::render(const QString& assetPath, std::optional<QColor> color, double side, double pixelRatio)
{
    QSvgRenderer renderer(QStringLiteral(":/") + assetPath);
    if (!renderer.isValid())
        return {};
    // Rounded up to whole device pixels: 22.5 at a ratio of 1.5 is 33.75 and gives 34.
    const int px = int(std::ceil(side * pixelRatio));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, px, px));
    if (color) {
        // SourceIn weighs the colour by the alpha already in the image, so the tint has to come
        // after the SVG is drawn.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), *color);
    }
    p.end();
    // Set only after painting, because the drawing above counts in device pixels; set earlier, the
    // painter would scale px a second time.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

const QImage& VnSvgImage::picture(double pixelRatio) const
{
    // Rendered once per colour and pixel ratio: a picture is repainted with whatever lies under it
    // (a hovered button, the status bar's counts on every key), and parsing the SVG each time showed.
    if (_shown.isNull() || _shown.devicePixelRatio() != pixelRatio)
        _shown = render(pixelRatio);
    // The reference is to the kept image itself, so a later setColor() or a call with another
    // ratio changes what it refers to.
    return _shown;
}

void VnSvgImage::paintEvent(QPaintEvent*)
{
    const QImage& image = picture(devicePixelRatioF());
    if (image.isNull())
        return;
    QPainter(this).drawImage(QPointF(0, 0), image);
}
