/*
 * Couples a tab strip and a page view through one TabController. A tap moves the controller and
 * the view follows; a swipe moves the view, which writes the controller. The view's page callback
 * keeps _currentIndex and the outer controller's index up to date. initData makes the
 * TabController and has to run before the first build, which hands it to the strip and the view.
 */
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"

#include "lumenkit/config/pc_scroll_config.h"
#include "lumenkit/widgets/tab/rv_tab_bar_view.h"

#include <QVBoxLayout>

void RvTabBarPageViewController::jumpToPage(int index)
{
    // Kept even with no pane attached: initData of the next pane starts from it, or from 0 when it
    // is out of range.
    currentIndex = index;
    if (attachedState)
        attachedState->jumpToPage(index);
}

RvTabBarPageView::RvTabBarPageView(const RvTabBarPageViewOptions& options, QWidget* parent)
    : QWidget(parent), _options(options)
{
    Q_ASSERT(_options.tabs.size() == _options.pages.size());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (_options.controller)
        _options.controller->attachedState = this;
    initData();
    build();
}

RvTabBarPageView::~RvTabBarPageView()
{
    // A newer pane may have taken over the controller, and its link must stay.
    if (_options.controller && _options.controller->attachedState == this)
        _options.controller->attachedState = nullptr;
}

void RvTabBarPageView::initData()
{
    int index = _options.controller ? _options.controller->currentIndex : _currentIndex;
    if (index < 0 || index >= _options.tabs.size())
        index = 0;
    _currentIndex = index;
    delete _tabController;
    _tabController = new TabController(int(_options.tabs.size()), index, TabController::kDefaultDurationMs, this);
    connect(_tabController, &TabController::changed, this, [this] {
        // While the controller is still on its way to a tab, nothing is reported.
        if (_tabController->indexIsChanging())
            return;
        const int i = _tabController->index();
        if (_options.onTabChanged && i >= 0 && i < _options.tabs.size())
            _options.onTabChanged(i, _options.tabs.at(i));
    });
}

QWidget* RvTabBarPageView::buildStrip()
{
    RvTabBarOptions bar;
    bar.tabs = _options.tabs;
    bar.controller = _tabController;
    bar.indicatorType = _options.indicatorType;
    bar.indicatorSize = _options.indicatorSize;
    bar.isScrollable = _options.isScrollable;
    bar.textColorBuilder = _options.textColorBuilder;
    bar.tabBarBgColor = _options.tabBarBgColor;
    bar.dividerColor = _options.dividerColor;
    bar.labelPadding = _options.labelPadding;
    bar.onTabSecondaryTap = _options.onTabSecondaryTap;
    // The earlier pointers are overwritten here, so callers delete the old _strip first.
    _tabBar = new RvTabBar(bar);
    _strip = new PcScrollConfig(_tabBar);
    return _strip;
}

void RvTabBarPageView::build()
{
    delete _strip;
    delete _view;
    _strip = nullptr;
    _tabBar = nullptr;
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(buildStrip());
    _view = new RvTabBarView(_tabController, _options.pages, _options.swipeEnabled, [this](int index) {
        if (index == _currentIndex)
            return;
        _currentIndex = index;
        // Written directly, since jumpToPage would start another animation.
        if (_options.controller)
            _options.controller->currentIndex = index;
    });
    column->addWidget(_view, 1);
}

void RvTabBarPageView::setScrollable(bool scrollable)
{
    if (_options.isScrollable == scrollable)
        return;
    _options.isScrollable = scrollable;
    if (!_strip)
        return;
    delete _strip;
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Place 0 keeps the strip above the pages; the new strip takes its selection from the kept
    // controller.
    column->insertWidget(0, buildStrip());
}

void RvTabBarPageView::setTabs(const QList<TabDataEntity>& tabs, const QList<QWidget*>& pages)
{
    Q_ASSERT(tabs.size() == pages.size());
    // Has to be worked out before _options.tabs is replaced.
    const bool lengthChanged = tabs.size() != _options.tabs.size();
    _options.tabs = tabs;
    _options.pages = pages;
    // The strip and the pages are made again; the controller only when the tab count changed.
    QLayoutItem* item = nullptr;
    // The old pages are children of the view and die with it, so the new list needs other widgets.
    // Strip and view go first because initData may delete the controller they use.
    while ((item = layout()->takeAt(0))) {
        delete item->widget();
        delete item;
    }
    _tabBar = nullptr;
    _strip = nullptr;
    _view = nullptr;
    if (lengthChanged)
        initData();
    build();
}

void RvTabBarPageView::jumpToPage(int index)
{
    if (_tabController && index >= 0 && index < _tabController->length())
        _tabController->animateTo(index);
}
