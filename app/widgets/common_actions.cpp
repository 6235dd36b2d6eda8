/*
 * Turns one list of RightPopMenuData into the entry types of two menus: the card opened at a point
 * and the list under a head button. The card's entries carry only a title; its icons and, in both
 * menus, the actions are found by looking that title up in the items when the menu calls back.
 * Those callbacks run after the opening function has returned, so they hold their own copy of the
 * list and the caller's may be gone by then.
 */
#include "app/widgets/common_actions.h"

#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <memory>

// The pointer points into the list passed in, so it holds only while that list lives and is not
// changed.
const RightPopMenuData* RightPopMenuData::firstWithTitle(const QList<RightPopMenuData>& items, const QString& title)
{
    for (const RightPopMenuData& item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

std::function<QWidget*()> menuIcon(const QString& name)
{
    return [name] {
        // The theme is read when the icon is built, not when menuIcon is called, so a menu opened
        // after a theme change gets the new colour.
        const QRgb color = RvThemeManager::getButtonConfig().menuIconColor.value_or(0xFF262626);
        return static_cast<QWidget*>(new VnSvgImage(QStringLiteral("assets/images/svg/ic_menu_") + name +
                                                        QStringLiteral(".svg"),
                                                    QColor::fromRgba(color), 20));
    };
}

namespace {

void runFirstWithTitle(const QList<RightPopMenuData>& items, const QString& title)
{
    // An unknown title or an item without an action does nothing.
    const RightPopMenuData* item = RightPopMenuData::firstWithTitle(items, title);
    if (item && item->action)
        item->action();
}

} // namespace

RvPopupMenuCard* showRightPop(QWidget* context, QPointF localPosition, const QList<RightPopMenuData>& items)
{
    if (!context)
        return nullptr;
    // One copy serves both the icon and the pick callback.
    auto shared = std::make_shared<const QList<RightPopMenuData>>(items);
    QList<RvDropMenuData> entries;
    for (const RightPopMenuData& item : items)
        entries.append(RvDropMenuData{item.title, std::nullopt, false, std::nullopt});
    auto iconFor = [shared](const RvDropMenuData& entry) -> QWidget* {
        const RightPopMenuData* item = RightPopMenuData::firstWithTitle(*shared, entry.text);
        return item && item->icon ? item->icon() : nullptr;
    };
    return RvDropDownMenu::showPopMenu(context, RvDropDownMenu::positionAt(context, localPosition), iconFor, entries,
                                       [shared](const RvDropMenuData& entry) { runFirstWithTitle(*shared, entry.text); });
}

VnHeadButton* createMoreButton(const QList<RightPopMenuData>& items, const MoreButtonOptions& options)
{
    QList<RvPopMenuItemData> entries;
    for (const RightPopMenuData& item : items) {
        RvPopMenuItemData entry;
        entry.text = item.title;
        entry.imagePath = QString();
        entry.imageWidget = item.icon;
        entry.imagePosition = RvPopMenuImagePosition::left;
        entry.normal = true;
        entries.append(entry);
    }
    VnHeadButtonOptions button;
    button.tooltip = options.tooltip;
    if (options.useFixedSize)
        button.size = QSize(32, 32);
    button.items = entries;
    button.onItem = [items](int, const RvPopMenuItemData& entry) { runFirstWithTitle(items, entry.text); };
    QWidget* face = options.moreWidget ? options.moreWidget
                                       : new RvGlyphIcon(RvGlyphIcon::Glyph::more, 20, QColor::fromRgba(0xFF999999));
    return new VnHeadButton(face, button);
}
