#pragma once
// How the pages of records grouped in categories (the timelines tab, the mind-map list) hook up
// their two painted lists, the category chips and the record cards: a drag hands (from, to) to
// `reorder`, a right click opens `menu` for the row at the pointer, and a click (or Enter, where
// the view has it) hands a copy of the row to `open` (the next load replaces the rows). Nothing
// runs once `owner` is gone.
#include "app/widgets/common_actions.h"

#include <QListView>
#include <QPointer>
#include <functional>

namespace category_list_view {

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
