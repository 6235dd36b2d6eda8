/*
 * Shows one book's outline folder and turns taps, drags and menu picks into calls on a controller
 * that other tabs share. The page asks the controller to load; the controller's signals then lead
 * to refresh(), which sets the crumbs and picks the list or the empty view, while the list model
 * reads the rows from the controller itself. Whether the host supplies onChapterTap decides
 * between the side form and the detail form. Because another tab can point the shared controller
 * at its own book, setHost() and showEvent() compare book ids and queue a reload when they differ.
 * Menu entries hold guarded pointers and copies, so they do not depend on the page or the loaded
 * rows staying alive.
 */
#include "app/pages/my_book/book_detail/book_gang_page.h"

#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/shared_tab_controller.h"
#include "app/pages/my_book/book_detail/side_list_parts.h"
#include "app/pages/my_book/book_menu_row_delegate.h"
#include "app/pages/my_book/crumb_path.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace book_gang_page_detail {

// The theme's colours are optional, so opaque ARGB values stand in when one is not set.
// QColor::fromRgba keeps the alpha byte, which the plain QRgb constructor of QColor would ignore.
QColor themeText() { return QColor::fromRgba(RvThemeManager::getCommonConfig().mainTextColor.value_or(0xFF262626)); }
QColor themeGrey() { return QColor::fromRgba(RvThemeManager::getCommonConfig().secondaryTextColor.value_or(0xFF8C8C8C)); }

} // namespace book_gang_page_detail

// hold() is paired with the release() in the destructor. The widgets must exist before applyHost()
// and refresh() run, since both use them without null checks, so those calls come after the whole
// layout is built.
BookGangPage::BookGangPage(PlanningTabHost host, BookGangController* offered, QWidget* parent)
    : QWidget(parent), _host(std::move(host)), _controller(shared_tab_controller::hold<BookGangController>(offered))
{
    setObjectName(u"bookGangPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (isSideTab())
        column->addWidget(buildTopRow());

    const QColor text = _host.textColor.value_or(book_gang_page_detail::themeText());
    QPointer<BookGangPage> self(this);
    // The last crumb is toned down in both forms: half-opaque host text in the side form, where
    // the host may bring its own text colour, and the theme's grey in the detail form.
    const QColor last = isSideTab() ? ThemeUtils::withOpacity(text, 0.5) : book_gang_page_detail::themeGrey();
    _crumbs = new RvBreadCrumbs({}, text, last,
                                [self](int index, const RvCrumb&) {
                                    if (self && self->_controller)
                                        self->_controller->onChangeType(index);
                                });
    _crumbs->setContentsMargins(12, isSideTab() ? 0 : 10, 12, 8);
    column->addWidget(_crumbs);

    _model = new BookGangListModel(_controller, this);
    _delegate = new BookMenuRowDelegate(isSideTab(), this);
    _list = new BookGangListView;
    _list->rows = _delegate;
    _list->setModel(_model);
    _list->setItemDelegate(_delegate);
    // A right click on a row gives that row's menu; one on the free area gives an invalid index
    // and so the menu for adding rows.
    _list->onContextMenu = [this](const QModelIndex& index, QPoint at) {
        if (index.isValid())
            openRowMenu(index, at);
        else
            showRightPop(_list->viewport(), at, emptyMenu());
    };
    _list->onReorder = [self](int from, int to) {
        if (self && self->_controller)
            self->_controller->swap(from, to);
    };
    // Enter and a click share this one handler, so both go through tap(). The index is looked up
    // again at that moment, and a stale one yields null and does nothing.
    auto tapIndex = [self](const QModelIndex& index) {
        if (!self)
            return;
        if (const WriteChapterBox* row = self->_model->rowAt(index))
            self->tap(*row);
    };
    _list->onEnter = tapIndex;
    _delegate->onTap = tapIndex;
    _delegate->onMore = [this](const QModelIndex& index, QPoint at) { openRowMenu(index, at); };

    _empty = new RvEmptyView(kEmptyText);
    _body = new QStackedWidget;
    _body->addWidget(_list);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    applyHost();
    if (_controller) {
        // This runs before the signals below are connected, so the page relies on its own
        // refresh() at the end of the constructor for its first state.
        if (_controller->setBookId(_host.bookId))
            _controller->update();
        // Without this flag an empty list could not be told from one that has not loaded yet, and
        // the hint for an empty folder would show before the first load had finished.
        connect(_controller, &BookGangController::rowsLoaded, this, [this] { _loaded = true; });
        connect(_controller, &platform::state::Controller::updated, this, &BookGangPage::refresh);
        // Shown by a tab already open (the detail page below the editor): the rows are there.
        _loaded = _controller->state.list.size() > 0;
    }
    refresh();
    // The folder loads after the first frame.
    QTimer::singleShot(0, this, &BookGangPage::reload);
}

BookGangPage::~BookGangPage()
{
    shared_tab_controller::release<BookGangController>(_controller);
}

QWidget* BookGangPage::buildTopRow()
{
    const QColor text = _host.textColor.value_or(book_gang_page_detail::themeText());
    RvOutlineButtonStyle style = side_list_parts::buttonStyle(text, u"快捷键：Ctrl+G"_s);
    QPointer<BookGangPage> self(this);
    // openAdded() is called at the click and not when the button is built, so a host set later
    // through setHost() is the one used.
    _addGang = new RvOutlineButton(u"新建大纲"_s, [self] {
        if (self && self->_controller)
            self->_controller->addGang(self->openAdded());
    }, style);
    // The Ctrl+G hint belongs to the first button, so it is cleared before the style is used for
    // the second.
    style.tooltip = QString();
    _addType = new RvOutlineButton(u"新建分类"_s, [self] {
        if (self && self->_controller)
            self->_controller->addGangType();
    }, style);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 12, 12, 8);
    line->setSpacing(8);
    line->addWidget(_addGang);
    line->addWidget(_addType);
    line->addStretch(1);
    return row;
}

