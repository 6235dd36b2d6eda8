#pragma once
// What the chapter editor's controller needs of a pinned side pane: which chapter it shows, its own
// pending save, showing a text or fields that the store now holds, and letting its chapter go. The pinned panes implement it; the
// controller holds at most one for each side.
#include <QString>
#include <QtGlobal>

struct WriteChapterBox;

class EditChapterPinnedPane {
public:
    virtual ~EditChapterPinnedPane() = default;
    // The chapter on show; 0 when the pane is empty.
    virtual qint64 chapterId() const = 0;
    // Stores the pane's unsaved text now instead of after its delay.
    virtual void flushPendingSave() = 0;
    // Shows the text and takes newChapter's name, version and hint; with fromSync it is not marked
    // changed.
    virtual void showText(const QString& text, const WriteChapterBox& newChapter, bool fromSync) = 0;
    // A row of the pane's chapter just stored by someone else (a rename, renumber or move): the
    // pane's copy takes its name, sortIndex, version, updateTime, bookId and juanId and keeps its
    // own text, so that its next save writes none of the old values back.
    virtual void takeStoredFields(const WriteChapterBox& stored) = 0;
    // The chapter goes to the recycle bin next: the pane saves it with a history entry and unpins.
    virtual void letGo() = 0;
};
