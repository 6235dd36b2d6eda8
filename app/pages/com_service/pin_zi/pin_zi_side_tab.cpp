/*
 * Adds a page factory under the key "pinzi"; the factory holds the app context by reference, so
 * that context must outlive the panels.
 */
#include "app/pages/com_service/pin_zi/pin_zi_side_tab.h"

#include "app/pages/com_service/pin_zi/pin_zi_home_page.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"

void registerPinZiSideTab(SideTabPanels& panels, AppContext& app)
{
    panels.add(QStringLiteral("pinzi"), [&app](const SideTabInputs& inputs) -> QWidget* {
        return new PinZiHomePage(app, true, inputs.textColor);
    });
}
