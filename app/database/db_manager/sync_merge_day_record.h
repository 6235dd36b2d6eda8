#pragma once
// The merge of another device's day records, matched by their date text. For each remote record
// in list order, the local record of that date (the one with the most written characters when
// several share it) decides:
//   - none: the remote record is taken (whatever its id; delete records are not consulted);
//   - the same id with a strictly older updateTime: the remote record takes its place;
//   - another id, or not older: the remote record is dropped, so a date that this device already
//     holds under its own id keeps its numbers whole.
// One transaction: the local row is never removed, the remote copy of the same id replaces it in
// the one store at the end, so a failure cannot lose the day. No edit stamp.
#include "app/database/tables/write_day_record_box.h"
#include "platform/core/result.h"

#include <QList>

class SyncMergeDayRecord {
public:
    static platform::Status merge(QList<WriteDayRecordBox> remote);
};
