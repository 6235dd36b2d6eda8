/*
 * Writes the restores and purges of cards, timelines, relation graphs and mind maps. Restores of
 * cards and relation graphs share revive, which clears the deleted mark and sets the update time;
 * timelines and mind maps leave that to the code they call. Every purge goes through purgeStamped,
 * which ties the removal to the edit stamp.
 */
#include "app/pages/com_service/recycle_bin/planning_trash.h"

#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/pages/com_service/mind_map/mind_map_controller.h"
#include "app/utils/tools_clock.h"

using platform::Status;

namespace planning_trash {

namespace {

// Runs the removal as one transaction, then stamps the edit time once it committed.
Status purgeStamped(const std::function<Status()>& removal)
{
    // TRY returns on an error, so a removal that failed never moves the edit time.
    TRY(dao::inTransaction(removal));
    dao::stampEditTime();
    return Status::success();
}

// Live again as of `now`.
template <class R>
void revive(R& row, qint64 now)
{
    // The time is passed in and not read here, so that records revived together can carry the same
    // one.
    row.isDelete = 0;
    row.updateTime = now;
}

} // namespace

// The card is taken by value: the changes below touch this copy, and the caller's card stays as it
// was even if the update fails.
Status restoreCard(CardBox card, qint64 typeId, qint64 bookId)
{
    card.typeId = typeId;
    card.bookId = bookId;
    revive(card, ToolsClock::currentTimeMillis());
    return dao::inTransaction([&] { return CardDao::update(card); });
}

Status restoreTimeline(const TimeLineBox& timeline, qint64 typeId, qint64 bookId)
{
    return TimeLineDao::moveToType(timeline, typeId, bookId, TimeLineDao::EventsOnMove::Revive);
}

Status restoreRelation(qint64 graphId, std::optional<QPoint> canvas)
{
    // Read once for the whole restore, so the graph, its links and its persons get an identical
    // update time.
    const qint64 now = ToolsClock::currentTimeMillis();
    return dao::inTransaction([&]() -> Status {
        // As stored now: a merge may have changed the graph since it was listed.
        LET(stored, dao::box<RelationBox>().get(graphId));
        if (!stored)
            return platform::Error{kRelationGone};
        RelationBox graph = std::move(*stored);
        revive(graph, now);
        // Without a canvas the graph keeps its stored view offset.
        if (canvas) {
            graph.canvasDx = canvas->x();
            graph.canvasDy = canvas->y();
        }
        TRY(RelationDao::update(&graph));
        LET(links, RelationLinkDao::getAllByRelationId(graph.id, true));
        LET(persons, RelationNodeDao::getAllByRelationId(graph.id, true));
        // Every link and person read is revived without a look at its own state, so one trashed
        // singly before the graph comes back with it.
        for (RelationLinkBox& link : links)
            revive(link, now);
        for (RelationNodeBox& person : persons)
            revive(person, now);
        // An empty list skips its write, and the two lists are independent: a graph with three
        // persons and no links still gets its persons stored.
        if (!links.isEmpty())
            TRY(RelationLinkDao::putAll(links));
        if (!persons.isEmpty())
            TRY(RelationNodeDao::putAll(persons));
        return Status::success();
    });
}

platform::Result<bool> restoreMindMap(const MindMapBox& map, qint64 typeId, qint64 bookId)
{
    // A failed read ends here as an error. A root that is merely absent is null, is passed on to
    // the restore, and turns into the false result below.
    LET(root, MindMapNodeDao::getRootNode(map.rootNodeId, true));
    TRY(MindMapController::restoreMapToType(map, root, typeId, bookId));
    return root != nullptr;
}

Status purgeCard(const CardBox& card)
{
    // The lambda may capture by reference because purgeStamped has run the removal by the time it
    // returns.
    return purgeStamped([&] { return CardDao::deleteCardForever(card); });
}

Status purgeTimeline(const TimeLineBox& timeline)
{
    return purgeStamped([&] { return TimeLineDao::deleteForever(timeline); });
}

Status purgeRelation(const RelationBox& graph)
{
    return purgeStamped([&] { return RelationDao::deleteForever(graph); });
}

Status purgeMindMap(const MindMapBox& map)
{
    return purgeStamped([&] { return MindMapDao::deleteForever(map); });
}

} // namespace planning_trash
