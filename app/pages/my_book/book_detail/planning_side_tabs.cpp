#include "app/pages/my_book/book_detail/planning_side_tabs.h"

#include "app/pages/my_book/book_detail/planning_tabs.h"

void registerPlanningSideTabs(SideTabPanels& panels, AppContext& app)
{
    // Each planning tab adds its line here: planning_tabs::addSideTab<Tab>(panels, id, app).
    Q_UNUSED(panels);
    Q_UNUSED(app);
}
