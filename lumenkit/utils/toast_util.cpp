/*
 * Shows short messages over an overlay and takes each away after a time that grows with its text.
 * The convenience calls fill in a style and end in the show() that takes an overlay; it dismisses
 * the previous toast, then creates the painted widget and the view that controls it. One static
 * slot keeps the latest view, so a toast in one window also ends the one shown in another. The
 * view's timer and a replacement may both dismiss it, and the second call does nothing.
 */
#include "lumenkit/utils/toast_util.h"

#include "lumenkit/utils/rv_library_assets.h"
#include "lumenkit/widgets/overlay/rv_overlay_host.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace toast_util {
// Holds the strong reference that keeps a view alive until its timer fires. It is not cleared when
// the time is up, so the view found here may already be dismissed.
std::shared_ptr<RvToastView>& lastToastSlot()
{
    static std::shared_ptr<RvToastView> last;
    return last;
}

constexpr int kSideMargin = 20;
constexpr int kPadH = 24;
constexpr int kPadV = 16;
constexpr int kIconGap = 6;

RvToastStyle commonStyle()
{
    const auto& config = RvToastConfig::instance();
    RvToastStyle style;
    // Black at alpha 166 of 255, about 65% opaque. The vertical offset stays unset here and is
    // left to the caller.
    style.background = QColor(0, 0, 0, 166);
    style.radius = config.radius;
    style.fontSize = config.fontSize;
    return style;
}
} // namespace toast_util

RvToastConfig& RvToastConfig::instance()
{
    static RvToastConfig config;
    return config;
}

ToastChild::ToastChild(const QString& text, double offset, RvToastGravity gravity, const RvToastStyle& style,
                       QWidget* parent)
    : QWidget(parent), _text(text), _offset(offset), _gravity(gravity),
      _background(style.background.value_or(QColor(0xFF222222))), _radius(style.radius.value_or(8)),
      _icon(style.preIcon.value_or(QPixmap())), _textColor(style.textColor), _fontSize(style.fontSize)
{
    // The widget extends beyond the box it paints, so clicks must pass through to whatever lies
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont ToastChild::textFont() const
{
    QFont font = this->font();
    font.setPixelSize(int(std::lround(_fontSize)));
    return font;
}

QRect ToastChild::textRect(int maxWidth) const
{
    const QFontMetrics metrics(textFont());
    // The height is just a bound large enough not to limit wrapping. The width stays at least 1
    // because margins and padding can exceed a narrow window.
    return metrics.boundingRect(QRect(0, 0, std::max(1, maxWidth), 100000), Qt::TextWordWrap, _text);
}

// Works from the current size at each paint, so the box follows a resize. In a 400 × 600 widget
// without an icon, text may take 400 - 40 - 48 = 312; text of 100 × 20 gives a box of 148 × 52 at
// x = 126, and a bottom offset of 80 puts it at y = 468.
QRect ToastChild::boxRect() const
{
    using namespace toast_util;
    const int iconWidth = _icon.isNull() ? 0 : int(_icon.deviceIndependentSize().width()) + kIconGap;
    const int maxText = width() - 2 * kSideMargin - 2 * kPadH - iconWidth;
    const QRect text = textRect(maxText);
    const int iconHeight = _icon.isNull() ? 0 : int(_icon.deviceIndependentSize().height());
    const int boxW = text.width() + iconWidth + 2 * kPadH;
    const int boxH = std::max(text.height(), iconHeight) + 2 * kPadV;
    const int x = (width() - boxW) / 2;
    const int offset = int(std::lround(_offset));
    int y = 0;
    switch (_gravity) {
    case RvToastGravity::bottom:
        y = height() - offset - boxH;
        break;
    case RvToastGravity::top:
        y = offset;
        break;
    case RvToastGravity::center:
        // Centres in the space below the offset, so the box moves by half of it: with height 600
        // and a box of 52, an offset of 40 gives 294 instead of 274.
        y = offset + (height() - offset - boxH) / 2;
        break;
    }
    return QRect(x, y, boxW, boxH);
}

void ToastChild::paintEvent(QPaintEvent*)
{
    using namespace toast_util;
    const QRect box = boxRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_background);
    painter.drawRoundedRect(box, _radius, _radius);
    int textLeft = box.left() + kPadH;
    const QFontMetrics metrics(textFont());
    if (!_icon.isNull()) {
        const QSizeF iconSize = _icon.deviceIndependentSize();
        // Centred on the first text line.
        const double lineMiddle = box.top() + kPadV + metrics.height() / 2.0;
        painter.drawPixmap(QPointF(textLeft, lineMiddle - iconSize.height() / 2), _icon);
        textLeft += int(iconSize.width()) + kIconGap;
    }
    painter.setPen(_textColor);
    painter.setFont(textFont());
    // QRect::right() is left + width - 1, hence the + 1: a box at 126 of width 148 gives 273 - 24
    // - 150 + 1 = 100, the full measured width. One pixel less could wrap the last word. The wrap
    // flag must match the one in textRect().
    painter.drawText(QRect(textLeft, box.top() + kPadV, box.right() - kPadH - textLeft + 1, box.height() - 2 * kPadV),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, _text);
}

