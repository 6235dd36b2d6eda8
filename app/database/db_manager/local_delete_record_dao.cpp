/*
 * Writes delete records in batches, and forgets them all together with several recycle bins.
 * addRecord is a one-element call of addRecords, and removeMatching in the header ends there too,
 * so ids and times are given out in one place. Adding records leaves the edit stamp to the caller,
 * whereas clearAll sets it itself.
 */
#include "app/database/db_manager/local_delete_record_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/relation_link_dao.h"
#include "app/database/db_manager/relation_node_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/time_line_event_dao.h"

platform::Status LocalDeleteRecordDao::addRecord(qint64 relativeId)
{
    return addRecords({relativeId});
}

platform::Status LocalDeleteRecordDao::addRecords(const QList<qint64>& relativeIds)
{
    if (relativeIds.isEmpty())
        return platform::Status::success();
    // Reserves a run of consecutive ids for the whole batch: if first is 100 and three rows were
    // removed, their records get 100, 101 and 102.
    const qint64 first = ToolsClock::allocateIds(int(relativeIds.size()));
    const qint64 now = ToolsClock::currentTimeMillis();
    QList<LocalDeleteRecordBox> records;
    records.reserve(relativeIds.size());
    for (qsizetype i = 0; i < relativeIds.size(); ++i) {
        LocalDeleteRecordBox record;
        record.id = first + i;
        record.relativeId = relativeIds[i];
        record.deleteTime = now;
        records.append(record);
    }
    return dao::box<LocalDeleteRecordBox>().putMany(records);
}

platform::Status LocalDeleteRecordDao::clearAll()
{
    // Each step returns its error at once, which also skips everything after the transaction.
    TRY(dao::inTransaction([]() -> platform::Status {
        TRY(dao::box<LocalDeleteRecordBox>().removeAll());
        TRY(CardDao::deleteAllLogicDeleted());
        TRY(NoteDao::deleteAllLogicDeleted());
        TRY(RelationDao::deleteAllLogicDeleted());
        TRY(RelationLinkDao::deleteAllLogicDeleted());
        TRY(RelationNodeDao::deleteAllLogicDeleted());
        TRY(TimeLineDao::deleteAllLogicDeleted());
        return TimeLineEventDao::deleteAllLogicDeleted();
    }));
    // The names are dropped only after the transaction has succeeded; otherwise a failure would
    // leave the old records in place and still force a new import.
    dao::context().removePreference(QStringLiteral("sp_key_of_last_sync_file_name"));
    dao::context().removePreference(QStringLiteral("sp_key_of_last_sync_file_name2"));
    dao::stampEditTime();
    return platform::Status::success();
}
