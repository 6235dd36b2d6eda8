#pragma once
// The painted entries of the recycle bin's planning lists. A TrashTile is what one entry shows,
// taken from its record when the list loads; the model holds them in list order and the two
// delegates paint them, no widget per entry:
// - TrashTileDelegate: the full-width items of the cards, timelines and mind maps (title, remark,
//   and for cards their custom attributes as name–value rows and their tags as wrapping chips),
//   each as high as its parts need at the list's width;
// - RelationTileDelegate: the tiles of the relation graphs in a wrapping grid, each as wide as its
//   name (up to a limit), the search text marked in the name, a link mark on graphs of a book.
#include "app/pages/my_book/book_detail/entity/card_attr_entity.h"

#include <QAbstractListModel>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QStyledItemDelegate>

struct TrashTile {
    qint64 id = 0;
    qint64 updateTime = 0;
    QString title;
    QString remark;
    QList<CardAttrEntity> attrs;
    QStringList tags;
    // Inside the item's border.
    QMargins padding{12, 12, 12, 12};
    // Relation graphs: the graph belongs to a book.
    bool linked = false;
};

class TrashTileModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setTiles(QList<TrashTile> tiles);
    const QList<TrashTile>& tiles() const { return _tiles; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_tiles.size()); }
    // The title as the display text (accessibility, tests).
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TrashTile> _tiles;
};

// Where the parts of one item lie, for a row rectangle.
struct TrashTileGeometry {
    QRect tile;
    QStringList titleLines;
    QRect title;
    QStringList remarkLines;
    QRect remark;
    QList<QRect> attrRows;
    QList<QRect> tagChips;
    int height = 0;
};

class TrashTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kMarginH = 16;
    static constexpr int kMarginTop = 12;
    static constexpr int kPartGap = 8;
    static constexpr int kTitleLines = 3;
    static constexpr int kRemarkLines = 3;

    explicit TrashTileDelegate(QObject* parent = nullptr);

    // The width rows are laid out in; another one measures every row again.
    void setRowWidth(int width);
    int rowWidth() const { return _rowWidth; }
    // The rows changed: every row is measured again.
    void clearCache() { _heights.clear(); }
    TrashTileGeometry geometry(const TrashTile& tile, const QRect& row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int _rowWidth = 400;
    QFont _titleFont;
    QFont _remarkFont;
    QFont _smallFont;
    mutable QHash<qint64, QPair<qint64, int>> _heights; // id → (updateTime, height) at _rowWidth
};

class RelationTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPadH = 16;
    static constexpr int kPadV = 12;
    static constexpr int kMaxNameWidth = 260;
    static constexpr int kNameLines = 15;
    static constexpr int kMarkSize = 15;
    static constexpr int kMarkGap = 4;

    explicit RelationTileDelegate(QObject* parent = nullptr);

    // The text marked in every name (the search text).
    void setKeyword(const QString& keyword) { _keyword = keyword; }
    void clearCache() { _sizes.clear(); }
    // The width the name is laid out in and its number of lines.
    QSize nameBox(const TrashTile& tile) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor inkColor() const;
    QString _keyword;
    QFont _nameFont;
    mutable QHash<qint64, QPair<qint64, QSize>> _sizes; // id → (updateTime, size)
    mutable QImage _mark;
    mutable QColor _markColor;
};
