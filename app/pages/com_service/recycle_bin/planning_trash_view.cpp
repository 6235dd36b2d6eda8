/*
 * Provides the common body of the planning tabs: a stack holding the empty view and a painted
 * list. A subclass loads its records and calls showTiles, which fills the model and picks the
 * page. Left clicks come through an event filter and right clicks through the list's callback, and
 * both reach the subclass as a row and a point. After storing a change, a subclass can pass the
 * outcome to restored or purged, which reload before any toast.
 */
#include "app/pages/com_service/recycle_bin/planning_trash_view.h"

#include "app/pages/my_book/book_detail/planning_list_view.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

PlanningTrashView::PlanningTrashView(bool fromEdit, std::function<void()> editorRefresh, QWidget* parent)
    : RecycleBinTab(parent), _fromEdit(fromEdit), _editorRefresh(std::move(editorRefresh)),
      _stack(new QStackedWidget(this)), _list(new PlanningListView(QListView::TopToBottom, 12)),
      _model(new TrashTileModel(this)), _empty(new RvEmptyView())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_stack);
    // Added first, so the stack shows it until showTiles decides otherwise.
    _stack->addWidget(_empty);
    _stack->addWidget(_list);
    _list->setModel(_model);
    // Hundreds of entries measured by their wrapped text: the first batch shows while the rest is
    // laid out.
    _list->setLayoutMode(QListView::Batched);
    _list->setBatchSize(kLayoutBatch);
    auto* tiles = new TrashTileDelegate(_list);
    _list->setItemDelegate(tiles);
    // Tile heights depend on how the text wraps, so the delegate has to be told the width of a
    // row.
    _list->onRowWidth = [tiles](int width) { tiles->setRowWidth(width); };
    _list->onContextMenu = [this](const QModelIndex& index, QPoint at) {
        if (index.isValid())
            onSecondaryTap(index.row(), at);
    };
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // miss the clicks.
    _list->viewport()->installEventFilter(this);
}

QRect PlanningTrashView::rowRect(int row) const
{
    const QModelIndex index = _model->index(row);
    // Scrolls first, so that the rectangle is that of a row in view; calling this can therefore
    // move the list.
    _list->scrollTo(index);
    return _list->visualRect(index);
}

void PlanningTrashView::setListMargins(const QMargins& margins) { _stack->setContentsMargins(margins); }

void PlanningTrashView::showTiles(QList<TrashTile> tiles)
{
    // At most one of the two casts matches the delegate in place. Its cache is cleared before the
    // model changes, so that new tiles aren't laid out with old measurements.
    if (auto* delegate = qobject_cast<TrashTileDelegate*>(_list->itemDelegate()))
        delegate->clearCache();
    if (auto* delegate = qobject_cast<RelationTileDelegate*>(_list->itemDelegate()))
        delegate->clearCache();
    // Must be read before the tiles are moved into the model.
    const bool empty = tiles.isEmpty();
    _model->setTiles(std::move(tiles));
    _stack->setCurrentWidget(empty ? static_cast<QWidget*>(_empty) : _list);
}

bool PlanningTrashView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = _list->indexAt(at);
        // Only a left release on a row is consumed. A release below the last row has no valid
        // index and, like other buttons, goes on to the base class.
        if (mouse->button() == Qt::LeftButton && index.isValid()) {
            onTap(index.row(), at);
            return true;
        }
    }
    return RecycleBinTab::eventFilter(watched, event);
}

void PlanningTrashView::restored(const platform::Status& stored)
{
    reload();
    if (!stored.ok()) {
        RvToast::showNormal(kFailed);
        return;
    }
    RvToast::showSuccess(kRestored);
    // The editor is refreshed only after a successful restore, and only if the bin was opened from
    // it with a callback set.
    if (_fromEdit && _editorRefresh)
        _editorRefresh();
}

// An empty `toast` silences success only; a failure is still reported.
void PlanningTrashView::purged(const platform::Status& stored, const QString& toast)
{
    reload();
    if (!stored.ok())
        RvToast::showNormal(kFailed);
    else if (!toast.isEmpty())
        RvToast::showNormal(toast);
}

void PlanningTrashView::showLoadError(const QString& error) { RvToast::showNormal(error); }
