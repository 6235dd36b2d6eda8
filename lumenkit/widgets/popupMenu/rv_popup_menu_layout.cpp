/*
 * Computes a menu's placement and opening animation without touching a widget or keeping state.
 * Placement picks a side from the anchor's edge distances and then shifts the card inward. Timing
 * divides the progress t into units that depend on the entry count, and every factor comes from
 * the same clamped interval function.
 */
#include "lumenkit/widgets/popupMenu/rv_popup_menu_layout.h"

#include <algorithm>

RvRelativeRect RvRelativeRect::fromRect(const QRectF& rect, QSizeF overlay)
{
    return {rect.left(), rect.top(), overlay.width() - rect.right(), overlay.height() - rect.bottom()};
}

QRectF RvRelativeRect::toRect(QSizeF overlay) const
{
    return QRectF(QPointF(left, top), QPointF(overlay.width() - right, overlay.height() - bottom));
}

namespace rv_popup_menu_layout_detail {

double interval(double t, double begin, double end)
{
    // An empty span becomes a step, which avoids dividing by zero: with no entries heightFactor
    // passes 0 to 0 and gets 1 from the start.
    if (end <= begin)
        return t >= end ? 1.0 : 0.0;
    return std::clamp((t - begin) / (end - begin), 0.0, 1.0);
}

} // namespace rv_popup_menu_layout_detail

QSizeF RvPopupMenuLayout::maxMenuSize(QSizeF overlay, const QMarginsF& padding)
{
    return QSizeF(std::max(0.0, overlay.width() - 2 * kScreenMargin - padding.left() - padding.right()),
                  std::max(0.0, overlay.height() - 2 * kScreenMargin - padding.top() - padding.bottom()));
}

QPointF RvPopupMenuLayout::menuPosition(const RvRelativeRect& anchor, QSizeF overlay, QSizeF menu, bool rightToLeft,
                                        const QMarginsF& padding)
{
    // In an overlay 800 wide an anchor from 700 to 740 has left 700 and right 60, so a menu 200
    // wide gets x = 800 - 60 - 200 = 540 and ends at 740, flush with the anchor.
    double x;
    if (anchor.left < anchor.right)
        x = anchor.left;
    else if (anchor.left > anchor.right)
        x = overlay.width() - anchor.right - menu.width();
    else
        x = rightToLeft ? overlay.width() - anchor.right - menu.width() : anchor.left;
    double y = anchor.top;

    // One screen: the whole overlay (a desktop window has no display features to avoid).
    const double minX = kScreenMargin + padding.left();
    const double maxRight = overlay.width() - kScreenMargin - padding.right();
    // Both margins can be kept only if the menu is no larger than maxMenuSize.
    if (x < minX)
        x = minX;
    else if (x + menu.width() > maxRight)
        x = maxRight - menu.width();
    const double minY = kScreenMargin + padding.top();
    const double maxBottom = overlay.height() - kScreenMargin - padding.bottom();
    if (y < minY)
        y = minY;
    else if (y + menu.height() > maxBottom)
        y = maxBottom - menu.height();
    return {x, y};
}

double RvPopupMenuLayout::unit(int count)
{
    return 1.0 / (std::max(0, count) + 1.5);
}

RvPopupMenuLayout::Interval RvPopupMenuLayout::entryFade(int index, int count)
{
    const double u = unit(count);
    // For two entries a unit is 1 / 3.5, about 0.286: entry 0 fades from 0.286 to 0.714 and entry
    // 1 from 0.571 to 1, so neighbours overlap by half a unit.
    const double begin = (index + 1) * u;
    return {begin, std::min(1.0, begin + 1.5 * u)};
}

double RvPopupMenuLayout::entryOpacity(double t, int index, int count)
{
    const Interval fade = entryFade(index, count);
    return rv_popup_menu_layout_detail::interval(t, fade.begin, fade.end);
}

double RvPopupMenuLayout::cardOpacity(double t)
{
    return rv_popup_menu_layout_detail::interval(t, 0, 1.0 / 3);
}

double RvPopupMenuLayout::widthFactor(double t, int count)
{
    return rv_popup_menu_layout_detail::interval(t, 0, unit(count));
}

double RvPopupMenuLayout::heightFactor(double t, int count)
{
    // Full height is reached after n units, just as the last entry starts to fade in.
    return rv_popup_menu_layout_detail::interval(t, 0, unit(count) * count);
}
