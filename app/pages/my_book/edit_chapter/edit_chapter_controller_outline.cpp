// What the planning tabs ask of the editor (PlanningEditor).
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"

void EditChapterController::showNoChapter()
{
    if (state.chapter)
        emptyMainEditor(state.chapter->id, true);
}
