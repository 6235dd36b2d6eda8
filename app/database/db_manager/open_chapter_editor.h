#pragma once
// What the data-access classes ask of the open chapter editor. The editor's controller implements
// it; the data-access classes reach it only through DataAccessContext::openChapterEditor(), which
// gives null while no editor page is open, so nothing is pushed to an editor that is not there.
#include "platform/core/result.h"

#include <QString>
#include <QtGlobal>

struct WriteChapterBox;

class OpenChapterEditor {
public:
    virtual ~OpenChapterEditor() = default;

    // Closes the chapter's tab; when it was on screen the editor changes to the first remaining
    // tab (or to none), saving the text on screen first only when needSave is true.
    virtual void removeTag(qint64 chapterId, bool needSave = true) = 0;

    // Shows `text` where the chapter is open (main editor, floating window, right pinned pane,
    // left pinned pane, first found), puts the caret at newChapter's lastSelection and copies its
    // name, version, updateTime, volume, book and hintText into the open copy. With fromSync the
    // delayed auto-save is not started. False, changing nothing, when the chapter is not open.
    virtual bool setTextById(const QString& text, qint64 chapterId, bool fromSync, const WriteChapterBox& newChapter) = 0;

    // Stores every unsaved change of the open panes now (an input-method composition is committed
    // first), so that a caller about to read chapters from the store reads what is on screen.
    virtual platform::Status flushPendingSaves() = 0;

    // Shows the conflict notice of the chapter in the main editor when its hintText is not empty.
    virtual void showHintDialogIfNeeded() = 0;
};
