#pragma once
// One writing record per local calendar day, keyed by its date text ("2025-03-07"). Each counted
// event is written into today's row at once: a lookup, a change and a store of that one row.
// Only update() stamps the edit time; the counters, durations and writing times do not.
#include "app/database/tables/write_day_record_box.h"
#include "platform/core/result.h"

#include <QHash>
#include <QList>
#include <QString>

// The best day or month of a range as the statistics show it: its label, the characters written
// (always characters, whatever count the user chose to display), the active time as "2时5分" and
// the speed as "1200字/小时". none(): "-", 0, "-", "-" when no day record lies in the range.
struct WriteHighlight {
    QString date;
    qint64 qty = 0;
    QString duration;
    QString speed;

    static WriteHighlight none() { return {QStringLiteral("-"), 0, QStringLiteral("-"), QStringLiteral("-")}; }
    bool operator==(const WriteHighlight&) const = default;
};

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
    // The row of every date from firstDate to lastDate (date keys, both included) that has one, in
    // one read: for each date the row getDay answers, the one with the most characters where rows
    // share a date. Dates without a row, and keys that are no date, are absent.
    static platform::Result<QHash<QString, WriteDayRecordBox>> dayRecordsOfDates(const QString& firstDate,
                                                                                const QString& lastDate);
    // Every row, oldest createTime first.
    static platform::Result<QList<WriteDayRecordBox>> getAll();

    // ---- Statistics (read only; every range includes both ends, in ms) -----------------------
    // One entry per local calendar day, from n - 1 days before today through today: the day's
    // row, or an unsaved row of zeros whose createTime is the start of that day.
    static platform::Result<QList<WriteDayRecordBox>> getCountBeforeDays(int n);
    // One unsaved summary row per calendar month (date "25/03") or year (date "2025"), the n that
    // end with the current one, oldest first.
    static platform::Result<QList<WriteDayRecordBox>> getCountBeforeMonths(int n);
    static platform::Result<QList<WriteDayRecordBox>> getCountBeforeYears(int n);
    // The summary row of the calendar year.
    static platform::Result<WriteDayRecordBox> countYearData(int year);
    // The day with the most characters / the most active time whose row was created in the range.
    static platform::Result<WriteHighlight> mostQtyDayOfDuration(qint64 start, qint64 end);
    static platform::Result<WriteHighlight> mostTimeDayOfDuration(qint64 start, qint64 end);
    // The month of the year with the most characters / the most active time ("3月").
    static platform::Result<WriteHighlight> mostQtyMonthOfYear(int year);
    static platform::Result<WriteHighlight> mostTimeMonthOfYear(int year);
    // Rows created in the range with characters written.
    static platform::Result<qint64> writeDaysOfDuration(qint64 start, qint64 end);

    // Merges another device's day records, matched by date.
    static platform::Status syncAll(QList<WriteDayRecordBox> remote);

private:
    static platform::Result<std::optional<WriteDayRecordBox>> findByDate(const QString& date);
    static platform::Result<WriteDayRecordBox> sumPeriod(qint64 start, qint64 end, const QString& label);
    static platform::Result<WriteHighlight> bestDay(qint64 start, qint64 end, bool byTime);
    static platform::Result<WriteHighlight> bestMonth(int year, bool byTime);
    static platform::Status changeToday(const std::function<void(WriteDayRecordBox&)>& change);
};
