#pragma once
// A vertical list whose rows the user reorders by dragging the handle at the end of each row (the
// library's picture "ic_paixu_16", 16 × 16, tinted with the handle colour, `handleOffset` from the
// row's end, 16 when it gives nothing). A row whose handle is hidden cannot be dragged. onReorder
// gets the row's final position: remove at `from`, then insert at `to`.
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

struct RvDragListOptions {
    QWidget* header = nullptr;
    QColor handleColor = QColor(0xFF262626);
    std::function<std::optional<int>(int index)> handleOffset;
    std::function<bool(int index)> hideDragIcon;
    int spacing = 0;                                 // gap between rows
};

class RvDragListView : public QWidget {
    Q_OBJECT
public:
    RvDragListView(const QList<QWidget*>& children, std::function<void(int from, int to)> onReorder,
                   const RvDragListOptions& options = {}, QWidget* parent = nullptr);

    int count() const { return int(_rows.size()); }
    // The row widget now at `index` (the child given for it).
    QWidget* childAt(int index) const;
    QWidget* handleAt(int index) const;
    // Where a row dragged from `from` would land with its centre at `y` (list coordinates).
    int targetIndexFor(int from, int y) const;
    // Moves the row as a finished drag does, then reports it.
    void moveRow(int from, int to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* frame;
        QWidget* child;
        QLabel* handle;
    };
    void relayout();
    void placeHandle(int index);

    QList<Row> _rows;
    std::function<void(int, int)> _onReorder;
    RvDragListOptions _options;
    QVBoxLayout* _layout;
    int _dragFrom = -1;
    int _dragGrabY = 0;
    QPointer<QLabel> _ghost;
};
