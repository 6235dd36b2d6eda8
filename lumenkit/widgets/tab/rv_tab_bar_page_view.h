#pragma once
// The library's tabbed pane: the styled tab strip above the pages, both driven by one tab
// controller the pane owns (200 ms animations). `onTabChanged` reports the selection once it
// settles on another tab: after a tap's animation, or when swiped pages come to rest on another
// page (a swipe that snaps back reports nothing). An owner may keep an
// RvTabBarPageViewController to switch tabs and read the selected index; it outlives panes and
// remembers the index while none is attached.
#include "lumenkit/widgets/tab/rv_tab_bar.h"

#include <QPointer>
#include <QWidget>

class RvTabBarPageView;
class RvTabBarView;

class RvTabBarPageViewController {
public:
    QPointer<RvTabBarPageView> attachedState;
    int currentIndex = 0;

    // Stores the index and, when a pane is attached, animates it there.
    void jumpToPage(int index);
};

struct RvTabBarPageViewOptions {
    QList<TabDataEntity> tabs;
    QList<QWidget*> pages; // one per tab, same order; the pane takes them
    RvTabBarPageViewController* controller = nullptr;
    IndicatorType indicatorType = IndicatorType::underline;
    std::optional<TabBarIndicatorSize> indicatorSize;
    std::function<QColor(IndicatorType type, bool selected)> textColorBuilder;
    std::optional<QColor> tabBarBgColor;
    std::optional<QColor> dividerColor;
    std::optional<QMargins> labelPadding;
    bool isScrollable = false;
    bool swipeEnabled = true;
    std::function<void(int index, const TabDataEntity& tab)> onTabChanged;
    std::function<void(int index, const TabSecondaryTapDetails& details)> onTabSecondaryTap;
};

class RvTabBarPageView : public QWidget {
    Q_OBJECT
public:
    explicit RvTabBarPageView(const RvTabBarPageViewOptions& options, QWidget* parent = nullptr);
    ~RvTabBarPageView() override;

    // Gives the pane new tabs and pages (a rebuild by its owner): the selection stays when it
    // still exists, else the first tab opens.
    void setTabs(const QList<TabDataEntity>& tabs, const QList<QWidget*>& pages);
    void jumpToPage(int index);
    // Lets the tab strip scroll sideways (natural tab widths) or share the width; only the strip
    // is made again, the pages and the selection stay.
    void setScrollable(bool scrollable);

    int currentIndex() const { return _currentIndex; }
    TabController* tabController() const { return _tabController; }
    RvTabBar* tabBar() const { return _tabBar; }
    RvTabBarView* tabBarView() const { return _view; }

private:
    void initData();
    void build();
    // The styled strip over the tab controller, in its scroll configuration.
    QWidget* buildStrip();

    RvTabBarPageViewOptions _options;
    TabController* _tabController = nullptr;
    RvTabBar* _tabBar = nullptr;
    RvTabBarView* _view = nullptr;
    QWidget* _strip = nullptr; // what holds _tabBar in the layout
    int _currentIndex = 0;
};
