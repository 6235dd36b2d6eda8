/*
 * Builds the shelf's widgets once and afterwards only refills them from the controller's state.
 * Data flows from the state through refresh() into the notice, the path, the grid's model and the
 * choice between grid and empty view. Clicks flow back as controller calls: a category card enters
 * its level, a book card opens the book, and right clicks show menus whose entries call the
 * controller. The callbacks that reach the controller hold it through a QPointer and do nothing
 * once it is gone.
 */
#include "app/pages/my_book/my_book_page.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/book_cover_cache.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/home/home_sync_button.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_notice_view.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace my_book_page_detail {

// The empty view that also answers a right click with the add menu.
class ShelfEmptyView : public RvEmptyView {
public:
    ShelfEmptyView(std::function<void(QPoint)> onRightClick) : _onRightClick(std::move(onRightClick)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Other buttons are ignored. The position is in this view's own coordinates, which is why
        // the page opens the menu relative to _empty.
        if (event->button() == Qt::RightButton)
            _onRightClick(event->position().toPoint());
    }

private:
    std::function<void(QPoint)> _onRightClick;
};

} // namespace my_book_page_detail

using namespace my_book_page_detail;

MyBookPage::MyBookPage(AppContext& context, MyBookController* controller, QWidget* parent)
    : QWidget(parent), _context(context)
{
    setObjectName(u"myBookPage"_s);
    _builder = RvPageBuilder<MyBookController>::fill(this, controller ? controller : new MyBookController, true,
                                                     [this](MyBookController& c) { return buildView(c); });
    _builder->ensureBuilt();
}

MyBookController* MyBookPage::controller() const
{
    // The cast relies on the constructor having stored a builder of exactly this type.
    return static_cast<RvPageBuilder<MyBookController>*>(_builder)->controller();
}

QList<RightPopMenuData> MyBookPage::cardMenu(const WriteBookBox& record)
{
    QPointer<MyBookController> c(controller());
    // Wraps an action for use as a menu entry: the entry keeps a weak pointer and skips the action
    // if the controller was destroyed while the menu was open.
    auto run = [c](std::function<void(MyBookController&)> action) {
        return [c, action = std::move(action)] {
            if (c)
                action(*c);
        };
    };
    // Each entry that needs the record captures its own copy, so it does not depend on the
    // caller's reference or on the model, whose rows may be replaced before the entry is chosen.
    // The copy also means that the top label and the choice between book and category actions
    // reflect the moment the menu was made.
    const WriteBookBox r = record;
    return {
        {u"编辑"_s, {}, run([r](MyBookController& c) { r.isType ? c.editBookType(r) : c.editBook(r); })},
        {u"移动到分类"_s, {}, run([r](MyBookController& c) { c.moveTo(r); })},
        {r.isTop ? u"取消置顶"_s : u"置顶"_s, {}, run([r](MyBookController& c) { c.topBook(r.id); })},
        {u"排序"_s, {}, run([](MyBookController& c) { c.bookSort(); })},
        {u"详细信息"_s, {}, run([r](MyBookController& c) { c.showBookDetailInfo(r); })},
        {u"删除"_s, {}, run([r](MyBookController& c) { r.isType ? c.deleteBookType(r) : c.deleteBook(r); })},
    };
}

QList<RightPopMenuData> MyBookPage::emptyMenu()
{
    QPointer<MyBookController> c(controller());
    return {
        {u"新建作品"_s, {}, [c] { if (c) c->addBook(); }},
        {u"新建分类"_s, {}, [c] { if (c) c->addBookType(); }},
    };
}

QWidget* MyBookPage::buildHeadBar(MyBookController& controller)
{
    VnHeadButtonOptions search;
    search.tooltip = u"全局搜索"_s;
    search.onTap = [] { RouteMap::goGlobalSearchPage(); };
    auto* searchButton = new VnHeadButton(new VnSvgImage(u"assets/images/svg/ic_svg_search.svg"_s, Qt::white, 20), search);

    QPointer<MyBookController> c(&controller);
    MoreButtonOptions moreOptions;
    moreOptions.moreWidget = new VnSvgImage(u"assets/images/svg/ic_svg_more.svg"_s, Qt::white, 20);
    moreOptions.tooltip = u"更多"_s;
    auto* moreButton = createMoreButton({{u"作品排序"_s, {}, [c] { if (c) c->bookSort(); }},
                                         {u"导入作品"_s, {}, [c] { if (c) c->importBook(); }}},
                                        moreOptions);

    RvHeadBarOptions head;
    head.showBack = false;
    // The sync button receives the address of a member of the controller, so that pointer is valid
    // only as long as the controller lives.
    head.actions = QList<QWidget*>{new HomeSyncButton(_context, &controller.rotateController), searchButton, moreButton};
    return new RvHeadBar(head);
}

