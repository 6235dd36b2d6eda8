#include "app/pages/my_book/book_detail/planning_side_tabs.h"

#include "app/pages/my_book/book_detail/book_gang_page.h"
#include "app/pages/my_book/book_detail/planning_tabs.h"

void registerPlanningSideTabs(SideTabPanels& panels, AppContext& app)
{
    // Each planning tab adds its line here.
    planning_tabs::addSideTab<BookGangPage>(panels, QStringLiteral("gang"), app);
}
