#pragma once
// The timelines of a book. A deleted timeline goes to the recycle bin with all its events;
// deleting it there removes it and its events for good, each with a delete record.
#include "app/database/tables/time_line_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

class TimeLineDao {
public:
    // Every timeline, trashed ones included (the backup's list).
    static platform::Result<QList<TimeLineBox>> getAll();
    // The book's live timelines: with a search text those whose name holds it, of every type;
    // without one those of the type (0: untyped). Hand order.
    static platform::Result<QList<TimeLineBox>> getAllByTypeId(qint64 bookId, qint64 typeId,
                                                              const QString& searchText = QString());
    // The book's live timelines whose name holds the text (all without one). Hand order.
    static platform::Result<QList<TimeLineBox>> getAllByBookId(qint64 bookId, const QString& text);
    // Live timelines of every book whose name holds the text, each with its book's name.
    static platform::Result<QList<TimeLineBox>> searchGlobal(const QString& text);
    // Trashed timelines of every book whose name holds the text; newest change first.
    static platform::Result<QList<TimeLineBox>> getTrash(const QString& text);
    // Timelines of the type, in every delete state.
    static platform::Result<qint64> countOfType(qint64 typeId);
    // Timelines created in [start, end] (ms), in every delete state.
    static platform::Result<qint64> getCountByCreateTime(qint64 start, qint64 end);

    // A new timeline after the others of its type.
    static platform::Status add(const QString& name, const std::optional<QString>& remark, qint64 typeId,
                                qint64 bookId);
    static platform::Status update(const TimeLineBox& timeLine);
    static platform::Status putAll(QList<TimeLineBox> timeLines);

    // What becomes of a timeline's events when it moves to another book or type.
    enum class EventsOnMove {
        // Each keeps its delete state: events trashed one by one stay trashed (a live timeline
        // moved from its tab).
        KeepDeleteState,
        // All live again (a timeline restored from the recycle bin).
        Revive,
    };
    // The timeline, live, in the type of the book, with every one of its events (trashed ones
    // too) moved to the book, in one step: a failure leaves the timeline and all its events as
    // they were. Stamps once, after the commit.
    static platform::Status moveToType(TimeLineBox timeLine, qint64 typeId, qint64 bookId, EventsOnMove events);

    // The timeline and every one of its events into the recycle bin, in one step.
    static platform::Status remove(TimeLineBox timeLine);
    // The timeline and all its events for good, each with a delete record, in one step; no edit
    // stamp.
    static platform::Status deleteForever(const TimeLineBox& timeLine);
    // Every trashed timeline and its trashed events for good, each with a delete record; no edit
    // stamp.
    static platform::Status clearTrash();
    // Every timeline of the type and all their events for good, each with a delete record, so
    // that sync does not bring back timelines of a type that is gone.
    static platform::Status deleteOfTypeId(qint64 typeId);
    // Every trashed timeline, without delete records (only the clearing of the delete records).
    static platform::Status deleteAllLogicDeleted();

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<TimeLineBox> remote);
};
