/*
 * Builds the timelines tab and connects its widgets to the shared controller. Typing, taps, drops
 * and menu entries call the controller; its updated signal leads to refresh, which resets both
 * models and chooses between the list and the empty view. An outer stack holds this home column
 * and, while one is open, an events page. Because other tabs can point the same controller at
 * their own book, the page compares book ids when it is shown or given a new host, and reloads
 * when they differ.
 */
#include "app/pages/my_book/book_detail/timeline_page.h"

#include "app/pages/my_book/book_detail/add_type_button.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/category_list_view.h"
#include "app/pages/my_book/book_detail/shared_tab_controller.h"
#include "app/pages/my_book/book_detail/side_list_parts.h"
#include "app/pages/my_book/book_detail/timeline_event_page.h"
#include "app/pages/my_book/book_detail/timeline_lists.h"
#include "app/utils/theme_utils.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_search_bar.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/view/rv_empty_view.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace timeline_page_detail {

// Used when the host gives no text colour: white in dark mode, black otherwise.
QColor plainText() { return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black); }

} // namespace timeline_page_detail

// The controller is taken with hold() and given back with release() in the destructor, so the two
// must stay paired. It is kept in a weak pointer and checked before use.
TimelinePage::TimelinePage(PlanningTabHost host, QWidget* parent)
    : QWidget(parent), _host(std::move(host)), _controller(shared_tab_controller::hold<TimelineController>())
{
    setObjectName(u"timelinePage"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget;
    outer->addWidget(_pages);
    _home = new QWidget;
    _pages->addWidget(_home);

    auto* column = new QVBoxLayout(_home);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    const QColor text = _host.textColor.value_or(timeline_page_detail::plainText());
    // Callbacks stored in child widgets capture this weak pointer and test it before they reach
    // for the controller.
    QPointer<TimelinePage> self(this);

    _search = new VnSearchBar(text, u"输入时间轴名称搜索"_s, [self](const QString& typed) {
        if (self && self->_controller)
            self->_controller->setSearchText(typed);
    });
    _search->setContentsMargins(12, 0, 12, 0);
    column->addWidget(_search);

    _typeRow = new QWidget;
    auto* typeLine = new QHBoxLayout(_typeRow);
    typeLine->setContentsMargins(8, 0, 12, 0);
    typeLine->setSpacing(2);
    _typeModel = new TimelineTypeModel(_controller, this);
    _chipDelegate = new TimelineChipDelegate(this);
    _chips = new TimelineChipView;
    _chips->setModel(_typeModel);
    _chips->setItemDelegate(_chipDelegate);
    // The callbacks are, in order: the row behind an index, a finished reordering, the right-click
    // menu and the tap. The timeline list below is wired in the same order.
    category_list_view::wire<TimeLineTypeBox>(
        _chips, this, [this](const QModelIndex& index) { return _typeModel->typeAt(index); },
        [this](int from, int to) {
            if (_controller)
                _controller->swapType(from, to);
        },
        [this](const TimeLineTypeBox& type) { return typeMenu(type); },
        [this](const TimeLineTypeBox& type) {
            if (_controller)
                _controller->selectType(type);
        });
    auto* plus = new AddTypeButton(ThemeUtils::withOpacity(text, 0.6), u"新建时间轴分类"_s);
    connect(plus, &QAbstractButton::clicked, this, [self] {
        if (self && self->_controller)
            self->_controller->addTimelineType();
    });
    // The "+" follows the last chip; the chips scroll once they fill the row.
    typeLine->addWidget(_chips);
    typeLine->addWidget(plus);
    // The stretch takes the spare width, so the chip view stays at its size hint and the "+"
    // remains next to the last chip.
    typeLine->addStretch(1);
    column->addWidget(_typeRow);

    auto* addRow = new QWidget;
    auto* addLine = new QHBoxLayout(addRow);
    addLine->setContentsMargins(12, 0, 12, 0);
    _add = new RvOutlineButton(u"新建时间轴"_s, [self] {
        if (self && self->_controller)
            self->_controller->addTimeline();
    }, side_list_parts::buttonStyle(text));
    addLine->addWidget(_add);
    addLine->addStretch(1);
    column->addWidget(addRow);

    _listModel = new TimelineListModel(_controller, this);
    _cardDelegate = new TimelineCardDelegate(this);
    _list = new BookGangListView;
    _list->setModel(_listModel);
    _list->setItemDelegate(_cardDelegate);
    category_list_view::wire<TimeLineBox>(
        _list, this, [this](const QModelIndex& index) { return _listModel->timelineAt(index); },
        [this](int from, int to) {
            if (_controller)
                _controller->swapTimeline(from, to);
        },
        [this](const TimeLineBox& timeline) { return timelineMenu(timeline); },
        [this](const TimeLineBox& timeline) {
            if (_controller)
                _controller->goTimelineDetails(timeline);
        });

    _empty = new RvEmptyView(kEmptyText);
    _body = new QStackedWidget;
    // The list is added first and so is the page shown until refresh chooses.
    _body->addWidget(_list);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // Has to follow the creation of both delegates and both views, since it uses all four.
    applyColours();
    if (_controller) {
        _controller->setBookId(_host.bookId);
        connect(_controller, &platform::state::Controller::updated, this, &TimelinePage::refresh);
        // The shared controller may already hold rows from another tab. If it has types or
        // timelines, the page counts as loaded, and an empty timeline list shows the empty view at
        // once instead of a blank list.
        _loaded = !_controller->state.types.isEmpty() || !_controller->state.timelines.isEmpty();
    }
    // Shows what the controller already holds, before the delayed reload brings this book's data.
    refresh();
    // The lists load after the first frame.
    QTimer::singleShot(0, this, &TimelinePage::reload);
}

TimelinePage::~TimelinePage()
{
    shared_tab_controller::release<TimelineController>(_controller);
}

// The delegates are not widgets and cannot repaint anything themselves, so both viewports are
// updated after the colours change.
void TimelinePage::applyColours()
{
    category_list_view::colourLists(_chipDelegate, _cardDelegate,
                                    _host.textColor.value_or(timeline_page_detail::plainText()), isSideTab());
    _chips->viewport()->update();
    _list->viewport()->update();
}

// Recolours in any case, but reloads only if the host's book changed or the controller stands on a
// different one. A host that stays on book 5 still reloads when another tab has moved the
// controller to book 7. An open events page is closed first, because its timeline belongs to what
// was shown before.
void TimelinePage::setHost(PlanningTabHost host)
{
    const qint64 previous = _host.bookId;
    _host = std::move(host);
    applyColours();
    if (_controller && (_host.bookId != previous || _host.bookId != _controller->bookId)) {
        closePanelPage();
        // With this page as the timer's context, the call is dropped if the page is destroyed
        // first.
        QTimer::singleShot(0, this, &TimelinePage::reload);
    }
}

// The book id has to be set before refreshData, which would otherwise load for the book the
// controller last stood on. _loaded is set earlier too, so an update that arrives during the load
// may already show the empty view.
void TimelinePage::reload()
{
    if (!_controller)
        return;
    _controller->setBookId(_host.bookId);
    _loaded = true;
    _controller->refreshData();
}

void TimelinePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Another tab may have switched the shared controller while this one was hidden. A controller
    // on book 8 makes a page of book 3 reload; equal ids, or a controller id of 0, do not.
    if (_controller && _controller->bookId != 0 && _controller->bookId != _host.bookId)
        QTimer::singleShot(0, this, &TimelinePage::reload);
}

