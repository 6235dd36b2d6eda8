#include "app/database/db_manager/local_delete_record_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/tables/local_delete_record_box.h"

platform::Status LocalDeleteRecordDao::addRecord(qint64 relativeId)
{
    return addRecords({relativeId});
}

platform::Status LocalDeleteRecordDao::addRecords(const QList<qint64>& relativeIds)
{
    if (relativeIds.isEmpty())
        return platform::Status::success();
    const qint64 first = Tools::nanoTimeBlock(int(relativeIds.size()));
    const qint64 now = Tools::currentTimeMillis();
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