// The rows are painted by the delegate and are not widgets, so new colours or highlights appear
// only after the viewport is told to repaint.
void BookGangPage::applyHost()
{
    _delegate->setTextColor(_host.textColor.value_or(book_gang_page_detail::themeText()));
    _delegate->setHighlighted(side_list_parts::openIds(_host));
    _list->viewport()->update();
}

// The top row and the delegate's form are fixed in the constructor, so a new host should keep
// onChapterTap set or unset as it was before.
void BookGangPage::setHost(PlanningTabHost host)
{
    const qint64 previous = _host.bookId;
    _host = std::move(host);
    applyHost();
    // Two cases need a load: the host moved to another book, or it kept its book while another tab
    // moved the controller. For example, with book 7 before and after but 9 on the controller, the
    // second test queues the reload.
    if (_controller && (_host.bookId != previous || _host.bookId != _controller->bookId))
        QTimer::singleShot(0, this, &BookGangPage::reload);
}

void BookGangPage::reload()
{
    if (!_controller)
        return;
    // The book must be set before onRefresh(), or the shared controller would load for whichever
    // book it was last given.
    _controller->setBookId(_host.bookId);
    _controller->onRefresh();
}

void BookGangPage::refresh()
{
    if (!_controller)
        return;
    const BookGangState& state = _controller->state;
    _crumbs->setItems(crumb_path::crumbs(state.path));
    // The empty view needs both a finished load and no rows; until then the blank list stays in
    // front.
    _body->setCurrentWidget(_loaded && state.list.isEmpty() ? _empty : static_cast<QWidget*>(_list));
    _list->viewport()->update();
}

std::function<void(qint64)> BookGangPage::openAdded()
{
    // Only the side tab opens the new item (in the editor).
    return side_list_parts::openNew(_host);
}

// Builds what runs after a delete from the row menu; the detail form has no editor beside it and
// gets an empty function. The host is copied, so the callback works without the page and compares
// with the chapter that was open when the menu was built.
std::function<void(qint64)> BookGangPage::afterDelete()
{
    if (!isSideTab())
        return {};
    const PlanningTabHost host = _host;
    QPointer<BookGangController> c(_controller);
    return [host, c](qint64 deletedId) {
        // Deleting a row that is not open leaves the editor alone: with item 12 open, deleting 15
        // does nothing, while deleting 12 opens the first item or, if there is none, calls
        // onNoChapter when the host gave it.
        if (!c || host.editChapterId != deletedId)
            return;
        if (const auto first = c->firstItemId())
            host.onChapterTap(*first, false);
        else if (host.onNoChapter)
            host.onNoChapter();
    };
}

