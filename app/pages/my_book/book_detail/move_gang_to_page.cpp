/*
 * Shows the folder picker for an outline move and passes taps on books, crumbs, folders and the
 * move button to the controller. The first build creates and wires the widgets; later builds only
 * copy title, chosen book, crumbs and folder rows from the state into them. The controller's
 * closing signal takes the page back with its result.
 */
#include "app/pages/my_book/book_detail/move_gang_to_page.h"

#include "app/widgets/choose_book_drop_view.h"
#include "app/pages/my_book/book_detail/move_gang_to_controller.h"
#include "app/pages/my_book/crumb_path.h"
#include "app/pages/my_book/folder_row_list.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "platform/state/navigator.h"

#include <QPointer>

using namespace Qt::StringLiterals;

MoveGangToPage::MoveGangToPage(const QVariantMap& routeArgs, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"moveGangToPage"_s);
    _builder = RvPageBuilder<MoveGangToController>::fill(this, new MoveGangToController(routeArgs), true,
                                                         [this](MoveGangToController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

MoveGangToController* MoveGangToPage::controller() const
{
    return static_cast<RvPageBuilder<MoveGangToController>*>(_builder)->controller();
}

QWidget* MoveGangToPage::buildView(MoveGangToController& controller)
{
    // The wiring below must run once: a second connection to closeRequested would navigate back
    // twice for one move.
    if (_view) {
        refresh(controller);
        return _view;
    }
    // The callbacks below stay with the widgets, so they check this guarded pointer, which becomes
    // null when the controller is deleted.
    QPointer<MoveGangToController> c(&controller);
    // Closed on the next turn: the click that chose is still being delivered to the page's widgets.
    connect(
        &controller, &MoveGangToController::closeRequested, this,
        [this](const QVariant& result) { platform::state::Navigator::back(this, result); }, Qt::QueuedConnection);

    const QColor tint = ThemeUtils::isDarkMode() ? QColor(255, 255, 255, 13) : QColor(0, 0, 0, 13);
    // The book list is handed over only here, so the state should already hold the books at the
    // first build; refresh passes just the chosen one.
    _books = new ChooseBookDropView(
        controller.state.books, controller.state.chooseBook,
        [c](const std::optional<WriteBookBox>& book) {
            if (c && book)
                c->onSelectBook(*book);
        },
        true, tint);
    FolderPickerParts::Actions actions;
    actions.onCrumb = [c](int index) {
        if (c)
            c->goType(index);
    };
    actions.onRow = [c](int row) {
        // The row number comes from the list as it was shown, so it is checked against the folders
        // held now.
        if (!c || row < 0 || row >= c->state.types.size())
            return;
        // addType takes the name by reference and reloads state.types before it returns, so the
        // folder is copied out of the list first.
        const WriteChapterBox folder = c->state.types.at(row);
        c->addType(folder.name, folder.id);
    };
    actions.onMove = [c] {
        if (c)
            c->move();
    };
    _parts = FolderPickerParts::build(controller.state.title.value_or(u"移动到"_s), std::move(actions), _books);
    _view = _parts.view;
    refresh(controller);
    return _view;
}

void MoveGangToPage::refresh(MoveGangToController& controller)
{
    const MoveGangToState& state = controller.state;
    _parts.title->setText(state.title.value_or(u"移动到"_s));
    _books->setSelected(state.chooseBook);
    _parts.crumbs->setItems(crumb_path::crumbs(state.path));
    QList<FolderRow> rows;
    // Rows keep the order of state.types, since onRow uses the row number as an index into it. A
    // folder without a child count shows as "0个".
    for (const WriteChapterBox& folder : state.types)
        rows.append({folder.name, QString::number(folder.childCount.value_or(0)) + u"个"_s});
    _parts.showRows(rows);
}
