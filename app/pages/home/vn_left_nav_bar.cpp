/*
 * Builds a vertical bar whose middle scrolls between an optional header and footer, and rebuilds
 * its entries on each setItems call. The constructor leaves one stretch in the entry layout, and
 * setItems relies on it being the last item both when clearing and when inserting. A left tap on
 * an entry goes to the caller's callback with the entry's position; a right tap goes through
 * showSecondaryMenu to onSecondaryMenuChosen, which opens the module manager.
 */
#include "app/pages/home/vn_left_nav_bar.h"

#include "app/router/route_map.h"
#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

VnLeftNavBar::VnLeftNavBar(QWidget* header, QWidget* footer, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (header)
        column->addWidget(header);

    auto* list = new QWidget;
    _entriesLayout = new QVBoxLayout(list);
    _entriesLayout->setContentsMargins(0, 0, 0, 0);
    _entriesLayout->setSpacing(0);
    // This stretch keeps the entries packed at the top. It must remain the last item, because
    // setItems counts on it.
    _entriesLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // Both the scroll area and its content are made transparent so that the background filled in
    // paintEvent shows through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* middle = new QWidget;
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(12, 12, 12, 0);
    middleLayout->addWidget(scroll);
    column->addWidget(middle, 1);
    if (footer)
        column->addWidget(footer);
}

void VnLeftNavBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(ThemeUtils::isDarkMode() ? 0xFF1B1B1B : 0xFFFAFBFC));
}

RvInkWell* VnLeftNavBar::entryAt(int index) const
{
    return index >= 0 && index < _entries.size() ? _entries.at(index) : nullptr;
}

void VnLeftNavBar::setItems(const QList<VnBottomTabBarItem>& items, int currentIndex, std::function<void(int)> onTap)
{
    // Takes items from the front until only the stretch is left; spacers have no widget and are
    // simply deleted.
    while (_entriesLayout->count() > 1) {
        QLayoutItem* item = _entriesLayout->takeAt(0);
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt gives up the layout item, and deleting it does not delete the widget. The widget
        // goes through deleteLater, so a tap callback may call setItems while the tapped entry is
        // still handling its event.
        delete item;
    }
    _entries.clear();
    _currentIndex = currentIndex;

    const auto common = RvThemeManager::getCommonConfig();
    const QColor accent = QColor::fromRgba(common.accentColor.value_or(0xFF40A9FF));
    const QColor secondary = QColor::fromRgba(common.secondaryTextColor.value_or(0xFF8C8C8C));
    for (int i = 0; i < items.size(); ++i) {
        const bool selected = i == currentIndex;
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        if (items[i].icon)
            row->addWidget(items[i].icon);
        // Only the title is recoloured here; the icon is added as it was handed in.
        if (QWidget* title = items[i].title) {
            QPalette palette = title->palette();
            palette.setColor(QPalette::WindowText, selected ? accent : secondary);
            title->setPalette(palette);
            row->addWidget(title, 1);
        }
        auto* entry = new RvInkWell(content);
        entry->setRadius(8);
        entry->setPadding(20, 12);
        entry->setSplash(true);
        QColor highlight = accent;
        highlight.setAlphaF(0.2f);
        entry->setBgColor(selected ? highlight : QColor(Qt::transparent));
        // The position and the callback are captured by value, so each entry keeps reporting its
        // own index after the loop has ended.
        entry->setOnTap([onTap, i] {
            if (onTap)
                onTap(i);
        });
        QPointer<VnLeftNavBar> self(this);
        entry->setOnSecondaryTapUp([self, entry](QPointF local) {
            if (self)
                self->showSecondaryMenu(entry, local);
        });
        // 8 above every entry.
        _entriesLayout->insertSpacing(_entriesLayout->count() - 1, 8);
        // count() - 1 is the stretch's index. For the first entry the spacing goes in at 0 and the
        // entry at 1; for the second they go in at 2 and 3, with the stretch still last.
        _entriesLayout->insertWidget(_entriesLayout->count() - 1, entry);
        _entries.append(entry);
    }
}

void VnLeftNavBar::onSecondaryMenuChosen(int index)
{
    // The index is a position in secondaryMenu(), so the order of those texts and this test must
    // change together.
    if (index == 0)
        RouteMap::goModuleManagePage();
}

void VnLeftNavBar::showSecondaryMenu(QWidget* entry, QPointF local)
{
    QList<RvDropMenuData> entries;
    const QStringList texts = secondaryMenu();
    for (int i = 0; i < texts.size(); ++i)
        entries.append(RvDropMenuData{texts.at(i), QString::number(i), false, i});
    // A chosen item without a number becomes -1, which onSecondaryMenuChosen ignores.
    RvDropDownMenu::showPopMenu(entry, RvDropDownMenu::positionAt(entry, local), {}, entries,
                                [](const RvDropMenuData& chosen) { onSecondaryMenuChosen(chosen.intValue.value_or(-1)); },
                                this);
}
