// The relation graph's picture: every person with a margin of 16 on each side, at three physical
// pixels per logical one, or fewer when that would pass the capture cap.
#include "app/pages/com_service/person_graph/person_graph_controller.h"

#include "app/extention/extension.h"
#include "app/pages/com_service/person_graph/person_graph_canvas.h"
#include "app/pages/com_service/person_graph/relation_geometry.h"
#include "app/utils/theme_utils.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "app/widgets/off_screen_render.h"
#include "app/widgets/vn_capture_box.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/file_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/desktop/desktop_services.h"
#include "platform/desktop/file_dialogs.h"

#include <QBuffer>
#include <QDateTime>
#include <QPointer>
#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
namespace geo = relation_geometry;

namespace person_graph_export_detail {

const QString kTooLarge = QStringLiteral("图片尺寸过大，无法导出");
const QString kFailed = QStringLiteral("导出失败，请重试");

// The largest pixel ratio up to 3 at which the picture stays within the cap; none below 1.
std::optional<double> fittingRatio(QSize size)
{
    // The common case: the full ratio fits and nothing needs to be worked out.
    if (OffScreenRender::fits(size, OffScreenRender::kPixelRatio))
        return OffScreenRender::kPixelRatio;
    const double area = double(size.width()) * double(size.height());
    // Pixels grow with the square of the ratio and a side grows in step with it, hence the root
    // for the area limit and a plain quotient for the longer side. The smallest of the three
    // limits applies.
    double ratio = std::min({OffScreenRender::kPixelRatio, std::sqrt(double(VnCaptureController::kMaxPixels) / area),
                             double(VnCaptureController::kMaxSide) / double(std::max(size.width(), size.height()))});
    // Cutting to two decimals goes downwards, 2.347 to 2.34, so it does not lift the ratio over a
    // limit. The loop then steps down by 0.01 for as long as fits() still refuses, for instance
    // because of rounding.
    ratio = std::floor(ratio * 100) / 100;
    while (ratio >= 1 && !OffScreenRender::fits(size, ratio))
        ratio -= 0.01;
    return ratio >= 1 ? std::optional<double>(ratio) : std::nullopt;
}

} // namespace person_graph_export_detail

using namespace person_graph_export_detail;

// The graph's name is free text, so the finished name, with time and extension, goes through
// safeFileName as a whole.
QString PersonGraphController::exportFileName(const QString& name, const QDateTime& localNow)
{
    return StringExt::safeFileName(name + u"_"_s + localNow.toString(u"yyyy年MM月dd日HH时mm分ss秒"_s) + u".png"_s);
}

// The picture is created without a parent, so the caller owns it; exportImg puts it into a shared
// pointer.
QWidget* PersonGraphController::buildNodes(QPointF offset) const
{
    const QColor background = QColor::fromRgba(ThemeUtils::isDarkMode() ? RelationGraphPicture::kDarkBackground
                                                                        : RelationGraphPicture::kLightBackground);
    return new RelationGraphPicture(state.nodes, state.links, offset, background);
}

void PersonGraphController::exportImg()
{
    if (state.nodes.isEmpty()) {
        RvToast::showNormal(u"请先添加角色"_s);
        return;
    }
    // The bounds start at the opposite extremes so that the first person replaces all four. This
    // relies on the list not being empty, which is checked above.
    qint64 minX = std::numeric_limits<qint64>::max();
    qint64 minY = minX;
    qint64 maxX = std::numeric_limits<qint64>::lowest();
    qint64 maxY = maxX;
    for (const RelationNodeBox& node : state.nodes) {
        minX = std::min(minX, node.dx);
        minY = std::min(minY, node.dy);
        maxX = std::max(maxX, node.dx);
        maxY = std::max(maxY, node.dy);
    }
    // Moves the leftmost and topmost person to 16. With persons at x 100 and 400 the offset is
    // -84, which puts them at 16 and 316; the width is 300 plus one diameter plus 32, since dx is
    // the left edge of a circle and both margins count.
    const QPointF offset(16.0 - double(minX), 16.0 - double(minY));
    const double width = double(maxX) - double(minX) + geo::kDiameter + 32;
    const double height = double(maxY) - double(minY) + geo::kDiameter + 32;
    // Persons far apart (after a sync) would ask for gigabytes.
    const double limit = double(std::numeric_limits<int>::max() / 4);
    // The sizes are cut to the limit before the conversion, because turning a double outside the
    // range of int into an int is undefined. A size that had to be cut gets no ratio and ends in
    // the "too large" message.
    const QSize size(int(std::min(width, limit)), int(std::min(height, limit)));
    const std::optional<double> ratio = width > limit || height > limit ? std::nullopt : fittingRatio(size);
    if (!ratio) {
        RvToast::showNormal(kTooLarge);
        return;
    }

    // From here on the loading overlay is up, and saveRendered has to close it on each way out.
    RvDialog::showLoading(u"正在导出..."_s);
    // The picture lives as long as the answer; the overlay stays up until the file is written.
    std::shared_ptr<QWidget> picture(buildNodes(offset));
    const QString name = state.relation ? state.relation->name : u"角色关系图"_s;
    // The callback holds the shared pointer to the picture, which keeps the widget alive until the
    // rendering has answered. A failed rendering is passed on as a null image.
    OffScreenRender::render(picture.get(), size, *ratio, this,
                            [this, picture, name](platform::Result<OffScreenRender::Rendered> rendered) {
                                saveRendered(rendered.ok() ? rendered.value().image : QImage(), name);
                            });
}

// A null image and a failed PNG encoding both end as empty bytes, so a single check covers the two
// failures.
void PersonGraphController::saveRendered(const QImage& image, const QString& name)
{
    QByteArray png;
    if (!image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            png.clear();
    }
    if (png.isEmpty()) {
        RvDialog::closeLoading();
        RvToast::showNormal(kFailed);
        return;
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ToolsClock::currentTimeMillis(), ToolsClock::timeZone());
    // Runs once the file dialog is answered, possibly after this method has returned, so it keeps
    // its own copy of the bytes. No path means the user cancelled; a write error is reported as a
    // failed export.
    auto done = [png](std::optional<QString> path) {
        RvDialog::closeLoading();
        if (!path) {
            RvToast::showNormal(u"已取消导出"_s);
            return;
        }
        if (!FileUtil::writeFileAtomically(*path, png).ok()) {
            RvToast::showNormal(kFailed);
            return;
        }
        Tools::openInFinder(*path);
    };
    auto* dialogs = platform::desktop::DesktopServices::current().fileDialogs.get();
    if (!dialogs) {
        // Without a file dialog service the export ends the way a cancelled one does, which also
        // takes the overlay down.
        done(std::nullopt);
        return;
    }
    dialogs->saveFile(u"导出角色关系图"_s, exportFileName(name, now), {u"png"_s}, this, std::move(done));
}
