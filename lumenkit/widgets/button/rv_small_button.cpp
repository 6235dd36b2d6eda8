/*
 * Resolves the colours of a small filled button from its style, the grey flag and the theme, then
 * hands them to the base's label and ink well. This happens once, at construction, and the grey
 * flag is fixed then too.
 */
#include "lumenkit/widgets/button/rv_small_button.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

QColor RvSmallButton::backgroundFor(bool grey, const std::optional<QColor>& given)
{
    // A given colour wins even while grey.
    if (given)
        return *given;
    if (grey)
        return QColor(0xFFDDDDDD);
    if (auto own = RvThemeManager::getButtonConfig().smallBtnBgColor)
        return QColor::fromRgba(*own);
    return QColor::fromRgba(RvThemeManager::getCommonConfig().primaryColor.value_or(0xFF3A559B));
}

RvSmallButton::RvSmallButton(const QString& text, bool grey, std::function<void(bool)> onTap,
                             const RvSmallButtonStyle& style, QWidget* parent)
    : RvTextButtonBase(text, style.fontSize,
                       style.textColor.value_or(QColor::fromRgba(
                           RvThemeManager::getButtonConfig().smallBtnTextColor.value_or(0xFFFFFFFF))),
                       parent),
      _background(backgroundFor(grey, style.bgColor))
{
    _well->setRadius(style.radius);
    _well->setPadding(style.horizontalPadding, style.verticalPadding);
    _well->setBgColor(_background);
    // This wrapper is never empty, so the base's own check for a missing callback passes and onTap
    // has to be tested here; calling an empty std::function throws.
    setGuardedTap([onTap = std::move(onTap), grey] {
        if (onTap)
            onTap(grey);
    });
}
