#include "app/pages/my_book/book_detail/planning_side_tabs.h"

#include "app/pages/my_book/book_detail/book_gang_page.h"
#include "app/pages/my_book/book_detail/card_page.h"
#include "app/pages/my_book/book_detail/fu_bi_page.h"
#include "app/pages/my_book/book_detail/planning_tabs.h"
#include "app/pages/my_book/book_detail/timeline_page.h"

void registerPlanningSideTabs(SideTabPanels& panels, AppContext& app)
{
    // Each planning tab adds its line here.
    planning_tabs::addSideTab<BookGangPage>(panels, QStringLiteral("gang"), app);
    planning_tabs::addSideTab<CardPage>(panels, QStringLiteral("card"), app);
    planning_tabs::addSideTab<FuBiPage>(panels, QStringLiteral("mark"), app);
    planning_tabs::addSideTab<TimelinePage>(panels, QStringLiteral("timeline"), app);
}
