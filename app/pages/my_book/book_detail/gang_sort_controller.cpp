/*
 * Reads the rows of one outline folder without their text, moves a row within that list and stores
 * the new order. A drop goes through swap, which changes the list in memory first and writes
 * afterwards.
 */
#include "app/pages/my_book/book_detail/gang_sort_controller.h"

#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/list_numbering.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/collection_util.h"
#include "lumenkit/utils/toast_util.h"

GangSortController::GangSortController(const QVariantMap& routeArgs, QObject* parent)
    : RvPageController(parent),
      _bookId(routeArgs.value(RouteMap::argBookId).toLongLong()),
      _pid(routeArgs.value(RouteMap::argPid).toLongLong())
{
}

void GangSortController::onInit()
{
    auto rows = WriteChapterDao::getAllGang(_bookId, _pid, WriteChapterDao::Text::Without);
    if (rows.ok())
        state.list = std::move(rows).value();
    else
        RvToast::showNormal(rows.error());
    update();
}

void GangSortController::swap(int from, int to)
{
    // Both indexes must lie inside the list: with 3 rows, 0 to 2 pass and 3 is ignored without a
    // write.
    if (from < 0 || from >= state.list.size() || to < 0 || to >= state.list.size())
        return;
    CollectionUtil::swap(state.list, from, to);
    saveOrder();
    update();
}

void GangSortController::saveOrder()
{
    auto stored = WriteChapterDao::applyOrderChanges(
        ListNumbering::reorderChapters(state.list, ToolsClock::currentTimeMillis(), false));
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        // The list already holds the order that could not be stored, so it is read again to show
        // the stored one.
        onInit();
        return;
    }
    ListNumbering::takeStored(state.list, stored.value());
}
