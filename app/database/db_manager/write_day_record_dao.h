#pragma once
// One writing record per local calendar day, keyed by its date text ("2025-03-07"). Each counted
// event is written into today's row at once: a lookup, a change and a store of that one row.
// Only update() stamps the edit time; the counters, durations and writing times do not.
#include "app/database/tables/write_day_record_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>

class WriteDayRecordDao {
public:
    // The date key of a moment (ms since the epoch), in local time.
    static QString dateKey(qint64 millis);

    // Today's row, made and stored when missing.
    static platform::Result<WriteDayRecordBox> getTodayBox();
    // The stored row of that date, or a new unsaved row of that date with every counter 0.
    static platform::Result<WriteDayRecordBox> getDay(const QString& date);

    static platform::Status addCharCount(qint64 chars, qint64 words, bool isGang = false);
    // Lowers the counters, each clamped at 0 on its own.
    static platform::Status deleteCharCount(qint64 chars, qint64 words, bool isGang = false);
    static platform::Status addDuration(qint64 millis);
    static platform::Status addRealDuration(qint64 millis);
    static platform::Status addIdleDuration(qint64 millis);
    static platform::Status addBookCount();
    static platform::Status addJuanCount();
    static platform::Status addChapterCount();
    static platform::Status addChapterCountByQty(qint64 qty);
    static platform::Status deleteJuanCount();
    static platform::Status deleteChapterCount();
    static platform::Status updateFirstAndLastWriteTime(qint64 first, qint64 last);

    // Stores the row as given (the caller sets its fields and updateTime) and stamps the edit time.
    static platform::Status update(WriteDayRecordBox record);
    // Every row, oldest createTime first.
    static platform::Result<QList<WriteDayRecordBox>> getAll();

private:
    static platform::Result<std::optional<WriteDayRecordBox>> findByDate(const QString& date);
    static platform::Status changeToday(const std::function<void(WriteDayRecordBox&)>& change);
};
