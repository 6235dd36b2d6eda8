/*
 * Builds the page's widgets once and then keeps them in step with the controller's state.
 * buildView() makes the fixed frame: a head bar slot, the info panel, a stack for the tabs and the
 * add button. Later rebuilds return the same view after refresh(), which compares the state with
 * what was last shown and replaces the head bar or cover only when it differs. The tabs are
 * created at the first refresh that has a book and then stay. Clicks go to the controller, whose
 * update() leads back to refresh().
 */
#include "app/pages/my_book/book_detail_page.h"

#include "app/config/app_context.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/pages/my_book/book_detail_tab_pages.h"
#include "app/pages/my_book/book_form_dialog.h"
#include "app/router/page_route_observer.h"
#include "app/router/route_map.h"
#include "app/utils/tools_util.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/circle_progress_view.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/layout_slot.h"
#include "app/widgets/rounded_image_with_shadow.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_rotate_logo.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/str_util.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_image.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace book_detail_page_detail {

constexpr int kCoverWidth = 156;
constexpr int kCoverHeight = 208;

// Milliseconds since the epoch, read in the local time zone, so one instant can show as different
// days on two machines.
QString date(qint64 ms) { return StrUtil::formatDatetimeYMD(QDateTime::fromMSecsSinceEpoch(ms), u"/"_s); }

// The top byte is alpha, so a colour needs it written out: 0xFF595959 is opaque grey, while
// 0x00595959 would be invisible.
QColor commonColor(std::optional<QRgb> value, QRgb fallback) { return QColor::fromRgba(value.value_or(fallback)); }

// An empty holder without margins. Its content can be swapped through layout_slot::replace() while
// the holder keeps its place in the surrounding layout.
QWidget* makeSlot()
{
    auto* slot = new QWidget;
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    return slot;
}

} // namespace book_detail_page_detail

using namespace book_detail_page_detail;

BookDetailPage::BookDetailPage(AppContext& context, BookDetailController* controller, QWidget* parent)
    : QWidget(parent), _context(context), _tabController(new RvTabBarPageViewController)
{
    setObjectName(u"bookDetailPage"_s);
    auto* builder = RvPageBuilder<BookDetailController>::fill(this, controller, true,
                                                              [this](BookDetailController& c) { return buildView(c); });
    _builder = builder;
    // Lets the route observer call the controller's didPopNext() when a page above this one
    // closes. The destructor has to undo it.
    if (auto* c = builder->controller())
        PageRouteObserver::instance().subscribe(c, this);
    // Comes after `_builder` is set, because controller() reads that field.
    builder->ensureBuilt();
}

BookDetailPage::~BookDetailPage()
{
    // Has to come before the builder is deleted, since controller() goes through `_builder` to
    // find what to unsubscribe.
    if (auto* c = controller())
        PageRouteObserver::instance().unsubscribe(c);
    // The tab pane holds the tab controller until it goes with the builder's view.
    delete _builder;
    delete _tabController;
}

// The cast relies on the constructor having stored exactly this builder type in `_builder`.
BookDetailController* BookDetailPage::controller() const
{
    return static_cast<RvPageBuilder<BookDetailController>*>(_builder)->controller();
}

QStringList BookDetailPage::infoLines() const
{
    QStringList out;
    for (QLabel* line : _lines)
        out << line->text();
    return out;
}

