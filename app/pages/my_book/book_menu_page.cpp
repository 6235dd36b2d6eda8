/*
 * Shows a book's volumes and chapters as a tree and turns clicks, keys and menu entries into calls
 * on a shared controller. The controller changes its state and signals an update, and refresh then
 * brings the rows, the open volumes, the empty text and the batch bar in line with that state. The
 * host supplies the book, the colours and the callbacks that open chapters; replacing it reloads
 * the tree when the book differs. Loads started by the constructor or a host change wait for the
 * event loop. Menus keep copies of the records, because a reload replaces the originals.
 */
#include "app/pages/my_book/book_menu_page.h"

#include "app/database/db_manager/data_access_context.h"
#include "app/pages/my_book/book_detail/shared_tab_controller.h"
#include "app/pages/my_book/book_detail/side_list_parts.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_menu_row_delegate.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_small_btn.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace book_menu_page_detail {

// Free space below the last row, so the last chapter need not sit on the bottom edge.
constexpr int kFreeBelow = 100;
constexpr int kTopRowSpace = 12;

// The number is read as ARGB, so the leading FF makes the fallback opaque: 0xFF262626 is a solid
// dark grey.
QColor themeText() { return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626)); }

// The tree: rows painted by the delegate, no branch decoration of its own (the delegate draws
// the arrow), the always-visible thin scroll bar, free space below the last row, the row width
// and the application's font handed to the delegate so heights follow them, and right clicks and
// Enter handed to the page.
class TreeView : public QTreeView {
public:
    // The index is invalid when the click hit no row; the page then shows the general menu.
    std::function<void(const QModelIndex&, QPoint)> onContextMenu;
    std::function<void(const QModelIndex&)> onEnter;
    // Not owned. Null until the page sets it after construction, which is why the font and resize
    // handlers test it.
    BookMenuRowDelegate* rows = nullptr;

