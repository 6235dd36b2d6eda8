/*
 * Shows the controller's current folder as a list whose rows can be dragged to a new place. The
 * model keeps no rows of its own: it reads state.list and turns the controller's signals into Qt's
 * model notices. The view follows the drag, draws a line at the gap aimed for and on release
 * passes the two indexes to onReorder, without moving a row itself. The move becomes visible when
 * the controller's signals come back through the model.
 */
#include "app/pages/my_book/book_detail/book_gang_list.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/side_list_parts.h"
#include "app/pages/my_book/book_menu_row_delegate.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/utils/theme_utils.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::StringLiterals;

BookGangListModel::BookGangListModel(BookGangController* controller, QObject* parent)
    : QAbstractListModel(parent), _controller(controller)
{
    if (!controller)
        return;
    connect(controller, &BookGangController::rowsLoaded, this, &BookGangListModel::reset);
    connect(controller, &BookGangController::rowsReordered, this, &BookGangListModel::reset);
    // A drop moves its row; the view keeps the other rows as they are.
    connect(controller, &BookGangController::rowAboutToMove, this, [this](int from, int to) {
        // Qt counts the target with the moved row still in place: from 0 to 2 needs 3, while from
        // 2 to 0 stays 0.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    });
    connect(controller, &BookGangController::rowMoved, this, [this] { endMoveRows(); });
    connect(controller, &BookGangController::rowsChanged, this, [this](const QList<int>& rows) {
        for (int row : rows)
            if (row >= 0 && row < rowCount())
                Q_EMIT dataChanged(index(row), index(row));
    });
}

void BookGangListModel::reset()
{
    // Nothing stands between the two calls because the controller has already replaced its list
    // when the signal arrives.
    beginResetModel();
    endResetModel();
}

int BookGangListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !_controller ? 0 : int(_controller->state.list.size());
}

// The pointer leads into state.list and is good only until the list next changes.
const WriteChapterBox* BookGangListModel::rowAt(const QModelIndex& index) const
{
    if (!index.isValid() || !_controller || index.row() >= _controller->state.list.size())
        return nullptr;
    return &_controller->state.list.at(index.row());
}

QModelIndex BookGangListModel::indexOfId(qint64 id) const
{
    // Without a controller rowCount is 0, so the loop does not touch the null pointer.
    for (int i = 0; i < rowCount(); ++i)
        if (_controller->state.list.at(i).id == id)
            return index(i);
    return {};
}

QVariant BookGangListModel::data(const QModelIndex& index, int role) const
{
    const WriteChapterBox* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row->name;
    case BookMenuTreeModel::KindRole:
        return int(row->isType ? BookMenuTreeModel::Kind::Folder : BookMenuTreeModel::Kind::Chapter);
    case BookMenuTreeModel::IdRole:
        return row->id;
    case BookMenuTreeModel::CountRole:
        return row->isType ? QString::number(row->childCount.value_or(0)) + u"个"_s : RecordHelpers::getCount(*row);
    default:
        return {};
    }
}

// ---- The view ------------------------------------------------------------------------------------

BookGangListView::BookGangListView(QWidget* parent) : BatchedListView(parent)
{
    setUniformItemSizes(false);
    setMouseTracking(true);
    side_list_parts::setUpSideList(*this, u"QListView"_s);
}

// Gives a gap between rows, from 0 to n: the upper half of row 2 means gap 2, its lower half gap
// 3. Below the last row it is n.
int BookGangListView::slotAt(QPoint viewportPos) const
{
    const int n = model() ? model()->rowCount() : 0;
    const QModelIndex at = indexAt(viewportPos);
    if (!at.isValid())
        return viewportPos.y() < 0 ? 0 : n;
    const QRect rect = visualRect(at);
    return viewportPos.y() < rect.center().y() ? at.row() : at.row() + 1;
}

int BookGangListView::dropIndexAt(QPoint viewportPos) const
{
    if (_press.pressRow() < 0)
        return -1;
    const int slot = slotAt(viewportPos);
    // The gap is counted with the dragged row still in place. Dragging row 1 to gap 4 therefore
    // ends at index 3, while gaps 1 and 2 both give 1, which is no move.
    return slot > _press.pressRow() ? slot - 1 : slot;
}

void BookGangListView::mousePressEvent(QMouseEvent* event)
{
    _press.press(*this, *event);
    QListView::mousePressEvent(event);
}

void BookGangListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_press.move(*event)) {
        QListView::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    _slot = slotAt(pos);
    // Near an edge the list scrolls towards it.
    const int edge = 24;
    // Scrolling happens per move event, so a pointer held still at the edge does not scroll on.
    if (pos.y() < edge)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - edge);
    else if (pos.y() > viewport()->height() - edge)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + edge);
    viewport()->update();
}

void BookGangListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Asked before release(), because dropIndexAt needs the pressed row.
    const int to = dropIndexAt(event->position().toPoint());
    const int from = _press.release();
    if (from < 0) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // The release ends the drag: no tap on the row under it.
    _slot = -1;
    // QListView saw the press but is not given this release, so the state it may have entered is
    // cleared by hand.
    setState(NoState);
    viewport()->update();
    const int n = model() ? model()->rowCount() : 0;
    if (onReorder && to >= 0 && to < n && to != from)
        onReorder(from, to);
}

void BookGangListView::paintEvent(QPaintEvent* event)
{
    BatchedListView::paintEvent(event);
    if (!_press.dragging() || _slot < 0 || !model())
        return;
    const int n = model()->rowCount();
    int y = 0;
    if (n == 0)
        return;
    // Gap n has no row of its own, so its line is drawn under the last row.
    if (_slot < n)
        y = visualRect(model()->index(_slot, 0)).top();
    else
        y = visualRect(model()->index(n - 1, 0)).bottom() + 1;
    QPainter painter(viewport());
    painter.fillRect(QRect(0, y - 1, viewport()->width(), 2), QColor::fromRgba(ThemeUtils::getLightColor()));
}

void BookGangListView::contextMenuEvent(QContextMenuEvent* event)
{
    const auto [index, at] = side_list_parts::contextMenuTarget(*this, *event);
    if (onContextMenu)
        onContextMenu(index, at);
    event->accept();
}

void BookGangListView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (enter && currentIndex().isValid() && onEnter) {
        onEnter(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void BookGangListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Row layout depends on the width, so a change of height alone costs no new layout.
    if (rows && viewport()->width() != _laidOutWidth) {
        _laidOutWidth = viewport()->width();
        rows->setRowWidth(_laidOutWidth);
        scheduleDelayedItemsLayout();
    }
}

void BookGangListView::updateGeometries()
{
    QListView::updateGeometries();
    QAbstractItemModel* m = model();
    if (!m || m->rowCount() == 0)
        return;
    // visualRect counts from the viewport, so the scroll offset is added back. A last row ending
    // at 499 with an offset of 300 gives a content height of 800; a viewport of 500 then scrolls
    // up to 300 plus kFreeBelow. This has to follow the base call, which sets its own range.
    const int content = visualRect(m->index(m->rowCount() - 1, 0)).bottom() + 1 + verticalOffset();
    verticalScrollBar()->setRange(0, std::max(0, content + kFreeBelow - viewport()->height()));
}
