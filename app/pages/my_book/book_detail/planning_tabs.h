#pragma once
// How the two hosts build a side list of a book (the chapter tree, the planning tabs). A tab type
// `Tab` is a widget made as `new Tab(PlanningTabHost)` with `setHost(PlanningTabHost)` for the
// host's later values (see planning_tab_host.h). Its controller is shared with the other host's
// tab of the same type through shared_tab_controller.h.
//
// The book detail page lists a tab's factory in its table (book_detail_tab_pages.cpp):
//     BookDetailTabPages::Factory{planning_tabs::detailTab<CardPage>()},
// and the editor registers it as a side tab (planning_side_tabs.cpp):
//     planning_tabs::addSideTab<CardPage>(panels, QStringLiteral("card"), app);
#include "app/pages/my_book/book_detail/planning_tab_host.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"

#include <QWidget>

struct AppContext;

namespace planning_tabs {

// The book detail page's tab: the book id, and the open editor while one runs.
template <class Tab>
std::function<QWidget*(AppContext&, qint64)> detailTab()
{
    return [](AppContext& app, qint64 bookId) -> QWidget* { return new Tab(planningDetailHostOf(bookId, app)); };
}

// The editor's side tab `id`: built with the side bar's inputs, and given them again while shown.
template <class Tab>
void addSideTab(SideTabPanels& panels, const QString& id, AppContext& app)
{
    panels.add(
        id, [&app](const SideTabInputs& inputs) -> QWidget* { return new Tab(planningTabHostOf(inputs, app)); },
        [&app](QWidget* panel, const SideTabInputs& inputs) {
            if (auto* tab = dynamic_cast<Tab*>(panel))
                tab->setHost(planningTabHostOf(inputs, app));
        });
}

} // namespace planning_tabs