QWidget* MyBookPage::buildView(MyBookController& controller)
{
    // Later runs must stop here: going on would create a second set of widgets and overwrite the
    // pointers to those on show.
    if (_view) {
        refresh(controller);
        return _view;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 0);
    column->setSpacing(10);
    _noticeSlot = new QWidget;
    auto* noticeLayout = new QVBoxLayout(_noticeSlot);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_noticeSlot);

    QPointer<MyBookController> c(&controller);
    _crumbs = book_type_path::newCrumbs([c](int index) {
        if (c)
            c->goType(index);
    });
    column->addWidget(_crumbs);

    // The cache works in device pixels: with a ratio of 2, both sides of the cover size are
    // doubled. The ratio is read once, when the view is built.
    _covers = new BookCoverCache(QSize(BookCardDelegate::kCardWidth, BookCardDelegate::kCoverHeight) * devicePixelRatioF(), this);
    _model = new BookGridModel(this);
    _grid = new BookCardGrid(_model, _covers);
    connect(_grid, &BookCardGrid::cardClicked, this, [this, c](int row) {
        if (!c)
            return;
        // Kept as a value because addType() reloads the level, which leads to new records in the
        // model.
        const WriteBookBox record = _model->recordAt(row);
        if (record.isType)
            c->addType(record.name, record.id);
        else
            c->openBook(record);
    });
    connect(_grid, &BookCardGrid::continueClicked, this, [this, c](int row) {
        if (c)
            c->onContinue(_model->recordAt(row));
    });
    connect(_grid, &BookCardGrid::cardMenuRequested, this, [this](int row, QPoint pos) {
        // The row is turned into its record when the menu is requested, so the entries stay bound
        // to that record and not to a row number.
        showRightPop(_grid->viewport(), pos, cardMenu(_model->recordAt(row)));
    });
    connect(_grid, &BookCardGrid::emptyMenuRequested, this,
            [this](QPoint pos) { showRightPop(_grid->viewport(), pos, emptyMenu()); });
    // The lambda reads _empty through this when the click arrives; by then the assignment on this
    // line is done.
    _empty = new ShelfEmptyView([this](QPoint pos) { showRightPop(_empty, pos, emptyMenu()); });
    _levelStack = new QStackedWidget;
    _levelStack->addWidget(_grid);
    _levelStack->addWidget(_empty);
    // The stretch of 1 gives the height left over by the notice and the path to the grid or empty
    // view.
    column->addWidget(_levelStack, 1);

    auto* add = new FloatingAddButton(u"新建作品/分类"_s);
    connect(add, &QAbstractButton::clicked, this, [c] {
        if (c)
            c->onAddTap();
    });
    _add = add;

    VnScaffoldOptions scaffold;
    scaffold.headBar = buildHeadBar(controller);
    scaffold.body = body;
    scaffold.floatingButton = _add;
    _view = new VnScaffold(scaffold);

    refresh(controller);
    return _view;
}

void MyBookPage::showNotice(MyBookController& controller)
{
    const QString text = controller.state.notice.value_or(QString());
    // Returns if the text is unchanged and a bar exists exactly when there is text. At the start
    // both are absent, so nothing is built. A first text "A" differs from the stored one and
    // creates a bar; the next refresh with "A" keeps that same bar. A missing notice and one with
    // empty content are treated alike.
    if (text == _noticeText && (_notice != nullptr) == !text.isEmpty())
        return;
    _noticeText = text;
    // Deleting the widget also takes it out of the slot's layout, so the slot holds at most one
    // bar. A null pointer is harmless here.
    delete _notice;
    _notice = nullptr;
    if (text.isEmpty())
        return;
    QPointer<MyBookController> c(&controller);
    _notice = new RvNoticeView(text, [c] {
        if (c)
            c->closeNotice();
    });
    _noticeSlot->layout()->addWidget(_notice);
}

void MyBookPage::refresh(MyBookController& controller)
{
    showNotice(controller);
    _crumbs->setItems(book_type_path::crumbs(controller.state.path));
    _model->setRecords(controller.state.records, controller.state.coverPath);
    // The cast gives both branches the common type QWidget*; the two widget classes alone offer
    // none to the conditional operator.
    _levelStack->setCurrentWidget(controller.state.records.isEmpty() ? static_cast<QWidget*>(_empty) : _grid);
}