    explicit TreeView(QWidget* parent = nullptr) : QTreeView(parent)
    {
        setHeaderHidden(true);
        setIndentation(0);
        setRootIsDecorated(false);
        // Stops folding by the user inside the view only. Volumes open and close through the
        // expand flag in the controller's state, which syncExpansion applies with setExpanded, and
        // that call works regardless of this setting.
        setItemsExpandable(false);
        setExpandsOnDoubleClick(false);
        setUniformRowHeights(false);
        side_list_parts::setUpSideList(*this, u"QTreeView"_s);
        // A widget under a style sheet gets no font event when the application's font changes:
        // the application's signal tells it.
        connect(qApp, &QGuiApplication::fontChanged, this, [this](const QFont& font) {
            if (!rows)
                return;
            rows->setBaseFont(font);
            // Scheduled, not run at once, so several changes before the next event loop pass cost
            // a single layout.
            scheduleDelayedItemsLayout();
        });
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        const auto [index, at] = side_list_parts::contextMenuTarget(*this, *event);
        if (onContextMenu)
            onContextMenu(index, at);
        // An ignored event would travel on to the page, whose own contextMenuEvent would open the
        // general menu as well.
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
        // The page treats these keys like a tap, so a volume folds and a chapter opens or, in
        // batch mode, flips its choice. The key then stops here; without a current row it takes
        // QTreeView's normal path.
        if (enter && currentIndex().isValid() && onEnter) {
            onEnter(currentIndex());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTreeView::resizeEvent(event);
        // Row heights depend on the width, not on the height, so a resize that leaves the
        // viewport's width alone needs no new layout.
        if (rows && viewport()->width() != _laidOutWidth) {
            _laidOutWidth = viewport()->width();
            rows->setRowWidth(_laidOutWidth);
            scheduleDelayedItemsLayout();
        }
    }
    // Laying out the rows asks for the view's item option once per row (style, palette, font,
    // locale); within one layout it does not change, so it is made once.
    void initViewItemOption(QStyleOptionViewItem* option) const override
    {
        // Outside a layout the option is built afresh on each call, so painting picks up a changed
        // palette or style.
        if (_layouts == 0) {
            QTreeView::initViewItemOption(option);
            return;
        }
        if (!_layoutOption) {
            _layoutOption.emplace();
            QTreeView::initViewItemOption(&*_layoutOption);
        }
        *option = *_layoutOption;
    }
    void doItemsLayout() override
    {
        const Layout layout(*this);
        QTreeView::doItemsLayout();
    }
    void updateGeometries() override
    {
        // Marked here too, because this also runs apart from doItemsLayout, for instance on a
        // resize. Called from inside a layout, it only raises the count and the option made so far
        // is kept.
        const Layout layout(*this);
        QTreeView::updateGeometries();
        QAbstractItemModel* m = model();
        if (!m || m->rowCount() == 0)
            return;
        // Goes down to the lowest row on show: the last volume itself when it is closed or empty,
        // otherwise its last chapter.
        QModelIndex last = m->index(m->rowCount() - 1, 0);
        while (isExpanded(last) && m->rowCount(last) > 0)
            last = m->index(m->rowCount(last) - 1, 0, last);
        // visualRect is relative to the viewport, so the scrolled distance is added back. With 900
        // px of rows scrolled by 200, the last bottom is 699 and 699 + 1 + 200 gives 900; a
        // viewport of 600 then gets the range 0 to 400, the last 100 being the free space. When
        // everything fits, max keeps the range at 0.
        const int content = visualRect(last).bottom() + 1 + verticalOffset();
        verticalScrollBar()->setRange(0, std::max(0, content + kFreeBelow - viewport()->height()));
    }

private:
    // Marks a layout while it runs (they nest); the item option made in it goes with the outermost.
    class Layout {
    public:
        // The view is const here because initViewItemOption is const as well; the counter and the
        // cached option are mutable for that reason.
        explicit Layout(const TreeView& view) : _view(view) { ++_view._layouts; }
        ~Layout()
        {
            if (--_view._layouts == 0)
                _view._layoutOption.reset();
        }

    private:
        const TreeView& _view;
    };

    // No real width equals -1, so the first resize with a delegate set hands the width over.
    int _laidOutWidth = -1;
    mutable int _layouts = 0;
    mutable std::optional<QStyleOptionViewItem> _layoutOption;
};

} // namespace book_menu_page_detail

using namespace book_menu_page_detail;

// The tree, the delegate and the batch bar have to exist before applyHost and refresh, which use
// them without a null check. The controller may be null: the page then shows an empty tree and its
// actions do nothing.
BookMenuPage::BookMenuPage(BookMenuHost host, BookMenuController* offered, QWidget* parent)
    : QWidget(parent), _host(std::move(host)), _controller(shared_tab_controller::hold<BookMenuController>(offered))
{
    setObjectName(u"bookMenuPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (isSideTab())
        column->addWidget(buildTopRow());

    _model = new BookMenuTreeModel(_controller, _host.settings, this);
    _delegate = new BookMenuRowDelegate(isSideTab(), this);
    auto* tree = new TreeView;
    // The view gets the delegate twice: as its own type here, for font and row width, and through
    // setItemDelegate below, for painting.
    tree->rows = _delegate;
    tree->setModel(_model);
    tree->setItemDelegate(_delegate);
    tree->onContextMenu = [this](const QModelIndex& index, QPoint at) {
        if (index.isValid())
            openRowMenu(index, at);
        else
            showRightPop(_tree->viewport(), at, emptyMenu());
    };
    tree->onEnter = [this](const QModelIndex& index) { tap(index); };
    _delegate->onTap = [this](const QModelIndex& index) { tap(index); };
    _delegate->onMore = [this](const QModelIndex& index, QPoint at) { openRowMenu(index, at); };
    _tree = tree;

    auto* empty = new RvEmptyView(kEmptyText);
    _empty = empty;
    _body = new QStackedWidget;
    _body->addWidget(_tree);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);
    column->addWidget(buildBatchBar());

    applyHost();
    if (_controller) {
        _controller->bookId = _host.bookId;
        // A load sends treeLoaded just before its update, so the flag is already set when refresh
        // decides between the tree and the empty text. Until then an empty list means not loaded
        // yet, not a book without volumes.
        connect(_controller, &BookMenuController::treeLoaded, this, [this] { _loaded = true; });
        connect(_controller, &platform::state::Controller::updated, this, &BookMenuPage::refresh);
    }
    // Shows at once what a controller shared with another page may already hold, before this
    // page's own load.
    refresh();
    // The tree loads after the first frame.
    QTimer::singleShot(0, this, &BookMenuPage::reload);
}

