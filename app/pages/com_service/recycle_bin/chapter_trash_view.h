#pragma once
// The "章节" and "大纲" tabs of the recycle bin: the list of trashed chapters or outline items as
// painted cards, or the empty view when there is none. A click opens the read-only view, a right
// click the menu of "恢复到分卷..." (or "恢复到作品...") and "永久删除".
#include "app/pages/com_service/recycle_bin/recycle_bin_tab.h"

#include <QList>

class ChapterTrashController;
class ChapterTrashList;
class QStackedWidget;
class RvEmptyView;
struct RightPopMenuData;

class ChapterTrashView : public RecycleBinTab {
    Q_OBJECT
public:
    ChapterTrashView(bool isGang, bool fromEdit, QWidget* parent = nullptr);

    ChapterTrashController* controller() const { return _controller; }
    ChapterTrashList* list() const { return _list; }
    RvEmptyView* emptyView() const { return _empty; }
    // The menu of a row.
    QList<RightPopMenuData> rowMenu(int row);

protected:
    void load(const RecycleBinQuery& query) override;

private:
    ChapterTrashController* _controller;
    ChapterTrashList* _list;
    RvEmptyView* _empty;
    QStackedWidget* _stack;
};
