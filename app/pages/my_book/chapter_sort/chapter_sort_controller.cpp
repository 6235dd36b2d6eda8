#include "app/pages/my_book/chapter_sort/chapter_sort_controller.h"

#include "app/pages/my_book/list_numbering.h"
#include "app/router/route_map.h"
#include "app/utils/tools_clock.h"
#include "lumenkit/utils/toast_util.h"

#include <QSet>

ChapterSortController::ChapterSortController(const QVariantMap& routeArgs, QObject* parent)
    : RvPageController(parent), _juanId(routeArgs.value(RouteMap::argJuanId).toLongLong())
{
}

void ChapterSortController::onInit()
{
    // A volume may hold thousands of long chapters: the rows show only the start of each text.
    auto chapters = WriteChapterDao::getAllChapterByJuanId(_juanId, false, WriteChapterDao::Text::Preview);
    if (chapters.ok())
        state.list = std::move(chapters).value();
    else
        RvToast::showNormal(chapters.error());
    update();
}

void ChapterSortController::swap(int from, int to)
{
    if (from < 0 || from >= state.list.size() || to < 0 || to >= state.list.size())
        return;
    state.list.move(from, to);
    Q_EMIT rowMoved(from, to);
    saveOrder();
    update();
}

void ChapterSortController::saveOrder()
{
    store(ListNumbering::reorderChapters(state.list, ToolsClock::currentTimeMillis()));
}

void ChapterSortController::updateChapterNum(bool isChinese)
{
    store(ListNumbering::renumberChapters(state.list, isChinese));
    update();
}

void ChapterSortController::store(const QList<WriteChapterDao::OrderChange>& changes)
{
    auto stored = WriteChapterDao::applyOrderChanges(changes);
    if (!stored.ok()) {
        // Nothing of the order was stored: the list shows the stored one again.
        RvToast::showNormal(stored.error());
        onInit();
        return;
    }
    // The page now shows the rows as stored, each with the preview it was read with, without a
    // row deleted meanwhile.
    if (stored.value().size() < state.list.size()) {
        QSet<qint64> kept;
        for (const WriteChapterBox& row : stored.value())
            kept.insert(row.id);
        state.list.removeIf([&kept](const WriteChapterBox& row) { return !kept.contains(row.id); });
    }
    ListNumbering::takeStored(state.list, stored.value());
}
