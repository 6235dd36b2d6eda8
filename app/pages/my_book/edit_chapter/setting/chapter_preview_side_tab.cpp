/*
 * Registers the left and right pinned chapter panes with the side-tab host through one template
 * over the view type. Each registration hands over two callbacks: the first builds the view around
 * the editor controller found in the registry, the second brings a view that already exists up to
 * date with the current theme and format.
 */
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_side_tab.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/pages/my_book/edit_chapter/setting/chapter_preview_sides.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "platform/state/registry.h"

namespace chapter_preview_side_tab {

template <class View>
void registerSide(SideTabPanels& panels, const QString& id, AppContext& app)
{
    panels.add(
        id,
        [&app](const SideTabInputs&) -> QWidget* {
            // The bars are the editor page's, which registered its controller before building them.
            auto* editor = platform::state::Registry::instance().findOrNull<EditChapterController>();
            // Without a registered editor the tab gets an empty widget, which the refresh callback
            // below then skips because its cast to View fails.
            if (!editor)
                return new QWidget;
            return new View(*editor, app.typing);
        },
        [](QWidget* panel, const SideTabInputs&) {
            auto* view = dynamic_cast<View*>(panel);
            if (!view || !view->controller())
                return;
            ChapterPreviewController& pane = *view->controller();
            pane.initTheme();
            pane.initFormat();
            pane.update();
        });
}

} // namespace chapter_preview_side_tab

void registerChapterPreviewSideTabs(SideTabPanels& panels, AppContext& app)
{
    using chapter_preview_side_tab::registerSide;
    registerSide<ChapterPreviewLeftView>(panels, SideTabPanels::kPreviewLeft, app);
    registerSide<ChapterPreviewRightView>(panels, SideTabPanels::kPreviewRight, app);
}
