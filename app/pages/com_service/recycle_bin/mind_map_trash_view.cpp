/*
 * Lists the trashed mind maps and carries out their restore and permanent deletion. load keeps the
 * maps in _maps and gives the base view one tile for each, in the same order, so a clicked row
 * number is also an index into _maps. Menu actions and dialogs work on their own copy of a map,
 * and both kinds of change end in a reload while the view still exists.
 */
#include "app/pages/com_service/recycle_bin/mind_map_trash_view.h"

#include "app/database/db_manager/mind_map_dao.h"
#include "app/pages/com_service/mind_map/mind_map_controller.h"
#include "app/pages/com_service/recycle_bin/planning_trash.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/utils/dialog_util.h"
#include "lumenkit/utils/toast_util.h"

#include <QCoreApplication>
#include <QPointer>

using namespace Qt::StringLiterals;

// Passes no editor refresh; restores here report through showRestored and not through the base's
// restored.
MindMapTrashView::MindMapTrashView(QWidget* parent) : PlanningTrashView(false, {}, parent)
{
    setObjectName(u"mindMapTrashView"_s);
}

void MindMapTrashView::load(const RecycleBinQuery& query)
{
    auto maps = MindMapDao::getTrash(query.searchText);
    if (!maps.ok())
        showLoadError(maps.error());
    // A failed load empties _maps, so rows of an earlier load can't be clicked by mistake and the
    // empty view appears along with the error.
    _maps = maps.ok() ? std::move(maps).value() : QList<MindMapBox>();
    QList<TrashTile> tiles;
    tiles.reserve(_maps.size());
    for (const MindMapBox& map : _maps) {
        TrashTile tile;
        tile.id = map.id;
        tile.updateTime = map.updateTime;
        tile.title = map.title;
        tile.remark = map.remark.value_or(QString());
        tiles.append(tile);
    }
    showTiles(std::move(tiles));
}

void MindMapTrashView::onTap(int row, QPoint)
{
    // Guards the index into _maps, which a reload may have shortened.
    if (row < 0 || row >= _maps.size())
        return;
    // The map's page may close after this view is gone, so its callback reloads only through the
    // guarded pointer.
    QPointer<MindMapTrashView> self(this);
    RouteMap::goMindMapPage(_maps[row], [self] {
        if (self)
            self->reload();
    }, true);
}

void MindMapTrashView::onSecondaryTap(int row, QPoint at)
{
    if (row >= 0 && row < _maps.size())
        showRightPop(listView()->viewport(), at, menuOf(_maps[row]));
}

QList<RightPopMenuData> MindMapTrashView::menuOf(const MindMapBox& map)
{
    QPointer<MindMapTrashView> self(this);
    // Each action captures the map by value. The parameter usually refers to an element of _maps,
    // and a reload replaces that list.
    return {
        {u"恢复到作品及分类"_s, menuIcon(u"restore"_s), [self, map] { if (self) self->restoreTo(map); }},
        {u"永久删除"_s, menuIcon(u"delete"_s), [self, map] { if (self) self->deleteForever(map); }},
    };
}

void MindMapTrashView::restoreTo(const MindMapBox& map)
{
    QPointer<MindMapTrashView> self(this);
    // The application as the choice's context: an answer given after this list closed still
    // restores the map (its own copy here) and shows nothing.
    MindMapController::chooseRestoreTarget(qApp, [self, map](qint64 typeId, qint64 bookId) {
        auto stored = planning_trash::restoreMindMap(map, typeId, bookId);
        if (self)
            self->showRestored(stored);
    });
}

void MindMapTrashView::restoreToType(const MindMapBox& map, qint64 typeId, qint64 bookId)
{
    showRestored(planning_trash::restoreMindMap(map, typeId, bookId));
}

// Three outcomes arrive here: an error shows the failure toast, true shows success, and false, a
// map restored without a root node, shows no toast at all.
void MindMapTrashView::showRestored(const platform::Result<bool>& stored)
{
    reload();
    if (!stored.ok())
        RvToast::showNormal(kFailed);
    else if (stored.value())
        RvToast::showSuccess(kRestored);
}

void MindMapTrashView::deleteForever(const MindMapBox& map)
{
    QPointer<MindMapTrashView> self(this);
    RvConfirmDialogOptions options;
    options.title = MindMapController::kDeleteForeverTitle;
    RvDialog::showConfirmDialog(
        MindMapController::kDeleteForeverMessage,
        [self, map] {
            // The purge comes before the check of `self`, so a confirmed deletion is carried out
            // even when the view has closed meanwhile; only the reload and the toast are dropped.
            const platform::Status stored = planning_trash::purgeMindMap(map);
            if (!self)
                return;
            self->reload();
            if (!stored.ok())
                RvToast::showNormal(kFailed);
            else
                RvToast::showSuccess(u"删除成功"_s);
        },
        options);
}
