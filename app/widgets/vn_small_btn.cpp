/*
 * Gives the library's small button the application's look. styleFor() builds the whole style
 * before the base constructor runs and takes the fill from fillFor(), so the theme is read at
 * construction.
 */
#include "app/widgets/vn_small_btn.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

namespace {

RvSmallButtonStyle styleFor(std::optional<double> radius, const std::optional<QColor>& bgColor)
{
    RvSmallButtonStyle style;
    style.fontSize = 12.5;
    style.radius = radius.value_or(2);
    style.textColor = QColor(Qt::white);
    style.bgColor = VnSmallBtn::fillFor(bgColor);
    style.horizontalPadding = 8;
    style.verticalPadding = 4;
    return style;
}

} // namespace

QColor VnSmallBtn::fillFor(const std::optional<QColor>& given)
{
    // A given colour wins in both modes, even a transparent one; only an empty optional falls
    // through to the theme.
    if (given)
        return *given;
    if (ThemeUtils::isDarkMode()) {
        QColor light = QColor::fromRgba(ThemeUtils::getLightColor());
        // Replaces the theme colour's own alpha instead of multiplying it: 0.6 comes to 153 of
        // 255.
        light.setAlphaF(0.6f);
        return light;
    }
    return QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF));
}

VnSmallBtn::VnSmallBtn(const QString& text, std::function<void(bool)> onTap, std::optional<double> radius,
                       std::optional<QColor> bgColor, QWidget* parent)
    : RvSmallButton(text, false, std::move(onTap), styleFor(radius, bgColor), parent)
{
    // As large as its text and padding, wherever it is placed.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
