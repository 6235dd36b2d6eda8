/*
 * Shows one book's volumes as rows and leaves the page with the one clicked. The widgets are made
 * on the first build and refilled from the controller's state on later ones. A click travels as a
 * row index to the controller, whose closeRequested signal then takes the page back through the
 * navigator.
 */
#include "app/pages/my_book/choose_juan_page.h"

#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/choose_juan_controller.h"
#include "app/pages/my_book/folder_row_list.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "platform/state/navigator.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChooseJuanPage::ChooseJuanPage(ChooseJuanController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"chooseJuanPage"_s);
    _builder = RvPageBuilder<ChooseJuanController>::fill(this, controller ? controller : new ChooseJuanController, true,
                                                         [this](ChooseJuanController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

ChooseJuanController* ChooseJuanPage::controller() const
{
    // Valid as long as the constructor stays the one place that sets `_builder`, since it stores
    // this same builder type.
    return static_cast<RvPageBuilder<ChooseJuanController>*>(_builder)->controller();
}

QWidget* ChooseJuanPage::buildView(ChooseJuanController& controller)
{
    // Returning here keeps a rebuild from making a second set of widgets and a second
    // closeRequested connection.
    if (_view) {
        refresh(controller);
        return _view;
    }
    QPointer<ChooseJuanController> c(&controller);
    // Closed on the next turn: the click that chose is still being delivered to the page's widgets.
    connect(
        &controller, &ChooseJuanController::closeRequested, this,
        [this](const QVariant& result) { platform::state::Navigator::back(this, result); }, Qt::QueuedConnection);
    _list = new FolderRowList;
    connect(_list, &FolderRowList::rowClicked, this, [c](int row) {
        // The index belongs to the rows as last drawn, so it is checked against the volumes held
        // now: with three volumes, rows 0 to 2 pass and row 3 is ignored.
        if (c && row >= 0 && row < c->state.volumes.size())
            c->onJuanChosen(c->state.volumes.at(row));
    });
    _empty = new RvEmptyView;
    _stack = new QStackedWidget;
    _stack->addWidget(_list);
    _stack->addWidget(_empty);

    RvHeadBarOptions head;
    head.titleText = u"选择分卷"_s;
    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = _stack;
    _view = new VnScaffold(scaffold);
    refresh(controller);
    return _view;
}

void ChooseJuanPage::refresh(ChooseJuanController& controller)
{
    QList<FolderRow> rows;
    // Rows are added in the volumes' order, without skipping one, because the click handler uses
    // the row number as an index into the same list. as_const keeps the loop from detaching the
    // shared list.
    for (const WriteJuanBox& volume : std::as_const(controller.state.volumes))
        rows.append({volume.name, RecordHelpers::getCount(volume)});
    _list->rowModel()->setRows(rows);
    _stack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget*>(_empty) : _list);
}
