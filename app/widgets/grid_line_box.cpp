/*
 * Turns line height, content height and match boxes into painted rows behind a child widget. A
 * paint event first asks paints(), then counts the rows and hands options, row count and exposed
 * rectangle to a short-lived GridPainter. That draws in layers: rules, then mask, then matches.
 * Rows count from 0 while the current lines count from 1, and the mask test bridges the two.
 */
#include "app/widgets/grid_line_box.h"

#include "lumenkit/utils/rv_screen_util.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

const QColor GridPainter::kMaskColor = QColor::fromRgba(0x61000000);
const QColor GridPainter::kCurrentMatchColor = QColor::fromRgba(0xFFFB8C00);
const QColor GridPainter::kMatchColor = QColor::fromRgba(0xFFFDD835);

int GridPainter::lineCount(double height, double lineHeight)
{
    // Height 100 at line height 24 gives 4 + 1 = 5; an exact 96 also gives 5, as the rule at the
    // very bottom counts. The line height must not be 0.
    return int(std::floor(height / lineHeight)) + 1;
}

QList<double> GridPainter::dashStarts(double width)
{
    QList<double> starts;
    // Width 30 gives 0, 12 and 24; width 0 gives none.
    for (double x = 0; x < width; x += kDashStep)
        starts.append(x);
    return starts;
}

bool GridPainter::isMasked(int row, int firstCurrentLine, int lastCurrentLine)
{
    return row <= firstCurrentLine - 2 || row >= lastCurrentLine;
}

std::optional<QList<QRectF>> GridPainter::changedMatchAreas(const GridLineOptions& before,
                                                            const GridLineOptions& after)
{
    // The attention lines and the content height only show through the rules or the mask.
    const bool rulesOrMask = before.drawLines || before.attentionMask || after.drawLines || after.attentionMask;
    // No value means paint everything again; an empty list, by contrast, means nothing needs
    // painting.
    if (before.lineHeight != after.lineHeight || before.drawLines != after.drawLines
        || before.attentionMask != after.attentionMask || before.lineStyle != after.lineStyle
        || before.lineColor != after.lineColor || before.lineOpacity != after.lineOpacity
        || before.atLeastWindowHigh != after.atLeastWindowHigh
        || (rulesOrMask
            && (before.contentHeight != after.contentHeight || before.firstCurrentLine != after.firstCurrentLine
                || before.lastCurrentLine != after.lastCurrentLine)))
        return std::nullopt;
    struct Painted {
        QRectF rect;
        bool current;
        bool operator==(const Painted&) const = default;
    };
    // Flattens the matches to single rectangles, each with its colour state, so both halves of a
    // wrapped match are compared on their own.
    const auto paintedBoxes = [](const GridLineOptions& options) {
        QList<Painted> boxes;
        for (qsizetype i = 0; i < options.matches.size(); ++i) {
            const WordRect& match = options.matches.at(i);
            const bool current = i == options.currentMatch;
            boxes.append({match.first.rect, current});
            if (match.second)
                boxes.append({match.second->rect, current});
        }
        return boxes;
    };
    const QList<Painted> old = paintedBoxes(before);
    const QList<Painted> now = paintedBoxes(after);
    QList<QRectF> areas;
    // When the current match moves from A to B, both boxes differ in colour state. Each is then
    // listed twice, once from the old set and once from the new, which only repeats an area.
    for (const Painted& box : old)
        if (!now.contains(box))
            areas.append(box.rect);
    for (const Painted& box : now)
        if (!old.contains(box))
            areas.append(box.rect);
    return areas;
}

// Holds the options by reference, so they must outlive the painter.
GridPainter::GridPainter(const GridLineOptions& options, int lineCount) : _options(options), _lineCount(lineCount)
{
    _paintColor = options.lineColor.value_or(QColor::fromRgba(0xFF9E9E9E));
    // The opacity scales the colour's own alpha: 0.5 at opacity 0.5 gives 0.25. Values outside 0
    // to 1 are clamped first.
    _paintColor.setAlphaF(_paintColor.alphaF() * std::clamp(options.lineOpacity, 0.0, 1.0));
}

