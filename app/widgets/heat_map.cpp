/*
 * Lays out and paints the grid and its legend, and finds the cell or swatch under the mouse.
 * reload() fixes today and the weeks, then asks the owner for the answers, which are kept in one
 * flat list indexed by column * 7 + row. Painting, tooltips and the button's place all derive from
 * the same geometry methods and the current width, so a change of measure belongs there and not in
 * one of the users. The weeks must be set before the answers are asked for and before any cell is
 * measured.
 */
#include "app/widgets/heat_map.h"

#include "app/utils/theme_utils.h"
#include "app/widgets/month_grid.h"
#include "app/widgets/vn_small_btn.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

// Named: unity builds join this file with others.
namespace heat_map_cpp {
constexpr double kWeekGap = 4;
constexpr double kMonthRowHeight = 20;
constexpr double kLegendGap = 8;
constexpr double kLegendHeight = 32;
constexpr double kSwatchWidth = 16;
constexpr double kSwatchHeight = 19.2;
constexpr double kSwatchGap = 3;
constexpr double kLegendTextGap = 6;

// Measuring and painting must ask for the same point size, or the reserved widths no longer fit
// the drawn text; the legend uses 10 throughout.
QFont heatFont(const QFont& base, double points)
{
    QFont font = base;
    font.setPointSizeF(points);
    return font;
}

// Shared by the width measurements and the painting, so that the room kept for the text follows
// its wording.
const QString& fewText()
{
    static const QString text = QStringLiteral("码字少");
    return text;
}

const QString& manyText()
{
    static const QString text = QStringLiteral("码字多");
    return text;
}
}  // namespace heat_map_cpp
using namespace heat_map_cpp;

HeatMap::HeatMap(Settings settings, QWidget* parent) : QWidget(parent), _settings(std::move(settings))
{
    // The callback is looked up at the tap, so an owner that sets none gets a button that does
    // nothing.
    _button = new VnSmallBtn(QStringLiteral("修改最高级别字数"), [this](bool) {
        if (_settings.onMaxQtyTap)
            _settings.onMaxQtyTap();
    }, std::nullopt, std::nullopt, this);
    // The height follows from the width: the columns share the width, and a cell is 1.2 times as
    // high as it is wide.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    // The owner's heatsOfDates is therefore called while the widget is still being constructed,
    // and must be ready by then.
    reload();
}

void HeatMap::reload()
{
    _today = month_grid::localToday();
    _weeks = heat_grid::heatWeeks(_today);
    const qsizetype days = _weeks.size() * 7;
    // The last Monday plus six days is the Sunday that closes the grid, so the owner is asked for
    // whole weeks only. Without a callback the list starts empty and the resize below fills it
    // with level 0.
    _heats = _settings.heatsOfDates && !_weeks.isEmpty() ? _settings.heatsOfDates(_weeks.first(), _weeks.last().addDays(6))
                                                         : QList<HeatOfDate>();
    // An owner that answers fewer dates leaves the rest empty.
    _heats.resize(days);
    // The number of weeks can change when the month turns, and with it the height for a given
    // width.
    updateGeometry();
    update();
}

void HeatMap::setMaxQty(qint64 maxQty)
{
    _settings.maxQty = maxQty;
    // The button stands left of the maximum's label, so a longer or shorter number moves it.
    placeButton();
    reload();
}

// Shares out what the gaps leave: 40 weeks in 760 pixels have 39 gaps of 4, so (760 - 156) / 40 =
// 15.1. At least one week is assumed, which avoids a division by zero, and a column never gets
// narrower than one pixel, even if the grid then runs over the edge.
double HeatMap::columnWidth(int width) const
{
    const int weeks = std::max<int>(1, int(_weeks.size()));
    return std::max(1.0, (width - (weeks - 1) * kWeekGap) / weeks);
}

int HeatMap::heightForWidth(int width) const
{
    const double w = columnWidth(width);
    // Seven rows each bring their gap along, the last one too. At 760 pixels and 40 weeks this is
    // 20 + 7 * (18.12 + 4) + 8 + 32 = 214.84, rounded up to 215; legendTop() uses the same sum
    // without the legend's height.
    return int(std::ceil(kMonthRowHeight + 7 * (1.2 * w + kWeekGap) + kLegendGap + kLegendHeight));
}

