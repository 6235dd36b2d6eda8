/*
 * Finds loops in parent ids and breaks each by setting one row's pid to 0. Each overload of
 * afterMerge loads the rows of its tree and turns them into links through cutLoops; loopCuts then
 * works on the links alone, without the store, and names the rows to change. Only those rows are
 * written back.
 */
#include "app/database/db_manager/sync_tree_repair.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/tables/mind_map_box.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>

using platform::Status;

QList<qint64> SyncTreeRepair::loopCuts(const QList<Link>& links)
{
    QHash<qint64, qsizetype> indexOf;
    indexOf.reserve(links.size());
    for (qsizetype i = 0; i < links.size(); ++i)
        indexOf.insert(links[i].id, i);

    // Unseen rows have not been walked, OnPath rows belong to the current walk, and Done rows were
    // settled by an earlier one.
    enum : char { Unseen, OnPath, Done };
    QList<char> state(links.size(), Unseen);
    QList<qsizetype> path;
    QList<qint64> cuts;
    for (qsizetype start = 0; start < links.size(); ++start) {
        if (state[start] != Unseen)
            continue;
        path.clear();
        qsizetype at = start;
        while (at >= 0 && state[at] == Unseen) {
            state[at] = OnPath;
            path.append(at);
            const qint64 pid = links[at].pid;
            // A parent that is not in the list ends the walk just as pid 0 does, so an orphan is
            // no loop and keeps its pid.
            at = pid == 0 ? -1 : indexOf.value(pid, -1);
        }
        // Ending on a Done row means the walk joined an earlier one, whose loop, if it had one, is
        // already cut. With parents 1 to 2, 2 to 3 and 3 to 2, the walk from 1 stops at 2 again:
        // the loop is 2 and 3, and 1 only leads into it.
        if (at >= 0 && state[at] == OnPath) {
            // The loop is the part of the path from `at` to its end.
            const qsizetype from = path.indexOf(at);
            qsizetype cut = path[from];
            for (qsizetype k = from + 1; k < path.size(); ++k) {
                const Link& a = links[path[k]];
                const Link& b = links[cut];
                // Compared left to right: a row with updateTime 70 beats one with 50, but a
                // cutFirst row beats both whatever its time.
                const auto rank = [](const Link& l) { return std::tuple(l.cutFirst, l.updateTime, l.id); };
                if (rank(a) > rank(b))
                    cut = path[k];
            }
            cuts.append(links[cut].id);
        }
        // Must follow the loop check, which needs OnPath. A row left OnPath would look like a loop
        // to a later walk whose own path does not contain it.
        for (qsizetype i : path)
            state[i] = Done;
    }
    return cuts;
}

namespace sync_tree_repair_detail {

using Link = SyncTreeRepair::Link;

// Loads the rows, finds the loops and stores each cut row with pid 0.
template <class R, class MakeLink>
Status cutLoops(QList<R> rows, MakeLink makeLink)
{
    QList<Link> links;
    links.reserve(rows.size());
    for (const R& row : rows)
        links.append(makeLink(row));
    const QList<qint64> cuts = SyncTreeRepair::loopCuts(links);
    if (cuts.isEmpty())
        return Status::success();
    const QSet<qint64> cutIds(cuts.begin(), cuts.end());
    QList<R> changed;
    for (R& row : rows) {
        if (cutIds.contains(row.id)) {
            row.pid = 0;
            changed.append(row);
        }
    }
    return dao::box<R>().putMany(changed);
}

} // namespace sync_tree_repair_detail

Status SyncTreeRepair::afterMerge(const QList<WriteBookBox>& stored)
{
    if (stored.isEmpty())
        return Status::success();
    // The whole table is read, as a loop may also run through local rows that the merge did not
    // store.
    LET(rows, dao::box<WriteBookBox>().getAll());
    return sync_tree_repair_detail::cutLoops(std::move(rows), [](const WriteBookBox& r) {
        return sync_tree_repair_detail::Link{r.id, r.pid, r.updateTime, false};
    });
}

Status SyncTreeRepair::afterMerge(const QList<WriteChapterBox>& stored)
{
    // Only outline rows hang on pid; chapters of volumes do not.
    const bool anyOutline = std::any_of(stored.begin(), stored.end(), [](const WriteChapterBox& r) { return r.isGang; });
    if (!anyOutline)
        return Status::success();
    LET(rows, dao::box<WriteChapterBox>().query(WriteChapterBox_::isGang.equals(true)).find());
    return sync_tree_repair_detail::cutLoops(std::move(rows), [](const WriteChapterBox& r) {
        return sync_tree_repair_detail::Link{r.id, r.pid, r.updateTime, false};
    });
}

Status SyncTreeRepair::afterMerge(const QList<MindMapNodeBox>& stored)
{
    if (stored.isEmpty())
        return Status::success();
    // A map's root is found by the map's rootNodeId; a loop through a root is cut at the root,
    // so that the tree under it is whole again.
    LET(maps, dao::box<MindMapBox>().getAll());
    QSet<qint64> roots;
    for (const MindMapBox& map : maps)
        roots.insert(map.rootNodeId);
    LET(rows, dao::box<MindMapNodeBox>().getAll());
    return sync_tree_repair_detail::cutLoops(std::move(rows), [&roots](const MindMapNodeBox& r) {
        return sync_tree_repair_detail::Link{r.id, r.pid, r.updateTime, roots.contains(r.id)};
    });
}
