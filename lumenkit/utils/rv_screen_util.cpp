/*
 * Turns the window's measured data into a scale factor and pixel-rounded lengths. A resize or
 * screen change of the root widget reaches revalidate() through the event filter; it stores the
 * data through configure() before emitting changed(), so listeners already read the new measures.
 * The accessors need that stored data, so configure() must have succeeded before they are called.
 */
#include "lumenkit/utils/rv_screen_util.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

RvScreenUtil& RvScreenUtil::instance()
{
    // Never deleted, so code that runs during static destruction can still reach it.
    static RvScreenUtil* util = new RvScreenUtil; // lives for the process
    return *util;
}

platform::Status RvScreenUtil::configure(const std::optional<RvMediaData>& data)
{
    auto& self = instance();
    if (data)
        self._data = data;
    else if (!self._data)
        return platform::Status::failure(QStringLiteral("You must either use RvScreenUtil.init or RvScreenUtilInit first"));
    self._uiSize = QSizeF(414, 736);
    return platform::Status::success();
}

double RvScreenUtil::screenWidth() const
{
    Q_ASSERT(_data);
    return _data->size.width();
}

double RvScreenUtil::screenHeight() const
{
    Q_ASSERT(_data);
    return _data->size.height();
}

double RvScreenUtil::pixelRatio() const
{
    Q_ASSERT(_data);
    return _data->devicePixelRatio;
}

double RvScreenUtil::bottomBarHeight() const
{
    Q_ASSERT(_data);
    return _data->padding.bottom();
}

double RvScreenUtil::scaleMin() const
{
    // Comparing the shorter sides gives the same factor in portrait and landscape: 828 × 1472 and
    // 1472 × 828 both give 828 / 414 = 2.
    return std::min(screenWidth(), screenHeight()) / std::min(_uiSize.width(), _uiSize.height());
}

double RvScreenUtil::radius(double value) const
{
    return toIntDp(value * scaleMin());
}

double RvScreenUtil::toIntDp(double x) const
{
    return toIntDp(x, pixelRatio());
}

double RvScreenUtil::toIntDp(double x, double pixelRatio)
{
    Q_ASSERT(std::isfinite(x)); // a length without a whole number of pixels is a caller's fault
    const double p = x * pixelRatio;
    // Zero leaves before the sign test below, which would turn it into minus one pixel.
    if (p == 0)
        return 0;
    // Keeps thin lines visible: 0.2 at ratio 2 is 0.4 pixels, which rounding would drop; it
    // becomes 1 / 2 = 0.5 instead.
    if (std::abs(p) < 1)
        return (p > 0 ? 1.0 : -1.0) / pixelRatio;
    return std::round(p) / pixelRatio; // std::round takes halves away from zero
}

RvScreenUtilInit::RvScreenUtilInit(QWidget* root, RebuildTest rebuildTest, QSizeF designSize)
    : QObject(root), _root(root), _rebuildTest(std::move(rebuildTest)), _designSize(designSize)
{
    root->installEventFilter(this);
    // Attachment completes on the next turn, as the first metrics normally arrive with the first show.
    QTimer::singleShot(0, this, [this] {
        // If the metrics came before this turn, revalidate() found this flag false and ready()
        // goes out from here; otherwise the first later revalidate() sends it.
        _completed = true;
        maybeReady();
    });
}

void RvScreenUtilInit::revalidate()
{
    RvMediaData now = RvMediaData::fromWidget(_root);
    // The comparison is with the data last taken, so a change the test ignores leaves the
    // configured measures as they were.
    if (_data && !_rebuildTest(*_data, now))
        return;
    _data = now;
    platform::ignoreResult(RvScreenUtil::configure(_data), "configuring with measured data cannot fail");
    Q_EMIT RvScreenUtil::instance().changed();
    maybeReady();
}

void RvScreenUtilInit::maybeReady()
{
    if (isReady() && !_announcedReady) {
        // Set before the signal, so that a slot leading back here cannot announce a second time.
        _announcedReady = true;
        Q_EMIT ready();
    }
}

bool RvScreenUtilInit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _root) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::ScreenChangeInternal:
            revalidate();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
