#pragma once
// A list of painted cards: no frame, selection or editing, per-pixel scrolling, hover tracking and a
// see-through viewport. A left click, Enter or Space on a row reports the row; a right click or the
// menu key reports it with the point (in the viewport) where its menu opens. A click counts only on
// the row's card (cardRect), so the gaps between cards report nothing.
//
// CardRowModel holds the rows of such a list, and paintCard paints a card's ground, so that each
// list only says what its rows are and what a card shows.
#include "app/widgets/batched_list_view.h"
#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QPen>

class QPainter;
class QStyleOptionViewItem;

// The rows of a card list: new rows reset the model (a list that tells changed rows apart keeps
// the view's place better with its own setRows).
template <class Row>
class CardRowModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<Row>& rows)
    {
        beginResetModel();
        _rows = rows;
        endResetModel();
    }
    const QList<Row>& rows() const { return _rows; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }

protected:
    // The row at `index`; null for none.
    const Row* rowAt(const QModelIndex& index) const
    {
        return index.isValid() && index.row() < _rows.size() ? &_rows.at(index.row()) : nullptr;
    }

    QList<Row> _rows;
};

class CardRowList : public BatchedListView {
    Q_OBJECT
public:
    explicit CardRowList(QWidget* parent = nullptr);

    // Where the row's card lies in the viewport; the whole row unless a list says less.
    virtual QRect cardRect(int row) const;

    // Whether the pointer is on the row or the row has the focus.
    static bool isHot(const QStyleOptionViewItem& option);
    // A card's ground: `box` with corners of 6 filled in `fill`, outlined by `border` when it draws
    // and darkened a little when `hot`. The painter's state is left as it was.
    static void paintCard(QPainter* painter, const QRectF& box, const QColor& fill, bool hot,
                          const QPen& border = QPen(Qt::NoPen));

Q_SIGNALS:
    void rowClicked(int row);
    void rowMenuRequested(int row, const QPoint& viewportPosition);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
