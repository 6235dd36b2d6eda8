#pragma once
// The shelf's grid of book and category cards: a list model over one level's records, a delegate
// that paints each card (cover or folder tile, "置顶" ribbon, hover veil with the counts and
// "继续码字" on books, name in at most three lines, the more button) and a view that tracks the
// hovered card and hit-tests clicks on the veil's button, the more button and the card itself.
#include "app/database/tables/write_book_box.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class BookCoverCache;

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

class BookCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 129;
    static constexpr int kCoverHeight = 172;
    static constexpr int kNameLines = 3;
    static constexpr int kMoreSize = 22;

    BookCardDelegate(BookCoverCache* covers, QObject* parent = nullptr);

    // Parts of a card whose rectangle is `card`.
    static QRect coverRect(const QRect& card);
    static QRect continueRect(const QRect& card);
    static QRect moreRect(const QRect& card);
    static QRect nameRect(const QRect& card);

    void setHoveredRow(int row) { _hoveredRow = row; }
    int hoveredRow() const { return _hoveredRow; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintBook(QPainter* p, const QRect& cover, const WriteBookBox& book, const QString& coverPath,
                   bool hovered) const;
    void paintCategory(QPainter* p, const QRect& cover, const WriteBookBox& category) const;

    BookCoverCache* _covers;
    int _hoveredRow = -1;
};

class BookCardGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int kGap = 20;
    static constexpr int kBottomSpace = 80;

    BookCardGrid(BookGridModel* model, BookCoverCache* covers, QWidget* parent = nullptr);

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
