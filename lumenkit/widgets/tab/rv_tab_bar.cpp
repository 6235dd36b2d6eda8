/*
 * Puts the library's look on a plain TabBar: the constructor turns the tab data into RvNumberTab
 * widgets, works out the colours and hands both to the TabBar together with the controller. The
 * bar then stacks that strip over a divider and itself paints only the background. Label,
 * underline and badge colours are read once, at construction, so a changed theme shows only after
 * the bar is made again.
 */
#include "lumenkit/widgets/tab/rv_tab_bar.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/tab/rv_number_tab.h"
#include "lumenkit/widgets/tab/rv_number_tag_view.h"
#include "lumenkit/widgets/view/rv_divider.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
QColor defaultTextColor(bool selected)
{
    return selected ? QColor::fromRgba(RvThemeManager::getCommonConfig().primaryColor.value_or(0xFF3A559B))
                    : QColor::fromRgba(0xFF262626);
}
} // namespace

// A controller passed in is borrowed through a raw pointer; one made here gets the bar as its
// parent.
RvTabBar::RvTabBar(const RvTabBarOptions& options, QWidget* parent) : QWidget(parent), _options(options)
{
    // Without a controller the bar makes its own, first tab selected.
    _controller = _options.controller ? _options.controller : new TabController(int(_options.tabs.size()), 0,
                                                                                 TabController::kDefaultDurationMs, this);
    const QColor tagBg = underlineColor();
    TabBarOptions bar;
    for (const TabDataEntity& entity : _options.tabs) {
        const bool hide = entity.hideNumber;
        auto* tab = new RvNumberTab(entity.title, 2, [hide, tagBg]() -> QWidget* {
            if (hide)
                return nullptr;
            RvNumberTagOptions badge;
            // At 0 the badge view hides itself and its size hint is empty.
            badge.number = 0;
            badge.max = 99;
            badge.bgColor = tagBg;
            return new RvNumberTagView(badge);
        });
        bar.tabs.append(tab);
    }
    bar.controller = _controller;
    bar.isScrollable = _options.isScrollable;
    bar.indicatorWeight = 2;
    bar.indicatorColor = underlineColor();
    bar.indicatorThickness = 3;
    bar.indicatorSize = _options.indicatorSize.value_or(TabBarIndicatorSize::tab);
    bar.labelColor = textColor(true);
    bar.unselectedLabelColor = textColor(false);
    bar.labelPixelSize = 14;
    bar.labelPadding = _options.labelPadding;
    bar.onTabSecondaryTap = _options.onTabSecondaryTap;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Created without a parent; addWidget hands it to this bar.
    _tabBar = new TabBar(bar);
    _tabBar->setFixedHeight(kStripHeight);
    column->addWidget(_tabBar);
    column->addWidget(new RvDivider(std::nullopt, _options.dividerColor));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor RvTabBar::textColor(bool selected) const
{
    return _options.textColorBuilder ? _options.textColorBuilder(_options.indicatorType, selected)
                                     : defaultTextColor(selected);
}

QColor RvTabBar::underlineColor() const
{
    // Asks for the underline type whatever indicatorType is set, so the underline and badges can
    // differ from the selected label's colour.
    return _options.textColorBuilder ? _options.textColorBuilder(IndicatorType::underline, true)
                                     : defaultTextColor(true);
}

void RvTabBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), _options.tabBarBgColor.value_or(QColor(Qt::white)));
}
