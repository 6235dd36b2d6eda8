// The editor controller's side of the two pinned panes: pinning a chapter in a side bar (it leaves
// every other pane first, so that one chapter is shown in one pane only), unpinning, the book's
// memory of its pinned chapters and their return when the book is opened again. The panes
// themselves (ChapterPreviewController) load, save and scroll their chapter.
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"

namespace edit_chapter_controller_pinned {

PinSide otherSide(PinSide side) { return side == PinSide::Left ? PinSide::Right : PinSide::Left; }

} // namespace edit_chapter_controller_pinned

using namespace edit_chapter_controller_pinned;

void EditChapterController::attachPinnedPane(PinSide side, EditChapterPinnedPane* pane)
{
    (side == PinSide::Left ? _fixLeft : _fixRight) = pane;
}

void EditChapterController::detachPinnedPane(PinSide side, const EditChapterPinnedPane* pane)
{
    EditChapterPinnedPane*& held = side == PinSide::Left ? _fixLeft : _fixRight;
    if (held == pane) {
        held = nullptr;
        setPinnedDirty(side, false);
    }
}

void EditChapterController::setPinnedDirty(PinSide side, bool dirty)
{
    (side == PinSide::Left ? state.isFixLeftDirty : state.isFixRightDirty) = dirty;
}

void EditChapterController::onStick(PinSide side, qint64 chapterId)
{
    if (state.chapter && state.chapter->id == chapterId) {
        // The chapter leaves the main editor, saved first; the store refusing keeps it there.
        emptyMainEditor(chapterId, true);
        if (state.chapter)
            return;
    }
    if (state.floatingChapter && state.floatingChapter->id == chapterId) {
        closeFloating();
        if (state.floatingChapter)
            return;
    }
    if (pinnedId(otherSide(side)) == chapterId && !cancelFixSizeBar(otherSide(side)))
        return;
    startFixSizeBar(side, chapterId);
}

void EditChapterController::startFixSizeBar(PinSide side, std::optional<qint64> chapterId, bool needSaveToBook)
{
    if (!chapterId) {
        cancelFixSizeBar(side, needSaveToBook);
        return;
    }
    // A pane on show takes the new chapter now (or, refused, keeps its own and the side stays as
    // it is); a pane still to be shown loads it itself.
    if (EditChapterPinnedPane* pane = pinnedPane(side); pane && !pane->changeToChapter(*chapterId))
        return;
    (side == PinSide::Left ? state.fixLeftId : state.fixRightId) = *chapterId;
    if (needSaveToBook)
        storePinnedInBook(side, *chapterId);
    update();
    if (side == PinSide::Left)
        afterNextFrame([this] {
            if (jumpPreview)
                jumpPreview();
        });
}

bool EditChapterController::cancelFixSizeBar(PinSide side, bool needSaveToBook)
{
    // A pane whose typing the store refused keeps its chapter: unpinning would take the pane away
    // with the text (the side host rebuilds without it), and the chapter would open elsewhere
    // with the older stored text.
    if (EditChapterPinnedPane* pane = pinnedPane(side); pane && !pane->letGo())
        return false;
    if (needSaveToBook)
        storePinnedInBook(side, std::nullopt);
    (side == PinSide::Left ? state.fixLeftId : state.fixRightId).reset();
    update();
    return true;
}

void EditChapterController::storePinnedInBook(PinSide side, std::optional<qint64> chapterId)
{
    auto read = WriteBookDao::getBookById(state.currentBookId());
    if (!read.ok()) {
        qWarning("pinned chapter's book: %s", qPrintable(read.error()));
        return;
    }
    if (!read.value())
        return;
    WriteBookBox book = *read.value();
    (side == PinSide::Left ? book.lastFixLeftId : book.lastFixRightId) = chapterId;
    book.updateTime = ToolsClock::currentTimeMillis();
    // The pane works the same without the book's memory of it: a failure only loses its return.
    warnIfFailed(WriteBookDao::update(&book), "pinned chapter of the book");
    state.book = book;
    state.isWordBookEnable = book.isWordEnable;
}

void EditChapterController::restorePinnedPanes(qint64 openedId)
{
    if (!state.book)
        return;
    const qint64 bookId = state.book->id;
    for (PinSide side : {PinSide::Right, PinSide::Left}) {
        const std::optional<qint64> stored = side == PinSide::Left ? state.book->lastFixLeftId : state.book->lastFixRightId;
        if (!stored) {
            // An absent id unpins the side without touching the book.
            startFixSizeBar(side, std::nullopt, false);
            continue;
        }
        if (*stored == 0 || *stored == openedId || pinnedId(otherSide(side)) == *stored)
            continue;
        // A chapter deleted for good, or moved to another book since, opens nothing here; the
        // book keeps its id as it is.
        auto chapter = WriteChapterDao::getChapterById(*stored);
        if (!chapter.ok() || !chapter.value() || chapter.value()->bookId != bookId)
            continue;
        startFixSizeBar(side, *stored, false);
    }
}
