#pragma once
// The version list of the chapter history page: one painted card a version (title and label on
// the first line, the friendly time and the count on the second), the selected one tinted in the
// accent colour. A left click reports the row to select, a right click the row and the point for
// its menu.
#include "app/widgets/card_row_list.h"

#include <QStyledItemDelegate>

struct ChapterHistoryRow {
    qint64 id = 0;
    QString title;
    QString label;
    QString time;  // as Tools::getFriendlyTimeSpanByNow gives it
    QString count; // the number and "字"
    bool selected = false;
};

class ChapterHistoryListModel : public CardRowModel<ChapterHistoryRow> {
    Q_OBJECT
public:
    static constexpr int RowRole = Qt::UserRole + 1;

    using CardRowModel::CardRowModel;

    // Same ids in the same order: only the rows that changed are told; otherwise a reset.
    void setRows(const QList<ChapterHistoryRow>& rows);

    QVariant data(const QModelIndex& index, int role) const override;
};

class ChapterHistoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    static constexpr int kGap = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ChapterHistoryList : public CardRowList {
    Q_OBJECT
public:
    explicit ChapterHistoryList(QWidget* parent = nullptr);

    ChapterHistoryListModel* rowModel() const { return _model; }
    QRect rowRect(int row) const { return cardRect(row); }

private:
    ChapterHistoryListModel* _model;
};
