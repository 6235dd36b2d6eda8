#pragma once
// What the whole-book find and replace dialog shows and does, apart from its widgets: the keyword,
// the chapters of the book that hold it, the selected one with its current match, the replacement
// and the undo stack, and the steps of each button. Every change of a chapter's text goes through
// the five callbacks the editor gave; this class stores nothing itself.
//
// "替换", "整章" and undo work on the chapter's text as it stands at the tap (what the editor panes
// show is stored first, then the row is read), not on the copy the search read: a text that
// changed under the dialog is never overwritten with the old one. "替换" replaces the match of the
// current index found in that text; with none there, nothing changes and nothing is pushed.
#include "app/database/tables/write_chapter_box.h"
#include "app/pages/my_book/edit_chapter/dialog/undo_manager.h"
#include "app/pages/my_book/edit_chapter/edit_chapter_controller.h"
#include "app/widgets/vn_search_highlight_view.h"
#include "platform/core/result.h"
#include "platform/state/rx.h"

#include <QList>
#include <optional>

class FullBookSearchDialogState {
public:
    using Callbacks = EditChapterController::FullBookSearchCallbacks;

    static inline const QString kNothingToUndo = QStringLiteral("已无可撤销内容");
    static inline const QString kNoMatch = QStringLiteral("未找到和关键词匹配的内容");
    static inline const QString kListHint = QStringLiteral("顶部搜索关键词");
    static inline const QString kViewerHint = QStringLiteral("左上角搜索关键词");

    FullBookSearchDialogState(qint64 bookId, Callbacks callbacks);

    qint64 bookId() const { return _bookId; }
    const Callbacks& callbacks() const { return _callbacks; }

    QString keyword;
    QList<WriteChapterBox> hits;
    // Index of the selected chapter in hits; -1: none.
    int selected = -1;
    platform::state::Rx<int> currentIndex{0};
    std::optional<MatchInfo> currentMatch;
    platform::state::Rx<int> shownIndex{0};
    platform::state::Rx<int> matchCount{0};
    QString replacement;
    UndoManager undoStack;

    const WriteChapterBox* selectedChapter() const;
    // The matches of the keyword in the selected chapter's text as shown (case ignored).
    QList<MatchInfo> matches() const;

    // Searches the book again for `text` and selects the first hit.
    platform::Status refreshData(const QString& text);
    // A tap on a hit.
    void select(int hit);
    void next();
    void previous();
    platform::Status replaceOne();
    platform::Status replaceChapter();
    // After the confirmation: every chapter of the list, then the book is searched again.
    platform::Status replaceBook();
    // What the dialog tells the author: kNothingToUndo with an empty stack, a store error, or
    // nothing ("").
    QString undo();
    void openChapter() const;
    // The viewer reported the current match (a frame after it recomputed).
    void onViewerSelected(const MatchInfo& match);

    // The confirmation of "全书".
    QString replaceBookMessage() const;

private:
    // The match count, the current index (back to 0 when out of range) and the current match of
    // the selected chapter's text as shown.
    void recount();
    // The selected chapter as stored now, after the editor stored what its panes show.
    platform::Result<std::optional<WriteChapterBox>> currentRow() const;

    qint64 _bookId;
    Callbacks _callbacks;
};