BookMenuPage::~BookMenuPage()
{
    // Pairs with the hold in the constructor; each page has to give back the controller it took
    // exactly once.
    shared_tab_controller::release<BookMenuController>(_controller);
}

QWidget* BookMenuPage::buildTopRow()
{
    const QColor text = _host.textColor.value_or(themeText());
    RvOutlineButtonStyle style = side_list_parts::buttonStyle(text, u"快捷键：Ctrl+N"_s);
    // The button callbacks hold a guarded pointer, so one that runs after the page is gone does
    // nothing.
    QPointer<BookMenuPage> self(this);
    _addChapter = new RvOutlineButton(u"新建章"_s, [self] {
        if (self && self->_controller)
            self->_controller->addChapter(self->newChapterCallback());
    }, style);
    style.tooltip = u"快捷键：Ctrl+J"_s;
    _addJuan = new RvOutlineButton(u"新建卷"_s, [self] {
        if (self && self->_controller)
            self->_controller->addJuan();
    }, style);
    VnHeadButtonOptions locate;
    locate.tooltip = u"定位到当前章节"_s;
    locate.onTap = [self] {
        // The chapter is read at the click, so the button follows the host's latest chapter and
        // not the one open when the row was built.
        if (self && self->_host.editChapterId)
            self->locationEditChapter(*self->_host.editChapterId);
    };
    _locate = new VnHeadButton(
        new VnSvgImage(u"assets/images/svg/ic_svg_location.svg"_s, ThemeUtils::withOpacity(text, 0.6), 20), locate);

    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, kTopRowSpace, 12, kTopRowSpace);
    line->setSpacing(8);
    line->addWidget(_addChapter);
    line->addWidget(_addJuan);
    line->addWidget(_locate);
    line->addStretch(1);
    // A narrow side bar scrolls the row sideways.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(row);
    // With the vertical bar off, the area takes the full height the row asks for; a lower one
    // would cut the buttons with no way to scroll to the rest.
    scroll->setFixedHeight(row->sizeHint().height());
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    return scroll;
}

