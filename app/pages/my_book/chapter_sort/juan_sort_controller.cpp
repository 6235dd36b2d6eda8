/*
 * Keeps the volume list of one book and writes each reorder or renumbering on the calling thread.
 * The list is changed first and stored after, then replaced by the rows the store returns, so the
 * page ends up showing what was written.
 */
#include "app/pages/my_book/chapter_sort/juan_sort_controller.h"

#include "app/pages/my_book/list_numbering.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/toast_util.h"

JuanSortController::JuanSortController(const QVariantMap& routeArgs, QObject* parent)
    : RvPageController(parent), _bookId(routeArgs.value(RouteMap::argBookId).toLongLong())
{
}

void JuanSortController::onInit()
{
    auto juans = WriteJuanDao::getOnlyJuan(_bookId);
    if (juans.ok())
        state.list = std::move(juans).value();
    else
        RvToast::showNormal(juans.error());
    update();
}

void JuanSortController::swap(int from, int to)
{
    if (from < 0 || from >= state.list.size() || to < 0 || to >= state.list.size())
        return;
    // Takes the final index: moving 0 to 2 in A, B, C gives B, C, A.
    state.list.move(from, to);
    saveOrder();
    update();
}

void JuanSortController::saveOrder()
{
    store(ListNumbering::reorderJuans(state.list, ToolsClock::currentTimeMillis()));
}

void JuanSortController::updateJuanNum(bool isChinese)
{
    store(ListNumbering::renumberJuans(state.list, isChinese));
    update();
}

void JuanSortController::store(const QList<WriteJuanDao::OrderChange>& changes)
{
    auto stored = WriteJuanDao::applyOrderChanges(changes);
    if (!stored.ok()) {
        RvToast::showNormal(stored.error());
        // The list in memory already has the new order, so the stored one is read again to undo it
        // on screen.
        onInit();
        return;
    }
    // Every row was stored in list order: the page now shows them as stored, without a row
    // deleted meanwhile.
    state.list = std::move(stored).value();
}
