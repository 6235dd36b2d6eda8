#pragma once
// The painted rows of the marks tab: each mark as a card with its title, note, the anchor box
// (chapter name, marked passage, chevron; a click locates the mark), and a row with the done check
// and the edit icon. A click elsewhere on the card edits the mark.
#include "app/database/tables/fu_bi_box.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <optional>

class FuBiListModel : public PlanningRowsModel {
    Q_OBJECT
public:
    using PlanningRowsModel::PlanningRowsModel;
    void setRows(const QList<FuBiBox>& rows);
    const QList<FuBiBox>& rows() const { return _rows; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }

protected:
    void moveRowData(int from, int to) override { _rows.move(from, to); }

private:
    QList<FuBiBox> _rows;
};

struct FuBiTileGeometry {
    QRect tile;
    QRect title;
    QStringList noteLines;
    QRect note;
    QRect anchor;
    QRect chapter;
    QStringList passageLines;
    QRect passage;
    QRect check;
    QRect edit;
    int height = 0;
};

class FuBiTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTileGap = 10;
    static constexpr int kPadding = 12;
    static constexpr int kPartGap = 8;
    static inline const QColor kDoneGreen = QColor::fromRgba(0xFF73D13D);

    explicit FuBiTileDelegate(std::optional<QColor> hostColor, QObject* parent = nullptr);

    void setRowWidth(int width) { _rowWidth = width; }
    FuBiTileGeometry geometry(const FuBiBox& mark, const QRect& row) const;
    // The chapter line of the anchor box: "-" when the chapter is gone.
    static QString chapterText(const FuBiBox& mark);

    std::function<void(int row)> onEdit;
    std::function<void(int row)> onDone;
    std::function<void(int row)> onLocate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    std::optional<QColor> _host;
    int _rowWidth = 300;
    QFont _titleFont;
    QFont _noteFont;
    QFont _smallFont;
};