QWidget* BookMenuPage::buildBatchBar()
{
    auto* bar = new QFrame;
    bar->setObjectName(u"bookMenuBatchBar"_s);
    const QString fill = ThemeUtils::isDarkMode() ? u"#000000"_s : u"#ffffff"_s;
    bar->setStyleSheet(u"QFrame#bookMenuBatchBar { border: 1px solid rgba(128, 128, 128, 128); border-radius: 6px;"
                       " background: %1; }"_s.arg(fill));
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(12, 6, 8, 6);
    line->setSpacing(8);
    QPointer<BookMenuPage> self(this);
    // Wraps a controller method without arguments as a button callback and drops the bool the
    // button passes. The ->* operator does not work on a QPointer, hence data().
    auto run = [self](void (BookMenuController::*action)()) {
        return [self, action](bool) {
            if (self && self->_controller)
                (self->_controller.data()->*action)();
        };
    };
    // The side tab has no count label, so _batchCount stays null there and refresh tests it. Its
    // stretch goes after the buttons instead, which keeps the close button at the right edge in
    // both layouts.
    if (!isSideTab()) {
        _batchCount = new QLabel;
        _batchCount->setTextFormat(Qt::PlainText);
        line->addWidget(_batchCount);
        line->addStretch(1);
    }
    _batchMove = new VnSmallBtn(u"移动到"_s, run(&BookMenuController::batchMoveToJuan));
    _batchTrash = new VnSmallBtn(u"移动到废纸篓"_s, run(&BookMenuController::batchMoveToTrash), std::nullopt,
                                 QColor(0xFFF5222D));
    line->addWidget(_batchMove);
    line->addWidget(_batchTrash);
    if (isSideTab())
        line->addStretch(1);
    VnHeadButtonOptions close;
    close.tooltip = u"取消批量操作"_s;
    close.onTap = [self] {
        if (self && self->_controller)
            self->_controller->setBatchMode(false);
    };
    _batchClose = new VnHeadButton(new RvGlyphIcon(RvGlyphIcon::Glyph::close, 16, QColor(0x99, 0x99, 0x99, 153)), close);
    line->addWidget(_batchClose);

    auto* holder = new QWidget;
    auto* margin = new QVBoxLayout(holder);
    margin->setContentsMargins(8, 6, 8, 8);
    margin->addWidget(bar);
    // The holder is hidden, not the bar inside it, so that the margins around the bar take no room
    // either.
    _batchBar = holder;
    _batchBar->hide();
    return holder;
}

// Hands the host's colour and open chapters to the delegate. Both are painting settings and not
// model data, so the whole viewport is redrawn.
void BookMenuPage::applyHost()
{
    _delegate->setTextColor(_host.textColor.value_or(themeText()));
    _delegate->setHighlighted(side_list_parts::openIds(_host));
    // Null outside the side tab, where no top row is built.
    if (_locate)
        _locate->setVisible(_host.editChapterId.has_value());
    _tree->viewport()->update();
}

void BookMenuPage::setHost(BookMenuHost host)
{
    const qint64 previous = _host.bookId;
    _host = std::move(host);
    applyHost();
    // The second test covers the shared controller: if this host stays on book 7 while another
    // page has set the controller to 9, the book did not change here, yet the tree has to be
    // loaded again for 7.
    if (_controller && (_host.bookId != previous || _host.bookId != _controller->bookId)) {
        // Set at once, so that an action taken before the delayed reload already works on the new
        // book.
        _controller->bookId = _host.bookId;
        QTimer::singleShot(0, this, &BookMenuPage::reload);
    }
}

void BookMenuPage::reload()
{
    if (!_controller)
        return;
    // Set again because another page sharing the controller may have changed it since the reload
    // was scheduled.
    _controller->bookId = _host.bookId;
    _controller->onRefresh();
}

// Runs on every update of the controller and reads everything from its state, so calling it again
// without a change does no harm. The model is synced before the expansion, since syncExpansion
// walks the model's rows.
void BookMenuPage::refresh()
{
    if (!_controller)
        return;
    const BookMenuState& state = _controller->state;
    // Compared before _batchShown is overwritten; afterwards the switch could no longer be told.
    const bool batchChanged = state.isBatchMode != _batchShown;
    _batchShown = state.isBatchMode;
    _delegate->setBatchMode(state.isBatchMode);
    _model->sync();
    syncExpansion();
    _body->setCurrentWidget(_loaded && state.juanList.isEmpty() ? _empty : _tree);
    _batchBar->setVisible(state.isBatchMode);
    if (state.isBatchMode) {
        if (_batchCount)
            _batchCount->setText(u"已选中 "_s + QString::number(_controller->getChosenCount()) + u" 个"_s);
        // Moving needs a target volume, so the button goes while the book hides its volumes, like
        // the move entry in the chapter menu.
        _batchMove->setVisible(!state.hideJuan);
    }
    if (batchChanged) {
        // Check boxes replace icons and the more buttons go: every row is drawn again.
        _tree->viewport()->update();
    }
}

