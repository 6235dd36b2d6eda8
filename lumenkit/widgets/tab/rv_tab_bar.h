#pragma once
// The styled tab strip of the library's tabbed pane: one RvNumberTab per TabDataEntity on a
// background (white unless given), the theme's divider under it, label, underline and badge
// colours from the colour function or from the theme (selected: the theme's primary colour,
// unselected: 0xFF262626), labels 14 px.
#include "lumenkit/widgets/tab/rv_tabs.h"
#include "lumenkit/widgets/tab/tab_data_entity.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

struct RvTabBarOptions {
    QList<TabDataEntity> tabs;
    TabController* controller = nullptr;
    IndicatorType indicatorType = IndicatorType::underline;
    std::optional<TabBarIndicatorSize> indicatorSize; // none: whole tab
    bool isScrollable = false;
    std::function<QColor(IndicatorType type, bool selected)> textColorBuilder;
    std::optional<QColor> tabBarBgColor;
    std::optional<QColor> dividerColor;
    std::optional<QMargins> labelPadding;
    std::function<void(int index, const TabSecondaryTapDetails& details)> onTabSecondaryTap;
};

class RvTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 44;

    explicit RvTabBar(const RvTabBarOptions& options, QWidget* parent = nullptr);

    TabBar* tabBar() const { return _tabBar; }
    TabController* controller() const { return _controller; }
    QColor textColor(bool selected) const;
    QColor underlineColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RvTabBarOptions _options;
    TabController* _controller;
    TabBar* _tabBar;
};
