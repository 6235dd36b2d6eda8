#pragma once
// Items (chips, cards, menu entries) flowing left to right in runs, reordered by pressing an item
// for 500 ms and dragging it: the lifted item follows the pointer as a picture, the others slide
// to make room (200 ms), the area scrolls to keep the hovered item in view, and when the drag
// ends, dropped or cancelled (Esc), the move is reported once with the final-position rule. The
// wrap never reorders its items itself: the owner applies the move and gives the new order
// (setChildren); it may do that, or delete the wrap, inside onReorder. Each item also offers the
// move actions to assistive technology.
#include "lumenkit/widgets/wrap/reorderable_wrap_drag.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <functional>

class QLabel;
class QTimer;
class QVariantAnimation;

enum class RvWrapAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };

namespace rv_wrap_flow {
struct Flow {
    QList<QRect> rects; // by display position
    QList<int> runs;    // run of each display position
    int height = 0;
};
// Lays out sizes in display order in runs of at most `width` (padding excluded).
Flow layout(const QList<QSize>& sizes, int width, int spacing, int runSpacing, RvWrapAlignment alignment);
} // namespace rv_wrap_flow

class RvReorderableWrap : public QScrollArea {
    Q_OBJECT
public:
    using OnReorder = std::function<void(int from, int to)>;
    static constexpr int kLongPressMs = 500;
    static constexpr int kAnimationMs = 200;
    static constexpr double kLongPressSlop = 18;

    RvReorderableWrap(const QList<QWidget*>& children, OnReorder onReorder, const QMargins& padding, int spacing,
                      int runSpacing, RvWrapAlignment alignment = RvWrapAlignment::start, QWidget* parent = nullptr);
    ~RvReorderableWrap() override;

    // The owner's new order (or other items); a running drag goes on when its item remains.
    void setChildren(const QList<QWidget*>& children);

    int count() const { return int(_cells.size()); }
    QWidget* itemAt(int index) const;
    // Where an item lies now, in the wrap's viewport.
    QRect itemRect(int index) const;
    // The run of each display position after the last layout.
    QList<int> runIndexes() const { return _runs; }
    const ReorderableWrapDrag& dragState() const { return _drag; }
    bool isScrolling() const { return _scrolling; }

    // The move actions (also offered through the accessibility interface).
    void moveToStart(int index) { reorder(index, 0); }
    void moveBefore(int index) { reorder(index, index - 1); }
    void moveAfter(int index) { reorder(index, index + 1); }
    void moveToEnd(int index) { reorder(index, count() - 1); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reorder(int from, int to);
    void relayout(bool animate);
    void placeItems(double progress);
    int cellIndexAt(QPoint contentPos) const;
    void startDrag();
    void dragTo(QPoint global);
    void endDrag();
    void startSlotAnimation();
    void scrollToItem(int index);
    void clearFeedback();

    QList<QWidget*> _cells;
    OnReorder _onReorder;
    QMargins _padding;
    int _spacing;
    int _runSpacing;
    RvWrapAlignment _alignment;
    QWidget* _content;
    ReorderableWrapDrag _drag;
    QList<QRect> _from;   // by item index, where the slide starts
    QList<QRect> _target; // by item index, where it ends
    QList<int> _runs;
    QVariantAnimation* _slide;
    QVariantAnimation* _scroll;
    bool _scrolling = false;

    // Press and drag.
    QTimer* _longPress;
    int _pressedIndex = -1;
    QPointF _pressGlobal;
    QPointF _grabOffset;
    QPointer<QLabel> _feedback;
    int _hoverIndex = -1;
    bool _hoverBefore = false;
};
