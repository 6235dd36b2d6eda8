#pragma once
// How the pages of records grouped in categories (the timelines tab, the mind-map list) hook up
// their two painted lists, the category chips and the record cards: a drag hands (from, to) to
// `reorder`, a right click opens `menu` for the row at the pointer, and a click (or Enter, where
// the view has it) hands a copy of the row to `open` (the next load replaces the rows). Nothing
// runs once `owner` is gone.
//
// The lists' models read the rows where the page's controller holds them (HeldRowsModel); the
// chips' model is the same for every kind of category (CategoryChipModel), and so are the lists'
// colours (colourLists).
#include "app/utils/theme_utils.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QPointer>
#include <functional>

namespace category_list_view {

// A list model over rows held elsewhere (a controller's categories or records): `rows` gives them,
// or null once their holder is gone, which shows no rows. reset() follows each load.
template <class Row>
class HeldRowsModel : public QAbstractListModel {
public:
    using Rows = std::function<const QList<Row>*()>;

    HeldRowsModel(Rows rows, QObject* parent) : QAbstractListModel(parent), _rows(std::move(rows)) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        const QList<Row>* rows = _rows();
        return parent.isValid() || !rows ? 0 : int(rows->size());
    }
    // The row at `index`; null for none.
    const Row* rowAt(const QModelIndex& index) const
    {
        const QList<Row>* rows = _rows();
        if (!rows || !index.isValid() || index.row() >= rows->size())
            return nullptr;
        return &rows->at(index.row());
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    Rows _rows;
};

// The category chips: each shows its name, and SelectedRole tells the chip delegate which one is
// selected.
template <class Type>
class CategoryChipModel : public HeldRowsModel<Type> {
public:
    static constexpr int SelectedRole = Qt::UserRole + 1;

    using HeldRowsModel<Type>::HeldRowsModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Type* type = this->rowAt(index);
        if (!type)
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return type->name;
        if (role == SelectedRole)
            return type->selected;
        return {};
    }
    const Type* typeAt(const QModelIndex& index) const { return this->rowAt(index); }
};

// Both lists in `text`. In a side panel (`panel`) the cards have a faint border of the text colour
// and no ground of their own; elsewhere a light grey border on the theme's card colour.
template <class ChipDelegate, class CardDelegate>
void colourLists(ChipDelegate* chips, CardDelegate* cards, const QColor& text, bool panel)
{
    chips->textColor = text;
    cards->textColor = text;
    if (panel) {
        cards->borderColor = ThemeUtils::withOpacity(text, 0.1);
        cards->cardColor = Qt::transparent;
    } else {
        cards->borderColor = ThemeUtils::withOpacity(QColor::fromRgba(0xFFCCCCCC), 0.3);
        cards->cardColor = QColor::fromRgba(RvThemeManager::getCommonConfig().cardBgColor.value_or(0xFFFFFFFF));
    }
}

template <class Item, class View>
void wire(View* view, QWidget* owner, std::function<const Item*(const QModelIndex&)> itemAt,
          std::function<void(int from, int to)> reorder, std::function<QList<RightPopMenuData>(const Item&)> menu,
          std::function<void(const Item&)> open)
{
    QPointer<QWidget> guard(owner);
    view->onReorder = [guard, reorder](int from, int to) {
        if (guard)
            reorder(from, to);
    };
    view->onContextMenu = [guard, view, itemAt, menu](const QModelIndex& index, QPoint at) {
        if (!guard)
            return;
        if (const Item* item = itemAt(index))
            showRightPop(view->viewport(), at, menu(*item));
    };
    auto activate = [guard, itemAt, open](const QModelIndex& index) {
        if (!guard)
            return;
        if (const Item* item = itemAt(index))
            open(Item(*item));
    };
    if constexpr (requires { view->onEnter = activate; })
        view->onEnter = activate;
    QObject::connect(view, &QListView::clicked, owner, activate);
}

} // namespace category_list_view
