#pragma once
// The hit lists of the global search below the category tags: one list model of card rows and one
// delegate that paints a card with the search word marked in red. A row has a first line (a path
// or a name, with an optional text at the right), an optional body (a content preview of up to
// two lines, or a remark of one) and an optional foot (a count at the left, a time at the right).
// Chapters arrive in slices: rows a later slice adds are inserted behind the shown ones.
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

struct SearchHitRow {
    qint64 id = 0;
    QString title;
    QString side;      // at the right of the first line
    QString body;
    int bodyLines = 0; // 0: no body
    QString footLeft;
    QString footRight;
};

class SearchHitModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The rows of one search run; `append` adds the rows that a later slice of the same run found.
    void reset(const QList<SearchHitRow>& rows, const QString& keyword, quint64 run);
    void append(const QList<SearchHitRow>& rows);
    const SearchHitRow& rowAt(int row) const { return _rows.at(row); }
    const QString& keyword() const { return _keyword; }
    quint64 run() const { return _run; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<SearchHitRow> _rows;
    QString _keyword;
    quint64 _run = 0;
};

class SearchHitDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPadding = 14;
    static constexpr int kGap = 12; // between cards
    static inline const QColor kHighlight = QColor::fromRgb(0xEC, 0x40, 0x3B);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A list of cards: the model, the delegate, pixel scrolling, a click reports the row.
class SearchHitList : public QListView {
    Q_OBJECT
public:
    explicit SearchHitList(QWidget* parent = nullptr);
    SearchHitModel* hitModel() const { return _model; }

Q_SIGNALS:
    void rowClicked(int row);

private:
    SearchHitModel* _model;
};
