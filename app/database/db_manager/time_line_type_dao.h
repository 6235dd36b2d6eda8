#pragma once
// The types that group a book's timelines. Deleting a type removes it and its timelines (with
// their events) for good, each with a delete record.
#include "app/database/tables/time_line_type_box.h"
#include "platform/core/result.h"

#include <QList>

class TimeLineTypeDao {
public:
    // Every type (the backup's list).
    static platform::Result<QList<TimeLineTypeBox>> getAll();
    // The book's types in hand order.
    static platform::Result<QList<TimeLineTypeBox>> getAllByBookId(qint64 bookId);
    static platform::Result<qint64> count(qint64 bookId);
    // A new type after the book's others; returns its id.
    static platform::Result<qint64> add(const QString& name, qint64 bookId);
    static platform::Status update(const TimeLineTypeBox& type);
    static platform::Status putAll(QList<TimeLineTypeBox> types);
    // Removes the type, its timelines and their events, each with a delete record, in one step.
    static platform::Status remove(qint64 typeId);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<TimeLineTypeBox> remote);
};