// Makes the view follow the expand flags, never the other way round. Volumes opened in the view
// alone would be closed again by the next update.
void BookMenuPage::syncExpansion()
{
    // A flat model has no volume rows, so there is nothing to open.
    if (_model->flat())
        return;
    for (int row = 0; row < _model->rowCount(); ++row) {
        const QModelIndex index = _model->index(row, 0);
        const WriteJuanBox* juan = _model->juanAt(index);
        // Rows that already agree are left alone, which spares the view needless work on each
        // update.
        if (juan && _tree->isExpanded(index) != juan->expand)
            _tree->setExpanded(index, juan->expand);
    }
}

// A host with its own tap callback opens the chapter itself. Otherwise the edit page is opened,
// and on return the tree and the book's header are loaded again, since editing may have changed
// titles and counts.
void BookMenuPage::openChapter(qint64 chapterId)
{
    if (_host.onChapterTap) {
        _host.onChapterTap(chapterId, true);
        return;
    }
    QPointer<BookMenuPage> self(this);
    RouteMap::goEditChapterPage(chapterId, [self] {
        // The page may have been closed while the chapter was being edited.
        if (!self || !self->_controller)
            return;
        self->reload();
        self->_controller->updateBookInfo();
    });
}

// Volumes are tested first, so they still open and close in batch mode; only chapter rows switch
// between flipping the choice and opening.
void BookMenuPage::tap(const QModelIndex& index)
{
    if (!_controller)
        return;
    if (const WriteJuanBox* juan = _model->juanAt(index)) {
        // The id and the new flag are read before the call, and the pointer is not used after it,
        // because the controller may replace the records.
        _controller->setJuanExpanded(juan->id, !juan->expand);
        return;
    }
    const WriteChapterBox* chapter = _model->chapterAt(index);
    if (!chapter)
        return;
    if (_controller->state.isBatchMode)
        _controller->flipChosen(chapter->id);
    else
        openChapter(chapter->id);
}

void BookMenuPage::openRowMenu(const QModelIndex& index, QPoint viewportPos)
{
    if (const WriteJuanBox* juan = _model->juanAt(index))
        showRightPop(_tree->viewport(), viewportPos, juanMenu(*juan));
    else if (const WriteChapterBox* chapter = _model->chapterAt(index))
        showRightPop(_tree->viewport(), viewportPos, chapterMenu(*chapter));
}

// Reached by right clicks outside the tree's rows area, such as on the top row or the empty text;
// the tree accepts its own.
void BookMenuPage::contextMenuEvent(QContextMenuEvent* event)
{
    showRightPop(this, event->pos(), emptyMenu());
    event->accept();
}

// Selects the chapter's row and scrolls it to the middle, opening its volume if needed. A chapter
// that is not in the loaded tree changes nothing.
void BookMenuPage::locationEditChapter(qint64 chapterId)
{
    if (!_controller)
        return;
    for (WriteJuanBox& juan : _controller->state.juanList) {
        // A volume without a chapter list counts as empty and is passed over.
        const QList<WriteChapterBox>& chapters = juan.chapters.value_or(QList<WriteChapterBox>{});
        const bool found = std::any_of(chapters.cbegin(), chapters.cend(),
                                       [chapterId](const WriteChapterBox& c) { return c.id == chapterId; });
        if (!found)
            continue;
        if (!juan.expand) {
            // Opened in memory only; the stored flag stays as the user left it.
            juan.expand = true;
            // The flag alone changes nothing on screen; the update makes refresh open the volume
            // in the view.
            _controller->update();
        }
        // Looked up only after the update, because syncing the model may make an earlier index
        // stale.
        const QModelIndex row = _model->indexOfChapter(chapterId);
        if (row.isValid()) {
            _tree->setCurrentIndex(row);
            _tree->scrollTo(row, QAbstractItemView::PositionAtCenter);
        }
        return;
    }
}

