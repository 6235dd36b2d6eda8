#include "app/pages/my_book/move_book_to_page.h"

#include "app/pages/my_book/folder_row_list.h"
#include "app/pages/my_book/move_book_to_controller.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/vn_scaffold.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "platform/state/navigator.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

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
    return static_cast<RvPageBuilder<MoveBookToController>*>(_builder)->controller();
}

QString MoveBookToPage::titleFor(const QString& toName)
{
    return u"移动到“"_s + toName + u"”"_s;
}

QWidget* MoveBookToPage::buildView(MoveBookToController& controller)
{
    if (_view) {
        refresh(controller);
        return _view;
    }
    QPointer<MoveBookToController> c(&controller);
    // Closed on the next turn: the click that chose is still being delivered to the page's widgets.
    connect(
        &controller, &MoveBookToController::closeRequested, this,
        [this](const QVariant& result) { platform::state::Navigator::back(this, result); }, Qt::QueuedConnection);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    _crumbs = book_type_path::newCrumbs([c](int index) {
        if (c)
            c->goType(index);
    });
    _crumbs->setContentsMargins(16, 0, 16, 0);
    column->addWidget(_crumbs);
    _list = new FolderRowList;
    connect(_list, &FolderRowList::rowClicked, this, [c](int row) {
        if (!c || row < 0 || row >= c->state.categories.size())
            return;
        const WriteBookBox category = c->state.categories.at(row);
        c->addType(category.name, category.id);
    });
    _empty = new RvEmptyView;
    _stack = new QStackedWidget;
    _stack->addWidget(_list);
    _stack->addWidget(_empty);
    column->addWidget(_stack, 1);

    auto* move = new FloatingAddButton(u"移动到这里"_s, FloatingAddButton::Glyph::check);
    connect(move, &QAbstractButton::clicked, this, [c] {
        if (c)
            c->move();
    });
    _move = move;

    RvHeadBarOptions head;
    head.titleText = titleFor(controller.state.toName());
    auto* headBar = new RvHeadBar(head);
    _title = qobject_cast<RvAppBarTitle*>(headBar->titleWidget());
    VnScaffoldOptions scaffold;
    scaffold.headBar = headBar;
    scaffold.body = body;
    scaffold.floatingButton = _move;
    _view = new VnScaffold(scaffold);
    refresh(controller);
    return _view;
}

void MoveBookToPage::refresh(MoveBookToController& controller)
{
    _title->setText(titleFor(controller.state.toName()));
    _crumbs->setItems(book_type_path::crumbs(controller.state.path));
    QList<FolderRow> rows;
    for (const WriteBookBox& category : std::as_const(controller.state.categories))
        rows.append({category.name, QString()});
    _list->rowModel()->setRows(rows);
    _stack->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget*>(_empty) : _list);
}
