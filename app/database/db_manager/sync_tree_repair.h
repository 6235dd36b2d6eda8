#pragma once
// After a merge, the parent ids of the shelf's categories, the outline folders and the mind-map
// nodes may loop (one device moved A under B while another moved B under A). A loop would make
// every walk up or down that tree run for ever, so each loop found is cut: one row of it goes to
// the top (pid 0). The row cut is chosen from the loop alone (a mind map's root first, else the
// newest updateTime, then the larger id), so two devices holding the same rows cut the same one.
// updateTime is left as it is: the repair is not an edit and does not travel by itself.
#include "app/database/tables/mind_map_node_box.h"
#include "app/database/tables/write_book_box.h"
#include "app/database/tables/write_chapter_box.h"
#include "platform/core/result.h"

#include <QList>

class SyncTreeRepair {
public:
    // One row of a tree as the loop search sees it.
    struct Link {
        qint64 id = 0;
        qint64 pid = 0;
        qint64 updateTime = 0;
        bool cutFirst = false; // a row that should be the one cut when it is part of a loop
    };
    // The ids whose pid must become 0 so that no chain of parent ids loops; one per loop.
    static QList<qint64> loopCuts(const QList<Link>& links);

    // The repair after a merge that stored `stored`; nothing is read when it is empty. Types
    // without a tree need none.
    static platform::Status afterMerge(const QList<WriteBookBox>& stored);
    static platform::Status afterMerge(const QList<WriteChapterBox>& stored);
    static platform::Status afterMerge(const QList<MindMapNodeBox>& stored);
    template <class R>
    static platform::Status afterMerge(const QList<R>&)
    {
        return platform::Status::success();
    }
};
