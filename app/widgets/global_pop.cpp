/*
 * Shows one bubble at a time in two stages: the layer is added to the overlay unseen, then
 * measured and placed a turn later. A show goes through close first, so the old bubble is removed
 * before the new one is added. The registry watches host and layer through guarded pointers, since
 * either may be destroyed elsewhere.
 */
#include "app/widgets/global_pop.h"

#include "app/widgets/down_arrow.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

BubbleLayer::BubbleLayer(QPoint anchor, QWidget* content, const QColor& color, QWidget* parent)
    : QWidget(parent), _anchor(anchor), _content(content), _color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (_content) {
        _content->setParent(this);
        _content->setAttribute(Qt::WA_TransparentForMouseEvents);
        _content->hide();
    }
}

QSize BubbleLayer::bubbleSize() const
{
    const QSize inner = _content ? _content->sizeHint().expandedTo(_content->minimumSizeHint()) : QSize();
    // The box is never narrower than the arrow it stands on.
    const int width = std::max(inner.width() + 2 * kPadding, kArrowWidth);
    return QSize(width, inner.height() + 2 * kPadding + kArrowHeight);
}

void BubbleLayer::measure()
{
    // Content of 100 × 20 makes a bubble of 116 × 42. With the anchor at (200, 100) its corner is
    // (142, 64) and its lower edge 106, 6 below the anchor.
    const QSize size = bubbleSize();
    // Centred over the point, the arrow's tip 6 below it.
    _topLeft = QPoint(_anchor.x() - size.width() / 2, _anchor.y() + kArrowHeight - size.height());
    if (_content) {
        _content->setGeometry(_topLeft.x() + kPadding, _topLeft.y() + kPadding, size.width() - 2 * kPadding,
                              size.height() - kArrowHeight - 2 * kPadding);
        _content->show();
    }
    _measured = true;
    // onTap has to be set before this runs: a layer without it keeps the click transparency from
    // the constructor.
    if (onTap) {
        // Only the bubble takes clicks: everywhere else the layer lets them through.
        setMask(QRegion(bubbleRect()));
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setCursor(Qt::PointingHandCursor);
    }
    update();
}

void BubbleLayer::mousePressEvent(QMouseEvent* event)
{
    // The press on the bubble is its own, so the release comes back here and nothing below acts.
    event->setAccepted(onTap && _measured && bubbleRect().contains(event->position().toPoint()));
}

void BubbleLayer::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the bubble before the release does nothing, nor does another button.
    if (event->button() == Qt::LeftButton && _measured && bubbleRect().contains(event->position().toPoint()) && onTap)
        onTap();
}

void BubbleLayer::paintEvent(QPaintEvent*)
{
    // Until it is measured the bubble would stand at the wrong place: it stays invisible.
    if (!_measured)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect bubble = bubbleRect();
    const QRectF box(bubble.left(), bubble.top(), bubble.width(), bubble.height() - kArrowHeight);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    const double mid = box.center().x();
    // The arrow is the down-arrow triangle, under the box's middle; one filled shape, so no seam
    // shows where they meet.
    QPainterPath arrow;
    // The triangle starts at x 0, so half its width is taken off to centre it; its flat top rests
    // on the box's lower edge.
    arrow.addPolygon(DownArrowPainter::triangle(QSizeF(kArrowWidth, kArrowHeight))
                         .translated(mid - kArrowWidth / 2.0, box.bottom()));
    arrow.closeSubpath();
    p.fillPath(shape.united(arrow), _color);
}

BubblePopup::BubblePopup(std::function<RvOverlayHost*()> overlay, QObject* parent)
    : QObject(parent), _overlay(std::move(overlay)), _timer(new QTimer(this))
{
    _timer->setSingleShot(true);
    // Exactly 2 s from the latest show, not rounded to a coarse wake-up.
    _timer->setTimerType(Qt::PreciseTimer);
    _timer->setInterval(kAutoCloseMs);
    connect(_timer, &QTimer::timeout, this, [this] { close(); });
}

BubblePopup& BubblePopup::instance()
{
    // Never deleted, so it lives as long as the process; the global overlay is looked up at each
    // show.
    static BubblePopup* popup = new BubblePopup([] { return RvOverlayHost::global(); });
    return *popup;
}

void BubblePopup::show(const QColor& color, QWidget* content, QPoint globalPoint, std::function<void()> onTap,
                       const QString& toolTip)
{
    // The content may be destroyed while close waits for the next turn; the guarded pointer then
    // reads null.
    QPointer<QWidget> held(content);
    close([this, color, held, globalPoint, onTap = std::move(onTap), toolTip] {
        RvOverlayHost* host = _overlay ? _overlay() : nullptr;
        if (!host || !held) {
            // The content was handed over, so it is deleted here when there is no overlay to show
            // it; deleting null does nothing.
            delete held.data();
            return;
        }
        auto* layer = new BubbleLayer(host->host()->mapFromGlobal(globalPoint), held, color);
        // Set before the deferred measure, which decides by it whether the bubble takes clicks.
        layer->onTap = onTap;
        if (onTap)
            layer->setToolTip(toolTip);
        host->insertToast(layer);
        // Remembered so that removal goes to the host that got the layer, even if _overlay later
        // returns another.
        _host = host;
        _layer = layer;
        QPointer<BubbleLayer> measured(layer);
        // With the layer as context, the call is dropped if the layer is destroyed first.
        QTimer::singleShot(0, layer, [measured] {
            if (measured)
                measured->measure();
        });
        _timer->start();
    });
}

void BubblePopup::removeNow()
{
    if (_layer) {
        // If the host is gone but the layer is not, the layer is deleted directly.
        if (_host)
            _host->removeToast(_layer);
        else
            _layer->deleteLater();
    }
    _layer = nullptr;
    // Stopped with the bubble, so a leftover timeout can't close the next one early.
    _timer->stop();
}

void BubblePopup::close(std::function<void()> callback)
{
    if (_layer && _layer->isMeasured()) {
        removeNow();
        if (callback)
            callback();
        return;
    }
    // Two shows in one turn with no placed bubble both wait here. Each removes what it finds
    // before adding its own, so a single bubble remains.
    QTimer::singleShot(0, this, [this, callback = std::move(callback)] {
        removeNow();
        if (callback)
            callback();
    });
}

void showBubblePopup(const QColor& color, QWidget* content, QPoint globalPoint, std::function<void()> onTap,
                     const QString& toolTip)
{
    BubblePopup::instance().show(color, content, globalPoint, std::move(onTap), toolTip);
}

void closeBubblePopup(std::function<void()> callback)
{
    BubblePopup::instance().close(std::move(callback));
}
