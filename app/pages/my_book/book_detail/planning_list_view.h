#pragma once
// The painted lists of the planning tabs: a list model over a tab's rows that can hand a drag to
// its controller, and a list view without a frame or background whose rows a delegate paints,
// with free space below the last row, a thin scroll bar, the row width told to the delegate (row
// heights follow it) and right clicks reported with the row under the pointer.
#include "app/widgets/batched_list_view.h"
#include <QAbstractListModel>
#include <QListView>
#include <functional>

// A list model whose rows a drag may move: the view's internal move arrives as moveRows, the rows
// move here at once, and rowMoved(from, to) tells the page, which hands it to its controller.
class PlanningRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    bool movable = true;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QVariant data(const QModelIndex& index, int role) const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

Q_SIGNALS:
    // The row now at `to` came from `from`.
    void rowMoved(int from, int to);

protected:
    virtual void moveRowData(int from, int to) = 0;
};

class PlanningListView : public BatchedListView {
    Q_OBJECT
public:
    // flow: top to bottom (the cards and marks) or left to right (the type chips).
    explicit PlanningListView(QListView::Flow flow = QListView::TopToBottom, int freeBelow = 0,
                              QWidget* parent = nullptr);

    // Dragging rows to a new place (internal move).
    void setReorderable(bool on);
    // Told the width rows are laid out in, and again when it changes.
    std::function<void(int width)> onRowWidth;
    // A right click (or the menu key): the row under it (invalid outside rows) and where, in the
    // viewport.
    std::function<void(const QModelIndex&, QPoint)> onContextMenu;
    // The height of all rows (the strip's width for a left-to-right list).
    int contentExtent() const;
    // A left-to-right list is as wide as its rows, so what follows it in a row stands after the
    // last one until they fill the row.
    QSize sizeHint() const override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    int _freeBelow;
    int _laidOutWidth = -1;
};
