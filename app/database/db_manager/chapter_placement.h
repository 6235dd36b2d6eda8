#pragma once
// Placing a new chapter right beside another one of its volume, as one store operation, so a new
// chapter never takes a sortIndex that the next chapter already holds: the chapter tree's "new
// chapter above/below" (addBeside) and the editor's automatic split (addAfter).
#include "app/database/tables/write_chapter_box.h"
#include "platform/core/result.h"

#include <QList>

class ChapterPlacement {
public:
    struct Placed {
        qint64 id = 0;                   // the new chapter
        QList<WriteChapterBox> changed;  // the other chapters of the volume whose place changed, as stored
    };

    // In one transaction: the volume of `besideId` is read in ascending display order; each
    // chapter whose sortIndex is not its position i becomes i with updateTime one over its own;
    // the new chapter (id from the allocator, same book and volume) takes position s of the given
    // chapter when `above`, else s + 1; then above, every chapter from s on moves down by one, and
    // below, every chapter after s by two (s + 2 stays free until the next placement), each with
    // version + 1 and updateTime + 1. A chapter that is not stored places nothing (id 0).
    static platform::Result<Placed> addBeside(qint64 besideId, bool above, const QString& name,
                                              const QString& content = QString());

    // In one transaction: the new chapter (id from the allocator, same book and volume) takes
    // sortIndex s + 1, s being the given chapter's, and comes right after it in the volume's own
    // order (sortIndex, then createTime), whatever order the tree shows: the author's dragged order
    // stays as it is. The other chapters keep their indexes; only where a following chapter holds
    // an index at or below s + 1 do the following chapters move down, each just enough to stay after
    // the one before it (version + 1, updateTime + 1), until one already does. Neither reads nor
    // writes a text. A chapter that is not a stored live chapter places nothing (id 0).
    static platform::Result<Placed> addAfter(qint64 afterId, const QString& name, const QString& content = QString());
};
