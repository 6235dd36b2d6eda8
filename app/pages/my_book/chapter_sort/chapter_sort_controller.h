#pragma once
// The chapter sort page's logic: the live chapters of one volume in ascending order, reordered by
// dragging and renumbered in their new order. Every drop and every renumbering is stored at once,
// on the rows as stored at that moment; the open editor's panes follow the store's change notices.
// A drop is written on the store's own thread (the list shows the new order meanwhile, and reads
// of chapters wait for the write); a renumbering is written here.
#include "app/database/db_manager/write_chapter_dao.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>
#include <QVariantMap>
#include <functional>

struct ChapterSortState {
    // The volume's chapters in screen order, each read with a preview of its text only
    // (WriteChapterDao::Text::Preview): rows for showing, never written back.
    QList<WriteChapterBox> list;
};

class ChapterSortController : public RvPageController {
    Q_OBJECT
public:
    // `routeArgs` holds "juanId".
    explicit ChapterSortController(const QVariantMap& routeArgs, QObject* parent = nullptr);

    ChapterSortState state;

    // Moves the row at `from` to its final index `to` (rowMoved), then stores the order.
    void swap(int from, int to);
    // Every row takes sortIndex = its position, version + 1 and updateTime = now, written aside;
    // orderStored follows once written (or failed, shown and listed as stored again).
    void saveOrder();
    // Numbers the rows 1, 2, 3 … from the top.
    void updateChapterNum(bool isChinese = false);

Q_SIGNALS:
    // The listed row at `from` went to `to` (sent before the order is stored and shown).
    void rowMoved(int from, int to);
    // A drop's order was written, or its write failed and the stored order is listed again.
    void orderStored();

protected:
    void onInit() override;

private:
    void store(const QList<WriteChapterDao::OrderChange>& changes);
    // Takes what a write answered: the rows as stored, or the error and the stored order again.
    // Whether the rows shown changed (one went, or has another name).
    bool took(const platform::Result<QList<WriteChapterBox>>& stored);

    qint64 _juanId = 0;
};
