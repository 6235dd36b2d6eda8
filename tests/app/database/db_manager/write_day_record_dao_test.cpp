/*
 * Checks the per-day writing totals: counters, durations, first and last write times, and lookups
 * by date. The add and delete calls take no date; they work on the row of the current date on
 * ctx's clock, so tests set that clock to choose the day. Rows are matched by a yyyy-MM-dd string,
 * and when two rows share a date, the one with more characters is used for both reading and
 * counting. dayRecordsOfDates must agree with getDay on each date of its range.
 */
#include "app/database/db_manager/write_day_record_dao.h"
#include "dao_test_fixture.h"

namespace {

using DayRecordTest = DaoTest;

TEST_F(DayRecordTest, CountersAddAndClampAtZeroEachOnItsOwn)
{
    // With nothing to add, not even an empty row for today is created.
    must(WriteDayRecordDao::addCharCount(0, 0));
    EXPECT_TRUE(must(WriteDayRecordDao::getAll()).isEmpty());

    // Characters go 0, 10, then 10 - 12 = -2, clamped to 0; text goes 3, 11, then 11 - 2 = 9. The
    // call with true adds to the two Gang fields instead, so its 4 is in neither plain total, and
    // the deletion leaves those fields alone.
    must(WriteDayRecordDao::addCharCount(0, 3));
    must(WriteDayRecordDao::addCharCount(10, 8));
    must(WriteDayRecordDao::addCharCount(4, 4, true));
    must(WriteDayRecordDao::deleteCharCount(12, 2));
    const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.writeCharCount, 0);
    EXPECT_EQ(today.writeTextCount, 9);
    EXPECT_EQ(today.writeGangCharCount, 4);
    EXPECT_EQ(today.writeGangTextCount, 4);
    EXPECT_EQ(today.date, u"2025-03-07"_s);
}

TEST_F(DayRecordTest, DurationsIgnoreZeroAndNegativeValues)
{
    for (qint64 ms : {0LL, -5LL}) {
        must(WriteDayRecordDao::addDuration(ms));
        must(WriteDayRecordDao::addRealDuration(ms));
        must(WriteDayRecordDao::addIdleDuration(ms));
    }
    EXPECT_TRUE(must(WriteDayRecordDao::getAll()).isEmpty());
    must(WriteDayRecordDao::addDuration(1000));
    must(WriteDayRecordDao::addRealDuration(600));
    must(WriteDayRecordDao::addIdleDuration(400));
    const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.writeDuration, 1000);
    EXPECT_EQ(today.realWriteDuration, 600);
    EXPECT_EQ(today.idleDuration, 400);
}

TEST_F(DayRecordTest, ChapterCountByZeroStillTouchesToday)
{
    // Unlike a character count of zero, a chapter quantity of zero still creates today's row.
    must(WriteDayRecordDao::addChapterCountByQty(0));
    const QList<WriteDayRecordBox> rows = must(WriteDayRecordDao::getAll());
    ASSERT_EQ(rows.size(), 1);
    // Without this step the updateTime from the first call would already equal the clock, and the
    // check below would prove nothing.
    ctx.advanceMillis(50);
    must(WriteDayRecordDao::addChapterCountByQty(0));
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).updateTime, ctx.currentTimeMillis());
}

TEST_F(DayRecordTest, FirstWriteTimeIsKeptAndLastMoves)
{
    ctx.setLocal(QDate(2025, 3, 7), QTime(9, 0));
    const qint64 nine = ctx.currentTimeMillis();
    must(WriteDayRecordDao::updateFirstAndLastWriteTime(nine, nine));
    ctx.setLocal(QDate(2025, 3, 7), QTime(22, 0));
    const qint64 ten = ctx.currentTimeMillis();
    // Both arguments are 22:00, yet only the last time follows: a first time already stored is not
    // overwritten.
    must(WriteDayRecordDao::updateFirstAndLastWriteTime(ten, ten));
    const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.firstWriteTime, nine);
    EXPECT_EQ(today.lastWriteTime, ten);
}

