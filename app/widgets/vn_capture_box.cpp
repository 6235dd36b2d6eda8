#include "app/widgets/vn_capture_box.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// An empty picture of w × h physical pixels. Writing a long page's pixels is the first touch of tens
// of megabytes, and in 4 KiB pages that is some 11,000 page faults for a 750 × 15,000 page: they
// cost more than rendering it. On Linux the buffer is therefore asked for in 2 MiB pages.
QImage emptyPicture(int w, int h)
{
#ifdef Q_OS_LINUX
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    const std::size_t bytesPerLine = std::size_t(w) * 4;
    const std::size_t bytes = bytesPerLine * std::size_t(h);
    if (bytes >= kHugePage) {
        const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (void* data = std::aligned_alloc(kHugePage, size)) {
            // Only advice: where the system has no large pages to give, the small ones serve.
            madvise(data, size, MADV_HUGEPAGE);
            QImage image(static_cast<uchar*>(data), w, h, qsizetype(bytesPerLine), QImage::Format_ARGB32_Premultiplied,
                         [](void* buffer) { std::free(buffer); }, data);
            if (!image.isNull())
                return image;
            std::free(data);
        }
    }
#endif
    return QImage(w, h, QImage::Format_ARGB32_Premultiplied);
}

} // namespace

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
    QImage image = emptyPicture(int(w), int(h));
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
