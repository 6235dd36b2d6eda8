/*
 * Stores timelines and looks after the events that point to them by timeLineId. Reads build a
 * condition and mostly pass it to the recycle-bin helpers. Moving, binning and removing for good
 * touch both tables, so they run in one transaction and a timeline does not change without its
 * events. Where this code stamps the edit time itself, it does so after the transaction has
 * succeeded, so a failed write leaves no stamp.
 */
#include "app/database/db_manager/time_line_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/tables/time_line_event_box.h"

using platform::Result;
using platform::Status;
using LineQ = TimeLineBox_;
using EventQ = TimeLineEventBox_;
namespace bin = dao::recycle_bin;

namespace time_line_dao_cpp {

auto liveTimeLines() { return bin::live<TimeLineBox, LineQ>(); }

// Removes the timelines and every event of each (in any state) for good, each with a delete record.
Status removeTimeLinesWithEvents(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return Status::success();
    return dao::inTransaction([&]() -> Status {
        TRY(LocalDeleteRecordDao::removeMatching(LineQ::id.oneOf(ids)));
        return LocalDeleteRecordDao::removeMatching(EventQ::timeLineId.oneOf(ids));
    });
}

} // namespace time_line_dao_cpp


Result<QList<TimeLineBox>> TimeLineDao::getAll()
{
    return dao::box<TimeLineBox>().getAll();
}

Result<QList<TimeLineBox>> TimeLineDao::getAllByTypeId(qint64 bookId, qint64 typeId, const QString& searchText)
{
    const auto ofBook = LineQ::bookId.equals(bookId) && time_line_dao_cpp::liveTimeLines();
    // A search replaces the type filter instead of narrowing it: with typeId 5 and a text to
    // search, the result holds the book's live timelines of every type whose name contains that
    // text.
    if (bin::applies(searchText))
        return bin::inHandOrder<TimeLineBox, LineQ>(ofBook && LineQ::name.contains(searchText));
    return bin::inHandOrder<TimeLineBox, LineQ>(ofBook && LineQ::typeId.equals(typeId));
}

Result<QList<TimeLineBox>> TimeLineDao::getAllByBookId(qint64 bookId, const QString& text)
{
    return bin::inHandOrder<TimeLineBox, LineQ>(bin::withText(LineQ::bookId.equals(bookId) && time_line_dao_cpp::liveTimeLines(), text, {LineQ::name}));
}

Result<QList<TimeLineBox>> TimeLineDao::searchGlobal(const QString& text)
{
    LET(found, (bin::inHandOrder<TimeLineBox, LineQ>(bin::withText(time_line_dao_cpp::liveTimeLines(), text, {LineQ::name}))));
    // The search has no bookId condition, so the hits may come from several books and need their
    // book names.
    TRY(bin::fillBookNames(found));
    return found;
}

Result<QList<TimeLineBox>> TimeLineDao::getTrash(const QString& text)
{
    return bin::trashList<TimeLineBox, LineQ>(text, {LineQ::name});
}

Result<qint64> TimeLineDao::countOfType(qint64 typeId)
{
    // There is no live condition here, so timelines in the recycle bin count too and the number
    // can exceed what getAllByTypeId lists.
    return dao::box<TimeLineBox>().query(LineQ::typeId.equals(typeId)).count();
}

Result<qint64> TimeLineDao::getCountByCreateTime(qint64 start, qint64 end)
{
    return dao::box<TimeLineBox>().query(LineQ::createTime.between(start, end)).count();
}

Status TimeLineDao::add(const QString& name, const std::optional<QString>& remark, qint64 typeId, qint64 bookId)
{
    TimeLineBox timeLine;
    timeLine.name = name;
    timeLine.remark = remark;
    timeLine.typeId = typeId;
    timeLine.bookId = bookId;
    timeLine.header = QString();
    timeLine.footer = QString();
    timeLine.isDesc = 0;
    timeLine.chapterId = 0;
    timeLine.juanId = 0;
    timeLine.cardId = 0;
    timeLine.isDelete = 0;
    // The condition names the type alone; neither the book nor the recycle bin narrows the group
    // that the new timeline joins.
    TRY(bin::addAfter<TimeLineBox>(timeLine, LineQ::typeId.equals(typeId)));
    return Status::success();
}

