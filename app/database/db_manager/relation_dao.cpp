/*
 * Stores relation graphs and takes them through the recycle bin together with the persons and
 * links that carry their id as relationId. The filtered lists start from the live or the trashed
 * condition, and the shared recycle-bin helpers add the text filter and the order. A graph
 * normally leaves in two stages: remove marks it and its content as trashed, then deleteForever or
 * clearTrash takes them out for good. Each cascade runs in one transaction, and remove stamps the
 * edit time only after the commit.
 */
#include "app/database/db_manager/relation_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"

using platform::Result;
using platform::Status;
using GraphQ = RelationBox_;
using PersonQ = RelationNodeBox_;
using LinkQ = RelationLinkBox_;
namespace bin = dao::recycle_bin;

namespace relation_dao_cpp {

auto liveGraphs() { return bin::live<RelationBox, GraphQ>(); }

// Removes the graphs and their deleted links and persons for good, each with a delete record.
Status removeGraphsWithDeletedContent(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return Status::success();
    return dao::inTransaction([&]() -> Status {
        TRY(LocalDeleteRecordDao::removeMatching(GraphQ::id.oneOf(ids)));
        // Links and persons must be trashed themselves to match, so a live one outlasts its graph;
        // the graphs above match by id alone.
        TRY(LocalDeleteRecordDao::removeMatching(LinkQ::relationId.oneOf(ids) && bin::trashed<RelationLinkBox, LinkQ>()));
        return LocalDeleteRecordDao::removeMatching(PersonQ::relationId.oneOf(ids) && bin::trashed<RelationNodeBox, PersonQ>());
    });
}

} // namespace relation_dao_cpp


Status RelationDao::add(qint64 bookId, const QString& name)
{
    RelationBox graph;
    graph.bookId = bookId;
    graph.name = name;
    graph.remark = QString();
    graph.typeId = 0;
    graph.canvasDx = 0;
    graph.canvasDy = 0;
    graph.isDelete = 0;
    // addAfter sets the id, the times and sortIndex. With no siblings given it counts every stored
    // graph, trashed ones too: with three stored, the new one gets sortIndex 3.
    TRY(bin::addAfter<RelationBox>(graph));
    return Status::success();
}

Result<qint64> RelationDao::count()
{
    return dao::box<RelationBox>().count();
}

Result<QList<RelationBox>> RelationDao::getAll()
{
    return dao::box<RelationBox>().getAll();
}

Result<QList<RelationBox>> RelationDao::getAllByBookId(qint64 bookId, const QString& text)
{
    return bin::inHandOrder<RelationBox, GraphQ>(bin::withText(relation_dao_cpp::liveGraphs() && GraphQ::bookId.equals(bookId), text, {GraphQ::name}));
}

Result<QList<RelationBox>> RelationDao::getAllByTypeId(const QString& text)
{
    return bin::inHandOrder<RelationBox, GraphQ>(bin::withText(relation_dao_cpp::liveGraphs() && GraphQ::typeId.equals(0), text, {GraphQ::name}));
}

Result<QList<RelationBox>> RelationDao::searchGlobal(const QString& text)
{
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's argument.
    LET(found, (bin::inHandOrder<RelationBox, GraphQ>(bin::withText(relation_dao_cpp::liveGraphs(), text, {GraphQ::name}))));
    TRY(bin::fillBookNames(found));
    return found;
}

Result<QList<RelationBox>> RelationDao::getTrash(const QString& text)
{
    return bin::trashList<RelationBox, GraphQ>(text, {GraphQ::name});
}

Status RelationDao::update(const RelationBox* graph)
{
    if (!graph)
        return Status::success();
    return bin::saveStamped(*graph);
}

Status RelationDao::putAll(QList<RelationBox> graphs)
{
    return bin::putAllStamped(std::move(graphs));
}

Status RelationDao::remove(RelationBox graph)
{
    TRY(dao::inTransaction([&]() -> Status {
        QList<RelationBox> one{graph};
        TRY(bin::trash(one));
        // No state filter here: persons and links trashed earlier match too and get a new
        // updateTime.
        TRY(bin::trashWhere(PersonQ::relationId.equals(graph.id)));
        return bin::trashWhere(LinkQ::relationId.equals(graph.id));
    }));
    dao::stampEditTime();
    return Status::success();
}

Status RelationDao::deleteForever(const RelationBox& graph)
{
    return relation_dao_cpp::removeGraphsWithDeletedContent({graph.id});
}

Status RelationDao::clearTrash()
{
    return dao::inTransaction([&]() -> Status {
        // Read inside the transaction, so that the ids and the removal that uses them see the same
        // state of the store.
        LET(ids, dao::box<RelationBox>().query(bin::trashed<RelationBox, GraphQ>()).findIds());
        return relation_dao_cpp::removeGraphsWithDeletedContent(ids);
    });
}

Status RelationDao::deleteAllLogicDeleted()
{
    return bin::removeWithoutRecords(bin::trashed<RelationBox, GraphQ>());
}

Status RelationDao::syncAll(QList<RelationBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
