/*
 * Does by hand for a hidden widget tree what Qt otherwise does when a window is shown, then paints
 * it into an image. render() checks the size, resizes the widget and starts a RenderRun. Its
 * pass() collects the tree, delivers waiting events, activates the layouts, paints and starts a
 * timer. When the timer fires, afterWait() runs another pass or hands the latest picture to the
 * callback. The two are linked by _requested, which the event filter sets and pass() clears.
 */
#include "app/widgets/off_screen_render.h"

#include "app/widgets/vn_capture_box.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

// Lists a parent before its children, the order layOut() relies on. Child windows are left out, as
// QWidget::render does not paint them with their parent.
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

// One call's passes. It watches every widget of the tree for layout requests, which a widget
// posts when it wants to be laid out and painted again; it goes with its context.
class RenderRun : public QObject {
public:
    RenderRun(QWidget* widget, QSize size, double pixelRatio, OffScreenRender::Done done, QObject* context)
        : QObject(context), _widget(widget), _size(size), _pixelRatio(pixelRatio), _done(std::move(done))
    {
    }

    void pass()
    {
        using Out = platform::Result<OffScreenRender::Rendered>;
        // The QPointer turns null if the widget was deleted on the event loop between two passes.
        if (!_widget)
            return finish(Out::failure(QStringLiteral("图片内容已关闭")));
        // Widgets made since the last pass are watched as well.
        QList<QWidget*> tree;
        collect(_widget, tree);
        for (QWidget* w : tree) {
            if (!_watched.contains(w)) {
                w->installEventFilter(this);
                _watched.append(w);
            }
        }
        layOut(tree);
        // Cleared only after layOut(), which itself delivers layout requests to the filter; those
        // would otherwise bring another pass every time. Requests that arrive from here on still
        // count.
        _requested = false;

        // Rounded up so that a fractional size loses no edge: 101 logical pixels at a ratio of 1.5
        // are 151.5 and become 152.
        QImage image(int(std::ceil(_size.width() * _pixelRatio)), int(std::ceil(_size.height() * _pixelRatio)),
                     QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return finish(Out::failure(QStringLiteral("内存不足，无法生成图片")));
        // With the ratio set, the painter works in logical coordinates, so render() needs no
        // scaling of its own.
        image.setDevicePixelRatio(_pixelRatio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        _widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.end();
        _out.image = std::move(image);
        ++_out.passes;
        // Bound to this object, so the timer's call is dropped when the context deletes the run.
        QTimer::singleShot(OffScreenRender::kPassGapMs, this, [this] { afterWait(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            _requested = true;
        return QObject::eventFilter(watched, event);
    }

private:
    void afterWait()
    {
        // The pass just made is already counted, so the tenth picture is final even if another
        // layout is wanted.
        if (_widget && _requested && _out.passes < OffScreenRender::kMaxPasses)
            return pass();
        if (!_widget)
            return finish(platform::Result<OffScreenRender::Rendered>::failure(QStringLiteral("图片内容已关闭")));
        finish(std::move(_out));
    }

    void finish(platform::Result<OffScreenRender::Rendered> result)
    {
        for (const QPointer<QWidget>& w : std::as_const(_watched))
            if (w)
                w->removeEventFilter(this);
        // The callback is moved out and the deletion scheduled before the call: a callback may
        // delete the context, and this run with it, and no member is touched afterwards.
        const OffScreenRender::Done done = std::move(_done);
        deleteLater();
        done(std::move(result));
    }

    QPointer<QWidget> _widget;
    QSize _size;
    double _pixelRatio;
    OffScreenRender::Done _done;
    QList<QPointer<QWidget>> _watched;
    bool _requested = false;
    OffScreenRender::Rendered _out;
};

} // namespace

bool OffScreenRender::fits(QSize size, double pixelRatio)
{
    const qint64 w = qint64(std::ceil(size.width() * pixelRatio));
    const qint64 h = qint64(std::ceil(size.height() * pixelRatio));
    // At a ratio of 3, a width of 10,922 gives 32,766 and passes, while 10,923 gives 32,769 and is
    // refused.
    return w > 0 && h > 0 && w <= VnCaptureController::kMaxSide && h <= VnCaptureController::kMaxSide &&
           w * h <= VnCaptureController::kMaxPixels;
}

void OffScreenRender::render(QWidget* widget, QSize size, double pixelRatio, QObject* context, Done done)
{
    Q_ASSERT(widget && !widget->isVisible());
    if (!fits(size, pixelRatio))
        return done(platform::Result<Rendered>::failure(QStringLiteral("图片尺寸过大")));
    widget->resize(size);
    (new RenderRun(widget, size, pixelRatio, std::move(done), context))->pass();
}
