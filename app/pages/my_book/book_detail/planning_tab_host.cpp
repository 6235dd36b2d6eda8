#include "app/pages/my_book/book_detail/planning_tab_host.h"

#include "app/config/app_context.h"
#include "app/pages/my_book/book_detail/planning_editor.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"

PlanningTabHost planningTabHostOf(const SideTabInputs& inputs)
{
    PlanningTabHost host;
    host.bookId = inputs.bookId;
    host.editChapterId = inputs.chapterId;
    host.fixRightChapterId = inputs.fixRightId;
    host.fixLeftChapterId = inputs.fixLeftId;
    host.floatingChapterId = inputs.floatingId;
    // The side-panel form is the one with a tap handler: it is always given, and does nothing
    // while the editor gave none.
    host.onChapterTap = [tap = inputs.onChapterTap](qint64 id, bool needSave) {
        if (tap)
            tap(id, needSave);
    };
    host.onOpenFloating = inputs.onFloating;
    host.onOpenRight = inputs.onStickRight;
    host.onOpenLeft = inputs.onStickLeft;
    host.textColor = inputs.textColor;
    return host;
}

PlanningTabHost planningTabHostOf(const SideTabInputs& inputs, AppContext& app)
{
    PlanningTabHost host = planningTabHostOf(inputs);
    // Looked up at the call: the editor that built the tab may have gone meanwhile.
    host.onNoChapter = [&app] {
        if (app.planningEditor)
            app.planningEditor->showNoChapter();
    };
    host.planningEditor = [&app] { return app.planningEditor; };
    host.settings = &app.settings;
    return host;
}

PlanningTabHost planningDetailHostOf(qint64 bookId, AppContext& app)
{
    PlanningTabHost host;
    host.bookId = bookId;
    host.planningEditor = [&app] { return app.planningEditor; };
    host.settings = &app.settings;
    return host;
}
