/*
 * Reads and saves the persons of relation graphs and moves them into and out of the recycle bin.
 * Removing a single person also removes its links, in the same transaction, whereas the methods
 * that work on a whole graph touch persons only and leave its links to RelationLinkDao. The edit
 * time is stamped once the write is done, and not when trashed persons are cleared out.
 */
#include "app/database/db_manager/relation_node_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/tables/relation_link_box.h"

using platform::Result;
using platform::Status;
using PersonQ = RelationNodeBox_;
using LinkQ = RelationLinkBox_;
namespace bin = dao::recycle_bin;

Result<QList<RelationNodeBox>> RelationNodeDao::getAll()
{
    return dao::box<RelationNodeBox>().getAll();
}

Result<QList<RelationNodeBox>> RelationNodeDao::getAllByRelationId(qint64 relationId, bool includeDeleted)
{
    auto condition = PersonQ::relationId.equals(relationId);
    if (!includeDeleted)
        condition = condition && bin::live<RelationNodeBox, PersonQ>();
    return dao::box<RelationNodeBox>().query(condition).order(PersonQ::createTime, dao::kAsc).find();
}

Status RelationNodeDao::update(const RelationNodeBox& person)
{
    return bin::saveStamped(person);
}

Status RelationNodeDao::putAll(QList<RelationNodeBox> persons)
{
    return bin::putAllStamped(std::move(persons));
}

Status RelationNodeDao::remove(RelationNodeBox person)
{
    TRY(dao::inTransaction([&]() -> Status {
        // Read before person is moved from, because the link condition below still needs it.
        const qint64 id = person.id;
        QList<RelationNodeBox> one{std::move(person)};
        TRY(bin::trash(one));
        // The links go for good although the person is only trashed, so setting the person live
        // again does not bring them back.
        return LocalDeleteRecordDao::removeMatching(LinkQ::fromId.equals(id) || LinkQ::toId.equals(id));
    }));
    dao::stampEditTime();
    return Status::success();
}

Status RelationNodeDao::deleteOfRelation(qint64 relationId)
{
    TRY(bin::trashWhere(PersonQ::relationId.equals(relationId)));
    dao::stampEditTime();
    return Status::success();
}

Status RelationNodeDao::deleteLogicDeletedOf(qint64 relationId)
{
    // Both conditions must hold, so persons of the graph that are still live stay stored.
    return LocalDeleteRecordDao::removeMatching(PersonQ::relationId.equals(relationId) && bin::trashed<RelationNodeBox, PersonQ>());
}

Status RelationNodeDao::deleteAllLogicDeleted()
{
    return bin::removeWithoutRecords(bin::trashed<RelationNodeBox, PersonQ>());
}

Status RelationNodeDao::syncAll(QList<RelationNodeBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
