#pragma once
// The delete records: one row for each record removed for good, so that sync does not bring the
// removed id back from another device. Written only by data-access operations; never merged,
// deduplicated or aged.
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

    // Removes every record of type R that matches, each with a delete record, in one transaction.
    template <class R>
    static platform::Status removeMatching(const platform::objectstore::QueryCondition<R>& condition)
    {
        return dao::inTransaction([&]() -> platform::Status {
            auto box = dao::box<R>();
            DAO_LET(ids, box.query(condition).findIds());
            DAO_TRY(box.removeMany(ids));
            return addRecords(ids);
        });
    }
};
