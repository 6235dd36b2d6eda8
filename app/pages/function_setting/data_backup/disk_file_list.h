#pragma once
// The list of the remote backup files page: one painted card per archive (a zipped-folder icon, the
// name, and the size and time under it in the secondary colour), 12 apart, 100 free below the last.
// A click on a card reports its row, a right click the row and the point for its menu.
#include "app/pages/function_setting/data_backup/disk_file_manage_state.h"
#include "app/widgets/card_row_list.h"

#include <QStyledItemDelegate>

class DiskFileListModel : public CardRowModel<DiskFile> {
    Q_OBJECT
public:
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int DetailRole = Qt::UserRole + 2;

    using CardRowModel::CardRowModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

class DiskFileRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 68;
    static constexpr int kGap = 12;
    static constexpr int kBottomSpace = 100;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class DiskFileList : public CardRowList {
    Q_OBJECT
public:
    explicit DiskFileList(QWidget* parent = nullptr);

    DiskFileListModel* rowModel() const { return _model; }
    // The card without the gap above it and the free space below the last.
    QRect cardRect(int row) const override;

private:
    DiskFileListModel* _model;
};
