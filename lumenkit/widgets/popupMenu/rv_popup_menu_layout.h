#pragma once
// Where a popup menu stands and how it fades in, as plain functions of the anchor, the overlay and
// the animation's progress, so that placement and timing are checked without a window.
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

// A rectangle given by its distances from the overlay's left, top, right and bottom edges.
struct RvRelativeRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static RvRelativeRect fromRect(const QRectF& rect, QSizeF overlay);
    QRectF toRect(QSizeF overlay) const;
    bool operator==(const RvRelativeRect&) const = default;
};

namespace RvPopupMenuLayout {

// Every menu keeps this far from the overlay's edges (plus the window's padding).
constexpr double kScreenMargin = 8;
// Space above and below the entries inside the card.
constexpr double kVerticalPadding = 8;

// The largest card the overlay allows.
QSizeF maxMenuSize(QSizeF overlay, const QMarginsF& padding = {});
// The card's top-left corner: at the anchor's left when the anchor is nearer the left edge,
// right-aligned with it when nearer the right edge (ties follow the text direction), top at the
// anchor's top; then moved inside the overlay.
QPointF menuPosition(const RvRelativeRect& anchor, QSizeF overlay, QSizeF menu, bool rightToLeft,
                     const QMarginsF& padding = {});

// The share of the opening animation that one step takes for n entries: 1 / (n + 1.5).
double unit(int count);
struct Interval {
    double begin;
    double end;
};
// When entry i fades in: from (i + 1) × unit over 1.5 units, ending at 1 at the latest.
Interval entryFade(int index, int count);
// Opacity of entry i at animation progress t.
double entryOpacity(double t, int index, int count);
// The card fades in over the first third; it grows in width over the first unit and in height over n units.
double cardOpacity(double t);
double widthFactor(double t, int count);
double heightFactor(double t, int count);

} // namespace RvPopupMenuLayout
