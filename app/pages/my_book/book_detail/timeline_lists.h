#pragma once
// The timelines tab's two lists, painted without a widget per row: the type chips (a sideways
// list; a chip dragged sideways hands (from, to) to onReorder) and the timeline cards (name in
// bold, the remark under it in at most three lines), whose view is the outline's drag list.
#include "app/database/tables/time_line_box.h"
#include "app/database/tables/time_line_type_box.h"
#include "app/pages/my_book/book_detail/category_list_view.h"
#include "app/pages/my_book/book_detail/side_list_parts.h"

#include <QColor>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class TimelineController;

using TimelineTypeModelBase = category_list_view::CategoryChipModel<TimeLineTypeBox>;
class TimelineTypeModel : public TimelineTypeModelBase {
    Q_OBJECT
public:
    explicit TimelineTypeModel(TimelineController* controller, QObject* parent = nullptr);
};

using TimelineListModelBase = category_list_view::HeldRowsModel<TimeLineBox>;
class TimelineListModel : public TimelineListModelBase {
    Q_OBJECT
public:
    static constexpr int RemarkRole = Qt::UserRole + 1;
    explicit TimelineListModel(TimelineController* controller, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
    const TimeLineBox* timelineAt(const QModelIndex& index) const { return rowAt(index); }
};

// A chip: the name in 12.5 pt; the selected one in the accent colour with an accent border on a
// 15 % accent ground, the others in the text colour at 60 % with a border of that colour.
class TimelineChipDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QColor textColor;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TimelineCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QColor textColor;
    QColor borderColor;
    QColor cardColor; // transparent in the side panel
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The chip row: chips side by side, dragged sideways to a new place.
class TimelineChipView : public QListView {
    Q_OBJECT
public:
    explicit TimelineChipView(QWidget* parent = nullptr);
    // The width of all chips, scrolled or not.
    int contentExtent() const;
    // As wide as its chips: the row's "+" follows the last one until the chips fill the row.
    QSize sizeHint() const override;
    std::function<void(int from, int to)> onReorder;
    std::function<void(const QModelIndex&, QPoint viewportPos)> onContextMenu;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    side_list_parts::RowPressDrag _press;
};