TEST_F(DayRecordTest, AfterMidnightCountingGoesIntoANewRow)
{
    ctx.setLocal(QDate(2025, 3, 7), QTime(23, 50));
    must(WriteDayRecordDao::addCharCount(5, 5));
    ctx.setLocal(QDate(2025, 3, 8), QTime(0, 10));
    // The whole 20 minutes land on the 8th, where the clock stands at the call, although they
    // reach back to 23:50; a duration is not split at midnight.
    must(WriteDayRecordDao::addDuration(20 * 60 * 1000));
    must(WriteDayRecordDao::addCharCount(1, 1));
    EXPECT_EQ(must(WriteDayRecordDao::getDay(u"2025-03-07"_s)).writeCharCount, 5);
    const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.date, u"2025-03-08"_s);
    EXPECT_EQ(today.writeCharCount, 1);
    EXPECT_EQ(today.writeDuration, 20 * 60 * 1000);
}

TEST_F(DayRecordTest, GetDayOfAMissingDateAddsNoRow)
{
    // getDay returns a zeroed record carrying the requested date without storing it, whereas
    // getTodayBox further down adds the missing row.
    const WriteDayRecordBox day = must(WriteDayRecordDao::getDay(u"2025-03-07"_s));
    EXPECT_EQ(day.writeCharCount, 0);
    EXPECT_EQ(day.date, u"2025-03-07"_s);
    EXPECT_TRUE(must(WriteDayRecordDao::getAll()).isEmpty());
    must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(must(WriteDayRecordDao::getAll()).size(), 1);
}

TEST_F(DayRecordTest, TwoRowsOfOneDateCountIntoTheOneWithMoreCharacters)
{
    WriteDayRecordBox small;
    small.id = ctx.nanoTime();
    small.date = u"2025-03-07"_s;
    small.writeCharCount = 3;
    WriteDayRecordBox big = small;
    // The copy carries the id of the first record, so it needs its own for the two to be stored as
    // separate rows.
    big.id = ctx.nanoTime();
    big.writeCharCount = 30;
    ASSERT_TRUE(box<WriteDayRecordBox>().put(small).ok());
    ASSERT_TRUE(box<WriteDayRecordBox>().put(big).ok());
    // The addition goes into a single row: 30 becomes 31 and the smaller row stays at 3.
    must(WriteDayRecordDao::addCharCount(1, 1));
    EXPECT_EQ(must(box<WriteDayRecordBox>().get(big.id))->writeCharCount, 31);
    EXPECT_EQ(must(box<WriteDayRecordBox>().get(small.id))->writeCharCount, 3);
}

TEST_F(DayRecordTest, OnlyUpdateStampsTheEditTime)
{
    must(WriteDayRecordDao::addCharCount(3, 3));
    must(WriteDayRecordDao::addBookCount());
    must(WriteDayRecordDao::addJuanCount());
    must(WriteDayRecordDao::deleteJuanCount());
    must(WriteDayRecordDao::deleteChapterCount());
    // Counting leaves the edit stamp alone; saving a whole record through update below raises it
    // once.
    EXPECT_EQ(ctx.editStamps, 0);
    WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.createBookCount, 1);
    // Deleting raises a counter of its own and does not take back the created one, so both stand
    // at 1.
    EXPECT_EQ(today.createJuanCount, 1);
    EXPECT_EQ(today.deleteJuanCount, 1);
    EXPECT_EQ(today.deleteChapterCount, 1);
    today.hasGetTask1 = 1;
    must(WriteDayRecordDao::update(today));
    EXPECT_EQ(ctx.editStamps, 1);
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).hasGetTask1, 1);
}

