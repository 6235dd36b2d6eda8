#pragma once
// The events of a timeline, each drawn on the left or the right of the line. They go to the
// recycle bin one by one or with their timeline.
#include "app/database/tables/time_line_event_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

class TimeLineEventDao {
public:
    // Every event, trashed ones included (the backup's list).
    static platform::Result<QList<TimeLineEventBox>> getAll();
    // The timeline's events (with `all`, the trashed ones too) in hand order.
    static platform::Result<QList<TimeLineEventBox>> getAllByTimelineId(qint64 timeLineId, bool all);
    // Events of the book, of all its timelines and in every delete state.
    static platform::Result<qint64> count(qint64 bookId);
    // A new event; the caller gives its sortIndex.
    static platform::Status add(const std::optional<QString>& showTime, const std::optional<QString>& address,
                                const QString& events, const std::optional<QString>& remark, qint64 isRight,
                                qint64 timeLineId, qint64 bookId, qint64 sortIndex);
    static platform::Status update(const TimeLineEventBox& event);
    static platform::Status putAll(QList<TimeLineEventBox> events);
    // Into the recycle bin.
    static platform::Status remove(TimeLineEventBox event);
    // Every event of the timeline, live and trashed: into the recycle bin, or with `forGood` for
    // good, each with a delete record (no edit stamp then).
    static platform::Status deleteOfTimeLine(qint64 timeLineId, bool forGood = false);
    // The timeline's trashed events for good, each with a delete record; no edit stamp.
    static platform::Status deleteLogicDeletedOf(qint64 timeLineId);
    static platform::Status clearTrashOf(qint64 timeLineId) { return deleteLogicDeletedOf(timeLineId); }
    // Every trashed event, without delete records (only the clearing of the delete records).
    static platform::Status deleteAllLogicDeleted();

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<TimeLineEventBox> remote);
};
