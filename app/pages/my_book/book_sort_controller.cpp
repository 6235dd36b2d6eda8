/*
 * Loads the records of one shelf level into `state` and writes the order back after a drag. swap
 * checks the move, changes the list in memory and calls saveOrder, which falls back to refreshData
 * when the store refuses, so the unsaved order is replaced by a fresh load.
 */
#include "app/pages/my_book/book_sort_controller.h"

#include "app/config/global.h"
#include "app/database/db_manager/write_book_dao.h"
#include "lumenkit/utils/toast_util.h"

BookSortController::BookSortController(qint64 pid, QObject* parent) : RvPageController(parent)
{
    state.pid = pid;
}

void BookSortController::onInit()
{
    refreshData();
}

void BookSortController::refreshData()
{
    state.coverPath = Global::getCoverImagePath();
    auto rows = WriteBookDao::getAllWithPid(state.pid);
    if (!rows.ok()) {
        RvToast::showNormal(rows.error());
        update();
        return;
    }
    QList<WriteBookBox> records = std::move(rows).value();
    for (WriteBookBox& record : records) {
        if (!record.isType)
            continue;
        // The badge shows the same count as the shelf: books at any depth below the category.
        auto books = WriteBookDao::countChildBookQty(record.id);
        if (!books.ok()) {
            RvToast::showNormal(books.error());
            // One failed count ends the counting, so a single message is shown; the list is still
            // published, with the remaining categories left as loaded.
            break;
        }
        record.childBookCount = books.value();
    }
    state.records = std::move(records);
    update();
}

void BookSortController::swap(int from, int to)
{
    const int n = int(state.records.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) {
        update();
        return;
    }
    if (state.records.at(from).isTop != state.records.at(to).isTop) {
        RvToast::showNormal(kCannotCrossTop);
        update();
        return;
    }
    // The records between shift by one instead of two trading places: moving 0 to 2 in A, B, C
    // gives B, C, A.
    state.records.move(from, to);
    saveOrder();
    update();
}

void BookSortController::saveOrder()
{
    QList<qint64> ids;
    for (const WriteBookBox& record : std::as_const(state.records))
        ids.append(record.id);
    const platform::Status saved = WriteBookDao::saveSortOrder(ids);
    if (!saved.ok()) {
        RvToast::showNormal(saved.error());
        // What is shown follows the store again.
        refreshData();
        return;
    }
    // Brings the indexes in memory in line with the order just saved, without another load.
    for (int i = 0; i < state.records.size(); ++i)
        state.records[i].sortIndex = i;
}
