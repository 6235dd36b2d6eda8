/*
 * Picks the active colour at construction and hands it to the library's switch together with the
 * value and the callback.
 */
#include "app/widgets/vn_switch_button.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

QColor VnSwitchButton::activeColorNow()
{
    if (ThemeUtils::isDarkMode())
        return QColor::fromRgba(ThemeUtils::getLightColor());
    return QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF40A9FF));
}

VnSwitchButton::VnSwitchButton(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : RvSwitchButton(value, std::move(onChanged), false, activeColorNow(), parent)
{
}
