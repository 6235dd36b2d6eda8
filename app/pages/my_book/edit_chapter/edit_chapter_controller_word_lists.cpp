// The editor controller as the word-list pages reach it when the author leaves them: the rules
// page's changes reach the content field's formatter, the phrase pages' changes the phrase bar and
// Alt+1 … Alt+9.
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"

void EditChapterController::reloadReplaceRules()
{
    updateReplaceRules();
}

void EditChapterController::reloadPhrases()
{
    updateWords();
}
