#pragma once
// The recycle bin's tab "思维导图": every trashed mind map (title and remark), newest change first.
// A click opens the map's page in recycle-bin mode (the list loads again when it closes); a right
// click opens the menu "恢复到作品及分类" (the mind-map page's own choice: "不关联作品" or a book,
// then a category) or "永久删除". A restore refreshes no editor list.
#include "app/database/tables/mind_map_box.h"
#include "app/pages/com_service/recycle_bin/planning_trash_view.h"

struct RightPopMenuData;

class MindMapTrashView : public PlanningTrashView {
    Q_OBJECT
public:
    explicit MindMapTrashView(QWidget* parent = nullptr);

    const QList<MindMapBox>& maps() const { return _maps; }
    QList<RightPopMenuData> menuOf(const MindMapBox& map);

    void restoreTo(const MindMapBox& map);
    // The map into the category of the book (0: of none) with its tree, then reload and, when it
    // had a root, "恢复成功".
    void restoreToType(const MindMapBox& map, qint64 typeId, qint64 bookId);
    void deleteForever(const MindMapBox& map);

protected:
    void load(const RecycleBinQuery& query) override;
    void onTap(int row, QPoint at) override;
    void onSecondaryTap(int row, QPoint at) override;

private:
    // Reload; a failure's toast, else "恢复成功" when the map had its root.
    void showRestored(const platform::Result<bool>& stored);

    QList<MindMapBox> _maps;
};
