#pragma once
// The mind-map list's two lists, painted without a widget per row: the category chips (shown with
// the timelines tab's chip view and delegate, which read the name and the selected flag) and the
// map cards: the title in 14.5 pt, weight 600, up to 15 lines, the search text in it red, and the
// remark under it in 13.5 pt, up to 3 lines.
#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class MindmapListController;
struct MindMapBox;
struct MindMapTypeBox;

class MindMapTypeModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int SelectedRole = Qt::UserRole + 1; // as the chip delegate reads it
    explicit MindMapTypeModel(MindmapListController* controller, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const MindMapTypeBox* typeAt(const QModelIndex& index) const;
    void reset();

private:
    QPointer<MindmapListController> _controller;
};

class MindMapListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int RemarkRole = Qt::UserRole + 1;
    explicit MindMapListModel(MindmapListController* controller, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const MindMapBox* mapAt(const QModelIndex& index) const;
    void reset();

private:
    QPointer<MindmapListController> _controller;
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