QSize HeatMap::sizeHint() const
{
    return QSize(760, heightForWidth(760));
}

QSize HeatMap::minimumSizeHint() const
{
    // Six pixels a week leave about two for the cell beside the gap of four; the legend's width
    // decides when it needs more.
    const int width = std::max<int>(legendWidth(), int(_weeks.size() * 6));
    return QSize(width, heightForWidth(width));
}

double HeatMap::legendTop() const
{
    return kMonthRowHeight + 7 * (1.2 * columnWidth(width()) + kWeekGap) + kLegendGap;
}

QRectF HeatMap::cellRect(QDate date) const
{
    if (_weeks.isEmpty() || date < _weeks.first() || date > _weeks.last().addDays(6))
        return {};
    // Counting days from the first Monday gives both coordinates: 2025-03-06 lies 248 days after
    // 2024-07-01, so column 35 and row 3, a Thursday.
    const qint64 index = _weeks.first().daysTo(date);
    const int column = int(index / 7), row = int(index % 7);
    const double w = columnWidth(width());
    return QRectF(column * (w + kWeekGap), kMonthRowHeight + row * (1.2 * w + kWeekGap), w, 1.2 * w);
}

QRectF HeatMap::swatchRect(int level) const
{
    const QFontMetrics metrics(heatFont(font(), 10));
    // The scale is laid out from the right edge inwards. If the text takes 40 pixels in a width of
    // 760, the swatches end at 714 and start at 714 - 80 - 12 = 622, and level 4 begins at 698.
    const double right = width() - metrics.horizontalAdvance(manyText()) - kLegendTextGap;
    const double left = right - heat_grid::kLevels * kSwatchWidth - (heat_grid::kLevels - 1) * kSwatchGap;
    const double top = legendTop() + (kLegendHeight - kSwatchHeight) / 2;
    return QRectF(left + level * (kSwatchWidth + kSwatchGap), top, kSwatchWidth, kSwatchHeight);
}

// Adds up the parts that placeButton() and paintEvent() set side by side, including the 16 pixels
// between the maximum and the scale; a part added there has to be counted here too.
int HeatMap::legendWidth() const
{
    const QFontMetrics metrics(heatFont(font(), 10));
    const int scale = metrics.horizontalAdvance(fewText()) + metrics.horizontalAdvance(manyText()) + 2 * int(kLegendTextGap)
                      + int(heat_grid::kLevels * (kSwatchWidth + kSwatchGap));
    const int label = metrics.horizontalAdvance(QStringLiteral("%1字").arg(_settings.maxQty));
    return _button->sizeHint().width() + int(kLegendTextGap) + label + 16 + scale;
}

void HeatMap::placeButton()
{
    // The button and the maximum stand right-aligned left of the colour scale.
    const QFontMetrics metrics(heatFont(font(), 10));
    // Repeats the positions paintEvent() computes for the "few" text and the maximum's label, so
    // both must change together.
    const double scaleLeft = swatchRect(0).left() - kLegendTextGap - metrics.horizontalAdvance(fewText());
    const double labelRight = scaleLeft - 16;
    const double labelLeft = labelRight - metrics.horizontalAdvance(QStringLiteral("%1字").arg(_settings.maxQty));
    const QSize size = _button->sizeHint();
    _button->setGeometry(int(labelLeft - kLegendTextGap) - size.width(),
                         int(legendTop() + (kLegendHeight - size.height()) / 2), size.width(), size.height());
}

void HeatMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The button is in no layout, so each new size has to place it again.
    placeButton();
}

