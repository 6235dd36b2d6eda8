#pragma once
// The sort page's logic: loads one shelf level and stores the order the author drags the cards
// into. Topped and untopped records keep their groups: a drag from one group into the other is
// refused. Each accepted drag is stored at once, numbering the whole level 0, 1, 2 … in the order
// shown.
#include "app/pages/my_book/book_sort_state.h"
#include "lumenkit/page/rv_page_controller.h"

class BookSortController : public RvPageController {
    Q_OBJECT
public:
    static inline const QString kCannotCrossTop = QStringLiteral("置顶和非置顶作品之间无法拖拽排序哦~");

    // pid: the level to sort (a category's id, 0 for the top).
    explicit BookSortController(qint64 pid = 0, QObject* parent = nullptr);

    BookSortState state;

    void refreshData();
    // A finished drag: the record at `from` goes to `to` (removed, then inserted).
    void swap(int from, int to);
    void saveOrder();

protected:
    void onInit() override;
};
