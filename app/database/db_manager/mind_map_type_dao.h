#pragma once
// The categories of mind maps inside one book. Deleting a category removes it for good (with a
// delete record) and moves its maps to the recycle bin.
#include "app/database/tables/mind_map_type_box.h"
#include "platform/core/result.h"

#include <QList>

class MindMapTypeDao {
public:
    // A new category after the book's others; returns its id.
    static platform::Result<qint64> add(const QString& name, qint64 bookId);
    static platform::Result<qint64> count(qint64 bookId);
    // Every category (the backup's list).
    static platform::Result<QList<MindMapTypeBox>> getAll();
    // The book's categories in hand order.
    static platform::Result<QList<MindMapTypeBox>> getAllByBookId(qint64 bookId);
    // Removes the category with a delete record and moves its maps to the recycle bin, in one step.
    static platform::Status remove(qint64 typeId);
    static platform::Status update(const MindMapTypeBox& type);
    static platform::Status putAll(QList<MindMapTypeBox> types);

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<MindMapTypeBox> remote);
};
