/*
 * Keeps the types that group a book's timelines. Reads and saves pass straight to the box and the
 * bin helpers; only remove has steps of its own, joining the type, its delete record and its
 * timelines in one transaction, with TimeLineDao taking care of the timelines.
 */
#include "app/database/db_manager/time_line_type_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/db_manager/time_line_dao.h"

using platform::Result;
using platform::Status;
using LineTypeQ = TimeLineTypeBox_;
namespace bin = dao::recycle_bin;

Result<QList<TimeLineTypeBox>> TimeLineTypeDao::getAll()
{
    return dao::box<TimeLineTypeBox>().getAll();
}

Result<QList<TimeLineTypeBox>> TimeLineTypeDao::getAllByBookId(qint64 bookId)
{
    // No test of the delete state is needed, because remove deletes a type outright instead of
    // trashing it.
    return bin::inHandOrder<TimeLineTypeBox, LineTypeQ>(LineTypeQ::bookId.equals(bookId));
}

Result<qint64> TimeLineTypeDao::count(qint64 bookId)
{
    return dao::box<TimeLineTypeBox>().query(LineTypeQ::bookId.equals(bookId)).count();
}

Result<qint64> TimeLineTypeDao::add(const QString& name, qint64 bookId)
{
    return bin::addTypeOfBook<TimeLineTypeBox, LineTypeQ>(name, bookId);
}

Status TimeLineTypeDao::update(const TimeLineTypeBox& type)
{
    return bin::saveStamped(type);
}

Status TimeLineTypeDao::putAll(QList<TimeLineTypeBox> types)
{
    return bin::putAllStamped(std::move(types));
}

Status TimeLineTypeDao::remove(qint64 typeId)
{
    // The timelines go last: deleteOfTypeId stamps the edit time once its removals are written.
    return dao::inTransaction([&]() -> Status {
        // Each failure leaves the lambda and undoes the earlier steps: if deleteOfTypeId fails,
        // the type is still stored and has no new delete record.
        TRY(dao::box<TimeLineTypeBox>().remove(typeId));
        TRY(LocalDeleteRecordDao::addRecord(typeId));
        return TimeLineDao::deleteOfTypeId(typeId);
    });
}

Status TimeLineTypeDao::syncAll(QList<TimeLineTypeBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
