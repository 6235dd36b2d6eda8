/*
 * Fills the gap while a batched list is still being laid out. Hit testing and painting both ask
 * the stock view first, then search the leading run of placed rows by their rectangles. Once the
 * last row has a place, the count of placed rows is reported as 0 and both leave everything to the
 * stock view.
 */
#include "app/widgets/batched_list_view.h"
#include "app/utils/partition_point.h"

#include <QPaintEvent>
#include <QPainter>

bool BatchedListView::batchesRemain() const
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    return rows > 0 && !visualRect(model()->index(rows - 1, modelColumn(), rootIndex())).isValid();
}

int BatchedListView::rowsPlacedSoFar() const
{
    if (layoutMode() != QListView::Batched || viewMode() != QListView::ListMode || isWrapping() || !batchesRemain())
        return 0;
    // Rows are laid out from the first on: the placed ones are a leading run.
    return int(partitionPoint(0, model()->rowCount(rootIndex()) - 1, [&](qsizetype row) {
        // The range leaves out the last row, which batchesRemain() has just found without a place.
        return visualRect(model()->index(int(row), modelColumn(), rootIndex())).isValid();
    }));
}

int BatchedListView::firstRowReaching(int y, int placed) const
{
    return int(partitionPoint(0, placed, [&](qsizetype row) {
        // With rows 20 pixels high from 0, the first bottom is 19, so y = 20 gives row 1. If every
        // placed row ends above y the result is `placed`, which callers must check before using it
        // as a row.
        return visualRect(model()->index(int(row), modelColumn(), rootIndex())).bottom() < y;
    }));
}

QModelIndex BatchedListView::indexAt(const QPoint& point) const
{
    const QModelIndex found = QListView::indexAt(point);
    if (found.isValid())
        return found;
    const int placed = rowsPlacedSoFar();
    const int row = placed > 0 ? firstRowReaching(point.y(), placed) : placed;
    if (row >= placed)
        return found;
    const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
    // The point can still miss the row, beside it or in a gap between rows.
    return visualRect(index).contains(point) ? index : found;
}

void BatchedListView::paintEvent(QPaintEvent* event)
{
    // The stock painting must finish first, as only one painter may be active on the viewport.
    QListView::paintEvent(event);
    const int placed = rowsPlacedSoFar();
    const QRect area = event->rect();
    const int first = placed > 0 ? firstRowReaching(area.top(), placed) : 0;
    if (first >= placed)
        return;
    // Painted once: when the stock view finds the rows itself, it has painted them.
    const QRect firstRect = visualRect(model()->index(first, modelColumn(), rootIndex()));
    // The base version is called by name: the override above would find this row itself, and
    // nothing would ever be painted here.
    if (QListView::indexAt(firstRect.center()).isValid())
        return;
    // What the stock view gives each row it paints, for the rows it could not find.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const bool pointerIn = viewport()->underMouse();
    QPainter painter(viewport());
    for (int row = first; row < placed; ++row) {
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        option.rect = visualRect(index);
        if (option.rect.top() > area.bottom())
            break;
        // One option serves all rows, so each starts from the saved state; otherwise a selected
        // row would pass its highlight on to the next.
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (!(model()->flags(index) & Qt::ItemIsEnabled))
            option.state &= ~QStyle::State_Enabled;
        if (focus && index == current)
            option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, pointerIn && option.rect.contains(pointer));
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}
