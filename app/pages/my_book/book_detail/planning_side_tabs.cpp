/*
 * Registers the editor's side tabs under their string keys. Five pages go through the addSideTab
 * template, while the mind-map list and the notes are added with a pair of functions: one builds
 * the widget from the inputs, the other gives an existing widget the new book and text colour.
 */
#include "app/pages/my_book/book_detail/planning_side_tabs.h"

#include "app/pages/com_service/mind_map/mind_map_page.h"
#include "app/pages/com_service/mind_map/mindmap_list_page.h"
#include "app/pages/com_service/notes/notes_page.h"
#include "app/pages/com_service/person_graph/relation_list_page.h"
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
    // The mind-map list follows the editor's book and text colour.
    panels.add(
        QStringLiteral("mindmap"),
        [](const SideTabInputs& inputs) -> QWidget* {
            // These options carry the book and colour of the moment the tab is built; later
            // changes arrive through setBook below.
            MindmapListPage::Options options;
            options.side = true;
            options.bookId = inputs.bookId;
            options.colour = inputs.textColor;
            // "在边栏打开" shows the map inside the panel.
            options.panelPage = [](const MindMapBox& map, std::function<void()> back, std::optional<QColor> colour) {
                // This function captures nothing and works from its arguments alone, so it stays
                // valid after the registration has returned. The map is copied into the page's
                // options, and the callback that leads back is moved there.
                MindMapPage::Options page;
                page.map = map;
                page.back = std::move(back);
                page.colour = colour;
                return static_cast<QWidget*>(new MindMapPage(page));
            };
            return new MindmapListPage(options);
        },
        [](QWidget* panel, const SideTabInputs& inputs) {
            // The panel arrives as a plain QWidget, so the cast finds the list again, and a widget
            // of another type is left alone. The list is kept and told its new book instead of
            // being built anew.
            if (auto* list = dynamic_cast<MindmapListPage*>(panel))
                list->setBook(inputs.bookId, inputs.textColor);
        });
    planning_tabs::addSideTab<RelationListPage>(panels, QStringLiteral("relation"), app);
    // The notes follow the editor's book and text colour.
    panels.add(
        QStringLiteral("notes"),
        [](const SideTabInputs& inputs) -> QWidget* { return new NotesPage(true, inputs.bookId, inputs.textColor); },
        [](QWidget* panel, const SideTabInputs& inputs) {
            // The same book and colour that the constructor received are passed on here, so both
            // places must change together if the notes need another input.
            if (auto* notes = dynamic_cast<NotesPage*>(panel))
                notes->setHost(inputs.bookId, inputs.textColor);
        });
}