void GridPainter::paint(QPainter& painter, double width, const QRectF& exposed) const
{
    const double a = _options.lineHeight;
    // Only the rows the exposed rectangle touches.
    const int firstRow = std::max(0, int(std::floor(exposed.top() / a)));
    // An exposed strip from 50 to 100 at line height 24 covers rows 2 to 4; the row count caps the
    // last one.
    const int lastRow = std::min(_lineCount - 1, int(std::floor(exposed.bottom() / a)));

    if (_options.drawLines) {
        // A cosmetic pen of width 0: one physical pixel at any ratio.
        painter.setPen(QPen(_paintColor, 0));
        const double left = std::max(0.0, exposed.left());
        const double right = std::min(width, exposed.right());
        // Handed to the painter at once: a repaint of a few rows has hundreds of dashes, and each
        // call of its own sets the pen up again.
        QVarLengthArray<QLineF, 512> lines;
        for (int row = firstRow; row <= lastRow; ++row) {
            const double y = row * a;
            if (_options.lineStyle == 0) {
                lines.append(QLineF(left, y, right, y));
                continue;
            }
            // Goes back to the dash grid: with the left edge at 20 the first dash starts at 12.
            // Starting at the edge itself would shift the dashes between partial repaints.
            const double firstDash = std::floor(left / kDashStep) * kDashStep;
            for (double x = firstDash; x < width && x <= right; x += kDashStep)
                lines.append(QLineF(x, y, x + kDashLength, y));
        }
        painter.drawLines(lines.constData(), int(lines.size()));
    }

    if (_options.attentionMask) {
        for (int row = firstRow; row <= lastRow; ++row) {
            // Cut to the exposed part, though the row spans the full width.
            if (isMasked(row, _options.firstCurrentLine, _options.lastCurrentLine))
                painter.fillRect(QRectF(0, row * a, width, a).intersected(exposed), kMaskColor);
        }
    }

    // After the mask, so matches show fully also in dimmed rows.
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto fill = [&](const RoundedRect& box, const QColor& color) {
        // A box that touches the exposed area is drawn whole, so its corners keep their shape; the
        // clip set in paintEvent cuts the rest.
        if (!box.rect.intersects(exposed))
            return;
        painter.setBrush(color);
        painter.drawRoundedRect(box.rect, box.radius, box.radius);
    };
    for (qsizetype i = 0; i < _options.matches.size(); ++i) {
        const WordRect& match = _options.matches.at(i);
        // A currentMatch of -1 equals no index, so the boxes then share the ordinary match colour.
        const QColor& color = i == _options.currentMatch ? kCurrentMatchColor : kMatchColor;
        fill(match.first, color);
        if (match.second)
            fill(*match.second, color);
    }
}

GridLineBox::GridLineBox(QWidget* child, GridLineOptions options, std::function<double()> windowHeight,
                         QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _windowHeight(std::move(windowHeight)), _child(child)
{
    // The default is asked at each count rather than stored, so it follows a window that changes
    // height.
    if (!_windowHeight) {
        _windowHeight = [this] {
            const RvScreenUtil& screen = RvScreenUtil::instance();
            return screen.isConfigured() ? screen.screenHeight() : double(window()->height());
        };
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void GridLineBox::setOptions(GridLineOptions options)
{
    _options = std::move(options);
    // Repaints the whole box, whichever option changed.
    update();
}

bool GridLineBox::paints() const
{
    if (!_options.drawLines && !_options.attentionMask && _options.matches.isEmpty())
        return false;
    // Matches alone are not painted either without a positive line height, which the row
    // arithmetic divides by.
    return _options.lineHeight > 0;
}

int GridLineBox::lineCount() const
{
    double h = _options.contentHeight;
    // Content 500 high in a window 800 high at line height 30 gives 27 rows with the flag and 17
    // without.
    if (_options.atLeastWindowHigh)
        h = std::max(h, _windowHeight());
    return GridPainter::lineCount(h, _options.lineHeight);
}

void GridLineBox::paintEvent(QPaintEvent* event)
{
    if (!paints())
        return;
    QPainter painter(this);
    // Dashes and match boxes can reach past the exposed rectangle; the clip keeps them inside it.
    painter.setClipRect(event->rect());
    GridPainter(_options, lineCount()).paint(painter, width(), QRectF(event->rect()));
}
