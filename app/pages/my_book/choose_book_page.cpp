/*
 * Draws the picker's state and turns clicks into controller calls. The builder calls buildView,
 * which makes the widgets the first time and later only refills them from the state. Crumb and
 * category clicks change the level in the controller, while a chosen book comes back as its
 * closeRequested signal, which leaves the page with the book as result.
 */
#include "app/pages/my_book/choose_book_page.h"

#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/book_cover_cache.h"
#include "app/pages/my_book/choose_book_controller.h"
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

ChooseBookPage::ChooseBookPage(ChooseBookController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"chooseBookPage"_s);
    _builder = RvPageBuilder<ChooseBookController>::fill(this, controller ? controller : new ChooseBookController, true,
                                                         [this](ChooseBookController& c) { return buildView(c); });
    // Built now, so that grid(), crumbs() and emptyView() have widgets to return as soon as the
    // page is constructed.
    _builder->ensureBuilt();
}

ChooseBookController* ChooseBookPage::controller() const
{
    // The field has the base type, which keeps the template out of the header; the cast holds
    // because the constructor sets the field with exactly this type.
    return static_cast<RvPageBuilder<ChooseBookController>*>(_builder)->controller();
}

QWidget* ChooseBookPage::buildView(ChooseBookController& controller)
{
    // Later builds must stop here: connecting closeRequested a second time would navigate back
    // twice for one choice.
    if (_view) {
        refresh(controller);
        return _view;
    }
    // The click handlers hold a guarded pointer, so a click after the controller is gone does
    // nothing.
    QPointer<ChooseBookController> c(&controller);
    // Closed on the next turn: the click that chose is still being delivered to the page's widgets.
    connect(
        &controller, &ChooseBookController::closeRequested, this,
        [this](const QVariant& result) { platform::state::Navigator::back(this, result); }, Qt::QueuedConnection);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 0);
    column->setSpacing(10);
    _crumbs = book_type_path::newCrumbs([c](int index) {
        if (c)
            c->goType(index);
    });
    column->addWidget(_crumbs);

    // The shelf's cards without their menu and "继续码字"; names in two lines and a lower folder tile.
    BookCardStyle style;
    style.moreButton = false;
    style.continueButton = false;
    style.nameLines = 2;
    style.categoryHeight = 162;
    style.bottomSpace = 0;
    // The size is given in device pixels: at a ratio of 1.5, 100 units of card width become 150
    // pixels.
    _covers = new BookCoverCache(QSize(BookCardDelegate::kCardWidth, BookCardDelegate::kCoverHeight) * devicePixelRatioF(),
                                 this);
    _model = new BookGridModel(this);
    _grid = new BookCardGrid(_model, _covers, style);
    connect(_grid, &BookCardGrid::cardClicked, this, [this, c](int row) {
        if (!c)
            return;
        // Taken as a copy, because addType reloads the rows and the model's records may be
        // replaced while this handler still runs.
        const WriteBookBox record = _model->recordAt(row);
        if (record.isType)
            c->addType(record.name, record.id);
        else
            c->onBookChosen(record);
    });
    _empty = new RvEmptyView;
    _stack = new QStackedWidget;
    _stack->addWidget(_grid);
    _stack->addWidget(_empty);
    column->addWidget(_stack, 1);

    RvHeadBarOptions head;
    head.titleText = u"选择作品"_s;
    VnScaffoldOptions scaffold;
    scaffold.headBar = new RvHeadBar(head);
    scaffold.body = body;
    _view = new VnScaffold(scaffold);
    refresh(controller);
    return _view;
}

void ChooseBookPage::refresh(ChooseBookController& controller)
{
    _crumbs->setItems(book_type_path::crumbs(controller.state.path));
    _model->setRecords(controller.state.rows, controller.state.coverPath);
    _stack->setCurrentWidget(controller.state.rows.isEmpty() ? static_cast<QWidget*>(_empty) : _grid);
}
