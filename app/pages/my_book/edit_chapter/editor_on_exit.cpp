#include "app/pages/my_book/edit_chapter/editor_on_exit.h"

#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/typing_time_tracker.h"
#include "platform/state/registry.h"

bool RegisteredEditorOnExit::isOpen() const
{
    return platform::state::Registry::instance().isRegistered<EditChapterController>();
}

void RegisteredEditorOnExit::saveBeforeExit()
{
    auto* editor = platform::state::Registry::instance().findOrNull<EditChapterController>();
    if (!editor)
        return;
    // As on leaving the editor: a composition under way is committed first, so no typed text is lost.
    editor->flushAndSave(EditChapterController::SaveOptions{});
    editor->saveActiveAndIdleDuration();
    editor->tracker().stopAll();
    editor->stopTimer();
}
