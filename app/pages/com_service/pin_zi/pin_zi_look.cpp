/*
 * Resolves each colour afresh on every call, so a theme switch shows at the next repaint without
 * anything to invalidate. The softer tones and the frame are text() at a lower opacity, while the
 * grounds follow dark mode alone and a panel colour only makes them translucent.
 */
#include "app/pages/com_service/pin_zi/pin_zi_look.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

namespace {

QColor opaqueGround() { return ThemeUtils::isDarkMode() ? QColor(Qt::black) : QColor(Qt::white); }

} // namespace

QColor PinZiLook::text() const
{
    if (panelTextColor)
        return *panelTextColor;
    // Reached only without a panel colour; a main text colour in the theme's configuration wins
    // over the built-in pair below.
    const auto common = RvThemeManager::getCommonConfig();
    if (common.mainTextColor)
        return QColor::fromRgba(*common.mainTextColor);
    return ThemeUtils::isDarkMode() ? QColor(Qt::white) : QColor(0xFF262626);
}

QColor PinZiLook::secondary80() const { return ThemeUtils::withOpacity(text(), 0.8); }
QColor PinZiLook::secondary() const { return ThemeUtils::withOpacity(text(), 0.6); }
QColor PinZiLook::frame() const { return ThemeUtils::withOpacity(text(), 0.1); }

QColor PinZiLook::tile() const
{
    return panelTextColor ? ThemeUtils::withOpacity(opaqueGround(), 0.4) : opaqueGround();
}

QColor PinZiLook::bubble() const
{
    return panelTextColor ? ThemeUtils::withOpacity(opaqueGround(), 0.3) : opaqueGround();
}

QFont PinZiLook::font(double size, bool bold)
{
    QFont font;
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}
