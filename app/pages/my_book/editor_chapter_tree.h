#pragma once
// What the chapter editor asks of the chapter tree while a tree page holds one: to take the live
// counts of a chapter it saved, to give the book's totals, to reload, to leave batch mode, to
// name a chapter's neighbours and whether a chapter ends its volume, and to run its new-chapter
// and new-volume flows. The editor reaches it through a lookup it is given (the program's asks
// the registry at each call, so a tree page opened or closed meanwhile is followed); tests give
// their own tree.
#include "app/database/tables/write_juan_box.h"

#include <functional>
#include <optional>
#include <utility>

class EditorChapterTree {
public:
    // The tree while one is there, else null.
    using Lookup = std::function<EditorChapterTree*()>;

    virtual ~EditorChapterTree() = default;

    // The book the tree holds now (0: none); the tree's sums and neighbours are of that book.
    virtual qint64 shownBookId() const = 0;

    // A saved chapter's counts; only its row changes until the next load.
    virtual void updateSelectionQty(qint64 chapterId, qint64 charCount, qint64 textCount) = 0;
    // Sums of charCount and textCount over the loaded chapters.
    virtual std::pair<qint64, qint64> getBookTextCount() const = 0;
    virtual void onRefresh() = 0;
    virtual void setBatchMode(bool on) = 0;
    virtual std::optional<qint64> findNextChapterId(qint64 chapterId) const = 0;
    virtual std::optional<qint64> findLastChapterId(qint64 chapterId) const = 0;
    virtual bool isFirstOrLastOne(qint64 chapterId) const = 0;
    // `callback` gets the new chapter's id.
    virtual void addChapter(std::function<void(qint64)> callback, std::optional<WriteJuanBox> juanBox = std::nullopt) = 0;
    virtual void addJuan() = 0;
};
