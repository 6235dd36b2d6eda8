// What the chapter tree and the sort pages ask of the editor's four panes. Each pane holds its own
// copy of a chapter record and writes it back when it saves, so a rename, renumber or move stored
// by the tree is handed to every copy of that chapter, and a chapter about to go to the recycle
// bin is saved and let go first; otherwise the pane's next save would write the old name, number
// or volume back, or bring the chapter back out of the bin.
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"

void takeStoredChapterFields(WriteChapterBox& copy, const WriteChapterBox& stored)
{
    copy.name = stored.name;
    copy.sortIndex = stored.sortIndex;
    copy.version = stored.version;
    copy.updateTime = stored.updateTime;
    copy.bookId = stored.bookId;
    copy.juanId = stored.juanId;
}

qint64 EditChapterController::chapterIdIn(Pane pane) const
{
    auto pinned = [](const EditChapterPinnedPane* shown, const std::optional<qint64>& id) -> qint64 {
        if (shown)
            return shown->chapterId();
        return id.value_or(0);
    };
    switch (pane) {
    case Pane::Main:
        return state.chapter ? state.chapter->id : 0;
    case Pane::Floating:
        return state.floatingChapter ? state.floatingChapter->id : 0;
    case Pane::FixRight:
        return pinned(_fixRight, state.fixRightId);
    case Pane::FixLeft:
        return pinned(_fixLeft, state.fixLeftId);
    }
    return 0;
}

void EditChapterController::takeStoredFields(const QList<WriteChapterBox>& stored)
{
    bool changed = false;
    for (const WriteChapterBox& row : stored) {
        if (state.chapter && state.chapter->id == row.id) {
            takeStoredChapterFields(*state.chapter, row);
            // The title field shows the stored name; the dirty save writes the field's title.
            state.titleText = row.name;
            changed = true;
        }
        if (state.floatingChapter && state.floatingChapter->id == row.id) {
            takeStoredChapterFields(*state.floatingChapter, row);
            changed = true;
        }
        for (EditChapterPinnedPane* pane : {_fixRight, _fixLeft})
            if (pane && pane->chapterId() == row.id)
                pane->takeStoredFields(row);
        setTagNameByChapterId(row.id, row.name);
    }
    if (changed)
        update();
}

void EditChapterController::letGo(qint64 chapterId)
{
    if (state.chapter && state.chapter->id == chapterId) {
        // Id 1 stands for no chapter: the editor saves and is left with none open. The tag goes
        // too, as the chapter will not be there to switch back to.
        changeChapter(1);
        removeTag(chapterId, false);
    }
    if (state.floatingChapter && state.floatingChapter->id == chapterId)
        closeFloating();
    // A pinned pane saves with a history entry and the side is unpinned.
    for (PinSide side : {PinSide::Right, PinSide::Left})
        if (chapterIdIn(side == PinSide::Left ? Pane::FixLeft : Pane::FixRight) == chapterId)
            cancelFixSizeBar(side);
}

void EditChapterController::closeFloating()
{
    if (!state.floatingChapter)
        return;
    flushAndSave({});
    // When the store refused, the window stays open with what was typed; the user was told.
    if (state.isFloatingDirty())
        return;
    state.floatingChapter.reset();
    state.isFloatingDirty = false;
    _floatingField = nullptr;
    Q_EMIT floatingClosed();
    update();
}