QString HeatMap::toolTipAt(QPointF at) const
{
    for (int level = 0; level < heat_grid::kLevels; ++level)
        if (swatchRect(level).contains(at))
            return heat_grid::heatStrings(_settings.maxQty).at(level);
    if (_weeks.isEmpty())
        return {};
    const double w = columnWidth(width());
    // Inverts the arithmetic of cellRect(). The conversion to int cuts towards zero, so a point
    // just above the grid would land in row 0; hence the separate test against the month row.
    const int column = int(at.x() / (w + kWeekGap));
    const int row = int((at.y() - kMonthRowHeight) / (1.2 * w + kWeekGap));
    if (at.y() < kMonthRowHeight || column < 0 || column >= _weeks.size() || row < 0 || row > 6)
        return {};
    const QDate date = _weeks.at(column).addDays(row);
    // Column and row count the gap as part of the cell before it, so a point between two cells is
    // only ruled out here.
    if (!cellRect(date).contains(at))
        return {};
    return heat_grid::cellTooltip(date, _today, _heats.at(column * 7 + row).qty);
}

bool HeatMap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            // An ignored tooltip event is passed on to the parent widget, which may have a tooltip
            // of its own.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void HeatMap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = ThemeUtils::isDarkMode();
    const QColor ink = dark ? Qt::white : Qt::black;
    const QList<QColor> colors = heat_grid::heatColors(QColor::fromRgba(ThemeUtils::getLightColor()), dark);
    const double w = columnWidth(width());

    // Month numbers: left-aligned over their week, free to run over the next columns.
    p.setFont(heatFont(font(), 12));
    p.setPen(ink);
    for (int column = 0; column < _weeks.size(); ++column) {
        const QString label = heat_grid::monthLabel(_weeks.at(column));
        if (!label.isEmpty())
            p.drawText(QRectF(column * (w + kWeekGap), 0, 200, kMonthRowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label);
    }

    const QFont todayFont = heatFont(font(), 9);
    for (int column = 0; column < _weeks.size(); ++column) {
        for (int row = 0; row < 7; ++row) {
            const QDate date = _weeks.at(column).addDays(row);
            const QRectF cell = cellRect(date);
            p.setPen(Qt::NoPen);
            // The level comes from the owner and is clamped, since an index outside the five
            // colours would break the lookup.
            const QColor fill = colors.at(std::clamp(_heats.at(column * 7 + row).heat, 0, heat_grid::kLevels - 1));
            p.setBrush(fill);
            p.drawRoundedRect(cell, 2, 2);
            if (date == _today) {
                p.setFont(todayFont);
                // The accent fills are partly transparent, so the ink is chosen against the ground
                // assumed for the theme: black when dark, white otherwise.
                p.setPen(heat_grid::todayInk(fill, dark ? QColor(Qt::black) : QColor(Qt::white)));
                p.drawText(cell, Qt::AlignCenter, QStringLiteral("今"));
            }
        }
    }

    // Legend: the maximum, then the colour scale from few to many.
    const QFont legendFont = heatFont(font(), 10);
    const QFontMetrics metrics(legendFont);
    p.setFont(legendFont);
    p.setPen(ink);
    const double top = legendTop();
    const QRectF first = swatchRect(0), last = swatchRect(heat_grid::kLevels - 1);
    p.drawText(QRectF(last.right() + kLegendTextGap, top, width() - last.right() - kLegendTextGap, kLegendHeight),
               Qt::AlignLeft | Qt::AlignVCenter, manyText());
    // Works leftwards from the first swatch: the "few" text, then 16 pixels, then the maximum,
    // whose box is exactly as wide as its text.
    const double fewLeft = first.left() - kLegendTextGap - metrics.horizontalAdvance(fewText());
    p.drawText(QRectF(fewLeft, top, first.left() - kLegendTextGap - fewLeft, kLegendHeight), Qt::AlignRight | Qt::AlignVCenter, fewText());
    const QString maxLabel = QStringLiteral("%1字").arg(_settings.maxQty);
    const double labelRight = fewLeft - 16;
    p.drawText(QRectF(labelRight - metrics.horizontalAdvance(maxLabel), top, metrics.horizontalAdvance(maxLabel), kLegendHeight),
               Qt::AlignRight | Qt::AlignVCenter, maxLabel);
    p.setPen(QPen(QColor(0xFFBDBDBDu), 0.6));
    for (int level = 0; level < heat_grid::kLevels; ++level) {
        p.setBrush(colors.at(level));
        p.drawRoundedRect(swatchRect(level), 2, 2);
    }
}
