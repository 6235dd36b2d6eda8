/*
 * Creates the bin's widgets once and keeps them in step with the controller's state. The page
 * builder's callback leads to buildView, whose first run makes the head slot, the six lists and
 * the tab view; later runs reuse them, swap the head bar when its mode has changed and hand the
 * current query to the lists. Search and menu actions in the head bar go to the controller, not
 * straight to the lists.
 */
#include "app/pages/com_service/recycle_bin/recycle_bin_page.h"

#include "app/pages/com_service/recycle_bin/card_trash_view.h"
#include "app/pages/com_service/recycle_bin/chapter_trash_view.h"
#include "app/pages/com_service/recycle_bin/mind_map_trash_view.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_controller.h"
#include "app/pages/com_service/recycle_bin/relation_trash_view.h"
#include "app/pages/com_service/recycle_bin/time_line_trash_view.h"
#include "app/router/route_map.h"
#include "app/widgets/head_more_menu.h"
#include "app/widgets/layout_slot.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/page/route_ex.h"
#include "lumenkit/page/rv_page_builder.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace recycle_bin_page_cpp {

// One tab's title with its list, kept together so that the strip, the pages and _lists share one
// order.
struct Tab {
    QString title;
    RecycleBinTab* list;
};

// Allocates six new lists on every call, so it belongs in buildView's first run only.
// ChapterTrashView serves two tabs: false gives the chapters, true the outline items.
QList<Tab> makeTabs(bool fromEdit)
{
    return {
        {u"章节"_s, new ChapterTrashView(false, fromEdit)},
        {u"大纲"_s, new ChapterTrashView(true, fromEdit)},
        {u"卡片"_s, new CardTrashView(fromEdit)},
        {u"时间轴"_s, new TimeLineTrashView(fromEdit)},
        {u"角色关系图"_s, new RelationTrashView(fromEdit)},
        // A restored mind map refreshes no editor list.
        {u"思维导图"_s, new MindMapTrashView},
    };
}

// The values come from the purge table, so the key that reaches chooseMenu is one that entryOf
// knows.
QList<RvPopMenuItemData> moreEntries()
{
    QList<RvPopMenuItemData> entries;
    for (const recycle_bin_purge::Entry& purge : recycle_bin_purge::entries())
        head_more_menu::add(entries, purge.menuText(), purge.value);
    return entries;
}

} // namespace recycle_bin_page_cpp

using namespace recycle_bin_page_cpp;

RecycleBinPage::RecycleBinPage(RecycleBinController* controller, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"recycleBinPage"_s);
    // A route without the argument counts as not opened from the editor.
    if (!controller)
        controller = new RecycleBinController(RouteEx::getArgOrParams<bool>(RouteMap::argFromEdit).value_or(false));
    _builder = RvPageBuilder<RecycleBinController>::fill(this, controller, true,
                                                         [this](RecycleBinController& c) { return buildView(c); });
    // Until buildView has run, tabs() and headBar() are null and lists() is empty.
    _builder->ensureBuilt();
}

RecycleBinPage::~RecycleBinPage()
{
    // The tab pane goes with the builder's view, before the controller whose tab state it holds.
    delete _builder;
}

RecycleBinController* RecycleBinPage::controller() const
{
    // The cast holds because the constructor stores no other builder type in _builder.
    return static_cast<RvPageBuilder<RecycleBinController>*>(_builder)->controller();
}

QWidget* RecycleBinPage::buildView(RecycleBinController& controller)
{
    if (!_view) {
        // The scaffold is given this slot once; rebuildHead changes the bar inside the slot's
        // layout, so the scaffold need not be rebuilt.
        _headSlot = new QWidget;
        auto* slot = new QVBoxLayout(_headSlot);
        slot->setContentsMargins(0, 0, 0, 0);

        RvTabBarPageViewOptions options;
        for (const Tab& tab : makeTabs(controller.state.fromEdit)) {
            options.tabs.append(TabDataEntity{tab.title, 0, true, std::nullopt, std::nullopt});
            options.pages.append(tab.list);
            _lists.append(tab.list);
        }
        options.controller = &controller.tabController;
        options.indicatorSize = TabBarIndicatorSize::label;
        // At a width of 700 the strip scrolls, at 701 it does not; resizeEvent repeats the test
        // when the width changes.
        options.isScrollable = width() <= kScrollableUpTo;
        _tabs = new RvTabBarPageView(options);

        VnScaffoldOptions scaffold;
        scaffold.headBar = _headSlot;
        scaffold.body = _tabs;
        auto* frame = new VnScaffold(scaffold);
        _view = new PcScrollConfig(frame);
    }
    // _shownMode starts at -1, meaning no bar yet. Comparing modes keeps the bar, and the search
    // field in it, in place while only the search text changes.
    if (_shownMode != int(controller.state.mode))
        rebuildHead(controller);
    // Runs on every pass; a list that has already loaded this query does not load it again.
    for (RecycleBinTab* list : _lists)
        list->setQuery(controller.state.query());
    return _view;
}

void RecycleBinPage::rebuildHead(RecycleBinController& controller)
{
    // Lets a search handler that is called after the controller is gone do nothing.
    QPointer<RecycleBinController> c(&controller);
    RvHeadBarOptions head;
    head.titleText = u"废纸篓"_s;
    head.mode = controller.state.mode;
    if (head.mode == TitleBarShowMode::search) {
        head.onSearchChanged = [c](const QString& text) {
            if (c)
                c->search(text);
        };
        head.onSearchClear = [c] {
            if (c)
                c->search(QString());
        };
        head.onSearchCancel = [c] {
            if (c)
                c->closeSearch();
        };
    } else {
        auto* search = new RvHeadButton(RvHeadButtonType::icon,
                                        new VnSvgImage(u"assets/images/svg/ic_svg_search.svg"_s, Qt::white, 22),
                                        [c] {
                                            if (c)
                                                c->startSearch();
                                        },
                                        u"搜索"_s);
        search->setObjectName(u"recycleBinSearch"_s);
        auto* more = head_more_menu::button(&controller, moreEntries(), Qt::white, 22, u"更多操作"_s,
                                            [c](const QString& key) { c->chooseMenu(key); });
        more->setObjectName(u"recycleBinMore"_s);
        head.actions = QList<QWidget*>{search, more};
    }
    _head = new RvHeadBar(head);
    layout_slot::replace(_headSlot->layout(), _head);
    _shownMode = int(head.mode);
}

void RecycleBinPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before buildView has created the tabs.
    if (_tabs)
        _tabs->setScrollable(width() <= kScrollableUpTo);
}
