#pragma once
// The arithmetic of the tab strip, apart from any widget: where the underline lies for an
// animation value, how selected each label looks, where a scrolling strip centres a tab.
// `edges` are the tab edges of the last layout: the left edge of each tab, then the right edge
// of the last one (tab count + 1 positions, left to right).
#include <QColor>
#include <QList>
#include <QRectF>

namespace tab_bar_geometry {

// The two tabs the underline lies between for the selected index and animation value, and how
// far it is from the first towards the second.
struct IndicatorSpan {
    int from = 0;
    int to = 0;
    double t = 0;
};
IndicatorSpan indicatorSpan(int index, double value, int tabCount);

// The underline's rectangle: the tab rectangles (narrowed to the label when labelWidths is not
// empty) of the span, interpolated; full strip height.
QRectF indicatorRect(const QList<double>& edges, const QList<double>& labelWidths, int index, double value,
                     double stripHeight);

// 1 shows a label in the selected colour, 0 in the unselected colour, between them a mix: during
// an animated change the new and the previous tab cross-fade; while pages are dragged the
// selected tab and its two neighbours follow the animation value; other tabs stay unselected.
double labelSelectedness(int tab, int index, int previousIndex, double value, bool indexIsChanging, int tabCount);

// The colour between a (t = 0) and b (t = 1), channel by channel, alpha included.
QColor lerpColor(const QColor& a, const QColor& b, double t);

// The scroll offset that centres a tab in the viewport, within 0..maxOffset.
double centredOffset(const QList<double>& edges, int tab, double viewportWidth, double maxOffset);

// The scroll offset while pages are dragged: the selected tab's centred offset moving towards
// its neighbour's by the distance of the value from the index.
double dragScrollOffset(const QList<double>& edges, int index, double value, double viewportWidth, double maxOffset);

} // namespace tab_bar_geometry