void BookGangPage::tap(const WriteChapterBox& row)
{
    if (!_controller)
        return;
    // Folders are tested first, so in either form a folder is entered and its id is not handed to
    // the host as an item to open.
    if (row.isType)
        _controller->addType(row.name, row.id);
    else if (isSideTab())
        _host.onChapterTap(row.id, true);
    else
        _controller->onChapterTap(row);
}

void BookGangPage::openRowMenu(const QModelIndex& index, QPoint viewportPos)
{
    if (const WriteChapterBox* row = _model->rowAt(index))
        showRightPop(_list->viewport(), viewportPos, rowMenu(*row));
}

void BookGangPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A controller whose book id is still 0 is left alone. The reload is queued, so the show event
    // finishes before any loading starts.
    if (_controller && _controller->bookId != 0 && _controller->bookId != _host.bookId)
        QTimer::singleShot(0, this, &BookGangPage::reload);
}

void BookGangPage::contextMenuEvent(QContextMenuEvent* event)
{
    showRightPop(this, event->pos(), emptyMenu());
    event->accept();
}

QList<RightPopMenuData> BookGangPage::emptyMenu()
{
    QPointer<BookGangController> c(_controller);
    if (!c)
        return {};
    // Resolved while the menu is being built, so the entry no longer needs the page when it is
    // picked.
    const auto opened = openAdded();
    return {
        {u"新建大纲"_s, menuIcon(u"add"_s), [c, opened] { if (c) c->addGang(opened); }},
        {u"新建分类"_s, menuIcon(u"folder_open"_s), [c] { if (c) c->addGangType(); }},
    };
}

// Collects the entries for one row. In the side form an item gets eight, including the three ways
// to open it elsewhere; a folder, or any row in the detail form, gets five.
QList<RightPopMenuData> BookGangPage::rowMenu(const WriteChapterBox& shown)
{
    QPointer<BookGangController> c(_controller);
    if (!c)
        return {};
    // A copy: the loaded row goes with the next reload.
    const WriteChapterBox row = shown;
    // Wraps an action so that it carries its own copy of the row and does nothing if the
    // controller is gone by the time the entry is picked.
    auto run = [c, row](std::function<void(BookGangController&, const WriteChapterBox&)> action) {
        return [c, row, action = std::move(action)] {
            if (c)
                action(*c, row);
        };
    };
    // The host may leave these callbacks unset; the entry is still listed, and picking it then
    // does nothing.
    auto toHost = [row](std::function<void(qint64)> callback) {
        return [row, callback] {
            if (callback)
                callback(row.id);
        };
    };
    QList<RightPopMenuData> items;
    items.append({u"重命名"_s, menuIcon(u"edit"_s), run([](BookGangController& c, const WriteChapterBox& r) { c.rename(r); })});
    if (isSideTab() && !row.isType) {
        items.append({u"悬浮窗打开"_s, menuIcon(u"rectangle"_s), toHost(_host.onOpenFloating)});
        items.append({u"在左边栏打开"_s, menuIcon(u"push_pin"_s), toHost(_host.onOpenLeft)});
        items.append({u"在右边栏打开"_s, menuIcon(u"push_pin"_s), toHost(_host.onOpenRight)});
    }
    items.append({u"移动到..."_s, menuIcon(u"file_move"_s), run([](BookGangController& c, const WriteChapterBox& r) { c.moveTo(r); })});
    items.append({u"大纲排序"_s, menuIcon(u"sort"_s), run([](BookGangController& c, const WriteChapterBox&) { c.sortGang(); })});
    items.append({u"详细信息"_s, menuIcon(u"info"_s), run([](BookGangController& c, const WriteChapterBox& r) { c.showDetailInfo(r); })});
    const auto after = afterDelete();
    // Folders and items differ here only in the label; both go through deleteGang() with the same
    // follow-up for the editor.
    items.append({row.isType ? u"删除"_s : u"移动到废纸篓"_s, menuIcon(u"delete"_s),
                  run([after](BookGangController& c, const WriteChapterBox& r) { c.deleteGang(r, after); })});
    return items;
}
