#pragma once
// The frame the sort pages share: the title bar with its title and a "更多" menu (none for an empty
// menu), the hint above the list, and the drag list over painted rows (1 unit apart), whose drops
// go to `onReorder`.
#include "app/pages/my_book/chapter_sort/sort_row_delegate.h"
#include "app/widgets/common_actions.h"

#include <QWidget>
#include <functional>

class RvDragListView;

class SortPageFrame : public QWidget {
    Q_OBJECT
public:
    static inline const QString kHint = QStringLiteral("按住右侧图标拖拽即可排序");

    SortPageFrame(const QString& title, const QList<RightPopMenuData>& menu, std::function<void(int, int)> onReorder,
                  QWidget* parent = nullptr);

    SortRowModel* model() const { return _model; }
    RvDragListView* list() const { return _list; }

private:
    SortRowModel* _model;
    RvDragListView* _list;
};
