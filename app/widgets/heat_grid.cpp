/*
 * Turns character counts into levels, colours and texts, and a date into the weeks around it. The
 * functions keep no state; they are tied together by the level, which serves as the index into
 * both heatStrings() and heatColors(), so the two lists must keep one entry for each of the five
 * levels. The week functions take a Monday and count forward from it.
 */
#include "app/widgets/heat_grid.h"

#include "app/widgets/month_grid.h"

#include <cmath>

int heat_grid::heatLevel(qint64 qty, qint64 maxQty)
{
    // With a maximum of 8003 the quarter is 2000, so 5999 gives level 2 and 6000 to 8002 give
    // level 3: the remainder widens level 3. The tests must run from the top down, since the first
    // match wins.
    const qint64 quarter = maxQty / 4;
    if (qty >= maxQty)
        return 4;
    if (qty >= 3 * quarter)
        return 3;
    if (qty >= 2 * quarter)
        return 2;
    if (qty >= quarter)
        return 1;
    return 0;
}

QStringList heat_grid::heatStrings(qint64 maxQty)
{
    const qint64 q = maxQty / 4;
    return {
        QStringLiteral("小于 %1 字").arg(q),
        QStringLiteral("%1 ~ %2 字").arg(q).arg(2 * q),
        QStringLiteral("%1 ~ %2 字").arg(2 * q).arg(3 * q),
        QStringLiteral("%1 ~ %2 字").arg(3 * q).arg(maxQty),
        QStringLiteral("大于 %1 字").arg(maxQty),
    };
}

QList<QColor> heat_grid::heatColors(QColor accent, bool dark)
{
    QList<QColor> colors{dark ? QColor(0xFF696969u) : QColor(0xFFEBEDF0u)};
    for (double opacity : {0.25, 0.5, 0.75, 1.0}) {
        QColor shade = accent;
        shade.setAlphaF(float(accent.alphaF() * opacity));
        colors.append(shade);
    }
    return colors;
}

namespace {
double relativeLuminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

// Blends the fill over the ground first, because a see-through accent looks lighter or darker
// depending on what lies behind it. Then it compares the contrast ratios of both inks: on the
// light grey 0xEBEDF0 white reaches about 1.2 and the dark ink about 10.8, so the dark one is
// chosen; a tie goes to white.
QColor heat_grid::todayInk(QColor fill, QColor ground)
{
    const double a = fill.alphaF();
    const QColor shown = QColor::fromRgbF(float(fill.redF() * a + ground.redF() * (1 - a)),
                                          float(fill.greenF() * a + ground.greenF() * (1 - a)),
                                          float(fill.blueF() * a + ground.blueF() * (1 - a)));
    const QColor dark(0xFF333333u);
    const double l = relativeLuminance(shown);
    const double onWhite = 1.05 / (l + 0.05);
    const double onDark = (l + 0.05) / (relativeLuminance(dark) + 0.05);
    return onWhite >= onDark ? QColor(Qt::white) : dark;
}

QList<QDate> heat_grid::heatWeeks(QDate today)
{
    // For 2025-03-06 eight steps back give 2024-07-01, already a Monday; the end, Monday
    // 2025-03-31, moves on to Sunday 2025-04-06, which makes 40 weeks. The outer modulo keeps an
    // end that is already a Sunday in place.
    QDate start(today.year(), today.month(), 1);
    for (int i = 0; i < 8; ++i)
        start = month_grid::previousMonth(start);
    QDate end(today.year(), today.month(), month_grid::monthLength(today.year(), today.month()));
    start = start.addDays(-(start.dayOfWeek() - 1));
    end = end.addDays((7 - end.dayOfWeek()) % 7);
    QList<QDate> mondays;
    for (QDate monday = start; monday <= end; monday = monday.addDays(7))
        mondays.append(monday);
    return mondays;
}

// Seven days hold at most one first of a month, so the first hit is enough: the week of Monday
// 2025-03-31 gives "4月".
QString heat_grid::monthLabel(QDate monday)
{
    for (int i = 0; i < 7; ++i) {
        const QDate day = monday.addDays(i);
        if (day.day() == 1)
            return QStringLiteral("%1月").arg(day.month());
    }
    return {};
}

QString heat_grid::cellTooltip(QDate date, QDate today, qint64 qty)
{
    const QString day = date == today ? QStringLiteral("今天") : date.toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("%1(字数：%2)").arg(day).arg(qty);
}
