#include "app/pages/com_service/mind_map/mind_map_export.h"

#include "app/pages/my_book/edit_chapter/chapter_export_flow.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/pages/com_service/mind_map/mind_map_layout.h"
#include "app/widgets/off_screen_render.h"
#include "app/widgets/vn_capture_box.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"

#include <QBuffer>
#include <QDebug>
#include <QImageWriter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

using platform::Result;
using platform::Status;

namespace mind_map_export_cpp {

// The logical size the picture is drawn at: whole points, rounded up.
QSize wholePoints(const QSizeF& picture)
{
    return QSize(qCeil(picture.width() - 1e-9), qCeil(picture.height() - 1e-9));
}

QSize pixelsAt(const QSize& size, double ratio)
{
    return QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
}

// The largest ratio of at most kPixelRatio, in hundredths, at which the picture fits the cap;
// none below 1.
std::optional<double> pixelRatioFor(const QSize& picture)
{
    if (picture.isEmpty())
        return MindMapExport::kPixelRatio;
    const double side = double(VnCaptureController::kMaxSide);
    double ratio = std::min({MindMapExport::kPixelRatio, side / picture.width(), side / picture.height(),
                             std::sqrt(double(VnCaptureController::kMaxPixels) / (double(picture.width()) * picture.height()))});
    ratio = std::floor(ratio * 100) / 100;
    // Rounding the sides up can still pass the cap by a pixel: step down until it fits.
    while (ratio >= 1 && !OffScreenRender::fits(picture, ratio))
        ratio -= 0.01;
    if (ratio < 1 - 1e-9)
        return std::nullopt;
    return ratio;
}

} // namespace mind_map_export_cpp

namespace MindMapExport {

using namespace mind_map_export_cpp;

QSize Plan::size() const { return wholePoints(picture); }

QSize Plan::pixels() const { return pixelsAt(size(), pixelRatio); }

QRectF boundsOf(const NodePtr& root)
{
    return root ? MindMapLayout::getTotalRect(*root, &MindMapNodeBox::exportRect) : QRectF();
}

Result<Plan> plan(const QSizeF& bounds)
{
    double width = bounds.width();
    double height = bounds.height();
    double w = width + kMargin;
    double h = height + kMargin;
    double s = 1;
    if (w * kPixelRatio > kSideLimit) {
        s = std::min(1.0, std::max(kMinScale, kSideLimit / (w * kPixelRatio) - kScaleAllowance));
        w *= s;
        width *= s;
    }
    if (h * kPixelRatio > kSideLimit) {
        s = std::min(s, std::max(kMinScale, kSideLimit / (h * kPixelRatio) - kScaleAllowance));
        h *= s;
        height *= s;
    }
    Plan out;
    out.picture = QSizeF(w, h);
    out.content = QSizeF(width, height);
    out.scale = s;
    const auto ratio = pixelRatioFor(out.size());
    if (!ratio)
        return platform::Error{kTooLarge};
    out.pixelRatio = *ratio;
    return out;
}

QString fileName(const QString& title, const QDateTime& localTime)
{
    return ChapterExportFlow::exportFileName(title.isEmpty() ? QStringLiteral("思维导图") : title, localTime,
                                             QStringLiteral(".png"));
}

Result<QByteArray> encodePng(const QImage& image)
{
    if (image.isNull())
        return platform::Error{QStringLiteral("empty picture")};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return platform::Error{writer.errorString()};
    return bytes;
}

void exportImg(const NodePtr& root, const QString& title, QObject* context, const Drawing& drawing)
{
    if (!root)
        return;
    drawing.layout(root);
    RvDialog::showLoading(kLoading);
    const auto fail = [](const QString& why) {
        qDebug() << "mind-map picture:" << why;
        RvDialog::closeLoading();
        RvToast::showNormal(ChapterExportFlow::kFailed);
    };
    const auto planned = plan(boundsOf(root).size());
    if (!planned.ok()) {
        RvDialog::closeLoading();
        RvToast::showNormal(planned.error());
        return;
    }
    // The overlay stays up while the picture is made, asked for and written.
    drawing.render(root, planned.value(), context, [fail, title, context](Result<QImage> image) {
        if (!image.ok()) {
            fail(image.error());
            return;
        }
        auto bytes = encodePng(image.value());
        if (!bytes.ok()) {
            fail(bytes.error());
            return;
        }
        const QDateTime now =
            QDateTime::fromMSecsSinceEpoch(ToolsClock::currentTimeMillis(), ToolsClock::timeZone());
        auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
        auto done = [fail, bytes = std::move(bytes).value()](std::optional<QString> path) {
            if (!path) {
                RvDialog::closeLoading();
                RvToast::showNormal(ChapterExportFlow::kCancelled);
                return;
            }
            // The dialog has confirmed replacing a file of that name; the old one stays whole
            // unless the new one is written completely.
            if (const Status written = FileUtil::writeFileAtomically(*path, bytes); !written.ok()) {
                fail(written.error());
                return;
            }
            RvDialog::closeLoading();
            Tools::openInFinder(*path);
        };
        if (!dialogs) {
            done(std::nullopt);
            return;
        }
        dialogs->saveFile(kSaveTitle, fileName(title, now), {QStringLiteral("png")}, context, std::move(done));
    });
}

} // namespace MindMapExport
