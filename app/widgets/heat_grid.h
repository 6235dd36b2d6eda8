#pragma once
// The arithmetic of the writing heat map: the level of a day's characters against the chosen
// maximum, the legend texts of the five levels, the weeks shown (nine calendar months ending with
// the current one, widened to whole weeks from Monday to Sunday), the month label above a week and
// a cell's tooltip. Kept apart from the painted grid so it can be checked without a window.
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the owner of a heat map answers for one date: its level (0 … 4) and its characters.
struct HeatOfDate {
    int heat = 0;
    qint64 qty = 0;
    bool operator==(const HeatOfDate&) const = default;
};

namespace heat_grid {
inline constexpr int kLevels = 5;

// Level 4 from the maximum up, 3 from three quarters, 2 from half, 1 from a quarter, else 0
// (quarters by integer division).
int heatLevel(qint64 qty, qint64 maxQty);
// The tooltip text of each level's legend swatch.
QStringList heatStrings(qint64 maxQty);
// The fill of each level: grey (dim grey in the dark theme), then the accent at 25, 50, 75, 100 %.
QList<QColor> heatColors(QColor accent, bool dark);

// The ink of today's "今" on a cell of `fill` (which may be see-through) over `ground`: white where
// white reads better, else a near-black, so that a light cell (no writing yet) still shows it.
QColor todayInk(QColor fill, QColor ground);

// The Monday of every week shown on `today`, oldest first.
QList<QDate> heatWeeks(QDate today);
// "3月" above a week that holds the first day of a month, else empty.
QString monthLabel(QDate monday);
// "今天(字数：12)" for today, else "2025-03-06(字数：12)".
QString cellTooltip(QDate date, QDate today, qint64 qty);
}  // namespace heat_grid