QList<RightPopMenuData> BookDetailPage::menu()
{
    QPointer<BookDetailController> c(controller());
    if (!c)
        return {};
    // Turns a controller method into a menu action. The menu may still be open when the controller
    // goes, so the action checks the pointer again when it is chosen.
    auto run = [c](void (BookDetailController::*action)()) {
        return [c, action] {
            if (c)
                (c.data()->*action)();
        };
    };
    const qint64 bookId = c->state.bookId;
    // False while no book is loaded; the entry then offers to hide the volumes, and
    // hideOrShowJuan() returns without doing anything.
    const bool hidden = c->state.book && c->state.book->hideJuan;
    QList<RightPopMenuData> items;
    // The form reloads an open detail page itself after a save.
    items.append({u"修改信息"_s, menuIcon(u"edit"_s), [bookId] { editBookDialog(bookId, {}); }});
    items.append({u"全书排版"_s, menuIcon(u"format_paint"_s), run(&BookDetailController::oneKeyReformatBook)});
    // The switch entries name what a click will do, not the present state: with headerHidden true
    // the text offers to show the header.
    items.append({c->state.headerHidden ? u"显示头部"_s : u"隐藏头部"_s, menuIcon(u"visibility"_s), run(&BookDetailController::hideBookHeader)});
    // Left out when there are no graphs, since goRelationMap() would do nothing.
    if (!c->state.relations.isEmpty())
        items.append({u"角色关系图"_s, menuIcon(u"map"_s), run(&BookDetailController::goRelationMap)});
    items.append({hidden ? u"显示分卷"_s : u"隐藏分卷"_s, menuIcon(u"visibility"_s), run(&BookDetailController::hideOrShowJuan)});
    items.append({WriteSpUtil::getBookOrderDesc() ? u"顺序显示"_s : u"倒序显示"_s, menuIcon(u"sort_by_alpha"_s), run(&BookDetailController::reverseOrder)});
    items.append({u"章节排序方式"_s, menuIcon(u"sort"_s), run(&BookDetailController::chooseChapterSortType)});
    items.append({u"合并导出电子书"_s, menuIcon(u"book"_s), run(&BookDetailController::exportFullBook)});
    return items;
}

QWidget* BookDetailPage::buildView(BookDetailController& controller)
{
    // A rebuild must not create the widgets again: the tab pane holds pages with their own state,
    // and other members point into this view.
    if (_view) {
        refresh(controller);
        return _view;
    }
    QPointer<BookDetailController> c(&controller);
    _headSlot = makeSlot();

    // The sync button outlives head bar rebuilds, so a turning logo keeps turning.
    _logo = new VnRotateLogo(controller.rotateLogo());
    VnHeadButtonOptions sync;
    sync.size = QSize(32, 32);
    sync.onTap = [c] {
        if (c)
            c->syncByHand();
    };
    _sync = new VnHeadButton(_logo, sync, this);
    _sync->setObjectName(u"syncButton"_s);
    _sync->setAccessibleName(u"同步"_s);

    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* scroll = new QScrollArea;
    scroll->setFixedWidth(kPanelWidth);
    scroll->setFrameShape(QFrame::NoFrame);
    // The panel takes the scroll area's width, so the wrapped lines break within it and only the
    // height scrolls. That is why the horizontal bar can be off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = new QWidget;
    panel->setObjectName(u"bookInfoPanel"_s);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    _coverSlot = makeSlot();
    _coverSlot->setFixedSize(kCoverWidth, kCoverHeight);
    column->addWidget(_coverSlot, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    const QColor text = book_detail_page_detail::commonColor(RvThemeManager::getCommonConfig().contentTextColor, 0xFF595959);
    // The count has to match the list of texts in refreshPanel(), which is read by label index: an
    // eighth label here would read past its end.
    for (int i = 0; i < 7; ++i) {
        auto* line = new QLabel;
        // Author and labels are the author's own text: shown as typed, never as markup.
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, text);
        line->setPalette(palette);
        _lines << line;
        column->addWidget(line);
    }
    column->addStretch(1);
    scroll->setWidget(panel);
    _panel = scroll;
    row->addWidget(_panel);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(u"color: #e8e8e8;"_s);
    _divider = divider;
    row->addWidget(_divider);

    _tabStack = new QStackedWidget;
    // As the first page added, this ring is what the stack shows until ensureTabs() adds the tabs
    // and switches to them. Without a book it stays.
    auto* loading = new QWidget;
    auto* centre = new QVBoxLayout(loading);
    auto* ring = new CircleProgressView(25, book_detail_page_detail::commonColor(RvThemeManager::getCommonConfig().primaryColor, 0xFF40A9FF),
                                        QColor(0xFFE8E8E8));
    ring->setFixedSize(36, 36);
    centre->addWidget(ring, 0, Qt::AlignCenter);
    _tabStack->addWidget(loading);
    row->addWidget(_tabStack, 1);

    auto* add = new FloatingAddButton(u"新建"_s);
    connect(add, &QAbstractButton::clicked, this, [c] {
        if (!c)
            return;
        // The tab is looked at on each click. refresh() shows the button only on the chapter and
        // outline tabs, so the other branch means the outline tab.
        if (c->state.tabIndex == BookDetailController::kChapterTab)
            c->addMenu();
        else
            c->addGang([](qint64) {});
    });
    _add = add;

    VnScaffoldOptions scaffold;
    scaffold.headBar = _headSlot;
    scaffold.body = body;
    scaffold.floatingButton = _add;
    _view = new VnScaffold(scaffold);
    // Fills the widgets before the view is handed over, so it first appears with the current state
    // and not with empty labels.
    refresh(controller);
    return _view;
}

