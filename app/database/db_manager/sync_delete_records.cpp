/*
 * The set is assigned only after the whole record list has been read, so a failed read leaves it
 * unset and the next question tries again.
 */
#include "app/database/db_manager/sync_delete_records.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/tables/local_delete_record_box.h"

platform::Result<bool> SyncDeleteRecords::holds(qint64 id)
{
    if (!_ids) {
        LET(records, dao::box<LocalDeleteRecordBox>().getAll());
        QSet<qint64> ids;
        ids.reserve(records.size());
        for (const LocalDeleteRecordBox& record : records)
            ids.insert(record.relativeId);
        _ids = std::move(ids);
    }
    return _ids->contains(id);
}
