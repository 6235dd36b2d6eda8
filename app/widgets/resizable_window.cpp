/*
 * Turns drags on a corner handle into a new widget size and saves the result when the drag ends.
 * Each pan update goes through resizeBy, which clamps, to applySize, which fixes the widget's
 * size; Qt then calls resizeEvent, which refits the content, its rounded mask and the handle.
 * _size is the one source of the dimensions, and the widget's own size is its rounded copy. A
 * failed save leaves the frame as it is and is reported through storeFailed.
 */
#include "app/widgets/resizable_window.h"

#include "app/my_app.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/widgets/gesture/rv_gesture_detector.h"
#include "lumenkit/widgets/view/rv_image.h"
#include "platform/prefs/preferences_store.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kFrameRadius = 12;
constexpr int kHandleSide = 30;

// Only negative values fall back: with a default of 150, a stored -1 gives 150, while 0 is kept as
// 0.
double storedLength(const platform::prefs::PreferencesStore* store, const QString& key, double defValue)
{
    const double stored = store->getDouble(key, defValue);
    return stored < 0 ? defValue : stored;
}

} // namespace

const QString ResizableWindowSize::kWidthKey = QStringLiteral("small_window_last_width");
const QString ResizableWindowSize::kHeightKey = QStringLiteral("small_window_last_height");
const QString ResizableWindow::kHandleTip = QStringLiteral("拖拽放大缩小窗口");

ResizableWindowSize::ResizableWindowSize(const platform::prefs::PreferencesStore* store, ResizableWindowLimits limits)
    : _limits(limits),
      _size(storedLength(store, kWidthKey, limits.initWidth), storedLength(store, kHeightKey, limits.initHeight))
{
}

// Each step clamps the running size, so movement past a limit is not remembered: at width 490 with
// a maximum of 500, +30 gives 500 and a following -30 gives 470. std::clamp needs each minimum to
// be no greater than its maximum.
void ResizableWindowSize::resizeBy(double dx, double dy)
{
    _size = QSizeF(std::clamp(_size.width() + dx, _limits.minWidth, _limits.maxWidth),
                   std::clamp(_size.height() + dy, _limits.minHeight, _limits.maxHeight));
}

platform::Status ResizableWindowSize::store(platform::prefs::PreferencesStore* store) const
{
    // A failed width write returns at once, before the height is tried.
    if (auto width = store->setDouble(kWidthKey, _size.width()); !width)
        return width;
    return store->setDouble(kHeightKey, _size.height());
}

ResizableWindow::ResizableWindow(QWidget* child, platform::prefs::PreferencesStore* store, ResizableWindowLimits limits,
                                 std::optional<QColor> bgColor, std::optional<QColor> shadowColor, QWidget* parent)
    : QWidget(parent), _store(store), _size(store, limits), _bgColor(bgColor), _child(child)
{
    QColor shadow = shadowColor.value_or(QColor(Qt::black));
    // Replaces the alpha of a caller's colour too, so a custom shadow is as faint as the default
    // one.
    shadow.setAlphaF(0.15);
    auto* effect = new QGraphicsDropShadowEffect(this);
    effect->setColor(shadow);
    effect->setOffset(2, 2);
    effect->setBlurRadius(12);
    setGraphicsEffect(effect);

    // The content's default text: white in dark mode, black otherwise, in the user's font.
    _content = new QWidget(this);
    QPalette palette = _content->palette();
    palette.setColor(QPalette::WindowText, ThemeUtils::isDarkMode() ? Qt::white : Qt::black);
    palette.setColor(QPalette::Text, ThemeUtils::isDarkMode() ? Qt::white : Qt::black);
    _content->setPalette(palette);
    QFont font = _content->font();
    const QString custom = MyApp::customFontFamily();
    font.setFamily(custom.isEmpty() ? MyApp::kDefaultFontFamily : custom);
    _content->setFont(font);
    auto* layout = new QVBoxLayout(_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_child);

    RvImageOptions picture;
    picture.width = kHandleSide;
    picture.height = kHandleSide;
    picture.fit = Qt::KeepAspectRatio;
    QColor tint(Qt::gray);
    tint.setAlphaF(0.7);
    picture.color = tint;
    auto* image = new RvImage(QStringLiteral("assets/images/edit/resize.png"), picture);
    // A child of the frame and not of _content, so the rounded mask set on _content cannot cut the
    // corner where it sits.
    _handle = new RvGestureDetector(image, this);
    _handle->setFixedSize(kHandleSide, kHandleSide);
    _handle->setCursor(Qt::SizeFDiagCursor);
    _handle->setToolTip(kHandleTip);
    _handle->onPanStart = [this](const RvDragStartDetails&) {
        _resizing = true;
        // No tip while dragging; the end handler puts it back.
        _handle->setToolTip(QString());
    };
    _handle->onPanUpdate = [this](const RvDragUpdateDetails& d) {
        _size.resizeBy(d.delta.x(), d.delta.y());
        applySize();
    };
    // Copied into onPanEnd below, because the callback outlives this constructor's locals.
    const auto end = [this] {
        _resizing = false;
        _handle->setToolTip(kHandleTip);
        if (auto stored = _size.store(_store); !stored)
            Q_EMIT storeFailed(stored.error());
    };
    _handle->onPanEnd = [end](const RvDragEndDetails&) { end(); };
    // Comes last because the resizeEvent it leads to uses both _content and _handle.
    applySize();
}

QWidget* ResizableWindow::handle() const
{
    return _handle;
}

void ResizableWindow::applySize()
{
    const QSizeF size = _size.size();
    // Rounds only the widget's size; _size keeps its fraction, so slow drags add up. Three steps
    // of 0.4 from 150 show 150, 151 and 151 while _size reaches 151.2.
    setFixedSize(int(std::lround(size.width())), int(std::lround(size.height())));
}

void ResizableWindow::resizeEvent(QResizeEvent*)
{
    _content->setGeometry(rect());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kFrameRadius, kFrameRadius);
    // Keeps square corners of the content from covering the rounded ones of the background. A mask
    // is made of whole pixels, hence the integer polygon.
    _content->setMask(QRegion(clip.toFillPolygon().toPolygon()));
    _handle->move(width() - kHandleSide, height() - kHandleSide);
    // Keeps the handle above the content, which fills the whole frame and would otherwise be able
    // to take its drags.
    _handle->raise();
}

void ResizableWindow::paintEvent(QPaintEvent*)
{
    if (!_bgColor)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kFrameRadius, kFrameRadius);
    p.fillPath(box, *_bgColor);
}
