#pragma once
// What the chapter tree asks of the open chapter editor's four panes (the main editor, the
// floating window, the left and right pinned panes). Each pane holds its own copy of a chapter
// record and writes it back when it saves; the panes take the stored fields of every change the
// store announces (ChapterChangeNotifier), and a chapter about to go to the recycle bin is let go
// first. The editor's controller implements it beside OpenChapterEditor; callers find it through
// the same lookup (DataAccessContext::openChapterEditor()), null while no editor is open.
#include "app/database/db_manager/data_access_context.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "platform/core/result.h"

#include <QtGlobal>

class OpenChapterPanes {
public:
    virtual ~OpenChapterPanes() = default;

    enum class Pane { Main, Floating, FixRight, FixLeft };

    // The chapter the pane shows now; 0 when it shows none.
    virtual qint64 chapterIdIn(Pane pane) const = 0;

    // Stores every pane's unsaved text now (the same call as OpenChapterEditor's, which the
    // editor implements once for both).
    virtual platform::Status flushPendingSaves() = 0;

    // The chapter goes to the recycle bin next: the main editor saves it and then shows no chapter,
    // the floating window closes, a pinned pane saves it with a history entry and is unpinned.
    virtual void letGo(qint64 chapterId) = 0;

    // The panes of the open chapter editor, null while none is open.
    static OpenChapterPanes* ofOpenEditor()
    {
        return dynamic_cast<OpenChapterPanes*>(DataAccessContext::current().openChapterEditor());
    }
};
