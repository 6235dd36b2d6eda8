/*
 * Pure functions over tab edges and an animation value; nothing is kept between calls.
 * indicatorSpan() picks the two tabs and the fraction that indicatorRect() blends, and
 * centredOffset() supplies both ends that dragScrollOffset() blends. With n tabs `edges` must hold
 * n + 1 positions, since a tab's right edge is read from the next entry.
 */
#include "lumenkit/widgets/tab/tab_bar_geometry.h"

#include <algorithm>
#include <cmath>

namespace tab_bar_geometry {

IndicatorSpan indicatorSpan(int index, double value, int tabCount)
{
    const int last = std::max(0, tabCount - 1);
    IndicatorSpan span;
    // `from` lies on the far side of the value, so that `to` points back at the index: index 2 at
    // value 1.3 runs from 1 to 2 with t 0.3, index 0 at value 0.4 from 1 to 0 with t 0.6.
    span.from = std::clamp(int(index > value ? std::floor(value) : std::ceil(value)), 0, last);
    span.to = std::clamp(index > value ? span.from + 1 : span.from - 1, 0, last);
    span.t = std::abs(value - span.from);
    return span;
}

namespace {
QRectF tabRect(const QList<double>& edges, const QList<double>& labelWidths, int tab, double height)
{
    double left = edges.at(tab);
    double right = edges.at(tab + 1);
    if (tab < labelWidths.size()) {
        // A tab 100 wide with a label 40 wide loses 30 on each side.
        const double inset = ((right - left) - labelWidths.at(tab)) / 2;
        left += inset;
        right -= inset;
    }
    return QRectF(left, 0, right - left, height);
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}
} // namespace

QRectF indicatorRect(const QList<double>& edges, const QList<double>& labelWidths, int index, double value,
                     double stripHeight)
{
    const int count = int(edges.size()) - 1;
    // Empty edges give -1 here, so a strip without tabs leaves before edges.at() could run out of
    // range.
    if (count <= 0)
        return {};
    const IndicatorSpan span = indicatorSpan(index, value, count);
    const QRectF a = tabRect(edges, labelWidths, span.from, stripHeight);
    const QRectF b = tabRect(edges, labelWidths, span.to, stripHeight);
    const double left = lerp(a.left(), b.left(), span.t);
    const double right = lerp(a.right(), b.right(), span.t);
    return QRectF(left, 0, right - left, stripHeight);
}

double labelSelectedness(int tab, int index, int previousIndex, double value, bool indexIsChanging, int tabCount)
{
    if (indexIsChanging) {
        const double distance = std::abs(double(index - previousIndex));
        // From tab 1 to tab 3 with the value at 2, progress is 1 / 2 and both labels show half;
        // tab 2, passed on the way, stays at 0.
        const double progress = distance > 0 ? std::clamp(std::abs(value - index) / distance, 0.0, 1.0) : 0.0;
        if (tab == index)
            return 1.0 - progress;
        if (tab == previousIndex)
            return progress;
        return 0.0;
    }
    if (tab != index && tab != index - 1 && tab != index + 1)
        return 0.0;
    const double clampedValue = std::clamp(value, 0.0, double(std::max(0, tabCount - 1)));
    const double away = std::clamp(std::abs(clampedValue - tab), 0.0, 1.0);
    return 1.0 - away;
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    const auto channel = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

double centredOffset(const QList<double>& edges, int tab, double viewportWidth, double maxOffset)
{
    if (tab < 0 || tab + 1 >= edges.size())
        return 0;
    const double centre = (edges.at(tab) + edges.at(tab + 1)) / 2;
    return std::clamp(centre - viewportWidth / 2, 0.0, std::max(0.0, maxOffset));
}

double dragScrollOffset(const QList<double>& edges, int index, double value, double viewportWidth, double maxOffset)
{
    const int count = int(edges.size()) - 1;
    const double here = centredOffset(edges, index, viewportWidth, maxOffset);
    const int neighbour = value > index ? index + 1 : index - 1;
    if (value == index || neighbour < 0 || neighbour >= count)
        return here;
    // With edges 0, 100, 200, 300, a viewport of 200 and a maximum of 100, tab 1 rests at 50 and
    // tab 2 is clamped to 100, so value 1.25 gives 62.5.
    const double there = centredOffset(edges, neighbour, viewportWidth, maxOffset);
    return lerp(here, there, std::clamp(std::abs(value - index), 0.0, 1.0));
}

} // namespace tab_bar_geometry