std::function<void(qint64)> BookMenuPage::newChapterCallback()
{
    // Only the side tab opens the new chapter (in the editor).
    return side_list_parts::openNew(_host);
}

// ---- Menus ---------------------------------------------------------------------------------------

QList<RightPopMenuData> BookMenuPage::emptyMenu()
{
    // The entries outlive this call, so they hold the controller through a guarded pointer and do
    // nothing once it is gone.
    QPointer<BookMenuController> c(_controller);
    if (!c)
        return {};
    auto run = [c](std::function<void(BookMenuController&)> action) {
        return [c, action = std::move(action)] {
            if (c)
                action(*c);
        };
    };
    // Taken while the menu is built, so the entry does not need the page itself when it is chosen.
    const auto opened = newChapterCallback();
    QList<RightPopMenuData> items;
    items.append({u"新建章"_s, menuIcon(u"add"_s), run([opened](BookMenuController& c) { c.addChapter(opened); })});
    if (!c->state.hideJuan)
        items.append({u"新建卷"_s, menuIcon(u"folder_open"_s), run([](BookMenuController& c) { c.addJuan(); })});
    // The label names the order the entry switches to: while the stored order is descending it
    // offers the ascending one.
    items.append({DataAccessContext::current().bookOrderDesc() ? u"顺序显示"_s : u"倒序显示"_s, menuIcon(u"sort_by_alpha"_s),
                  run([](BookMenuController& c) { c.reverseOrder(); })});
    items.append({u"重置分卷序号(数字)"_s, menuIcon(u"digits"_s), run([](BookMenuController& c) { c.resetAllJuanNum(false); })});
    items.append({u"重置分卷序号(中文)"_s, menuIcon(u"digits"_s), run([](BookMenuController& c) { c.resetAllJuanNum(true); })});
    return items;
}

QList<RightPopMenuData> BookMenuPage::juanMenu(const WriteJuanBox& juanShown)
{
    QPointer<BookMenuController> c(_controller);
    if (!c)
        return {};
    // A copy: the loaded record goes with the next reload.
    const WriteJuanBox juan = juanShown;
    // Binds the copied record to each action, so all entries work on the volume that was clicked,
    // even if the tree has reloaded under the open menu.
    auto run = [c, juan](std::function<void(BookMenuController&, const WriteJuanBox&)> action) {
        return [c, juan, action = std::move(action)] {
            if (c)
                action(*c, juan);
        };
    };
    const auto opened = newChapterCallback();
    return {
        {u"新建章节"_s, menuIcon(u"add"_s), run([opened](BookMenuController& c, const WriteJuanBox& j) { c.addChapter(opened, j); })},
        {u"重命名"_s, menuIcon(u"edit"_s), run([](BookMenuController& c, const WriteJuanBox& j) { c.renameJuan(j); })},
        {u"分卷排序"_s, menuIcon(u"sort"_s), run([](BookMenuController& c, const WriteJuanBox&) { c.sortJuan(); })},
        {u"重置章节序号(数字)"_s, menuIcon(u"digits"_s), run([](BookMenuController& c, const WriteJuanBox& j) { c.resetAllChapterNum(j, false); })},
        {u"重置章节序号(中文)"_s, menuIcon(u"digits"_s), run([](BookMenuController& c, const WriteJuanBox& j) { c.resetAllChapterNum(j, true); })},
        {u"详细信息"_s, menuIcon(u"info"_s), run([](BookMenuController& c, const WriteJuanBox& j) { c.showJuanDetailInfo(j); })},
        {u"导入章节"_s, menuIcon(u"inbox"_s), run([](BookMenuController& c, const WriteJuanBox& j) { c.importChapterToJuan(j); })},
        {u"导出分卷"_s, menuIcon(u"book"_s), run([](BookMenuController& c, const WriteJuanBox& j) { c.exportJuan(j); })},
        {u"删除分卷"_s, menuIcon(u"delete"_s), run([](BookMenuController& c, const WriteJuanBox& j) { c.deleteJuan(j); })},
    };
}

