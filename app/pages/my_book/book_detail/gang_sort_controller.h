#pragma once
// The outline sort page's logic: the live rows of one outline folder (folders and items together)
// in hand order, reordered by dragging. Every drop numbers all rows of the folder from 0 with
// updateTime now, in one write on the rows as stored at that moment; the open editor's panes
// follow the store's change notices.
#include "app/database/tables/write_chapter_box.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>
#include <QVariantMap>

struct GangSortState {
    // Read without their text: rows for showing, never written back.
    QList<WriteChapterBox> list;
};

class GangSortController : public RvPageController {
    Q_OBJECT
public:
    // `routeArgs` holds "bookId" and "pid" (the folder, 0 for the book's top level).
    explicit GangSortController(const QVariantMap& routeArgs = {}, QObject* parent = nullptr);

    GangSortState state;

    // Moves the row at `from` to its final index `to`, then stores the order.
    void swap(int from, int to);
    void saveOrder();

protected:
    void onInit() override;

private:
    qint64 _bookId = 0;
    qint64 _pid = 0;
};