void TimelinePage::refresh()
{
    if (!_controller)
        return;
    const TimelineState& state = _controller->state;
    // A search runs across all types, so the type row and the add button are hidden while there is
    // a search text.
    const bool searching = !state.searchText.isEmpty();
    _typeRow->setVisible(!searching);
    _add->setVisible(!searching);
    _typeModel->reset();
    // The chip view's size hint depends on its chips, so the layout has to ask for it again after
    // the reset.
    _chips->updateGeometry();
    _listModel->reset();
    // The empty view needs both a started load and no timelines; before the first load an empty
    // list stays blank instead of claiming that there is nothing.
    _body->setCurrentWidget(_loaded && state.timelines.isEmpty() ? _empty : static_cast<QWidget*>(_list));
}

// Each entry keeps its own copy of the type and a weak pointer to the controller, so it can still
// run after the row was reloaded and does nothing once the controller is gone.
QList<RightPopMenuData> TimelinePage::typeMenu(const TimeLineTypeBox& shown)
{
    QPointer<TimelineController> c(_controller);
    const TimeLineTypeBox type = shown;
    return {
        {u"编辑分类"_s, menuIcon(u"edit"_s), [c, type] { if (c) c->editTimelineType(type); }},
        {u"删除分类"_s, menuIcon(u"delete"_s), [c, type] { if (c) c->deleteTimelineType(type); }},
    };
}

