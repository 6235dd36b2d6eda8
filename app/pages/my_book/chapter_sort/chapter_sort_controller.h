#pragma once
// The chapter sort page's logic: the live chapters of one volume in ascending order, reordered by
// dragging and renumbered in their new order. Every drop and every renumbering is stored at once,
// on the rows as stored at that moment; the open editor's panes follow the store's change notices.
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
    // Every row takes sortIndex = its position, version + 1 and updateTime = now.
    void saveOrder();
    // Numbers the rows 1, 2, 3 … from the top.
    void updateChapterNum(bool isChinese = false);

Q_SIGNALS:
    // The listed row at `from` went to `to` (sent before the order is stored and shown).
    void rowMoved(int from, int to);

protected:
    void onInit() override;

private:
    void store(const QList<WriteChapterDao::OrderChange>& changes);

    qint64 _juanId = 0;
};
