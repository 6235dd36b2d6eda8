/*
 * Keeps the categories that group a book's mind maps, mostly by passing rows to the shared
 * helpers. Removing a category is the one operation that reaches into another table: the row goes
 * for good while its maps are only trashed.
 */
#include "app/database/db_manager/mind_map_type_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/tables/mind_map_box.h"

using platform::Result;
using platform::Status;
using MapTypeQ = MindMapTypeBox_;
namespace bin = dao::recycle_bin;

Result<qint64> MindMapTypeDao::add(const QString& name, qint64 bookId)
{
    return bin::addTypeOfBook<MindMapTypeBox, MapTypeQ>(name, bookId);
}

Result<qint64> MindMapTypeDao::count(qint64 bookId)
{
    // Needs no condition on a delete state, because a removed category leaves no row behind to be
    // counted.
    return dao::box<MindMapTypeBox>().query(MapTypeQ::bookId.equals(bookId)).count();
}

Result<QList<MindMapTypeBox>> MindMapTypeDao::getAll()
{
    return dao::box<MindMapTypeBox>().getAll();
}

Result<QList<MindMapTypeBox>> MindMapTypeDao::getAllByBookId(qint64 bookId)
{
    return bin::inHandOrder<MindMapTypeBox, MapTypeQ>(MapTypeQ::bookId.equals(bookId));
}

Status MindMapTypeDao::remove(qint64 typeId)
{
    TRY(dao::inTransaction([&]() -> Status {
        TRY(dao::box<MindMapTypeBox>().remove(typeId));
        // Trashes the maps directly instead of through MindMapDao::deleteOfTypeId, which would
        // stamp the edit time before this transaction is complete. The stamp below follows once
        // all three steps have succeeded.
        TRY(bin::trashWhere(MindMapBox_::typeId.equals(typeId)));
        return LocalDeleteRecordDao::addRecord(typeId);
    }));
    dao::stampEditTime();
    return Status::success();
}

Status MindMapTypeDao::update(const MindMapTypeBox& type)
{
    return bin::saveStamped(type);
}

Status MindMapTypeDao::putAll(QList<MindMapTypeBox> types)
{
    return bin::putAllStamped(std::move(types));
}

Status MindMapTypeDao::syncAll(QList<MindMapTypeBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
