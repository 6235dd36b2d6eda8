// The automatic chapter split: Enter at the end of a chapter that has grown past the set size
// starts the next chapter instead of a new paragraph.
//
// The new chapter takes the open one's sortIndex + 1 and comes right after it in the volume's own
// order (ChapterPlacement::addAfter), whatever order the tree shows: one Enter never rewrites the
// author's order of the volume nor stamps its chapters for sync, and it works the same with or
// without a tree page open. The open chapter is stored before anything is placed: when the store
// refuses either step the author is told and the editor stays on the chapter with the text as typed.
// A chapter of megabytes is written on the store's own thread under the loading overlay, so the
// editor does not stop for the tens of megabytes SQLite copies and syncs; the split goes on from
// the answer.
#include "app/database/db_manager/chapter_placement.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/extention/extension.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/utils/tools_util.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"
#include "platform/objectstore/store.h"

#include <algorithm>

namespace edit_chapter_controller_split {

// Reading the end of the text in pieces keeps the check cheap on a long chapter: only the white
// space after the caret is read, never the whole text.
constexpr int kTailPiece = 64;

// The caret is at the end: at the end of the text, or at the end of the text without its
// trailing white space.
bool caretAtEnd(const EditChapterField& field)
{
    const int end = field.selectionEnd();
    const int length = field.textLength();
    if (end == length)
        return true;
    if (end > length || end < 0)
        return false;
    // Everything after the caret must be white space, and the character before it must not be.
    for (int from = end; from < length; from += kTailPiece) {
        const QString piece = field.textMid(from, kTailPiece);
        if (std::any_of(piece.cbegin(), piece.cend(), [](QChar c) { return !StringExt::isBlank(c); }))
            return false;
    }
    return end == 0 || !StringExt::isBlank(field.textMid(end - 1, 1).front());
}

} // namespace edit_chapter_controller_split

using namespace edit_chapter_controller_split;

bool EditChapterController::autoSpitChapter()
{
    // An Enter while the split it started waits for its frame belongs to that split: it adds no
    // line to the chapter being left and starts no second chapter.
    if (_splitPending)
        return true;
    if (!_field || !_field->hasFocus())
        return false;
    if (!state.chapter || state.chapter->isGang)
        return false;
    if (state.autoChapterQty == 0)
        return false;
    // Only a tree of this chapter's book can tell where the chapter stands; without one (or with
    // a tree of another book) the chapter counts as standing at an end.
    if (EditorChapterTree* chapters = tree();
        chapters && chapters->shownBookId() == state.chapter->bookId && !chapters->isFirstOrLastOne(state.chapter->id))
        return false;
    if (state.chapterQty <= state.autoChapterQty)
        return false;
    if (!caretAtEnd(*_field))
        return false;
    RvToast::showNormal(QStringLiteral("超过 ") + QString::number(state.autoChapterQty) + QStringLiteral(" 字，已为您自动分章"),
                        RvToastGravity::top);
    _splitPending = true;
    afterNextFrame([this] {
        _splitPending = false;
        if (!isClosed())
            autoAddChapter();
    });
    return true;
}

void EditChapterController::autoAddChapter()
{
    if (!state.chapter) {
        onAddChapter();
        return;
    }
    if (saveLongChapterAside([this] { placeNextChapter(); }))
        return;
    // The chapter being left is stored first, with the full stop the Enter left; a refusal keeps
    // the editor on it (the failure was shown) and places nothing.
    flushAndSave({});
    placeNextChapter();
}

bool EditChapterController::saveLongChapterAside(std::function<void()> then)
{
    stopPendingSaves();
    if (!state.chapter || !_field || !state.isDirty() || _field->textLength() < kAsideSaveChars)
        return false;
    // A chapter deleted for good, or a store that cannot tell, is left to the usual save, which
    // tells the author.
    auto stored = WriteChapterDao::exist(state.chapter->id);
    if (!stored.ok() || !stored.value())
        return false;
    auto record = mainRecordToSave();
    if (!record.ok())
        return false;
    // The minute's history snapshot, when due, is written with the chapter: it is the same text.
    const qint64 lastHistoryTime = state.lastHistoryTime;
    auto planned = plannedSnapshot(false);
    if (!planned.ok())
        return false;
    platform::objectstore::AsideChanges snapshot;
    planned.value().appendTo(snapshot);
    const qint64 id = state.chapter->id;
    // The overlay takes the clicks; an Enter meanwhile belongs to this split.
    _splitPending = true;
    RvDialog::showLoading();
    WriteChapterDao::updateAside(
        std::move(record).value(), std::move(snapshot), this,
        [this, id, lastHistoryTime, then = std::move(then)](platform::Result<WriteChapterBox> written) {
            RvDialog::closeLoading();
            _splitPending = false;
            if (isClosed())
                return; // the close saved what the field held
            if (!written.ok())
                state.lastHistoryTime = lastHistoryTime; // the snapshot is due still
            // Taken as stored only while it is still the open chapter's text and nothing saved it
            // since; otherwise (a key typed meanwhile, a failed write) the usual save writes it now
            // and tells the author when the store refuses.
            const bool current = written.ok() && state.chapter && state.chapter->id == id && state.isDirty() && _field
                && _field->text() == written.value().content;
            if (!written.ok())
                qWarning("chapter save aside: %s", qPrintable(written.error()));
            if (current) {
                WriteChapterBox record = std::move(written).value();
                record.content = QString();
                flushAndSave({.mainStoredAside = std::move(record)});
            } else {
                flushAndSave({});
            }
            if (!isClosed())
                then();
        });
    return true;
}

void EditChapterController::placeNextChapter()
{
    if (!state.chapter)
        return; // deleted for good elsewhere: the editor let it go and told the author
    if (state.isDirty() || state.isFloatingDirty())
        return;
    const QString name = Tools::generateNextPrefix(state.titleText()) + QLatin1Char(' ');
    auto placed = ChapterPlacement::addAfter(state.chapter->id, name);
    if (!placed.ok()) {
        qWarning("automatic chapter split: %s", qPrintable(placed.error()));
        toast(kAutoSplitFailed);
        return;
    }
    if (placed.value().id == 0) {
        toast(kAutoSplitNoPlace);
        return;
    }
    // Chapters of the volume that moved down to make room: the panes that show one keep its new place.
    if (!placed.value().changed.isEmpty())
        takeStoredFields(placed.value().changed);
    // Stored just above; switching saves nothing more.
    changeChapter(placed.value().id, false);
}
