/*
 * Puts the timeline's head bar, event list and empty view together and connects them to the
 * controller. User actions go to the controller as calls; its updated signal comes back to
 * refresh(), which resets the model and chooses between the list and the empty view. The options
 * decide what is offered: a timeline from the recycle bin cannot be added to or edited here, and a
 * set colour gives the look of the side panel without the more menu.
 */
#include "app/pages/my_book/book_detail/timeline_event_page.h"

#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/timeline_event_list.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/head_more_menu.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "platform/state/navigator.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// With 100 events the list is laid out in batches of 40, 40 and 20.
constexpr int kSizedPerTurn = 40;

} // namespace

// Without a trash argument the page opens as for a normal timeline.
TimelineEventPage* TimelineEventPage::fromRoute()
{
    Options options;
    options.timeline = RouteEx::getArg<TimeLineBox>(RouteMap::argTimeline);
    options.fromTrash = RouteEx::getArg<bool>(RouteMap::argFromTrash).value_or(false);
    return new TimelineEventPage(options);
}

TimelineEventPage::TimelineEventPage(Options options, TimelineEventController* controller, QWidget* parent)
    : QWidget(parent), _options(std::move(options)),
      _controller(controller ? controller : new TimelineEventController(_options.timeline, _options.fromTrash))
{
    setObjectName(u"timelineEventPage"_s);
    // The page owns the controller from here on, including one passed in, and deletes it with
    // itself.
    _controller->setParent(this);
    // The options replace whatever state a passed-in controller had. This has to come before
    // title() is read for the head bar, which is filled only once.
    _controller->state.timeline = _options.timeline;
    _controller->state.fromTrash = _options.fromTrash;
    QPointer<TimelineEventPage> self(this);
    _controller->closePage = [self](bool result) {
        if (!self)
            return;
        // A given back action replaces the navigation and receives no result; only the Navigator
        // passes it on.
        if (self->_options.back)
            self->_options.back();
        else
            platform::state::Navigator::back(self, result);
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A colour marks the side panel, where it also tints the icons; otherwise they are white.
    const bool side = _options.colour.has_value();
    const QColor ink = _options.colour.value_or(Qt::white);
    RvHeadBarOptions head;
    head.titleText = _controller->title();
    if (side)
        head_more_menu::panelLook(head, ink);
    if (_options.back)
        head.onBack = _options.back;
    QList<QWidget*> actions;
    if (!_options.fromTrash) {
        actions.append(new RvHeadButton(RvHeadButtonType::icon,
                                        new VnSvgImage(u"assets/images/svg/ic_menu_add.svg"_s, ink, 20),
                                        [self] {
                                            if (self)
                                                self->_controller->addEvent();
                                        },
                                        u"新增事件"_s));
    }
    // An empty menu gets no button at all, so moreEntries alone decides whether one appears.
    if (!moreEntries().isEmpty()) {
        actions.append(head_more_menu::button(this, moreEntries(), ink, 20, u"更多菜单"_s,
                                              [this](const QString& key) { chooseMore(key); }));
    }
    head.actions = actions;
    column->addWidget(new RvHeadBar(head));

    // A view does not take ownership of its model or delegate, so both get the page as parent.
    _model = new TimelineEventModel(_controller, this);
    _list = new BookGangListView;
    _list->setModel(_model);
    _list->setItemDelegate(new TimelineEventDelegate(this));
    // Sizing an event wraps its title and remark; a long timeline is sized a batch at a time on
    // the following turns, so the page shows its first events at once instead of sizing them all.
    _list->setLayoutMode(QListView::Batched);
    _list->setBatchSize(kSizedPerTurn);
    _list->onReorder = [self](int from, int to) {
        if (self)
            self->_controller->swap(from, to);
    };
    if (!_options.fromTrash) {
        _list->onContextMenu = [self](const QModelIndex& index, QPoint at) {
            if (!self)
                return;
            // No event under the pointer gives null, and no menu opens.
            if (const TimeLineEventBox* event = self->_model->eventAt(index))
                showRightPop(self->_list->viewport(), at, self->eventMenu(*event));
        };
        auto edit = [self](const QModelIndex& index) {
            if (!self)
                return;
            // Passed as a copy, because the pointer leads into the controller's list and a reload
            // replaces that list.
            if (const TimeLineEventBox* event = self->_model->eventAt(index))
                self->_controller->editEvent(TimeLineEventBox(*event));
        };
        _list->onEnter = edit;
        connect(_list, &QListView::clicked, this, edit);
    }
    _empty = new RvEmptyView(_options.fromTrash ? u"暂无事件"_s : u"点击右上角新建事件"_s);
    _body = new QStackedWidget;
    _body->addWidget(_list);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // Connected before the first load is queued, so its update is not missed.
    connect(_controller, &platform::state::Controller::updated, this, &TimelineEventPage::refresh);
    refresh();
    // The database is read only after the constructor has returned. If the page is deleted before
    // that, its controller goes too and the load does not run.
    QTimer::singleShot(0, _controller, [c = QPointer<TimelineEventController>(_controller)] {
        if (c)
            c->getEventList();
    });
}

void TimelineEventPage::refresh()
{
    // A full reset also clears the selection and current index of the view, even if only one event
    // changed.
    _model->reset();
    // The cast gives both branches one pointer type.
    _body->setCurrentWidget(_controller->state.events.isEmpty() ? _empty : static_cast<QWidget*>(_list));
}

// The keys are matched in chooseMore, so an entry added here needs a branch there. A trashed
// timeline offers its two actions only when there is a timeline to act on.
QList<RvPopMenuItemData> TimelineEventPage::moreEntries() const
{
    QList<RvPopMenuItemData> entries;
    if (_options.colour) {
        // The side panel's page has no more menu.
    } else if (!_options.fromTrash) {
        head_more_menu::add(entries, u"导出为.csv文件"_s, u"0"_s);
        head_more_menu::add(entries, u"操作说明"_s, u"1"_s);
    } else if (_options.timeline) {
        head_more_menu::add(entries, u"恢复到作品及分类"_s, u"2"_s);
        head_more_menu::add(entries, u"永久删除"_s, u"3"_s);
    }
    return entries;
}

// A key without a branch does nothing.
void TimelineEventPage::chooseMore(const QString& value)
{
    if (value == u"0"_s)
        _controller->exportCsv();
    else if (value == u"1"_s)
        _controller->showOptDesc();
    else if (value == u"2"_s)
        _controller->restoreTo();
    else if (value == u"3"_s)
        _controller->deleteForever();
}

QList<RightPopMenuData> TimelineEventPage::eventMenu(const TimeLineEventBox& shown)
{
    QPointer<TimelineEventController> c(_controller);
    // shown refers into the controller's list, which a reload can replace while the menu is open;
    // the actions therefore each carry a copy.
    const TimeLineEventBox event = shown;
    return {
        {u"上方插入新事件"_s, menuIcon(u"add"_s), [c, event] { if (c) c->addEventTop(event); }},
        {u"下方插入新事件"_s, menuIcon(u"add"_s), [c, event] { if (c) c->addEventBottom(event); }},
        {u"删除该事件"_s, menuIcon(u"delete"_s), [c, event] { if (c) c->deleteEvent(event); }},
    };
}