void BookDetailPage::refresh(BookDetailController& controller)
{
    const BookDetailState& state = controller.state;
    refreshHeadBar(controller);
    refreshPanel(controller);
    // Batch mode hides the panel too, without touching headerHidden, so the user's own choice is
    // back in force when the mode ends.
    const bool showPanel = !state.headerHidden && !state.batchMode;
    _panel->setVisible(showPanel);
    _divider->setVisible(showPanel);
    if (state.book)
        ensureTabs(controller);
    // Only a tab chosen by the controller moves the pane; the user's own taps are under way.
    if (_tabs && _tabShown != state.tabIndex) {
        // Recorded before the jump. Should the jump report a tab change, changeTab() rebuilds the
        // page and comes back here, and must then find nothing left to move.
        _tabShown = state.tabIndex;
        // After a tap the pane is already on the new tab and only the record was behind, so there
        // is no jump.
        if (_tabs->currentIndex() != state.tabIndex)
            _tabController->jumpToPage(state.tabIndex);
    }
    const bool onAddTab = state.tabIndex == BookDetailController::kChapterTab || state.tabIndex == BookDetailController::kGangTab;
    const bool addShown = onAddTab && !state.batchMode && state.book.has_value();
    _add->setVisible(addShown);
    if (addShown)
        _add->raise();
}

void BookDetailPage::refreshHeadBar(BookDetailController& controller)
{
    _logo->setShowDot(controller.showSyncDot());
    // Only starts the logo; stopping is done in the controller's setSpinning().
    if (controller.isSyncSpinning())
        controller.rotateLogo()->start();
    // The flag tells a missing book from one with an empty name: {false, ""} gives a bar without
    // actions, {true, ""} one with search and menu. Other changes to the book leave the bar alone.
    const std::pair<bool, QString> shown{controller.state.book.has_value(),
                                         controller.state.book ? controller.state.book->name : QString()};
    if (_headShown == shown)
        return;
    _headShown = shown;
    // The sync button moves into the new bar; the old bar goes with everything else it holds.
    _sync->setParent(this);
    _sync->hide();

    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(4);
    auto* name = new RvAppBarTitle(shown.second, Qt::AlignCenter, 0, 18);
    name->setTextColor(Qt::white);
    titleRow->addWidget(name);
    titleRow->addWidget(_sync);
    // Changing the parent hides a widget, and it was hidden explicitly above as well. Without this
    // call the button would be missing after the bar is rebuilt.
    _sync->show();

    RvHeadBarOptions head;
    head.titleWidget = title;
    head.actions = QList<QWidget*>{};
    if (shown.first) {
        const qint64 bookId = controller.state.bookId;
        const QString bookName = shown.second;
        VnHeadButtonOptions search;
        search.tooltip = u"全书搜索"_s;
        // Copying the name is enough, because a changed name builds a new bar and with it a new
        // search button.
        search.onTap = [bookId, bookName] { RouteMap::goGlobalSearchPage(bookId, bookName); };
        auto* searchButton = new VnHeadButton(new VnSvgImage(u"assets/images/svg/ic_svg_search.svg"_s, Qt::white, 20), search);
        // The entries follow the state at each opening.
        VnHeadButtonOptions more;
        more.tooltip = u"更多"_s;
        more.size = QSize(32, 32);
        QPointer<BookDetailPage> self(this);
        more.onTap = [self] {
            // The offset is the button's lower left corner, so the menu opens below it: (0, 32) at
            // a height of 32.
            if (self && self->_more)
                showRightPop(self->_more, QPointF(0, self->_more->height()), self->menu());
        };
        _more = new VnHeadButton(new VnSvgImage(u"assets/images/svg/ic_svg_more.svg"_s, Qt::white, 20), more);
        head.actions = QList<QWidget*>{searchButton, _more};
    } else {
        // The previous button goes with the old bar, so the pointer must not keep referring to it.
        _more = nullptr;
    }
    layout_slot::replace(_headSlot->layout(), new RvHeadBar(head));
}

