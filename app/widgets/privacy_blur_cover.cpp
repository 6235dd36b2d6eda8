/*
 * Covers the parent with a blurred picture of itself. cover() grabs the parent, lays the grab on
 * the ground colour and passes it to blurred(), which shrinks, pads, blurs, crops and enlarges it.
 * paintEvent() draws the kept picture stretched to the present size, so a resize shows the old
 * picture scaled until cover() is called again.
 */
#include "app/widgets/privacy_blur_cover.h"

#include "lumenkit/utils/rv_blur.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace privacy_blur_cover {

constexpr int kShrink = 4;

// The picture with `pad` pixels around it, each a copy of the nearest edge pixel.
QImage padWithEdges(const QImage& image, int pad)
{
    QImage padded(image.width() + 2 * pad, image.height() + 2 * pad, image.format());
    for (int y = 0; y < padded.height(); ++y) {
        // Reading pixels as QRgb needs a 32-bit format, which blurred() ensures by converting
        // first. With a pad of 10 and a width of 50, x = 3 reads column 0 and x = 65 reads column
        // 49.
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(std::clamp(y - pad, 0, image.height() - 1)));
        auto* to = reinterpret_cast<QRgb*>(padded.scanLine(y));
        for (int x = 0; x < padded.width(); ++x)
            to[x] = from[std::clamp(x - pad, 0, image.width() - 1)];
    }
    return padded;
}

} // namespace privacy_blur_cover

using namespace privacy_blur_cover;

PrivacyBlurCover::PrivacyBlurCover(QWidget* parent) : ParentCover(parent)
{
    // Tells Qt that paintEvent() fills the whole rectangle, so it must go on doing so.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage PrivacyBlurCover::blurred(const QImage& sharp, double sigma)
{
    if (sharp.isNull())
        return sharp;
    const QImage source = sharp.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize small(std::max(1, source.width() / kShrink), std::max(1, source.height() / kShrink));
    // Uses the real ratio, as the division above drops fractions: 402 pixels shrink to 100, so a
    // sigma of 12 becomes about 2.99 and the pad 10.
    const double smallSigma = sigma * small.width() / source.width();
    const int pad = int(std::ceil(3 * smallSigma)) + 1;
    QImage work = padWithEdges(source.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), pad);
    RvBlur::blurImage(work, smallSigma);
    QImage result = work.copy(pad, pad, small.width(), small.height())
                        .scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.setDevicePixelRatio(sharp.devicePixelRatio());
    return result;
}

void PrivacyBlurCover::cover(const QColor& ground)
{
    QWidget* target = parentWidget();
    if (!target)
        return;
    // The picture is taken without this layer in it.
    hide();
    _ground = ground;
    const QPixmap shot = target->grab();
    QImage picture(shot.size(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(shot.devicePixelRatio());
    picture.fill(ground);
    QPainter(&picture).drawPixmap(0, 0, shot);
    // The grab is in physical pixels, so the sigma grows with the ratio: 12 becomes 24 at a ratio
    // of 2.
    _picture = blurred(picture, kSigma * shot.devicePixelRatio());
    setGeometry(target->rect());
    raise();
    show();
}

void PrivacyBlurCover::uncover()
{
    hide();
    // The picture shows the text, only blurred: it is not kept once the cover is down.
    _picture = QImage();
}

void PrivacyBlurCover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), _ground);
    if (!_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), _picture);
    }
}
