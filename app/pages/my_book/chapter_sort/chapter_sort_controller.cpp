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
    WriteChapterDao::applyOrderChangesAside(ListNumbering::reorderChapters(state.list, ToolsClock::currentTimeMillis()),
                                            this, [this](platform::Result<QList<WriteChapterBox>> stored) {
                                                // The moved row is shown already: the rows are built
                                                // again only when one went or was renamed meanwhile.
                                                if (took(stored))
                                                    update();
                                                Q_EMIT orderStored();
                                            });
}

void ChapterSortController::updateChapterNum(bool isChinese)
{
    store(ListNumbering::renumberChapters(state.list, isChinese));
    update();
}

void ChapterSortController::store(const QList<WriteChapterDao::OrderChange>& changes)
{
    took(WriteChapterDao::applyOrderChanges(changes));
}

bool ChapterSortController::took(const platform::Result<QList<WriteChapterBox>>& stored)
{
    if (!stored.ok()) {
        // Nothing of the order was stored: the list shows the stored one again.
        RvToast::showNormal(stored.error());
        onInit();
        return true;
    }
    // The page now shows the rows as stored, each with the preview it was read with, without a
    // row deleted meanwhile.
    bool changed = false;
    if (stored.value().size() < state.list.size()) {
        QSet<qint64> kept;
        for (const WriteChapterBox& row : stored.value())
            kept.insert(row.id);
        changed = state.list.removeIf([&kept](const WriteChapterBox& row) { return !kept.contains(row.id); }) > 0;
    }
    QStringList names;
    names.reserve(state.list.size());
    for (const WriteChapterBox& row : std::as_const(state.list))
        names.append(row.name);
    ListNumbering::takeStored(state.list, stored.value());
    for (qsizetype i = 0; !changed && i < state.list.size(); ++i)
        changed = state.list[i].name != names[i];
    return changed;
}
