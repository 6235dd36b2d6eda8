#pragma once
// A vertical list whose rows the user reorders by dragging the handle at the end of each row (the
// library's picture "ic_paixu_16", 16 × 16, tinted with the handle colour, `handleOffset` from the
// row's end, 16 when it gives nothing). A press on a handle lifts the row at once: it follows the
// pointer as a picture with a shadow, the other rows make room, and near an edge the list scrolls
// (max(overdrag, 20) px every 20 ms). A row whose handle is hidden cannot be dragged. The list
// stores nothing: onReorder gets the row's final position (remove at `from`, then insert at `to`),
// as the last thing the list does, so the owner may rebuild or delete it there.
//
// Rows are either widgets (short lists whose rows hold controls; a dropped row takes its new place
// at once) or the rows of an item model painted by a delegate (long lists: only the rows in view
// are painted, rows are measured once the list has the width it is shown at, and the owner moves
// the row in its model).
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QAbstractScrollArea>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QTimer;
class QVariantAnimation;

struct RvDragListOptions {
    QWidget* header = nullptr;                 // above the rows, never moved, not counted
    std::function<bool(int index)> hideDragIcon; // true hides that row's handle
    bool scrollable = true;                    // false: never scrolls by itself
    bool shrinkWrap = false;                   // as high as its content
    int spacing = 0;                           // gap between rows
    int bottomRoom = 0;                        // empty space below the last row (never a drop place)
};

class RvDragListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using HandleOffset = std::function<std::optional<double>(int index)>;
    using OnReorder = std::function<void(int from, int to)>;

    static constexpr int kHandleSize = 16;
    static constexpr int kAutoScrollIntervalMs = 20;
    static constexpr int kMinAutoScrollStep = 20;
    static constexpr double kLiftedElevation = 6;

    RvDragListView(const QList<QWidget*>& children, const QColor& handleColor, HandleOffset handleOffset,
                   OnReorder onReorder, const RvDragListOptions& options = {}, QWidget* parent = nullptr);
    RvDragListView(QAbstractItemModel* model, QAbstractItemDelegate* delegate, const QColor& handleColor,
                   HandleOffset handleOffset, OnReorder onReorder, const RvDragListOptions& options = {},
                   QWidget* parent = nullptr);
    ~RvDragListView() override;

    int count() const;
    // The row widget now at `index` (widget rows only).
    QWidget* childAt(int index) const;
    bool isHandleShown(int index) const;
    // The handle's rectangle in viewport coordinates (empty when hidden or out of view).
    QRect handleRect(int index) const;
    // The row's rectangle in viewport coordinates as shown now (rows make room during a drag).
    QRect rowRect(int index) const;
    bool isDragging() const { return _dragFrom >= 0; }
    int dragFrom() const { return _dragFrom; }
    // Where the lifted row would land now (its final index).
    int dropIndex() const { return _gap; }
    QRect liftedRect() const;
    int scrollOffset() const;

    // A finished move: widget rows take their new place, then the move is reported.
    void moveRow(int from, int to);
    // The accessibility move actions.
    void moveToStart(int index) { moveRow(index, 0); }
    void moveUp(int index) { moveRow(index, index - 1); }
    void moveDown(int index) { moveRow(index, index + 1); }
    void moveToEnd(int index) { moveRow(index, count() - 1); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Overlay;
    friend class Overlay;

    void init(const RvDragListOptions& options);
    void measure();
    void relayout();
    void placeRows();
    void paintRows(QPainter& painter);
    void paintOverlay(QPainter& painter);
    int rowHeight(int index) const;
    double handleOffsetOf(int index) const;
    QPixmap rowPicture(int index) const;
    int rowAtHandle(QPoint viewportPos) const;
    void startDrag(int index, QPoint viewportPos);
    void dragTo(QPoint viewportPos);
    void autoScrollTick();
    void finishDrag();
    void cancelDrag();
    void updateGap();
    int firstVisibleSlot() const;

    QList<QWidget*> _children;
    QPointer<QAbstractItemModel> _model;
    QPointer<QAbstractItemDelegate> _delegate;
    QColor _handleColor;
    HandleOffset _handleOffset;
    OnReorder _onReorder;
    RvDragListOptions _options;
    QPointer<QWidget> _header;
    QWidget* _overlay = nullptr;
    QPixmap _handlePixmap;

    // Row heights (without spacing) in list order; the top of each row as shown, in content
    // coordinates, and the order rows are shown in (the lifted row left out during a drag).
    std::vector<int> _heights;
    std::vector<int> _shownTops;
    std::vector<int> _shownOrder;
    int _headerHeight = 0;
    int _contentHeight = 0;
    QList<QWidget*> _visibleWidgets;

    // Drag.
    int _dragFrom = -1;
    int _gap = -1;
    int _grabOffsetY = 0;
    int _pointerY = 0; // viewport coordinates
    QPixmap _lifted;
    double _elevation = 0;
    QVariantAnimation* _lift = nullptr;
    QTimer* _autoScroll = nullptr;
};
