#pragma once
// The outline list's rows as an item model over the controller's loaded rows (a load resets it,
// a count or name change emits dataChanged for that row only), and the list view that shows them
// through the chapter tree's row delegate: rows are reordered by dragging (a line shows where the
// row will land; the drop hands (from, to) to onReorder), the scroll bar is always shown and there
// is free room below the last row. A folder may hold thousands of rows: nothing is a widget.
#include "app/pages/my_book/book_detail/side_list_parts.h"
#include "app/widgets/batched_list_view.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <functional>

class BookGangController;
class BookMenuRowDelegate;
struct WriteChapterBox;

class BookGangListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit BookGangListModel(BookGangController* controller, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The loaded row behind an index, null for a stale one.
    const WriteChapterBox* rowAt(const QModelIndex& index) const;
    QModelIndex indexOfId(qint64 id) const;
    // The rows as the controller holds them now (after a drop: the new order).
    void reset();

private:
    QPointer<BookGangController> _controller;
};

class BookGangListView : public BatchedListView {
    Q_OBJECT
public:
    static constexpr int kFreeBelow = 100;

    explicit BookGangListView(QWidget* parent = nullptr);

    BookMenuRowDelegate* rows = nullptr;
    std::function<void(int from, int to)> onReorder;
    std::function<void(const QModelIndex&, QPoint viewportPos)> onContextMenu;
    std::function<void(const QModelIndex&)> onEnter;

    bool isDragging() const { return _press.dragging(); }
    // Where a row dragged to `viewportPos` would land (its final index).
    int dropIndexAt(QPoint viewportPos) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    // The slot (0 … rows) above which the dragged row goes.
    int slotAt(QPoint viewportPos) const;

    side_list_parts::RowPressDrag _press;
    int _slot = -1;
    int _laidOutWidth = -1;
};
