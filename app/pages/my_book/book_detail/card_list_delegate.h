#pragma once
// The painted rows of the cards tab: the card tiles (name with aliases, remark, attributes, tag
// chips and the "名称高亮显示" tick box, which a click flips through editorEvent) and the type
// chips of the strip above them. Both models hold the tab's rows as the controller last gave them.
#include "app/database/tables/card_box.h"
#include "app/database/tables/card_type_box.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>
#include <optional>

class CardListModel : public PlanningRowsModel {
    Q_OBJECT
public:
    using PlanningRowsModel::PlanningRowsModel;
    void setRows(const QList<CardBox>& rows);
    const QList<CardBox>& rows() const { return _rows; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }

protected:
    void moveRowData(int from, int to) override;

private:
    QList<CardBox> _rows;
};

class CardTypeChipModel : public PlanningRowsModel {
    Q_OBJECT
public:
    using PlanningRowsModel::PlanningRowsModel;
    void setRows(const QList<CardTypeBox>& rows);
    const QList<CardTypeBox>& rows() const { return _rows; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(_rows.size()); }

protected:
    void moveRowData(int from, int to) override;

private:
    QList<CardTypeBox> _rows;
};

// Where the parts of one card tile lie, for a row width.
struct CardTileGeometry {
    QRect tile;
    QRect name;
    QStringList remarkLines;
    QRect remark;
    QList<QRect> attrLines;
    QList<QRect> tagChips;
    QRect tick;
    int height = 0;
};

class CardTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTileGap = 10;
    static constexpr int kPadding = 12;
    static constexpr int kPartGap = 8;
    static constexpr int kTickSize = 16;

    // textColor: the host's colour (side-panel form), none in the book detail form.
    explicit CardTileDelegate(std::optional<QColor> hostColor, QObject* parent = nullptr);

    void setRowWidth(int width);
    void clearCache() { _heights.clear(); }
    CardTileGeometry geometry(const CardBox& card, const QRect& row) const;

    std::function<void(int row)> onTap;
    std::function<void(int row)> onHighlight;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QColor textColor() const;
    std::optional<QColor> _host;
    int _rowWidth = 300;
    QFont _nameFont;
    QFont _remarkFont;
    QFont _smallFont;
    mutable QHash<qint64, QPair<qint64, int>> _heights; // id → (updateTime, height) at _rowWidth
};

class CardTypeChipDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;
    explicit CardTypeChipDelegate(std::optional<QColor> hostColor, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::optional<QColor> _host;
    QFont _font;
};
