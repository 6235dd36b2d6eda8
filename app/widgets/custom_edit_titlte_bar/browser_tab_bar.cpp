/*
 * Keeps a copy of the tab list, the selected id and the colours, and builds the row of tab widgets
 * anew when setTabs sees a difference. Clicks run from an item's signals through lambdas to the
 * callbacks given at construction. A click changes nothing in the strip itself: another tab shows
 * as selected only once setTabs brings its id.
 */
#include "app/widgets/custom_edit_titlte_bar/browser_tab_bar.h"

#include "app/widgets/custom_edit_titlte_bar/browser_tab_item.h"
#include "app/widgets/sideways_scroll_area.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

BrowserTabBar::BrowserTabBar(Callbacks callbacks, QWidget* parent) : QWidget(parent), _callbacks(std::move(callbacks))
{
    setFixedHeight(kHeight);
    _row = new QWidget;
    _rowLayout = new QHBoxLayout(_row);
    _rowLayout->setContentsMargins(0, BrowserTabItem::kTopGap, 0, 0);
    _rowLayout->setSpacing(kTabGap);
    // The stretch stays behind the tabs, which are inserted before it, and so keeps them packed to
    // the left.
    _rowLayout->addStretch(1);
    _scroll = new SidewaysScrollArea(_row);

    _surface = new RvInkWell(_scroll, this);
    _surface->setRadius(0);
    _surface->setPadding(0, 0);
    _surface->setBgColor(Qt::transparent);
    _surface->setOnSecondaryTapUp([this](QPointF) {
        if (_callbacks.onSecondaryClick)
            _callbacks.onSecondaryClick();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_surface);
}

QSize BrowserTabBar::sizeHint() const
{
    // The caption row places the strip; it is that row's width less the window buttons' room.
    const int width = parentWidget() ? parentWidget()->width() - kButtonsRoom : 0;
    // A parent 800 wide gives 680; one narrower than 120, or no parent, gives 0.
    return {std::max(0, width), kHeight};
}

void BrowserTabBar::setTooltip(const QString& text) { _surface->setTooltipText(text); }

void BrowserTabBar::setTabs(const QList<BrowserTab>& tabs, qint64 selectedId, std::optional<QColor> selectedColor,
                            std::optional<QColor> unselectedColor)
{
    // Without _made, a first call that equals the initial fields (no tabs, id 0, no colours) would
    // count as unchanged.
    if (_made && tabs == _tabs && selectedId == _selectedId && selectedColor == _selectedColor
        && unselectedColor == _unselectedColor)
        return;
    _made = true;
    _tabs = tabs;
    _selectedId = selectedId;
    _selectedColor = selectedColor;
    _unselectedColor = unselectedColor;
    makeItems();
}

void BrowserTabBar::makeItems()
{
    for (BrowserTabItem* item : std::as_const(_items)) {
        // A tab may be going in answer to its own click.
        item->hide();
        // Deletion waits for the event loop, as the item's own signal may still be running.
        item->deleteLater();
    }
    _items.clear();
    if (_tabs.size() < 2)
        return;
    const QColor selected = _selectedColor.value_or(QColor::fromRgba(kDefaultSelected));
    const QColor unselected = _unselectedColor.value_or(QColor::fromRgba(kDefaultUnselected));
    for (const BrowserTab& tab : std::as_const(_tabs)) {
        const bool isSelected = tab.id == _selectedId;
        auto* item = new BrowserTabItem(tab, isSelected, isSelected ? selected : unselected);
        // The tab is captured by value, so the lambda doesn't depend on _tabs, which the next
        // setTabs replaces.
        connect(item, &QAbstractButton::clicked, this, [this, tab] {
            if (_callbacks.onSelect)
                _callbacks.onSelect(tab);
        });
        connect(item, &BrowserTabItem::closeRequested, this, [this, tab] {
            if (_callbacks.onClose)
                _callbacks.onClose(tab);
        });
        // Old items stay in the layout, hidden, until they are deleted; indexes 0, 1, 2 put the
        // new ones ahead of them.
        _rowLayout->insertWidget(int(_items.size()), item);
        _items.append(item);
    }
    boundItems();
}

void BrowserTabBar::boundItems()
{
    // A maximum of 0 would squeeze the tabs to nothing; a later resize sets the bound.
    if (width() <= 0)
        return;
    for (BrowserTabItem* item : std::as_const(_items))
        item->setMaximumWidth(width());
}

void BrowserTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    boundItems();
}
