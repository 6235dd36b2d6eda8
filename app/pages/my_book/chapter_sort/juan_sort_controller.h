#pragma once
// The volume sort page's logic: the volumes of one book in ascending order, reordered by dragging
// and renumbered in their new order; every drop and every renumbering is stored at once.
#include "app/database/db_manager/write_juan_dao.h"
#include "lumenkit/page/rv_page_controller.h"

#include <QList>
#include <QVariantMap>

struct JuanSortState {
    // The book's volumes in screen order, without their chapters.
    QList<WriteJuanBox> list;
};

class JuanSortController : public RvPageController {
    Q_OBJECT
public:
    // `routeArgs` holds "bookId".
    explicit JuanSortController(const QVariantMap& routeArgs, QObject* parent = nullptr);

    JuanSortState state;

    // Moves the row at `from` to its final index `to`, then stores the order.
    void swap(int from, int to);
    // Every row takes sortIndex = its position and updateTime = now.
    void saveOrder();
    // Numbers the rows 1, 2, 3 … from the top.
    void updateJuanNum(bool isChinese = false);

protected:
    void onInit() override;

private:
    void store(const QList<WriteJuanDao::OrderChange>& changes);

    qint64 _bookId = 0;
};