QList<RightPopMenuData> TimelinePage::timelineMenu(const TimeLineBox& shown)
{
    QPointer<TimelineController> c(_controller);
    QPointer<TimelinePage> self(this);
    // A copy: the loaded row goes with the next load.
    const TimeLineBox timeline = shown;
    QList<RightPopMenuData> items;
    items.append({u"重命名"_s, menuIcon(u"edit"_s), [c, timeline] { if (c) c->editTimeline(timeline); }});
    // This entry is offered only in the side panel. It acts on the page instead of the controller,
    // hence the separate weak pointer.
    if (isSideTab())
        items.append({u"在边栏打开"_s, menuIcon(u"push_pin"_s), [self, timeline] { if (self) self->openInPanel(timeline); }});
    items.append({u"移动到分类"_s, menuIcon(u"file_move"_s), [c, timeline] { if (c) c->moveTo(timeline); }});
    items.append({u"移动到作品"_s, menuIcon(u"file_move"_s), [c, timeline] { if (c) c->chooseBookToMoveBook(timeline); }});
    items.append({u"复制为副本"_s, menuIcon(u"rectangle"_s), [c, timeline] { if (c) c->copyToNew(timeline); }});
    items.append({u"导出.csv文件"_s, menuIcon(u"inbox"_s), [c, timeline] { if (c) c->exportCsv(timeline); }});
    items.append({u"移动到废纸篓"_s, menuIcon(u"delete"_s), [c, timeline] { if (c) c->deleteTimeline(timeline); }});
    return items;
}

// Any events page already open is closed first, so there is at most one. Passing the host's colour
// gives the new page its side-panel look, and the stack becomes its parent. Its back action
// returns to the list and then reloads it.
void TimelinePage::openInPanel(const TimeLineBox& timeline)
{
    closePanelPage();
    QPointer<TimelinePage> self(this);
    TimelineEventPage::Options options;
    options.timeline = timeline;
    options.colour = _host.textColor;
    options.back = [self] {
        // Later on: the page's own button is still on the stack while it runs.
        QTimer::singleShot(0, self, [self] {
            if (!self)
                return;
            self->closePanelPage();
            if (self->_controller)
                self->_controller->refreshData();
        });
    };
    _panelPage = new TimelineEventPage(options);
    _pages->addWidget(_panelPage);
    _pages->setCurrentWidget(_panelPage);
}

// Does nothing when no events page is open. The pointer is cleared at once although the widget
// lives until the event loop deletes it, so panelPage() is null from here on and a new page can be
// opened right away.
void TimelinePage::closePanelPage()
{
    if (_panelPage) {
        _pages->setCurrentWidget(_home);
        _panelPage->deleteLater();
        _panelPage = nullptr;
    }
}
