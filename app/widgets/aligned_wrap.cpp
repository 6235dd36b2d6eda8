/*
 * Places equally wide tiles in a grid and tells the owner about changed row heights. The geometry
 * is plain arithmetic on a width and a list of heights; the layout measures its items, feeds the
 * heights in and uses the result for its size hint, its height for a width and the actual
 * placement. Only placement reports heights, so size queries never trigger the callback.
 */
#include "app/widgets/aligned_wrap.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

AlignedWrapGeometry::Result AlignedWrapGeometry::layout(std::optional<double> width, const QList<double>& heights) const
{
    Result result;
    const qsizetype n = heights.size();
    // Unbounded, three tiles at the default sizes need 3 × 295 + 2 × 16 = 917.
    const double w = width ? *width : (n == 0 ? 0 : n * itemWidth + (n - 1) * spacing);
    const double rowHeight = n == 0 ? 0 : *std::max_element(heights.begin(), heights.end());

    int row = -1;
    double x = 0;
    int inRow = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // x already includes the gap after the previous tile: by default a width of 606 holds two
        // tiles (311 + 295), while 605 starts a new row for the second.
        if (row < 0 || (x + itemWidth > w && inRow > 0)) {
            ++row;
            x = 0;
            inRow = 0;
            result.rowHeights.append(rowHeight);
        }
        result.positions.append(QPointF(x, row * (rowHeight + runSpacing)));
        x += itemWidth + spacing;
        ++inRow;
    }
    const qsizetype rows = result.rowHeights.size();
    result.size = QSizeF(w, rows == 0 ? 0 : rows * rowHeight + (rows - 1) * runSpacing);
    return result;
}

AlignedWrap::AlignedWrap(AlignedWrapGeometry geometry, RowHeightChanged onRowHeightChanged, QWidget* parent)
    : QLayout(parent), _geometry(geometry), _onRowHeightChanged(std::move(onRowHeightChanged))
{
    setContentsMargins(0, 0, 0, 0);
}

AlignedWrap::~AlignedWrap()
{
    // The layout owns its items; takeAt() returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AlignedWrap::addItem(QLayoutItem* item)
{
    _items.append(item);
}

QLayoutItem* AlignedWrap::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* AlignedWrap::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QList<double> AlignedWrap::naturalHeights() const
{
    const int itemWidth = int(std::lround(_geometry.itemWidth));
    QList<double> heights;
    heights.reserve(_items.size());
    // Items whose height depends on their width are measured at the rounded width that
    // setGeometry() gives them.
    for (QLayoutItem* item : _items)
        heights.append(item->hasHeightForWidth() ? item->heightForWidth(itemWidth) : item->sizeHint().height());
    return heights;
}

QSize AlignedWrap::sizeHint() const
{
    return _geometry.layout(std::nullopt, naturalHeights()).size.toSize();
}

QSize AlignedWrap::minimumSize() const
{
    return {0, 0};
}

int AlignedWrap::heightForWidth(int width) const
{
    // Rounded up so that a fractional row gap cannot cut off the last row.
    return int(std::ceil(_geometry.layout(double(width), naturalHeights()).size.height()));
}

void AlignedWrap::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<double> heights = naturalHeights();
    const auto placed = _geometry.layout(double(rect.width()), heights);
    const int itemWidth = int(std::lround(_geometry.itemWidth));
    for (qsizetype i = 0; i < _items.size(); ++i) {
        // Positions start at 0,0, so the corner of the rectangle is added.
        const QPointF at = placed.positions.at(i) + rect.topLeft();
        // Shorter tiles sit at the top of their row.
        _items.at(i)->setGeometry(QRect(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))),
                                        QSize(itemWidth, int(std::lround(heights.at(i))))));
    }
    report(placed.rowHeights);
}

void AlignedWrap::report(const QList<double>& rowHeights)
{
    for (int row = 0; row < rowHeights.size(); ++row) {
        const double height = rowHeights.at(row);
        // Exact comparison works because the heights come from whole pixels.
        if (_reported.contains(row) && _reported.value(row) == height)
            continue;
        // Recorded before the callback runs, so another pass at the same height queues no second
        // call.
        _reported.insert(row, height);
        if (!_onRowHeightChanged)
            continue;
        // After the layout pass, so that the owner may change the tiles without re-entering it.
        QTimer::singleShot(0, this, [this, row, height] { _onRowHeightChanged(row, height); });
    }
}
