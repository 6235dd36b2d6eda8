#pragma once
// A list of folder rows, as the move page shows categories and the volume picker volumes: the
// category picture (or the book picture for a row that is no folder, as outline items), the name on one line cut with an ellipsis, an optional text at the right and
// a divider under each row. One painted list (a model and a delegate), whatever the number of
// rows; a click, Enter or Space on a row reports it.
#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QStyledItemDelegate>

struct FolderRow {
    QString name;
    QString trailing; // shown at the right; empty for none
    bool leaf = false; // the book picture instead of the folder
};

class FolderRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int TrailingRole = Qt::UserRole + 1;
    static constexpr int LeafRole = Qt::UserRole + 2;

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<FolderRow>& rows);
    const QList<FolderRow>& rows() const { return _rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<FolderRow> _rows;
};

class FolderRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 52;
    static constexpr int kIconSize = 22;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable QImage _leafIcon; // rendered once per pixel ratio
};

class FolderRowList : public QListView {
    Q_OBJECT
public:
    explicit FolderRowList(QWidget* parent = nullptr);

    FolderRowModel* rowModel() const { return _model; }
    // The rectangle of a row, in viewport coordinates.
    QRect rowRect(int row) const;

Q_SIGNALS:
    void rowClicked(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FolderRowModel* _model;
};
