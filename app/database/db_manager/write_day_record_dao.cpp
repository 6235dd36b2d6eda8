/*
 * Keeps the writing counters of a day in one stored row, found by its date text. The counter,
 * duration and writing-time methods pass a small change to changeToday, which loads or creates
 * today's row, applies the change and stores the row again. getDay and update serve callers that
 * edit a row themselves, and syncAll hands another device's rows to SyncMergeDayRecord.
 */
#include "app/database/db_manager/write_day_record_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/sync_merge_day_record.h"

#include "app/utils/tools_clock.h"

#include <QDateTime>

// The day depends on the zone ToolsClock gives: 23:30 UTC on 7 March is "2025-03-08" at UTC+8.
// Rows are matched by this exact text, so changing the format would orphan the stored ones.
QString WriteDayRecordDao::dateKey(qint64 millis)
{
    return QDateTime::fromMSecsSinceEpoch(millis, ToolsClock::timeZone()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

platform::Result<std::optional<WriteDayRecordBox>> WriteDayRecordDao::findByDate(const QString& date)
{
    // Where two rows share a date, the one with more chapter characters is the day's row (the
    // older id on a tie, as dayRecordsOfDates picks it).
    return dao::box<WriteDayRecordBox>()
        .query(WriteDayRecordBox_::date.equals(date))
        .order(WriteDayRecordBox_::writeCharCount, dao::kDesc)
        .order(WriteDayRecordBox_::id, dao::kAsc)
        .findFirst();
}

platform::Result<WriteDayRecordBox> WriteDayRecordDao::getTodayBox()
{
    const QString today = dateKey(ToolsClock::currentTimeMillis());
    LET(found, findByDate(today));
    if (found)
        return *found;
    WriteDayRecordBox record;
    record.id = ToolsClock::nanoTime();
    record.date = today;
    record.createTime = ToolsClock::currentTimeMillis();
    record.updateTime = ToolsClock::currentTimeMillis();
    // Stored before it is returned, so the next lookup today finds this row instead of making a
    // second one.
    TRY(dao::box<WriteDayRecordBox>().put(record));
    return record;
}

platform::Result<WriteDayRecordBox> WriteDayRecordDao::getDay(const QString& date)
{
    LET(found, findByDate(date));
    if (found)
        return *found;
    // Unlike getTodayBox, this does not store the new row; it is lost unless the caller saves it.
    // Its createTime is the present moment even when the date is a past day.
    WriteDayRecordBox record;
    record.id = ToolsClock::nanoTime();
    record.date = date;
    record.createTime = ToolsClock::currentTimeMillis();
    record.updateTime = ToolsClock::currentTimeMillis();
    return record;
}

// The change works on a copy in memory, and nothing it does lasts until the put below. If today's
// row cannot be read or created, the change is never called. On the first event of a day the row
// is stored twice, once empty and once changed.
platform::Status WriteDayRecordDao::changeToday(const std::function<void(WriteDayRecordBox&)>& change)
{
    LET(today, getTodayBox());
    change(today);
    today.updateTime = ToolsClock::currentTimeMillis();
    TRY(dao::box<WriteDayRecordBox>().put(today));
    return platform::Status::success();
}

platform::Status WriteDayRecordDao::addCharCount(qint64 chars, qint64 words, bool isGang)
{
    // Skipped only when both are 0, so an empty edit neither creates today's row nor renews
    // updateTime.
    if (chars == 0 && words == 0)
        return platform::Status::success();
    return changeToday([&](WriteDayRecordBox& r) {
        (isGang ? r.writeGangCharCount : r.writeCharCount) += chars;
        (isGang ? r.writeGangTextCount : r.writeTextCount) += words;
    });
}

platform::Status WriteDayRecordDao::deleteCharCount(qint64 chars, qint64 words, bool isGang)
{
    if (chars == 0 && words == 0)
        return platform::Status::success();
    return changeToday([&](WriteDayRecordBox& r) {
        qint64& charField = isGang ? r.writeGangCharCount : r.writeCharCount;
        qint64& wordField = isGang ? r.writeGangTextCount : r.writeTextCount;
        // Text deleted today may have been written on an earlier day, so the loss can exceed
        // today's count: 30 characters less 50 gives 0, not -20.
        charField = qMax<qint64>(0, charField - chars);
        wordField = qMax<qint64>(0, wordField - words);
    });
}

platform::Status WriteDayRecordDao::addDuration(qint64 millis)
{
    // A zero or negative span is dropped, so it can never lower the day's total.
    if (millis <= 0)
        return platform::Status::success();
    return changeToday([&](WriteDayRecordBox& r) { r.writeDuration += millis; });
}

platform::Status WriteDayRecordDao::addRealDuration(qint64 millis)
{
    if (millis <= 0)
        return platform::Status::success();
    return changeToday([&](WriteDayRecordBox& r) { r.realWriteDuration += millis; });
}

platform::Status WriteDayRecordDao::addIdleDuration(qint64 millis)
{
    if (millis <= 0)
        return platform::Status::success();
    return changeToday([&](WriteDayRecordBox& r) { r.idleDuration += millis; });
}

platform::Status WriteDayRecordDao::addBookCount()
{
    return changeToday([](WriteDayRecordBox& r) { r.createBookCount += 1; });
}

platform::Status WriteDayRecordDao::addJuanCount()
{
    return changeToday([](WriteDayRecordBox& r) { r.createJuanCount += 1; });
}

platform::Status WriteDayRecordDao::addChapterCount()
{
    return changeToday([](WriteDayRecordBox& r) { r.createChapterCount += 1; });
}

platform::Status WriteDayRecordDao::addChapterCountByQty(qint64 qty)
{
    return changeToday([&](WriteDayRecordBox& r) { r.createChapterCount += qty; });
}

platform::Status WriteDayRecordDao::deleteJuanCount()
{
    return changeToday([](WriteDayRecordBox& r) { r.deleteJuanCount += 1; });
}

// Deletions have their own counter and leave the created one alone: three chapters created and one
// deleted read as 3 and 1, not 2.
platform::Status WriteDayRecordDao::deleteChapterCount()
{
    return changeToday([](WriteDayRecordBox& r) { r.deleteChapterCount += 1; });
}

platform::Status WriteDayRecordDao::updateFirstAndLastWriteTime(qint64 first, qint64 last)
{
    return changeToday([&](WriteDayRecordBox& r) {
        // 0 means no writing time is recorded yet. The first value is kept and the last replaced
        // on each call: (100, 200) then (300, 400) leaves 100 and 400.
        if (r.firstWriteTime == 0)
            r.firstWriteTime = first;
        r.lastWriteTime = last;
    });
}

platform::Status WriteDayRecordDao::update(WriteDayRecordBox record)
{
    TRY(dao::box<WriteDayRecordBox>().put(record));
    // Reached only when the put succeeded, so a failed store does not move the edit time.
    dao::stampEditTime();
    return platform::Status::success();
}

platform::Result<QList<WriteDayRecordBox>> WriteDayRecordDao::getAll()
{
    return dao::box<WriteDayRecordBox>().query().order(WriteDayRecordBox_::createTime, dao::kAsc).find();
}

platform::Status WriteDayRecordDao::syncAll(QList<WriteDayRecordBox> remote)
{
    return SyncMergeDayRecord::merge(std::move(remote));
}
