/*
 * Translates the editor bar's options into those of VnAppBar. appBarOptions creates the back
 * button and carries the other settings over unchanged, and the constructor passes the result
 * straight to the base class.
 */
#include "app/widgets/vn_head_bar.h"

#include "app/widgets/vn_head_button.h"
#include "lumenkit/widgets/view/rv_glyph_icon.h"

// Runs before the base class is constructed, so it is static and uses no member. Each call creates
// a new back button.
VnAppBarOptions VnHeadBar::appBarOptions(const VnHeadBarOptions& options)
{
    VnHeadButtonOptions back;
    back.tooltip = QStringLiteral("返回");
    back.size = QSize(32, 32);
    back.guard = true;
    back.onTap = options.onBack;
    VnAppBarOptions bar;
    bar.leading = new VnHeadButton(new RvGlyphIcon(RvGlyphIcon::Glyph::chevronLeft, 20, options.iconColor), back);
    bar.second = options.second;
    bar.title = options.title;
    bar.actions = options.actions;
    bar.backgroundColor = QColor(Qt::transparent);
    bar.stripColor = options.stripColor;
    bar.stripOverlayColor = options.stripOverlayColor;
    bar.windowButtonTint = options.windowButtonTint;
    bar.iconColor = options.iconColor;
    bar.hideWindowButtons = options.hideWindowButtons;
    bar.stripWidget = options.stripWidget;
    bar.actionsReversed = options.actionsReversed;
    return bar;
}

VnHeadBar::VnHeadBar(const VnHeadBarOptions& options, QWidget* parent) : VnAppBar(appBarOptions(options), parent) {}
