#include "app/database/db_manager/sync_merge_day_record.h"

#include "app/database/db_manager/dao_support.h"

#include <QHash>

using platform::Status;

Status SyncMergeDayRecord::merge(QList<WriteDayRecordBox> remote)
{
    if (remote.isEmpty())
        return Status::success();
    return dao::inTransaction([&]() -> Status {
        auto box = dao::box<WriteDayRecordBox>();
        LET(local, box.getAll());
        // The local rows of each date, in store order.
        QHash<QString, QList<WriteDayRecordBox>> byDate;
        for (WriteDayRecordBox& row : local)
            byDate[row.date].append(std::move(row));

        QList<WriteDayRecordBox> toStore;
        for (WriteDayRecordBox& record : remote) {
            auto rows = byDate.find(record.date);
            if (rows == byDate.end() || rows->isEmpty()) {
                toStore.append(std::move(record));
                continue;
            }
            qsizetype best = 0;
            for (qsizetype i = 1; i < rows->size(); ++i) {
                if ((*rows)[i].writeCharCount > (*rows)[best].writeCharCount)
                    best = i;
            }
            const WriteDayRecordBox& mine = (*rows)[best];
            if (mine.id == record.id && mine.updateTime < record.updateTime) {
                // The remote copy stands in for this row from now on: later records of the same
                // date no longer find it, as if it were already gone.
                rows->removeAt(best);
                toStore.append(std::move(record));
            }
        }
        return box.putMany(toStore);
    });
}
