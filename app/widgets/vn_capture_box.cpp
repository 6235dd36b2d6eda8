#include "app/widgets/vn_capture_box.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

platform::Result<std::optional<QImage>> VnCaptureController::capture() const
{
    if (!_box)
        return std::optional<QImage>();
    return _box->capture();
}

VnCaptureBox::VnCaptureBox(QWidget* child, VnCaptureController* controller, QWidget* parent)
    : QWidget(parent), _child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    if (controller)
        controller->attach(this);
}

platform::Result<std::optional<QImage>> VnCaptureBox::capture(std::optional<double> pixelRatio)
{
    using Captured = platform::Result<std::optional<QImage>>;
    // Taken out of its window (or never shown): nothing to capture.
    if (!isVisible())
        return std::optional<QImage>();
    const double ratio = pixelRatio.value_or(devicePixelRatioF());
    const qint64 w = qint64(std::ceil(width() * ratio));
    const qint64 h = qint64(std::ceil(height() * ratio));
    if (w > VnCaptureController::kMaxSide || h > VnCaptureController::kMaxSide ||
        w * h > VnCaptureController::kMaxPixels)
        return Captured::failure(QStringLiteral("内容太长，无法生成图片：图片每边不能超过 32767 像素，"
                                                "总共不能超过 1 亿像素，请缩短内容后再试"));
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Captured::failure(QStringLiteral("内存不足，无法生成图片"));
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // The box is rendered whole, however much of it the scroll view shows.
    QPainter painter(&image);
    render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return std::optional<QImage>(std::move(image));
}
