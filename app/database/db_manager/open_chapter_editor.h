#pragma once
// What the data-access classes ask of the open chapter editor. The editor's controller implements
// it; the data-access classes reach it only through DataAccessContext::openChapterEditor(), which
// gives null while no editor page is open, so nothing is pushed to an editor that is not there.
#include <QtGlobal>

class OpenChapterEditor {
public:
    virtual ~OpenChapterEditor() = default;

    // Closes the chapter's tab; when it was on screen the editor changes to the first remaining
    // tab (or to none), saving the text on screen first only when needSave is true.
    virtual void removeTag(qint64 chapterId, bool needSave = true) = 0;
};
