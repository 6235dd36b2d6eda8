/*
 * Creates the picker widgets once and fills them again from the controller's state whenever
 * buildView() runs later. Taps go the other way: a crumb, a row or the move button calls the
 * controller, which changes the state. When the controller emits closeRequested, the page
 * navigates back with its result.
 */
#include "app/pages/my_book/move_book_to_page.h"

#include "app/pages/my_book/book_type.h"
#include "app/pages/my_book/folder_row_list.h"
#include "app/pages/my_book/move_book_to_controller.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "platform/state/navigator.h"

#include <QPointer>

using namespace Qt::StringLiterals;

MoveBookToPage::MoveBookToPage(MoveBookToController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"moveBookToPage"_s);
    _builder = RvPageBuilder<MoveBookToController>::fill(this, controller ? controller : new MoveBookToController, true,
                                                         [this](MoveBookToController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

MoveBookToController* MoveBookToPage::controller() const
{
    // This cast holds because the constructor stores exactly this builder type in the base
    // pointer.
    return static_cast<RvPageBuilder<MoveBookToController>*>(_builder)->controller();
}

QString MoveBookToPage::titleFor(const QString& toName)
{
    return u"移动到“"_s + toName + u"”"_s;
}

QWidget* MoveBookToPage::buildView(MoveBookToController& controller)
{
    // The connection below is made only on the first run; a second one would navigate back twice
    // for one closeRequested.
    if (_view) {
        refresh(controller);
        return _view;
    }
    QPointer<MoveBookToController> c(&controller);
    // Closed on the next turn: the click that chose is still being delivered to the page's widgets.
    connect(
        &controller, &MoveBookToController::closeRequested, this,
        [this](const QVariant& result) { platform::state::Navigator::back(this, result); }, Qt::QueuedConnection);

    FolderPickerParts::Actions actions;
    actions.onCrumb = [c](int index) {
        if (c)
            c->goType(index);
    };
    actions.onRow = [c](int row) {
        if (!c || row < 0 || row >= c->state.categories.size())
            return;
        // Held by value, since addType() takes the name by reference and its refresh replaces
        // state.categories.
        const WriteBookBox category = c->state.categories.at(row);
        c->addType(category.name, category.id);
    };
    actions.onMove = [c] {
        if (c)
            c->move();
    };
    _parts = FolderPickerParts::build(titleFor(controller.state.toName()), std::move(actions));
    _view = _parts.view;
    refresh(controller);
    return _view;
}

void MoveBookToPage::refresh(MoveBookToController& controller)
{
    // The target is the last entry of the path, so the title changes with each level entered or
    // left.
    _parts.title->setText(titleFor(controller.state.toName()));
    _parts.crumbs->setItems(book_type_path::crumbs(controller.state.path));
    QList<FolderRow> rows;
    for (const WriteBookBox& category : std::as_const(controller.state.categories))
        rows.append({category.name, QString()});
    _parts.showRows(rows);
}