Status TimeLineDao::update(const TimeLineBox& timeLine)
{
    return bin::saveStamped(timeLine);
}

Status TimeLineDao::putAll(QList<TimeLineBox> timeLines)
{
    return bin::putAllStamped(std::move(timeLines));
}

Status TimeLineDao::moveToType(TimeLineBox timeLine, qint64 typeId, qint64 bookId, EventsOnMove events)
{
    // One time is shared by the timeline and its events. The events need it as well: a merge by id
    // takes a row only when its updateTime is strictly newer.
    const qint64 now = ToolsClock::currentTimeMillis();
    timeLine.typeId = typeId;
    timeLine.bookId = bookId;
    // A move also restores: a timeline that was in the recycle bin is live afterwards, whatever is
    // chosen for its events.
    timeLine.isDelete = 0;
    timeLine.updateTime = now;
    TRY(dao::inTransaction([&]() -> Status {
        TRY(dao::box<TimeLineBox>().put(timeLine));
        LET(carried, dao::box<TimeLineEventBox>().query(EventQ::timeLineId.equals(timeLine.id)).find());
        for (TimeLineEventBox& event : carried) {
            event.bookId = bookId;
            event.updateTime = now;
            // Revive brings back every event of the timeline, also one that was binned on its own
            // earlier; otherwise each event keeps its state.
            if (events == EventsOnMove::Revive)
                event.isDelete = 0;
        }
        return dao::box<TimeLineEventBox>().putMany(carried);
    }));
    dao::context().updateEditTime();
    return Status::success();
}

Status TimeLineDao::remove(TimeLineBox timeLine)
{
    TRY(dao::inTransaction([&]() -> Status {
        QList<TimeLineBox> one{timeLine};
        TRY(bin::trash(one));
        return bin::trashWhere(EventQ::timeLineId.equals(timeLine.id));
    }));
    dao::stampEditTime();
    return Status::success();
}

Status TimeLineDao::deleteForever(const TimeLineBox& timeLine)
{
    return time_line_dao_cpp::removeTimeLinesWithEvents({timeLine.id});
}

Status TimeLineDao::clearTrash()
{
    return dao::inTransaction([&]() -> Status {
        // The ids are read before anything is removed, because the event condition below still
        // needs them once the timelines are gone.
        LET(ids, dao::box<TimeLineBox>().query(bin::trashed<TimeLineBox, LineQ>()).findIds());
        TRY(LocalDeleteRecordDao::removeMatching(LineQ::id.oneOf(ids)));
        // An event goes only when it is in the bin itself and its timeline was just removed; a
        // binned event of a live timeline stays.
        return LocalDeleteRecordDao::removeMatching(EventQ::timeLineId.oneOf(ids) && bin::trashed<TimeLineEventBox, EventQ>());
    });
}

Status TimeLineDao::deleteOfTypeId(qint64 typeId)
{
    TRY(dao::inTransaction([&]() -> Status {
        LET(ids, dao::box<TimeLineBox>().query(LineQ::typeId.equals(typeId)).findIds());
        return time_line_dao_cpp::removeTimeLinesWithEvents(ids);
    }));
    // Reached also when the type had no timelines, so the edit time is stamped even if nothing was
    // removed.
    dao::stampEditTime();
    return Status::success();
}

Status TimeLineDao::deleteAllLogicDeleted()
{
    // Covers the timeline table alone; events are not touched here.
    return bin::removeWithoutRecords(bin::trashed<TimeLineBox, LineQ>());
}

Status TimeLineDao::syncAll(QList<TimeLineBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
