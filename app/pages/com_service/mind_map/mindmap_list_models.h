#pragma once
// The mind-map list's two lists, painted without a widget per row: the category chips (shown with
// the timelines tab's chip view and delegate, which read the name and the selected flag) and the
// map cards: the title in 14.5 pt, weight 600, up to 15 lines, the search text in it red, and the
// remark under it in 13.5 pt, up to 3 lines.
#include "app/database/tables/mind_map_box.h"
#include "app/database/tables/mind_map_type_box.h"
#include "app/pages/my_book/book_detail/category_list_view.h"

#include <QColor>
#include <QStyledItemDelegate>

class MindmapListController;

using MindMapTypeModelBase = category_list_view::CategoryChipModel<MindMapTypeBox>;
class MindMapTypeModel : public MindMapTypeModelBase {
    Q_OBJECT
public:
    explicit MindMapTypeModel(MindmapListController* controller, QObject* parent = nullptr);
};

using MindMapListModelBase = category_list_view::HeldRowsModel<MindMapBox>;
class MindMapListModel : public MindMapListModelBase {
    Q_OBJECT
public:
    static constexpr int RemarkRole = Qt::UserRole + 1;
    explicit MindMapListModel(MindmapListController* controller, QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
    const MindMapBox* mapAt(const QModelIndex& index) const { return rowAt(index); }
};

class MindMapCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTitleLines = 15;
    static constexpr int kRemarkLines = 3;

    using QStyledItemDelegate::QStyledItemDelegate;
    QColor textColor;
    QColor borderColor;
    QColor cardColor; // transparent in the side panel
    QString searchText; // drawn red inside titles
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
