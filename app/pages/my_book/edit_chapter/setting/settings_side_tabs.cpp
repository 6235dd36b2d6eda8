/*
 * Ties the names of the settings tabs to factories that build their panels from the side bar's
 * current inputs. Each factory picks the card tint through cardColor, so the panels share one rule
 * for it.
 */
#include "app/pages/my_book/edit_chapter/setting/settings_side_tabs.h"

#include "app/pages/my_book/edit_chapter/setting/format_setting_view.h"
#include "app/pages/my_book/edit_chapter/setting/other_setting_view.h"
#include "app/pages/my_book/edit_chapter/setting/theme_setting_view.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "app/utils/theme_utils.h"

namespace settings_side_tabs {

// The cards' tint: the side bar's, else the theme accent.
QColor cardColor(const SideTabInputs& inputs)
{
    return inputs.tintColor.value_or(QColor::fromRgba(ThemeUtils::getLightColor()));
}

} // namespace settings_side_tabs

// The factories hold the app context by reference and use it whenever a panel is built, so it must
// outlive the registered panels.
void registerSettingsSideTabs(SideTabPanels& panels, AppContext& app)
{
    panels.add(QStringLiteral("theme"), [&app](const SideTabInputs& inputs) -> QWidget* {
        return new ThemeSettingView(app, settings_side_tabs::cardColor(inputs), inputs.textColor);
    });
    panels.add(QStringLiteral("format"), [&app](const SideTabInputs& inputs) -> QWidget* {
        return new FormatSettingView(app, settings_side_tabs::cardColor(inputs), inputs.textColor);
    });
    panels.add(
        QStringLiteral("other"),
        [&app](const SideTabInputs& inputs) -> QWidget* {
            return new OtherSettingView(app, settings_side_tabs::cardColor(inputs), inputs.textColor, inputs.bookId);
        },
        [](QWidget* panel, const SideTabInputs& inputs) {
            // Only this panel depends on the open book, so it alone has a second callback, which
            // hands a new book id to an existing panel. A widget of another type is left alone.
            if (auto* other = qobject_cast<OtherSettingView*>(panel))
                other->setBookId(inputs.bookId);
        });
}
