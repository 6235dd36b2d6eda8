/*
 * Shows the trashed relation graphs as wrapping tiles and acts on the one clicked. load fills
 * _graphs and the tiles in the same order, so a row number from the list view finds its graph in
 * _graphs. Menu actions and the delete dialog carry their own copy of the graph, since a reload
 * replaces _graphs while they are open. planning_trash does the store work, and its status goes to
 * restored or purged.
 */
#include "app/pages/com_service/recycle_bin/relation_trash_view.h"

#include "app/database/db_manager/relation_dao.h"
#include "app/pages/com_service/recycle_bin/planning_trash.h"
#include "app/pages/my_book/book_detail/planning_list_view.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/utils/dialog_util.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace relation_trash_view_detail {

// The grid keeps 20 at the sides and above its first row; the items' spacing gives 16 of that.
constexpr int kSpacing = 16;
// 20 - 16 leaves 4 at the left, top and right; with the 16 of item spacing that makes 20 again.
const QMargins kOuter(20 - kSpacing, 20 - kSpacing, 20 - kSpacing, 0);

} // namespace relation_trash_view_detail

using namespace relation_trash_view_detail;

RelationTrashView::RelationTrashView(bool fromEdit, std::function<void()> editorRefresh, QWidget* parent)
    : PlanningTrashView(fromEdit, std::move(editorRefresh), parent)
{
    setObjectName(u"relationTrashView"_s);
    PlanningListView* list = listView();
    _tiles = new RelationTileDelegate(list);
    list->setItemDelegate(_tiles);
    list->onRowWidth = {};
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    // Icon mode lets items be moved freely by default; Static keeps the tiles in their grid.
    list->setMovement(QListView::Static);
    // Lays the tiles out again on a resize, so the number in a row follows the width.
    list->setResizeMode(QListView::Adjust);
    list->setSpacing(kSpacing);
    list->setDragEnabled(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setListMargins(kOuter);
}

void RelationTrashView::load(const RecycleBinQuery& query)
{
    auto graphs = RelationDao::getTrash(query.searchText);
    // After an error the list is emptied too, so no tiles of an earlier query stay under the new
    // search text.
    if (!graphs.ok())
        showLoadError(graphs.error());
    _graphs = graphs.ok() ? std::move(graphs).value() : QList<RelationBox>();
    QList<TrashTile> tiles;
    tiles.reserve(_graphs.size());
    for (const RelationBox& graph : _graphs) {
        TrashTile tile;
        tile.id = graph.id;
        tile.updateTime = graph.updateTime;
        tile.title = graph.name;
        // A bookId of 0 means the graph belongs to no book and gets no link mark.
        tile.linked = graph.bookId != 0;
        tile.padding = QMargins(RelationTileDelegate::kPadH, RelationTileDelegate::kPadV, RelationTileDelegate::kPadH,
                                RelationTileDelegate::kPadV);
        tiles.append(tile);
    }
    // Set before the tiles are shown, so that they are drawn with the text they were found by.
    _tiles->setKeyword(query.searchText);
    showTiles(std::move(tiles));
}

void RelationTrashView::onTap(int row, QPoint)
{
    // A row outside _graphs, such as -1, is ignored.
    if (row < 0 || row >= _graphs.size())
        return;
    // The editor may close after this view is gone; the reload is then skipped.
    QPointer<RelationTrashView> self(this);
    RouteMap::goPersonGraphPage(_graphs[row], [self] {
        if (self)
            self->reload();
    }, true);
}

void RelationTrashView::onSecondaryTap(int row, QPoint at)
{
    if (row >= 0 && row < _graphs.size())
        showRightPop(listView()->viewport(), at, menuOf(_graphs[row]));
}

QList<RightPopMenuData> RelationTrashView::menuOf(const RelationBox& graph)
{
    QPointer<RelationTrashView> self(this);
    return {
        {u"恢复"_s, menuIcon(u"restore"_s), [self, graph] { if (self) self->restore(graph); }},
        {u"永久删除"_s, menuIcon(u"delete"_s), [self, graph] { if (self) self->deleteForever(graph); }},
    };
}

// Needs only the id, as the graph goes back in place and no book or category is asked for.
void RelationTrashView::restore(const RelationBox& graph) { restored(planning_trash::restoreRelation(graph.id)); }

void RelationTrashView::deleteForever(const RelationBox& graph)
{
    QPointer<RelationTrashView> self(this);
    RvConfirmDialogOptions options;
    options.title = u"永久删除关系图"_s;
    RvDialog::showConfirmDialog(
        u"确定永久删除该角色关系图么？(不可撤回)"_s,
        [self, graph] {
            // The confirmed purge runs even if the view has closed meanwhile; only showing its
            // outcome depends on the view.
            const platform::Status stored = planning_trash::purgeRelation(graph);
            if (self)
                self->purged(stored, QString());
        },
        options);
}
