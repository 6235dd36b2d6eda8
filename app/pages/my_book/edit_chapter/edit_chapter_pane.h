#pragma once
// What the chapter editor's controller needs of a pinned side pane: which chapter it shows, its own
// pending save, showing a text or fields that the store now holds, showing another chapter, and
// letting its chapter go. The pinned panes implement it; the controller holds at most one for each
// side.
#include <QString>
#include <QtGlobal>

struct WriteChapterBox;

// The side bar a chapter is pinned in.
enum class PinSide { Left, Right };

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
    // The pane's chapter leaves it (it goes to the recycle bin, or the pane is unpinned): the pane
    // saves it with a history entry and empties. False when the store refused the typing: the pane
    // keeps the chapter and its text, and the editor leaves the side pinned.
    virtual bool letGo() = 0;
    // The side now pins another chapter: the one shown is saved with a history entry and the pane
    // shows the new one (nothing when it is gone). False when the pane keeps the chapter it shows:
    // the store refused the typing, or the new chapter could not be read.
    virtual bool changeToChapter(qint64 chapterId) = 0;
};

// The fields of a stored row that a pane's copy of the chapter takes; the copy keeps its own text.
void takeStoredChapterFields(WriteChapterBox& copy, const WriteChapterBox& stored);
