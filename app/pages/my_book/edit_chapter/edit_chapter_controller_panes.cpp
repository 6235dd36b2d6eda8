// What the chapter tree asks of the editor's four panes, and how they follow the store. Each pane
// holds its own copy of a chapter record and writes it back when it saves, so a rename, renumber
// or move that the store announces is taken into every copy of that chapter, and a chapter about
// to go to the recycle bin is saved and let go first; otherwise the pane's next save would write
// the old name, number or volume back, or bring the chapter back out of the bin.
#include "app/database/db_manager/chapter_change_notifier.h"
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
    // An outline row moved to another folder: a save must not put it back.
    copy.pid = stored.pid;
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

void EditChapterController::onChaptersStored(const ChapterChanges& changes)
{
    // The editor's own save: the state takes the saved records itself.
    if (_savingOwn)
        return;
    takeStoredFields(changes.stored);
    if (state.chapter) {
        const qint64 mainId = state.chapter->id;
        if (const WriteChapterBox* row = changes.find(mainId); row && row->isDelete && !state.chapter->isDelete) {
            // Moved to the recycle bin elsewhere (a sync): the editor's copy takes the bin mark, so
            // its typing is stored into the binned row, which stays in the bin, and the chapter is
            // let go as the tree's trash does. After this notice, since the save sends its own.
            state.chapter->isDelete = row->isDelete;
            state.chapter->deleteTime = row->deleteTime;
            afterNextFrame([this, mainId] {
                if (state.chapter && state.chapter->id == mainId) {
                    changeChapter(1);
                    removeTag(mainId, false);
                }
            });
        }
    }
    for (PinSide side : {PinSide::Right, PinSide::Left}) {
        const Pane pane = side == PinSide::Left ? Pane::FixLeft : Pane::FixRight;
        const qint64 id = chapterIdIn(pane);
        const WriteChapterBox* row = id ? changes.find(id) : nullptr;
        if (!changes.removed.contains(id) && !(row && row->isDelete))
            continue;
        // Moved to the recycle bin elsewhere: the pane's text is stored into the binned row (a
        // pane writes onto the row as stored) and the side is unpinned; deleted for good: the
        // pane stores nothing and is unpinned. After this notice, since the pane's save sends
        // one of its own.
        afterNextFrame([this, side, pane, id] {
            if (chapterIdIn(pane) == id)
                cancelFixSizeBar(side);
        });
    }
    if (!state.floatingChapter)
        return;
    const qint64 floatingId = state.floatingChapter->id;
    if (changes.removed.contains(floatingId)) {
        // Deleted for good: a save would bring it back, so what the window held is given up.
        dropFloating();
        return;
    }
    if (const WriteChapterBox* row = changes.find(floatingId); row && row->isDelete) {
        // Moved to the recycle bin elsewhere: the window's text is stored into the binned row,
        // which stays in the bin, and the window closes.
        state.floatingChapter->isDelete = row->isDelete;
        state.floatingChapter->deleteTime = row->deleteTime;
        closeFloating();
    }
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
