/*
 * Passes each count on to WriteDayRecordDao and logs a failed write as a warning instead of
 * returning it, so callers get no result to check. The object holds no data of its own.
 */
#include "app/widgets/store_day_record_sink.h"

#include "app/database/db_manager/write_day_record_dao.h"

#include <QDebug>

namespace store_day_record_sink {

// A failed write loses one count, never the text; the author keeps typing.
void reportFailure(const platform::Status& status)
{
    if (!status.ok())
        qWarning().noquote() << "today's writing record was not updated:" << status.error();
}

} // namespace store_day_record_sink

void StoreDayRecordSink::addCharCount(qint64 chars, qint64 words, bool isGang)
{
    store_day_record_sink::reportFailure(WriteDayRecordDao::addCharCount(chars, words, isGang));
}

void StoreDayRecordSink::deleteCharCount(qint64 chars, qint64 words, bool isGang)
{
    store_day_record_sink::reportFailure(WriteDayRecordDao::deleteCharCount(chars, words, isGang));
}

StoreDayRecordSink& StoreDayRecordSink::instance()
{
    // Built on the first call and shared by all callers, which must not delete it.
    static StoreDayRecordSink sink;
    return sink;
}
