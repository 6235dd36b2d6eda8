/*
 * Lists the trashed timelines and opens, restores or deletes the one picked. load keeps _timelines
 * and the tiles in the same order, so a clicked row is looked up in _timelines by its number. A
 * restore first asks for a book and a timeline type, a deletion for a confirmation; both then go
 * through planning_trash and report the status to the base view if this view still exists.
 */
#include "app/pages/com_service/recycle_bin/time_line_trash_view.h"

#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_type_dao.h"
#include "app/pages/com_service/recycle_bin/planning_trash.h"
#include "app/pages/com_service/recycle_bin/restore_type_choice.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/utils/dialog_util.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TimeLineTrashView::TimeLineTrashView(bool fromEdit, std::function<void()> editorRefresh, QWidget* parent)
    : PlanningTrashView(fromEdit, std::move(editorRefresh), parent)
{
    setObjectName(u"timeLineTrashView"_s);
}

void TimeLineTrashView::load(const RecycleBinQuery& query)
{
    auto timelines = TimeLineDao::getTrash(query.searchText);
    // A failed read shows its error and continues with an empty list, which clears the rows of the
    // previous query.
    if (!timelines.ok())
        showLoadError(timelines.error());
    _timelines = timelines.ok() ? std::move(timelines).value() : QList<TimeLineBox>();
    QList<TrashTile> tiles;
    tiles.reserve(_timelines.size());
    for (const TimeLineBox& timeline : _timelines) {
        TrashTile tile;
        tile.id = timeline.id;
        tile.updateTime = timeline.updateTime;
        tile.title = timeline.name;
        // The remark is optional; a timeline without one gets an empty string.
        tile.remark = timeline.remark.value_or(QString());
        tiles.append(tile);
    }
    showTiles(std::move(tiles));
}

void TimeLineTrashView::onTap(int row, QPoint)
{
    // The row must lie within _timelines; with three timelines only 0 to 2 open a page.
    if (row < 0 || row >= _timelines.size())
        return;
    // Guards the reload, as the events page can outlast this view.
    QPointer<TimeLineTrashView> self(this);
    RouteMap::goTimelineEventPage(_timelines[row], [self] {
        if (self)
            self->reload();
    }, true);
}

void TimeLineTrashView::onSecondaryTap(int row, QPoint at)
{
    if (row >= 0 && row < _timelines.size())
        showRightPop(listView()->viewport(), at, menuOf(_timelines[row]));
}

// The actions hold a copy of the timeline, so they still act on the right record if the list
// reloads while the menu is open.
QList<RightPopMenuData> TimeLineTrashView::menuOf(const TimeLineBox& timeline)
{
    QPointer<TimeLineTrashView> self(this);
    return {
        {u"恢复到作品及分类"_s, menuIcon(u"restore"_s), [self, timeline] { if (self) self->restoreTo(timeline); }},
        {u"永久删除"_s, menuIcon(u"delete"_s), [self, timeline] { if (self) self->deleteForever(timeline); }},
    };
}

// Nothing is stored until both a book and a type are known; backing out of either step leaves the
// timeline in the bin.
void TimeLineTrashView::restoreTo(const TimeLineBox& timeline)
{
    QPointer<TimeLineTrashView> self(this);
    // The types are read only after the book is chosen, as they belong to that book. A book with
    // none gets the kNoType toast.
    chooseRestoreBookAndType(
        [](qint64 bookId) { return restoreTypesOf(TimeLineTypeDao::getAllByBookId(bookId)); }, kNoType,
        [self, timeline](qint64 typeId, qint64 bookId) {
            // Stored before self is checked, so the choice takes effect even when the list has
            // closed.
            const platform::Status stored = planning_trash::restoreTimeline(timeline, typeId, bookId);
            if (self)
                self->restored(stored);
        });
}

void TimeLineTrashView::deleteForever(const TimeLineBox& timeline)
{
    QPointer<TimeLineTrashView> self(this);
    RvConfirmDialogOptions options;
    options.title = u"永久删除时间轴"_s;
    RvDialog::showConfirmDialog(
        u"确定永久删除该时间轴么？(不可撤回)"_s,
        [self, timeline] {
            // The purge works on the captured copy and needs no view; self matters only for
            // reporting the result.
            const platform::Status stored = planning_trash::purgeTimeline(timeline);
            if (self)
                self->purged(stored, QString());
        },
        options);
}
