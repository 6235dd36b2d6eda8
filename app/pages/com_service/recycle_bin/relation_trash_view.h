#pragma once
// The recycle bin's tab "角色关系图": every trashed relation graph as a tile of its name (the search
// text marked in red, a link mark on graphs of a book), the tiles wrapping in rows, newest change
// first. A click opens the graph's editor in recycle-bin mode (the list loads again when it
// closes); a right click opens the menu "恢复" (in place, with all its persons and links) or
// "永久删除".
#include "app/database/tables/relation_box.h"
#include "app/pages/com_service/person_graph/relation_list_controller.h"
#include "app/pages/com_service/recycle_bin/planning_trash_view.h"
#include "app/pages/com_service/recycle_bin/trash_editor_refresh.h"

struct RightPopMenuData;

class RelationTrashView : public PlanningTrashView {
    Q_OBJECT
public:
    explicit RelationTrashView(bool fromEdit,
                               std::function<void()> editorRefresh = refreshRegistered<RelationListController>(),
                               QWidget* parent = nullptr);

    const QList<RelationBox>& graphs() const { return _graphs; }
    QList<RightPopMenuData> menuOf(const RelationBox& graph);

    void restore(const RelationBox& graph);
    void deleteForever(const RelationBox& graph);

protected:
    void load(const RecycleBinQuery& query) override;
    void onTap(int row, QPoint at) override;
    void onSecondaryTap(int row, QPoint at) override;

private:
    RelationTileDelegate* _tiles;
    QList<RelationBox> _graphs;
};
