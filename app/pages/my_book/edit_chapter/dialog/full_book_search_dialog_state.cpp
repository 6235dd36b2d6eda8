/*
 * Holds the search, selection, replace and undo logic of the dialog without touching its widgets.
 * A search fills the hits and selects the first; each later step changes the selection, the index
 * or a text and ends in recount(), which brings match count, index and current match back in line.
 * Replacing and undoing a single chapter first go through currentRow(), so that they start from
 * the stored text and not from the copy in the hits.
 */
#include "app/pages/my_book/edit_chapter/dialog/full_book_search_dialog_state.h"

#include "app/database/db_manager/data_access_context.h"
#include "app/database/db_manager/open_chapter_editor.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "platform/core/result_try.h"

using platform::Result;
using platform::Status;

namespace full_book_search_dialog_state {

// What the editor's panes show is stored, so that a read of the store gets it.
Status storeWhatPanesShow()
{
    // Without an open editor there is nothing pending, and the store already has the latest text.
    if (OpenChapterEditor* editor = DataAccessContext::current().openChapterEditor())
        return editor->flushPendingSaves();
    return Status::success();
}

} // namespace full_book_search_dialog_state

using namespace full_book_search_dialog_state;

FullBookSearchDialogState::FullBookSearchDialogState(qint64 bookId, Callbacks callbacks)
    : _bookId(bookId), _callbacks(std::move(callbacks))
{
}

const WriteChapterBox* FullBookSearchDialogState::selectedChapter() const
{
    // The pointer goes into hits and is invalid once that list is replaced or cleared. A selection
    // of -1 gives null.
    return selected >= 0 && selected < hits.size() ? &hits[selected] : nullptr;
}

QList<MatchInfo> FullBookSearchDialogState::matches() const
{
    const WriteChapterBox* chapter = selectedChapter();
    return chapter ? HighlightContentText::findMatches(chapter->content, keyword) : QList<MatchInfo>();
}

void FullBookSearchDialogState::recount()
{
    const QList<MatchInfo> found = matches();
    matchCount.set(int(found.size()));
    // With 3 matches and index 2, replacing the last one leaves 2, and the index wraps to 0. With
    // index 1 it stays 1, which is then the match that followed.
    if (currentIndex.value() >= found.size())
        currentIndex.set(0);
    const int index = currentIndex.value();
    currentMatch = index < found.size() ? std::optional<MatchInfo>(found[index]) : std::nullopt;
    if (currentMatch)
        shownIndex.set(index);
}

void FullBookSearchDialogState::onViewerSelected(const MatchInfo& match)
{
    currentMatch = match;
    shownIndex.set(match.index);
}

Status FullBookSearchDialogState::refreshData(const QString& text)
{
    // replaceBook() passes the keyword member itself as text, so the member must not be cleared
    // before this assignment.
    keyword = text;
    hits.clear();
    selected = -1;
    undoStack.clear();
    currentIndex.set(0);
    // The old results are already gone here, so a failed save or search leaves an empty list with
    // the new keyword.
    Status status = storeWhatPanesShow();
    if (status.ok()) {
        auto found = WriteChapterDao::searchChapterWithBookId(text, _bookId, false);
        if (found.ok())
            hits = std::move(found).value();
        else
            status = platform::Error{found.error()};
    }
    selected = hits.isEmpty() ? -1 : 0;
    recount();
    return status;
}

void FullBookSearchDialogState::select(int hit)
{
    if (hit < 0 || hit >= hits.size())
        return;
    selected = hit;
    currentIndex.set(0);
    shownIndex.set(0);
    // The entries hold texts of the chapter selected before and must not be written into another
    // one.
    undoStack.clear();
    recount();
}

void FullBookSearchDialogState::next()
{
    const int n = matchCount.value();
    const int index = currentIndex.value();
    // Wraps at the end: with 3 matches index 2 goes to 0. Without matches it stays 0.
    currentIndex.set(n > 0 && index < n - 1 ? index + 1 : 0);
    recount();
}

void FullBookSearchDialogState::previous()
{
    const int n = matchCount.value();
    const int index = currentIndex.value();
    // Wraps at the start: with 3 matches index 0 goes to 2.
    currentIndex.set(n > 0 ? (index > 0 ? index - 1 : n - 1) : 0);
    recount();
}

Result<std::optional<WriteChapterBox>> FullBookSearchDialogState::currentRow() const
{
    const WriteChapterBox* chapter = selectedChapter();
    if (!chapter)
        return std::optional<WriteChapterBox>();
    // Saving comes before reading, or the row would lack edits still pending in the editor. A
    // failed save returns its error from here.
    TRY(storeWhatPanesShow());
    return WriteChapterDao::getChapterById(chapter->id);
}

Status FullBookSearchDialogState::replaceOne()
{
    LET(row, currentRow());
    if (!row || !_callbacks.replaceOne)
        return Status::success();
    // Taken before recount(), which may reset the index, so that undo can return to this match.
    const int index = currentIndex.value();
    const QList<MatchInfo> found = HighlightContentText::findMatches(row->content, keyword);
    if (index >= found.size()) {
        // The text at the tap no longer has this match: it stays as it is, and is shown so.
        hits[selected] = std::move(*row);
        recount();
        return Status::success();
    }
    const QString before = row->content;
    _callbacks.replaceOne(*row, found[index].start, found[index].end, replacement);
    // The callback receives the row and its content is compared afterwards; a replacement that
    // altered nothing adds no undo entry.
    const bool changed = row->content != before;
    hits[selected] = std::move(*row);
    recount();
    if (changed)
        undoStack.push({index, before});
    return Status::success();
}

Status FullBookSearchDialogState::replaceChapter()
{
    LET(row, currentRow());
    if (!row || !_callbacks.replaceInChapter)
        return Status::success();
    const int index = currentIndex.value();
    const QString before = row->content;
    _callbacks.replaceInChapter(*row, keyword, replacement);
    hits[selected] = std::move(*row);
    recount();
    undoStack.push({index, before});
    return Status::success();
}

Status FullBookSearchDialogState::replaceBook()
{
    if (_callbacks.replaceInBook)
        _callbacks.replaceInBook(hits, keyword, replacement);
    // Searching again clears the undo stack as well. Chapters that still hold the keyword, as
    // after replacing "cat" with "cats", are listed again.
    return refreshData(keyword);
}

QString FullBookSearchDialogState::undo()
{
    if (undoStack.isEmpty())
        return kNothingToUndo;
    auto row = currentRow();
    if (!row.ok())
        return row.error();
    // Taken off after the row was read, so a store error leaves the entry for another try. The
    // check for an empty stack above guarantees a value.
    const ReplaceAction action = *undoStack.undo();
    if (row.value() && _callbacks.setText) {
        WriteChapterBox chapter = *row.value();
        _callbacks.setText(chapter, action.text);
        hits[selected] = std::move(chapter);
    }
    // Set before recount(), which puts it back to 0 if the restored text has fewer matches.
    currentIndex.set(action.index);
    recount();
    return QString();
}

void FullBookSearchDialogState::openChapter() const
{
    if (const WriteChapterBox* chapter = selectedChapter(); chapter && _callbacks.openChapter)
        _callbacks.openChapter(chapter->id);
}

QString FullBookSearchDialogState::replaceBookMessage() const
{
    // Quotes the searched keyword and the current replacement, and warns that this step cannot be
    // undone.
    return QStringLiteral("全书替换【不可撤销】，确认将当前作品的 “") + keyword + QStringLiteral("” 都替换成 “")
           + replacement + QStringLiteral("” 吗？");
}
