// Order and numbering of listed chapters: the changes of the chapter tree and the sort pages are
// applied to the rows as stored at that moment, so a list read earlier never writes back an old
// text or a row deleted for good since.
#include "app/database/db_manager/chapter_change_notifier.h"
#include "app/database/db_manager/order_changes.h"
#include "app/database/db_manager/write_chapter_dao.h"

using platform::Result;
using platform::Status;

Result<QList<WriteChapterBox>> WriteChapterDao::getStoredByIds(const QList<qint64>& ids)
{
    LET(found, dao::box<WriteChapterBox>().getMany(ids));
    QList<WriteChapterBox> rows;
    rows.reserve(found.size());
    for (auto& row : found) {
        if (row)
            rows.append(std::move(*row));
    }
    return rows;
}

Result<QList<WriteChapterBox>> WriteChapterDao::applyOrderChanges(const QList<OrderChange>& changes)
{
    using C = WriteChapterBox_;
    LET(stored, dao::applyOrderChanges<WriteChapterBox>(
                    changes,
                    [](WriteChapterBox& row, const OrderChange& change) {
                        if (change.bumpVersion)
                            row.version += 1;
                    },
                    {C::version}, {C::content}));
    ChapterChangeNotifier::instance().announce(stored);
    return stored;
}
