/*
 * Reads and saves the links of relation graphs and removes them by link, by person or by graph.
 * Removal takes two forms: remove and deleteOfRelation only mark rows as trashed, while
 * deleteOfNodeId and deleteLogicDeletedOf take them out of the store through LocalDeleteRecordDao.
 * Changes made through the editing methods stamp the edit time after the write has succeeded;
 * clearing out trashed links does not.
 */
#include "app/database/db_manager/relation_link_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"

using platform::Result;
using platform::Status;
using LinkQ = RelationLinkBox_;
namespace bin = dao::recycle_bin;

Result<QList<RelationLinkBox>> RelationLinkDao::getAll()
{
    return dao::box<RelationLinkBox>().getAll();
}

Result<QList<RelationLinkBox>> RelationLinkDao::getAllByRelationId(qint64 relationId, bool includeDeleted)
{
    auto condition = LinkQ::relationId.equals(relationId);
    if (!includeDeleted)
        condition = condition && bin::live<RelationLinkBox, LinkQ>();
    return dao::box<RelationLinkBox>().query(condition).order(LinkQ::createTime, dao::kAsc).find();
}

Status RelationLinkDao::update(const RelationLinkBox* link)
{
    if (!link)
        return Status::success();
    // The row is saved with the updateTime it arrives with, so a caller that wants its change to
    // win a later merge must raise it first.
    return bin::saveStamped(*link);
}

Status RelationLinkDao::putAll(QList<RelationLinkBox> links)
{
    return bin::putAllStamped(std::move(links));
}

Status RelationLinkDao::remove(RelationLinkBox link)
{
    QList<RelationLinkBox> one{std::move(link)};
    TRY(bin::trash(one));
    dao::stampEditTime();
    return Status::success();
}

Status RelationLinkDao::deleteOfNodeId(qint64 personId)
{
    // Matches either end: a link from person 5 to person 9 goes when either of them is given.
    TRY(LocalDeleteRecordDao::removeMatching(LinkQ::fromId.equals(personId) || LinkQ::toId.equals(personId)));
    dao::stampEditTime();
    return Status::success();
}

Status RelationLinkDao::deleteOfRelation(qint64 relationId)
{
    // Links already in the recycle bin match as well, and their updateTime is renewed.
    TRY(bin::trashWhere(LinkQ::relationId.equals(relationId)));
    dao::stampEditTime();
    return Status::success();
}

Status RelationLinkDao::deleteLogicDeletedOf(qint64 relationId)
{
    return LocalDeleteRecordDao::removeMatching(LinkQ::relationId.equals(relationId) && bin::trashed<RelationLinkBox, LinkQ>());
}

Status RelationLinkDao::deleteAllLogicDeleted()
{
    return bin::removeWithoutRecords(bin::trashed<RelationLinkBox, LinkQ>());
}

Status RelationLinkDao::syncAll(QList<RelationLinkBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
