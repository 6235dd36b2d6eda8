#pragma once
// The grid of book and category cards shared by the shelf and the book picker: a list model over
// one level's records, a delegate that paints each card (cover or folder tile, "置顶" ribbon, hover
// veil with the counts and "继续码字" on books, the name, the more button) and a view that tracks
// the hovered card and hit-tests clicks on the veil's button, the more button and the card itself.
// A card style leaves out what a page does not offer; the sort page paints its cards with the same
// delegate.
#include "app/database/tables/write_book_box.h"

#include <QAbstractListModel>
#include <QListView>
#include <QRectF>
#include <QStyledItemDelegate>

class BookCoverCache;
class QPainter;

// The category picture, tinted with the theme colour, at the given opacity.
void paintFolderIcon(QPainter* p, const QRectF& area, double opacity);

class BookGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RecordRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setRecords(const QList<WriteBookBox>& records, const QString& coverFolder);
    const QList<WriteBookBox>& records() const { return _records; }
    const WriteBookBox& recordAt(int row) const { return _records.at(row); }
    // The cover file of a book's card ("" for categories and books without a usable cover).
    const QString& coverPathAt(int row) const { return _coverPaths.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<WriteBookBox> _records;
    QStringList _coverPaths;
};

// What a card shows besides its picture, ribbon and name. The shelf shows everything.
struct BookCardStyle {
    bool moreButton = true;     // the "more" button that opens the card's menu
    bool hoverVeil = true;      // the counts over a hovered book's cover
    bool continueButton = true; // "继续码字" on that veil
    int nameLines = 3;          // the name's lines, the last cut with an ellipsis
    int categoryHeight = 172;   // the folder tile's height
    int bottomSpace = 80;       // free space below the last row (room for a floating button)
};

class BookCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 129;
    static constexpr int kCoverHeight = 172;
    static constexpr int kMoreSize = 22;

    BookCardDelegate(BookCoverCache* covers, const BookCardStyle& style = {}, QObject* parent = nullptr);

    const BookCardStyle& style() const { return _style; }
    // Parts of a card whose rectangle is `card`.
    static QRect coverRect(const QRect& card);
    static QRect continueRect(const QRect& card);
    static QRect moreRect(const QRect& card);
    QRect nameRect(const QRect& card, bool isType) const;
    // The whole card at its size.
    QSize cardSize() const;

    // Paints one card into `card` (the grid's rows, and the sort page's single cards).
    void paintCard(QPainter* p, const QRect& card, const WriteBookBox& record, const QString& coverPath, bool hovered,
                   bool focused) const;

    // A search's word, marked in every name in the hit colour; empty for none. False when unchanged.
    bool setHighlight(const QString& keyword, const QColor& color);
    const QString& highlight() const { return _keyword; }

    void setHoveredRow(int row) { _hoveredRow = row; }
    int hoveredRow() const { return _hoveredRow; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintBook(QPainter* p, const QRect& cover, const WriteBookBox& book, const QString& coverPath,
                   bool hovered) const;
    void paintCategory(QPainter* p, const QRect& tile, const WriteBookBox& category) const;

    BookCoverCache* _covers;
    BookCardStyle _style;
    int _hoveredRow = -1;
    QString _keyword;
    QColor _keywordColor;
};

class BookCardGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int kGap = 20;
    static constexpr int kBottomSpace = 80;

    BookCardGrid(BookGridModel* model, BookCoverCache* covers, const BookCardStyle& style = {},
                 QWidget* parent = nullptr);

    BookGridModel* gridModel() const { return _model; }
    BookCardDelegate* cardDelegate() const { return _delegate; }
    // The card rectangle of a row, in viewport coordinates.
    QRect cardRect(int row) const;

Q_SIGNALS:
    void cardClicked(int row);
    void continueClicked(int row);
    // The more button (position of its bottom-left) or a right click on a card.
    void cardMenuRequested(int row, QPoint viewportPos);
    // A right click on the grid's free area.
    void emptyMenuRequested(QPoint viewportPos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(int row);

    BookGridModel* _model;
    BookCardDelegate* _delegate;
};