void BookDetailPage::refreshPanel(BookDetailController& controller)
{
    const BookDetailState& state = controller.state;
    // Without a book an empty record stands in, so each of the seven lines still gets a text.
    const WriteBookBox book = state.book.value_or(WriteBookBox{});
    // The image widget is replaced only when the path differs, so an ordinary rebuild, such as one
    // for the sync mark, does not load the picture again.
    if (_coverShown != state.coverPath) {
        RvImageOptions cover;
        cover.imageType = ImageType::file;
        cover.width = kCoverWidth;
        cover.height = kCoverHeight;
        cover.radius = 4;
        cover.errorImage = RoundedImageWithShadow::kDefaultCover;
        cover.placeholder = cover.errorImage;
        auto* image = new RvImage(state.coverPath, cover);
        image->setFixedSize(kCoverWidth, kCoverHeight);
        layout_slot::replace(_coverSlot->layout(), image);
        _coverShown = state.coverPath;
    }
    const QString label = book.label.value_or(QString());
    // In the order of the labels in `_lines`, which infoLines() also returns.
    const QStringList texts{
        u"分卷： "_s + QString::number(book.juanCount) + u"卷"_s,
        u"章节： "_s + QString::number(book.chapterCount) + u"章"_s,
        u"作者： "_s + book.author.value_or(QString()),
        u"字数： "_s + RecordHelpers::getCount(book),
        u"创建： "_s + date(book.createTime),
        u"修改： "_s + (state.book ? Tools::updateTimeText(book.updateTime, date(book.updateTime)) : date(0)),
        u"标签： "_s + (label.isEmpty() ? u"无"_s : label),
    };
    for (int i = 0; i < _lines.size(); ++i)
        _lines.at(i)->setText(texts.at(i));
}

// Strictly less: at exactly kScrollableBelow the tabs do not scroll.
bool BookDetailPage::tabsScroll() const { return width() < kScrollableBelow; }

void BookDetailPage::ensureTabs(BookDetailController& controller)
{
    if (_tabs)
        return;
    QPointer<BookDetailController> c(&controller);
    RvTabBarPageViewOptions options;
    for (const QString& title : BookDetailTabPages::titles())
        options.tabs.append(TabDataEntity{title, 0, true, std::nullopt, std::nullopt});
    for (int i = 0; i < options.tabs.size(); ++i) {
        QWidget* page = BookDetailTabPages::build(i, _context, controller.state.bookId);
        // A tab without a page gets an empty view. Skipping it would shift the later pages against
        // their titles, and the indexes passed to changeTab() would no longer fit.
        options.pages.append(page ? page : new RvEmptyView);
    }
    // Set before the pane is created so that it opens on the wanted tab, for example 1 for the
    // outline. With `_tabShown` set to the same value, refresh() sees no difference and makes no
    // jump.
    _tabController->currentIndex = controller.state.tabIndex;
    _tabShown = controller.state.tabIndex;
    options.controller = _tabController;
    options.indicatorSize = TabBarIndicatorSize::label;
    options.isScrollable = tabsScroll();
    options.onTabChanged = [c](int index, const TabDataEntity&) {
        if (c)
            c->changeTab(index);
    };
    _tabs = new RvTabBarPageView(options);
    _tabStack->addWidget(_tabs);
    _tabStack->setCurrentWidget(_tabs);
}

void BookDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before a book is loaded and the tabs exist. Nothing is lost then, as
    // ensureTabs() reads the width itself.
    if (_tabs)
        _tabs->setScrollable(tabsScroll());
}
