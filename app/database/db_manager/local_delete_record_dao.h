#pragma once
// The delete records: one row for each record removed for good, so that sync does not bring the
// removed id back from another device. Written only by data-access operations; never merged,
// deduplicated or aged, only all forgotten together by clearAll().
#include "app/database/db_manager/dao_support.h"
#include "platform/core/result.h"

#include <QList>
#include <QtGlobal>

class LocalDeleteRecordDao {
public:
    // Saves a delete record for `relativeId` (deleteTime now). Does not stamp the edit time.
    static platform::Status addRecord(qint64 relativeId);
    // One delete record per id, saved together (ids t, t+1, …). An empty list writes nothing.
    static platform::Status addRecords(const QList<qint64>& relativeIds);

    // Forgets every delete record and, in the same transaction, empties the recycle bins of
    // cards, notes, relation graphs (links and persons) and timelines (and events) without new
    // records; trashed chapters, mind maps and auto-replace rules stay. Then drops the names of
    // the last synced backups, so the next sync imports the newest one again, and stamps the edit
    // time.
    static platform::Status clearAll();

    // Removes every record of type R that matches, each with a delete record, in one transaction.
    template <class R>
    static platform::Status removeMatching(const platform::objectstore::QueryCondition<R>& condition)
    {
        return dao::inTransaction([&]() -> platform::Status {
            auto box = dao::box<R>();
            LET(ids, box.query(condition).findIds());
            TRY(box.removeMany(ids));
            return addRecords(ids);
        });
    }
};
