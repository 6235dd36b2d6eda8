/*
 * Gives the planning tabs a list whose rows can be dragged to a new place, and a view that reports
 * row width and context menus through callbacks. A move reaches the model's moveRows, which lets
 * the subclass move its data and then emits rowMoved. The view's extent is measured from the last
 * row, so the free space below it is added only once no layout batch remains.
 */
#include "app/pages/my_book/book_detail/planning_list_view.h"

#include <QContextMenuEvent>
#include <QScrollBar>

using namespace Qt::StringLiterals;

Qt::ItemFlags PlanningRowsModel::flags(const QModelIndex& index) const
{
    // Only the invalid root index takes drops, so a row can be dropped between others but not onto
    // one.
    if (!index.isValid())
        return movable ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (movable)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QVariant PlanningRowsModel::data(const QModelIndex&, int) const { return {}; }

bool PlanningRowsModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                 const QModelIndex& destinationParent, int destinationChild)
{
    // One row of a flat list is moved at a time. destinationChild may equal rowCount(), which
    // means after the last row.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0
        || sourceRow >= rowCount() || destinationChild < 0 || destinationChild > rowCount())
        return false;
    // destinationChild is the row it goes before; as a place in the list without the row:
    const int to = destinationChild > sourceRow ? destinationChild - 1 : destinationChild;
    // For row 1, the destinations 1 and 2 both give place 1. beginMoveRows would refuse them as
    // moves onto itself, so they end here as done, without a signal.
    if (to == sourceRow)
        return true;
    // beginMoveRows counts with the row still in place, moveRowData without it: taking row 0 of 3
    // to the end is 3 here and 2 there.
    if (!beginMoveRows({}, sourceRow, sourceRow, {}, destinationChild))
        return false;
    moveRowData(sourceRow, to);
    endMoveRows();
    // Emitted after endMoveRows, so listeners find the model in its new order.
    Q_EMIT rowMoved(sourceRow, to);
    return true;
}

PlanningListView::PlanningListView(QListView::Flow flow, int freeBelow, QWidget* parent)
    : BatchedListView(parent), _freeBelow(freeBelow)
{
    setFlow(flow);
    setWrapping(false);
    setResizeMode(QListView::Adjust);
    // Row heights can differ, so the view must not take the first row's size for the others.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    if (flow == QListView::TopToBottom) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    setStyleSheet(u"QListView { background: transparent; border: none; }"
                  "QListView::item:selected, QListView::item:hover { background: transparent; }"
                  "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
                  "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 60); border-radius: 4px;"
                  " min-height: 40px; }"
                  "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                  "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"_s);
}

void PlanningListView::setReorderable(bool on)
{
    setDragEnabled(on);
    setAcceptDrops(on);
    setDropIndicatorShown(on);
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    setDefaultDropAction(on ? Qt::MoveAction : Qt::IgnoreAction);
    // The model's flag follows the view only if the model is already set, so call this after
    // setModel.
    if (auto* rows = qobject_cast<PlanningRowsModel*>(model()))
        rows->movable = on;
}

int PlanningListView::contentExtent() const
{
    if (!model() || model()->rowCount() == 0)
        return 0;
    // visualRect is relative to the viewport, so the scroll offset is added back. A last row with
    // bottom 399 in a list scrolled by 100 gives 399 + 1 + 100 = 500.
    const QRect last = visualRect(model()->index(model()->rowCount() - 1, 0));
    return flow() == QListView::TopToBottom ? last.bottom() + 1 + verticalOffset()
                                            : last.right() + 1 + horizontalOffset();
}

QSize PlanningListView::sizeHint() const
{
    if (flow() == QListView::TopToBottom)
        return QListView::sizeHint();
    return {contentExtent() + 2, QListView::sizeHint().height()};
}

void PlanningListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key points at no row, so the current row and its centre are used, or the event's
    // own position when there is no current row.
    const bool mouse = event->reason() == QContextMenuEvent::Mouse;
    const QModelIndex index = mouse ? indexAt(event->pos()) : currentIndex();
    const QPoint at = mouse || !index.isValid() ? event->pos() : visualRect(index).center();
    if (onContextMenu)
        onContextMenu(index, at);
    event->accept();
}

void PlanningListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A change of height alone needs no new row heights. The width starts at -1, so the first
    // resize gets through, and the callback runs before the layout is scheduled so that rows are
    // measured with the new width.
    if (flow() == QListView::TopToBottom && viewport()->width() != _laidOutWidth) {
        _laidOutWidth = viewport()->width();
        if (onRowWidth)
            onRowWidth(_laidOutWidth);
        scheduleDelayedItemsLayout();
    }
}

void PlanningListView::updateGeometries()
{
    QListView::updateGeometries();
    if (flow() != QListView::TopToBottom || _freeBelow <= 0 || !model() || model()->rowCount() == 0)
        return;
    // The last batch updates the geometry again, once the last row has its place.
    if (batchesRemain())
        return;
    // The base class has set its own range by now, and this one replaces it. Rows 500 high with 80
    // free below in a viewport of 400 give a maximum of 180; if all of it fits, the maximum is 0.
    verticalScrollBar()->setRange(0, std::max(0, contentExtent() + _freeBelow - viewport()->height()));
}
