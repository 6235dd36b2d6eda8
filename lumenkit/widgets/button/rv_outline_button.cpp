/*
 * Builds a bordered text button by passing its style to the base's label and ink well. Unset text
 * and border colours fall back to the theme accent. The theme is read once, in the constructor, so
 * an existing button keeps its colours when the theme changes.
 */
#include "lumenkit/widgets/button/rv_outline_button.h"

#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/widgets/button/rv_ink_well.h"

namespace rv_outline_button {
QColor accent()
{
    return QColor::fromRgba(RvThemeManager::getCommonConfig().accentColor.value_or(0xFF0A84FF));
}
} // namespace rv_outline_button

RvOutlineButton::RvOutlineButton(const QString& text, std::function<void()> onTap, const RvOutlineButtonStyle& style,
                                 QWidget* parent)
    : RvTextButtonBase(text, style.fontSize, style.textColor.value_or(rv_outline_button::accent()), parent)
{
    _well->setRadius(style.radius);
    // The border counts as part of the padding: the defaults 8 and 1 leave the label 8 from the
    // edge, not 9.
    _well->setPadding(style.horizontalPadding, style.verticalPadding);
    _well->setBorderWidth(style.borderWidth);
    _well->setBorderColor(style.borderColor.value_or(rv_outline_button::accent()));
    _well->setBgColor(style.bgColor);
    if (!style.tooltip.isEmpty())
        _well->setTooltipText(style.tooltip);
    setMinimumSize(style.minWidth, style.minHeight);
    setGuardedTap(std::move(onTap));
}