TEST_F(DayRecordTest, ARangeOfDatesReadsWhatGetDayReadsForEachDate)
{
    const QDate first(2024, 7, 1), last(2025, 4, 6);
    // Writes straight to the box, past the DAO, so that a date can get two rows and malformed keys
    // can be stored. A failing ASSERT_TRUE leaves only the lambda, not the test.
    auto put = [&](const QString& date, qint64 chars, qint64 text = 0) {
        WriteDayRecordBox row;
        row.id = ctx.nanoTime();
        row.date = date;
        row.writeCharCount = chars;
        row.writeTextCount = text;
        row.createTime = ctx.currentTimeMillis();  // not the day's own time: dates are matched by key
        ASSERT_TRUE(box<WriteDayRecordBox>().put(row).ok());
    };
    // One row every fifth day leaves most dates of the window empty, so both branches of the
    // comparison below run. Counts differ by day: 2024-07-03 is day 185 and gets 185 * 37 = 6845
    // characters and a text count of 185.
    for (QDate day = first.addDays(-3); day <= last.addDays(3); day = day.addDays(5))
        put(day.toString(u"yyyy-MM-dd"_s), day.dayOfYear() * 37, day.dayOfYear());
    put(u"2024-07-01"_s, 1);           // the first date twice, the second row smaller
    put(u"2025-04-06"_s, 999'999);     // the last date twice, the second row larger
    put(u"2024-06-30"_s, 5);           // the day before the window
    put(u"2025-04-07"_s, 5);           // the day after it
    put(u"2025-01-01x"_s, 5);          // keys that are no date key, sorting inside the window
    put(u"2025-1-1"_s, 5);
    // Too large for 32 bits, so a narrowed count would show up below.
    put(u"2024-12-31"_s, 5'000'000'000'000LL);
    put(u"2024-08-10"_s, 70, 1);       // two rows of one date with as many characters: the older wins
    put(u"2024-08-10"_s, 70, 2);
    must(WriteDayRecordDao::addCharCount(12, 12));  // today, 2025-03-07

    const QHash<QString, WriteDayRecordBox> rows = must(WriteDayRecordDao::dayRecordsOfDates(
        first.toString(u"yyyy-MM-dd"_s), last.toString(u"yyyy-MM-dd"_s)));
    // getDay supplies the expected value for each date; it adds no rows, so asking it about empty
    // dates does not alter the data.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const QString key = day.toString(u"yyyy-MM-dd"_s);
        SCOPED_TRACE(key.toStdString());
        const WriteDayRecordBox stored = must(WriteDayRecordDao::getDay(key));
        if (rows.contains(key)) {
            const WriteDayRecordBox read = rows.value(key);
            // Equal ids show that both calls picked the same row, which equal counts alone would
            // not prove.
            EXPECT_EQ(read.id, stored.id);
            EXPECT_EQ(read.writeCharCount, stored.writeCharCount);
            EXPECT_EQ(read.writeTextCount, stored.writeTextCount);
        }
        else
            EXPECT_EQ(stored.writeCharCount, 0) << "a date without a row reads as zeros";
    }
    EXPECT_EQ(rows.value(u"2025-04-06"_s).writeCharCount, 999'999);
    EXPECT_EQ(rows.value(u"2024-12-31"_s).writeCharCount, 5'000'000'000'000LL);
    EXPECT_EQ(rows.value(u"2024-08-10"_s).writeTextCount, 1);
    EXPECT_EQ(rows.value(u"2025-03-07"_s).writeCharCount, 12);
    EXPECT_FALSE(rows.contains(u"2024-06-30"_s));
    EXPECT_FALSE(rows.contains(u"2025-04-07"_s));
    // A key such as 2025-01-01x lies between the two bounds as a string, but parses to an invalid
    // date and so turns into an empty string, which differs from the key.
    for (const QString& key : rows.keys())
        EXPECT_EQ(QDate::fromString(key, u"yyyy-MM-dd"_s).toString(u"yyyy-MM-dd"_s), key);
    // A range without rows gives an empty result, not zeroed records for its dates.
    EXPECT_TRUE(must(WriteDayRecordDao::dayRecordsOfDates(u"2030-01-01"_s, u"2030-12-31"_s)).isEmpty());
}

} // namespace
