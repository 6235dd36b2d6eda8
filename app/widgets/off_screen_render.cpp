#include "app/widgets/off_screen_render.h"

#include "app/widgets/vn_capture_box.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <cmath>

namespace {

// Notes every layout request that reaches a widget of the tree: a widget asking for one wants to
// be laid out and painted again.
class LayoutRequestWatch : public QObject {
public:
    bool requested = false;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            requested = true;
        return QObject::eventFilter(watched, event);
    }
};

void collect(QWidget* widget, QList<QWidget*>& out)
{
    out.append(widget);
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            collect(w, out);
}

// A hidden widget's resize events wait until it is shown, and its layouts act on layout requests
// only while it is visible; a widget that is never shown gets both here, parents before children.
void layOut(const QList<QWidget*>& tree)
{
    for (QWidget* w : tree) {
        QCoreApplication::sendPostedEvents(w, 0);
        if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
            w->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resize(w->size(), QSize());
            QCoreApplication::sendEvent(w, &resize);
        }
        if (QLayout* layout = w->layout())
            layout->activate();
    }
}

} // namespace

bool OffScreenRender::fits(QSize size, double pixelRatio)
{
    const qint64 w = qint64(std::ceil(size.width() * pixelRatio));
    const qint64 h = qint64(std::ceil(size.height() * pixelRatio));
    return w > 0 && h > 0 && w <= VnCaptureController::kMaxSide && h <= VnCaptureController::kMaxSide &&
           w * h <= VnCaptureController::kMaxPixels;
}

platform::Result<OffScreenRender::Rendered> OffScreenRender::render(QWidget* widget, QSize size, double pixelRatio)
{
    using Out = platform::Result<Rendered>;
    Q_ASSERT(widget && !widget->isVisible());
    if (!fits(size, pixelRatio))
        return Out::failure(QStringLiteral("图片尺寸过大"));
    widget->resize(size);
    LayoutRequestWatch watch;
    Rendered out;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        // Widgets made since the last pass are watched as well.
        QList<QWidget*> tree;
        collect(widget, tree);
        for (QWidget* w : tree)
            w->installEventFilter(&watch);
        layOut(tree);
        watch.requested = false;

        QImage image(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio)),
                     QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return Out::failure(QStringLiteral("内存不足，无法生成图片"));
        image.setDevicePixelRatio(pixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.end();
        out.image = std::move(image);
        out.passes = pass;

        // Requests posted while painting reach the tree now.
        for (QWidget* w : tree)
            QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
        for (QWidget* w : tree)
            w->removeEventFilter(&watch);
        if (!watch.requested)
            break;
    }
    return out;
}