RvToastView::RvToastView(RvOverlayHost* overlay, ToastChild* entry) : _overlay(overlay), _entry(entry) {}

// The view must already be owned by a shared_ptr, as RvToast::show() arranges; otherwise
// weak_from_this() is empty and the timer dismisses nothing.
void RvToastView::show(int seconds)
{
    _showing = true;
    _seconds = seconds;
    _overlay->insertToast(_entry);
    // The timer holds only a weak handle: a replaced toast's timer finds it dismissed already.
    std::weak_ptr<RvToastView> self = weak_from_this();
    // With the entry as context, the timer is dropped if the widget is destroyed first.
    QTimer::singleShot(seconds * 1000, _entry.data(), [self] {
        if (auto view = self.lock())
            view->dismiss();
    });
}

void RvToastView::dismiss()
{
    if (!_showing)
        return;
    // Cleared before the removal, so a call that comes back here during it returns at once.
    _showing = false;
    if (_overlay && _entry)
        _overlay->removeToast(_entry);
}

void RvToast::show(const QString& text, const QWidget* context, RvToastGravity gravity, const RvToastStyle& style)
{
    show(text, RvOverlayHost::of(context), gravity, style);
}

void RvToast::show(const QString& text, RvOverlayHost* overlay, RvToastGravity gravity, const RvToastStyle& style)
{
    // Without an overlay the message is dropped silently, and the previous toast stays.
    if (!overlay)
        return;
    auto& last = toast_util::lastToastSlot();
    if (last) {
        // The old toast goes before the new one is inserted, so the two do not overlap.
        last->dismiss();
        last.reset();
    }
    const double offset = getVerticalOffset(gravity, style.verticalOffset);
    auto* entry = new ToastChild(text, offset, gravity, style);
    last = std::make_shared<RvToastView>(overlay, entry);
    last->show(durationSeconds(text));
}

double RvToast::getVerticalOffset(RvToastGravity gravity, std::optional<double> offset)
{
    // With no offset given, top and bottom toasts keep 80 from their edge and centred ones stay in
    // the middle.
    const double insetTop = 0;
    const double insetBottom = 0;
    switch (gravity) {
    case RvToastGravity::bottom:
        return insetBottom + offset.value_or(80) + offset.value_or(0);
    case RvToastGravity::top:
        return insetTop + offset.value_or(80) + offset.value_or(0);
    case RvToastGravity::center:
        return offset.value_or(0) + offset.value_or(0);
    }
    return 0;
}

int RvToast::durationSeconds(const QString& text)
{
    // Ten characters give 1.4, rounded up to 2 seconds; an empty text gives 1 and a hundred
    // characters stop at 5.
    const double seconds = double(text.size()) * 0.06 + 0.8;
    return int(std::ceil(std::min(seconds, 5.0)));
}

void RvToast::showNormal(const QString& text, RvToastGravity gravity)
{
    // Null means nothing to show; an empty text that is not null still makes a toast.
    if (text.isNull())
        return;
    RvToastStyle style = toast_util::commonStyle();
    // Other gravities leave the offset unset and take the defaults of getVerticalOffset().
    if (gravity == RvToastGravity::bottom)
        style.verticalOffset = RvToastConfig::instance().bottomOffset;
    show(text, RvOverlayHost::global(), gravity, style);
}

void RvToast::showSuccess(const QString& text)
{
    if (text.isNull())
        return;
    RvToastStyle style = toast_util::commonStyle();
    style.verticalOffset = RvToastConfig::instance().bottomOffset;
    // The icon is requested at the host's pixel ratio to stay sharp. Without a global overlay the
    // ratio 1.0 is a placeholder, since show() then displays nothing.
    const QWidget* host = RvOverlayHost::global() ? RvOverlayHost::global()->host() : nullptr;
    style.preIcon = RvLibraryAssets::pixmap(QStringLiteral("assets/images/common/ic_chengong.png"), QSize(20, 20),
                                            host ? host->devicePixelRatioF() : 1.0);
    show(text, RvOverlayHost::global(), RvToastGravity::bottom, style);
}

void RvToast::showError(const QString& text)
{
    showNormal(text, RvToastGravity::bottom);
}

void RvToast::showInCenter(const QWidget* context, const QString& text)
{
    // Takes the plain default style, so the background and corner radius come from ToastChild's
    // fallbacks, not from RvToastConfig.
    show(text, context, RvToastGravity::center, RvToastStyle{});
}

std::shared_ptr<RvToastView> RvToast::lastToast()
{
    // Null until the first toast has been shown.
    return toast_util::lastToastSlot();
}
