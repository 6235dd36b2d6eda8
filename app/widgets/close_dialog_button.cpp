/*
 * Wraps a cross icon in an ink well that carries the tap callback, and keeps the whole at its
 * preferred size.
 */
#include "app/widgets/close_dialog_button.h"

#include "app/utils/theme_utils.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

#include <QHBoxLayout>

CloseDialogButton::CloseDialogButton(std::function<void()> onTap, QWidget* parent) : QWidget(parent)
{
    // The theme is read once, here; a cross that already exists keeps its colour when the theme
    // changes.
    auto* cross = new RvGlyphIcon(RvGlyphIcon::Glyph::close, 20, ThemeUtils::isDarkMode() ? Qt::white : Qt::black);
    _inkWell = new RvInkWell(cross);
    _inkWell->setRadius(6);
    _inkWell->setPadding(12, 12);
    _inkWell->setSplash(true);
    _inkWell->setOnTap(std::move(onTap));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_inkWell);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
