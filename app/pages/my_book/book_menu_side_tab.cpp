/*
 * Hands BookMenuPage to the shared side-tab helper under the "menu" key.
 */
#include "app/pages/my_book/book_menu_side_tab.h"

#include "app/pages/my_book/book_detail/planning_tabs.h"
#include "app/pages/my_book/book_menu_page.h"

void registerBookMenuSideTab(SideTabPanels& panels, AppContext& app)
{
    planning_tabs::addSideTab<BookMenuPage>(panels, QStringLiteral("menu"), app);
}