QList<RightPopMenuData> BookMenuPage::chapterMenu(const WriteChapterBox& chapterShown)
{
    QPointer<BookMenuController> c(_controller);
    if (!c)
        return {};
    // Copied for the same reason as the volume in juanMenu.
    const WriteChapterBox chapter = chapterShown;
    auto run = [c, chapter](std::function<void(BookMenuController&, const WriteChapterBox&)> action) {
        return [c, chapter, action = std::move(action)] {
            if (c)
                action(*c, chapter);
        };
    };
    const BookMenuHost& host = _host;
    // A copy of the callback, so the new-chapter entries still work if setHost replaces the host
    // while the menu is open.
    const auto open = host.onChapterTap;
    auto addBeside = [open](bool isUp) {
        return [open, isUp](BookMenuController& c, const WriteChapterBox& ch) {
            // An id of 0 means no chapter was made, so there is nothing to open. Without a host
            // callback the new chapter just stays in the tree.
            const qint64 id = c.addChapterTo(ch, isUp);
            if (id != 0 && open)
                open(id, true);
        };
    };
    // Adapts a host callback to the form run expects. The controller goes unused, and an unset
    // callback makes the entry do nothing.
    auto toHost = [](std::function<void(qint64)> callback) {
        return [callback](BookMenuController&, const WriteChapterBox& ch) {
            if (callback)
                callback(ch.id);
        };
    };
    QList<RightPopMenuData> items;
    items.append({u"重命名"_s, menuIcon(u"edit"_s), run([](BookMenuController& c, const WriteChapterBox& ch) { c.renameChapter(ch); })});
    // Sorting and inserting beside a chapter are offered together, and only while the sort type is
    // 0.
    if (DataAccessContext::current().chapterSortType() == 0) {
        items.append({u"章节排序"_s, menuIcon(u"sort"_s), run([](BookMenuController& c, const WriteChapterBox& ch) { c.sortChapter(ch); })});
        items.append({u"新建章到上方"_s, menuIcon(u"add"_s), run(addBeside(true))});
        items.append({u"新建章到下方"_s, menuIcon(u"add"_s), run(addBeside(false))});
    }
    if (!c->state.hideJuan)
        items.append({u"移动到..."_s, menuIcon(u"file_move"_s), run([](BookMenuController& c, const WriteChapterBox& ch) { c.moveToJuan(ch); })});
    // The floating callback decides for all three entries; the left and right ones are not tested
    // here but in toHost.
    if (host.onOpenFloating) {
        items.append({u"悬浮窗打开"_s, menuIcon(u"rectangle"_s), run(toHost(host.onOpenFloating))});
        items.append({u"在左边栏打开"_s, menuIcon(u"push_pin"_s), run(toHost(host.onOpenLeft))});
        items.append({u"在右边栏打开"_s, menuIcon(u"push_pin"_s), run(toHost(host.onOpenRight))});
    }
    // Only switches the mode on; the clicked chapter is not passed along.
    items.append({u"批量操作"_s, menuIcon(u"check_box_blank"_s), run([](BookMenuController& c, const WriteChapterBox&) { c.setBatchMode(true); })});
    items.append({u"详细信息"_s, menuIcon(u"info"_s), run([](BookMenuController& c, const WriteChapterBox& ch) { c.showChapterDetailInfo(ch); })});
    // The recycle bin drops the chapter's tag in the editor itself.
    items.append({u"移动到废纸篓"_s, menuIcon(u"delete"_s), run([](BookMenuController& c, const WriteChapterBox& ch) { c.deleteChapter(ch); })});
    return items;
}
