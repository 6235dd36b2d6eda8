/*
 * Reads, saves and deletes timeline events through the object box and the shared recycle-bin
 * helpers. A read builds a condition on the timeline or the book and runs it. Deletion has two
 * stages: trashing through the bin helpers, and removal for good, where LocalDeleteRecordDao takes
 * the same kind of condition and leaves delete records. The class keeps no state of its own.
 */
#include "app/database/db_manager/time_line_event_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"

using platform::Result;
using platform::Status;
using EventQ = TimeLineEventBox_;
namespace bin = dao::recycle_bin;

Result<QList<TimeLineEventBox>> TimeLineEventDao::getAll()
{
    return dao::box<TimeLineEventBox>().getAll();
}

Result<QList<TimeLineEventBox>> TimeLineEventDao::getAllByTimelineId(qint64 timeLineId, bool all)
{
    auto condition = EventQ::timeLineId.equals(timeLineId);
    // Joined to the query itself, so trashed events are left out by the store and not picked out
    // of the result afterwards.
    if (!all)
        condition = condition && bin::live<TimeLineEventBox, EventQ>();
    return bin::inHandOrder<TimeLineEventBox, EventQ>(condition);
}

Result<qint64> TimeLineEventDao::count(qint64 bookId)
{
    return dao::box<TimeLineEventBox>().query(EventQ::bookId.equals(bookId)).count();
}

Status TimeLineEventDao::add(const std::optional<QString>& showTime, const std::optional<QString>& address,
                             const QString& events, const std::optional<QString>& remark, qint64 isRight,
                             qint64 timeLineId, qint64 bookId, qint64 sortIndex)
{
    TimeLineEventBox event;
    // Sync matches events by this id across devices, so it has to stay the same for the life of
    // the event.
    event.id = ToolsClock::nanoTime();
    event.showTime = showTime;
    event.address = address;
    event.events = events;
    event.remark = remark;
    event.isRight = isRight;
    event.timeLineId = timeLineId;
    event.bookId = bookId;
    // Stored as passed, with no look at the timeline's other events, so two events can hold the
    // same value.
    event.sortIndex = sortIndex;
    event.bgColorValue = 0;
    event.textColorValue = 0;
    event.isDelete = 0;
    event.createTime = ToolsClock::currentTimeMillis();
    event.updateTime = ToolsClock::currentTimeMillis();
    return bin::saveStamped(event);
}

Status TimeLineEventDao::update(const TimeLineEventBox& event)
{
    return bin::saveStamped(event);
}

Status TimeLineEventDao::putAll(QList<TimeLineEventBox> events)
{
    return bin::putAllStamped(std::move(events));
}

Status TimeLineEventDao::remove(TimeLineEventBox event)
{
    QList<TimeLineEventBox> one{std::move(event)};
    // A failed trashing returns here, so the edit time is stamped only once the event is in the
    // bin.
    TRY(bin::trash(one));
    dao::stampEditTime();
    return Status::success();
}

Status TimeLineEventDao::deleteOfTimeLine(qint64 timeLineId, bool forGood)
{
    if (forGood)
        return LocalDeleteRecordDao::removeMatching(EventQ::timeLineId.equals(timeLineId));
    TRY(bin::trashWhere(EventQ::timeLineId.equals(timeLineId)));
    dao::stampEditTime();
    return Status::success();
}

Status TimeLineEventDao::deleteLogicDeletedOf(qint64 timeLineId)
{
    // Both parts must hold: without the trashed test the timeline's live events would be deleted
    // for good too.
    return LocalDeleteRecordDao::removeMatching(EventQ::timeLineId.equals(timeLineId) && bin::trashed<TimeLineEventBox, EventQ>());
}

Status TimeLineEventDao::deleteAllLogicDeleted()
{
    return bin::removeWithoutRecords(bin::trashed<TimeLineEventBox, EventQ>());
}

Status TimeLineEventDao::syncAll(QList<TimeLineEventBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
