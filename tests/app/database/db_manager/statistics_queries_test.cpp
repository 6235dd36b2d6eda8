/*
 * Checks the figures shown as writing statistics: speed, yearly totals, best day and month, series
 * of the last days, months and years, and counts of created items. Rows are put straight into the
 * boxes with chosen creation times, and the DAO queries then group them by local calendar date.
 * Ranges include both ends, so a period ends at 23:59:59.999 and the next millisecond belongs to
 * the next one. The fake clock decides what today is for the series; the range and year queries
 * get their period as arguments.
 */
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/note_dao.h"
#include "app/database/db_manager/time_line_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/utils/writing_speed.h"
#include "dao_test_fixture.h"

#include <QTimeZone>

namespace {

class StatisticsTest : public DaoTest {
protected:
    // Noon is the default because it lies far from both day boundaries; tests about boundaries
    // pass their own time.
    qint64 at(int y, int m, int d, QTime time = QTime(12, 0)) const
    {
        return FakeDataAccessContext::localMillis(QDate(y, m, d), time);
    }

    // A stored day record created at `createTime`, keyed by its local date.
    WriteDayRecordBox putDay(qint64 createTime, qint64 chars, qint64 activeMs = 0, qint64 words = 0)
    {
        WriteDayRecordBox row;
        row.id = ctx.nanoTime();
        row.date = WriteDayRecordDao::dateKey(createTime);
        row.createTime = createTime;
        row.updateTime = createTime;
        row.writeCharCount = chars;
        row.writeTextCount = words;
        row.realWriteDuration = activeMs;
        // The values from here on are fixed or derived so that sums can be told in advance: two
        // rows give an idle time of 14 and two created books, and writeDuration is twice the
        // active time.
        row.writeDuration = activeMs * 2;
        row.idleDuration = 7;
        row.createBookCount = 1;
        row.createChapterCount = 9; // not summed
        EXPECT_TRUE(box<WriteDayRecordBox>().put(row).ok());
        return row;
    }

    WriteChapterBox putChapter(qint64 createTime, bool isGang, bool isType, bool trashed, qint64 chars, qint64 words)
    {
        WriteChapterBox row;
        row.id = ctx.nanoTime();
        row.bookId = 1;
        // A gang row gets -1 in place of a volume id, other chapters get volume 2. The flags are
        // independent of each other, so an outline folder is made with both isGang and isType set.
        row.juanId = isGang ? -1 : 2;
        row.name = u"第1章"_s;
        row.createTime = createTime;
        row.isGang = isGang;
        row.isType = isType;
        row.isDelete = trashed;
        row.charCount = chars;
        row.textCount = words;
        EXPECT_TRUE(box<WriteChapterBox>().put(row).ok());
        return row;
    }

    static constexpr qint64 kMinute = 60 * 1000;
};

TEST(WritingSpeed, CharactersPerHourRoundHalfAwayFromZero)
{
    struct Case {
        const char* what;
        qint64 chars, millis, speed;
    };
    // Speed is chars * 3,600,000 / millis. For 7 characters in 480,000 ms that is 52.5, which
    // becomes 53. In the last case the plain product would be 1.44e19, beyond the 9.22e18 a qint64
    // can hold, yet the exact result is expected.
    const Case cases[] = {
        {"nominal: 7 in 8 minutes is 52.5, rounded up", 7, 8 * 60000, 53},
        {"nominal: 1000 in 25 minutes", 1000, 25 * 60000, 2400},
        {"nominal: exact hour", 500, 3600000, 500},
        {"robustness: no time", 1234, 0, 0},
        {"robustness: negative time", 1234, -5, 0},
        {"robustness: no characters", 0, 60000, 0},
        {"robustness: negative characters", -3, 60000, 0},
        {"robustness: a huge count does not overflow", 4'000'000'000'000LL, 3600000, 4'000'000'000'000LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calcWritingSpeed(c.chars, c.millis), c.speed) << c.what;

    // Minutes are cut off, not rounded: 3,659,999 ms is one millisecond short of 1 h 1 min and
    // gives 1 h 0 min. Negative input gives zero for both fields.
    EXPECT_EQ(millisToHourMinuteFields(3'659'999), (HourMinute{1, 0}));
    EXPECT_EQ(millisToHourMinuteFields(125 * 60000 + 59'999), (HourMinute{2, 5}));
    EXPECT_EQ(millisToHourMinuteFields(0), (HourMinute{0, 0}));
    EXPECT_EQ(millisToHourMinuteFields(-60000), (HourMinute{0, 0}));
}

TEST_F(StatisticsTest, AYearWithoutRecordsGivesZerosAndDashes)
{
    // With this row the table is not empty, so the zeros below come from the year filter and not
    // from a lack of data.
    putDay(at(2025, 3, 1), 100, kMinute); // another year
    const WriteDayRecordBox year = must(WriteDayRecordDao::countYearData(2024));
    // The summary row exists even without data: its date is the bare year and its createTime the
    // first millisecond of that year in local time.
    EXPECT_EQ(year.date, u"2024"_s);
    EXPECT_EQ(year.createTime, at(2024, 1, 1, QTime(0, 0)));
    EXPECT_EQ(year.writeCharCount, 0);
    EXPECT_EQ(year.realWriteDuration, 0);

    // The fields are the label, the characters, the active time and the speed. With nothing to
    // show the texts become dashes and the number stays 0.
    const WriteHighlight none{u"-"_s, 0, u"-"_s, u"-"_s};
    const qint64 start = at(2024, 1, 1, QTime(0, 0));
    const qint64 end = at(2024, 12, 31, QTime(23, 59, 59, 999));
    EXPECT_EQ(must(WriteDayRecordDao::mostQtyDayOfDuration(start, end)), none);
    EXPECT_EQ(must(WriteDayRecordDao::mostTimeDayOfDuration(start, end)), none);
    EXPECT_EQ(must(WriteDayRecordDao::mostQtyMonthOfYear(2024)), none);
    EXPECT_EQ(must(WriteDayRecordDao::mostTimeMonthOfYear(2024)), none);
    EXPECT_EQ(must(WriteDayRecordDao::writeDaysOfDuration(start, end)), 0);
}

TEST_F(StatisticsTest, BestDayByCharactersAndByActiveTime)
{
    putDay(at(2025, 3, 5), 1000, 25 * kMinute);
    putDay(at(2025, 3, 6), 500, 60 * kMinute);
    // A row without characters does not make its date a writing day, which is why three rows give
    // a count of 2.
    putDay(at(2025, 3, 2), 0, 0);
    const qint64 start = at(2025, 3, 1, QTime(0, 0));
    const qint64 end = at(2025, 3, 31, QTime(23, 59, 59, 999));

    // The two winners differ on purpose: 5 March has more characters, 1000 in 25 minutes or 2400
    // an hour, and 6 March more active time, 60 minutes for 500 characters.
    EXPECT_EQ(must(WriteDayRecordDao::mostQtyDayOfDuration(start, end)),
              (WriteHighlight{u"03月05日"_s, 1000, u"0时25分"_s, u"2400字/小时"_s}));
    EXPECT_EQ(must(WriteDayRecordDao::mostTimeDayOfDuration(start, end)),
              (WriteHighlight{u"03月06日"_s, 500, u"1时0分"_s, u"500字/小时"_s}));
    EXPECT_EQ(must(WriteDayRecordDao::writeDaysOfDuration(start, end)), 2);
}

TEST_F(StatisticsTest, BestDayWithoutActiveTimeShowsZeroDurationAndSpeed)
{
    // Characters without active time would mean a division by zero; the speed is then given as 0,
    // and the label still shows a duration instead of a dash.
    putDay(at(2025, 3, 5), 80, 0);
    EXPECT_EQ(must(WriteDayRecordDao::mostQtyDayOfDuration(at(2025, 3, 5, QTime(0, 0)), at(2025, 3, 5, QTime(23, 0)))),
              (WriteHighlight{u"03月05日"_s, 80, u"0时0分"_s, u"0字/小时"_s}));
}

TEST_F(StatisticsTest, BestMonthSumsItsRowsAndKeepsTheEarlierGroupOnATie)
{
    // February's first row is stored before January's: on equal characters February stays best.
    putDay(at(2025, 2, 10), 300, 30 * kMinute);
    // January reaches 300 characters only as the sum of its two rows, which ties with February.
    // Its 40 active minutes lie between February's 30 and March's 61.
    putDay(at(2025, 1, 3), 100, 20 * kMinute);
    putDay(at(2025, 1, 4), 200, 20 * kMinute);
    putDay(at(2025, 3, 1), 50, 61 * kMinute);
    putDay(at(2024, 12, 31), 9999, 999 * kMinute); // not this year

    EXPECT_EQ(must(WriteDayRecordDao::mostQtyMonthOfYear(2025)),
              (WriteHighlight{u"2月"_s, 300, u"0时30分"_s, u"600字/小时"_s}));
    // March wins by its 61 minutes although it has the fewest characters: 50 * 60 / 61 is 49.18,
    // shown as 49.
    EXPECT_EQ(must(WriteDayRecordDao::mostTimeMonthOfYear(2025)),
              (WriteHighlight{u"3月"_s, 50, u"1时1分"_s, u"49字/小时"_s}));
}

TEST_F(StatisticsTest, YearBoundsHoldTheLastAndExcludeTheNextMillisecond)
{
    const qint64 lastOf2024 = at(2024, 12, 31, QTime(23, 59, 59, 999));
    const qint64 firstOf2025 = at(2025, 1, 1, QTime(0, 0));
    putDay(lastOf2024, 10, kMinute);
    putDay(firstOf2025, 20, kMinute);
    putChapter(lastOf2024, false, false, false, 1, 1);
    // The rows at the first millisecond of 2025 are a trashed chapter, a trashed gang row and an
    // untrashed folder. Each 2025 count below is 1, so trash does not exclude a row but the folder
    // flag does.
    putChapter(firstOf2025, false, false, true, 1, 1);
    putChapter(firstOf2025, true, false, true, 1, 1);
    putChapter(firstOf2025, true, true, false, 1, 1); // an outline folder counts nowhere

    const auto y2024 = std::make_pair(at(2024, 1, 1, QTime(0, 0)), lastOf2024);
    const auto y2025 = std::make_pair(firstOf2025, at(2025, 12, 31, QTime(23, 59, 59, 999)));
    EXPECT_EQ(must(WriteDayRecordDao::countYearData(2024)).writeCharCount, 10);
    EXPECT_EQ(must(WriteDayRecordDao::countYearData(2025)).writeCharCount, 20);
    // A month label has no leading zero, as February's "2月" above shows, while both parts of a day
    // label are padded to two digits.
    EXPECT_EQ(must(WriteDayRecordDao::mostQtyMonthOfYear(2024)).date, u"12月"_s);
    EXPECT_EQ(must(WriteDayRecordDao::mostQtyDayOfDuration(y2025.first, y2025.second)).date, u"01月01日"_s);
    EXPECT_EQ(must(WriteDayRecordDao::writeDaysOfDuration(y2024.first, y2024.second)), 1);
    EXPECT_EQ(must(WriteChapterDao::findChapterCreateQtyOfDuration(y2024.first, y2024.second)), 1);
    EXPECT_EQ(must(WriteChapterDao::findChapterCreateQtyOfDuration(y2025.first, y2025.second)), 1)
        << "a chapter in the recycle bin still counts";
    EXPECT_EQ(must(WriteChapterDao::findGangCreateQtyOfDuration(y2025.first, y2025.second)), 1);
    EXPECT_EQ(must(WriteChapterDao::findGangCreateQtyOfDuration(y2024.first, y2024.second)), 0);
}

TEST_F(StatisticsTest, YearSummarySumsEveryRowAlsoOfOneDate)
{
    putDay(at(2025, 3, 5, QTime(9, 0)), 100, 10 * kMinute, 90);
    putDay(at(2025, 3, 5, QTime(10, 0)), 50, 5 * kMinute, 40); // same date, another row
    const WriteDayRecordBox year = must(WriteDayRecordDao::countYearData(2025));
    // Rows are summed one by one, not merged by date: 100 + 50 characters, 90 + 40 words, 10 + 5
    // active minutes.
    EXPECT_EQ(year.writeCharCount, 150);
    EXPECT_EQ(year.writeTextCount, 130);
    EXPECT_EQ(year.realWriteDuration, 15 * kMinute);
    EXPECT_EQ(year.writeDuration, 30 * kMinute);
    EXPECT_EQ(year.idleDuration, 14);
    EXPECT_EQ(year.createBookCount, 2);
    EXPECT_EQ(year.createChapterCount, 0) << "only the six summed fields are filled";
    // The summary is computed and not read from the box, so its id is simply the current time.
    EXPECT_EQ(year.id, ctx.currentTimeMillis());
}

TEST_F(StatisticsTest, LastDaysGiveOneEntryPerDayEndingToday)
{
    // Today is 2025-03-07 in the fake clock.
    putDay(at(2025, 3, 7, QTime(8, 0)), 70);
    putDay(at(2025, 3, 4, QTime(8, 0)), 40);
    const QList<WriteDayRecordBox> days = must(WriteDayRecordDao::getCountBeforeDays(7));
    ASSERT_EQ(days.size(), 7);
    int placeholders = 0;
    for (int i = 0; i < 7; ++i) {
        // The window of seven days ends today, so index i stands for March 1 + i: the row of the
        // 7th is at index 6 and that of the 4th at index 3.
        const QDate day(2025, 3, 1 + i);
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i].date, day.toString(u"yyyy-MM-dd"_s));
        // Zero characters identify a filled-in day here because both stored rows have some. Such a
        // day is given its local midnight as createTime.
        if (days[i].writeCharCount == 0) {
            ++placeholders;
            EXPECT_EQ(days[i].createTime, at(2025, 3, 1 + i, QTime(0, 0)));
        }
    }
    EXPECT_EQ(placeholders, 5);
    EXPECT_EQ(days[6].writeCharCount, 70);
    EXPECT_EQ(days[3].writeCharCount, 40);
    EXPECT_EQ(must(box<WriteDayRecordBox>().count()), 2) << "placeholders are never stored";
    // Asking for no days gives an empty list, and reading the series never counts as an edit.
    EXPECT_TRUE(must(WriteDayRecordDao::getCountBeforeDays(0)).isEmpty());
    EXPECT_EQ(ctx.editStamps, 0);
}

TEST_F(StatisticsTest, LastDaysWalkCalendarDaysAcrossClockChanges)
{
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid())
        GTEST_SKIP() << "no time-zone data";
    struct Case {
        const char* what;
        QDate today;
    };
    // Steps of 24 hours would go wrong here. From 00:30 on 31 March, 24 hours back is 23:30 on 29
    // March, so the 30th would be skipped. In autumn, 24 hours before midnight of 27 October is
    // 01:00 on the 26th, which is not that day's start.
    const Case cases[] = {
        {"spring: 30 March 2025 has 23 hours", QDate(2025, 3, 31)},
        {"autumn: 26 October 2025 has 25 hours", QDate(2025, 10, 27)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock function returns microseconds, hence the factor 1000 on the milliseconds. The
        // override lives for one pass of the loop, so each case runs with its own today, half an
        // hour after midnight in Berlin.
        ToolsClock::Override clock([&] { return QDateTime(c.today, QTime(0, 30), berlin).toMSecsSinceEpoch() * 1000; },
                                   berlin);
        const QList<WriteDayRecordBox> days = must(WriteDayRecordDao::getCountBeforeDays(3));
        ASSERT_EQ(days.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QDate day = c.today.addDays(i - 2);
            EXPECT_EQ(days[i].date, day.toString(u"yyyy-MM-dd"_s));
            EXPECT_EQ(days[i].createTime, QDateTime(day, QTime(0, 0), berlin).toMSecsSinceEpoch());
        }
    }
}

TEST_F(StatisticsTest, LastMonthsInJanuaryReachBackIntoTheOldYear)
{
    ctx.setLocal(QDate(2025, 1, 15), QTime(9, 0));
    // One minute before the three-month window of November to January opens, so this character is
    // missing from the months below; the next row sits on the window's first millisecond.
    putDay(at(2024, 10, 31, QTime(23, 59)), 1);
    putDay(at(2024, 11, 1, QTime(0, 0)), 10);
    putDay(at(2024, 12, 20), 20);
    putDay(at(2024, 12, 21), 5);
    putDay(at(2025, 1, 2), 30);
    const QList<WriteDayRecordBox> months = must(WriteDayRecordDao::getCountBeforeMonths(3));
    ASSERT_EQ(months.size(), 3);
    EXPECT_EQ(months[0].date, u"24/11"_s);
    EXPECT_EQ(months[0].writeCharCount, 10);
    EXPECT_EQ(months[0].createTime, at(2024, 11, 1, QTime(0, 0)));
    EXPECT_EQ(months[1].date, u"24/12"_s);
    EXPECT_EQ(months[1].writeCharCount, 25);
    EXPECT_EQ(months[2].date, u"25/01"_s);
    EXPECT_EQ(months[2].writeCharCount, 30);

    const QList<WriteDayRecordBox> years = must(WriteDayRecordDao::getCountBeforeYears(2));
    ASSERT_EQ(years.size(), 2);
    EXPECT_EQ(years[0].date, u"2024"_s);
    // 1 + 10 + 20 + 5: the October row that the months left out belongs to 2024 and counts here.
    EXPECT_EQ(years[0].writeCharCount, 36);
    EXPECT_EQ(years[1].date, u"2025"_s);
    EXPECT_EQ(years[1].writeCharCount, 30);
}

TEST_F(StatisticsTest, ChapterTotalsSplitLiveAndTrashedByTheChosenCount)
{
    // All rows share the creation time 1, as these totals do not depend on a date range.
    putChapter(1, false, false, false, 100, 80);
    putChapter(1, false, false, false, 10, 8);
    putChapter(1, false, false, true, 5, 4);
    putChapter(1, true, false, false, 7, 6);
    putChapter(1, true, false, true, 3, 2);
    putChapter(1, true, true, false, 999, 999); // outline folders count nowhere
    struct Case {
        const char* what;
        int showType;
        CountInfo expected;
    };
    // The expected values are pairs of quantity and size: live chapters, live gang rows, trashed
    // chapters, trashed gang rows. The two live chapters give 100 + 10 characters or 80 + 8 words;
    // the setting changes the sizes and leaves the quantities alone.
    const Case cases[] = {
        {"characters", 1, CountInfo{2, 110, 1, 7, 1, 5, 1, 3}},
        {"words", 2, CountInfo{2, 88, 1, 6, 1, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        ctx.countShowType = c.showType;
        EXPECT_EQ(must(WriteChapterDao::getCountData()), c.expected) << c.what;
    }
}

TEST_F(StatisticsTest, CreatedInRangeCountsEveryDeleteState)
{
    // Everything is created now, on 2025-03-07.
    must(NoteDao::addNote(u"a"_s, std::nullopt, 0));
    must(MindMapDao::add(0, std::nullopt, u"图"_s, 0));
    must(TimeLineDao::add(u"线"_s, std::nullopt, 0, 1));
    must(CardDao::addCard(std::nullopt, std::nullopt, 1, std::nullopt, 0, 0, std::nullopt, u"卡"_s, std::nullopt, 0));
    // The card and the note are deleted again while the mind map and the timeline stay, and all
    // four still count once, because only the creation time is asked.
    must(CardDao::deleteCard(must(CardDao::getAllCards()).first()));
    must(NoteDao::deleteNote(must(NoteDao::getAllNotes()).first()));
    const qint64 start = at(2025, 3, 1, QTime(0, 0));
    const qint64 end = at(2025, 3, 31, QTime(23, 59, 59, 999));
    EXPECT_EQ(must(NoteDao::getCountByCreateTime(start, end)), 1);
    EXPECT_EQ(must(MindMapDao::getCountByCreateTime(start, end)), 1);
    EXPECT_EQ(must(TimeLineDao::getCountByCreateTime(start, end)), 1);
    EXPECT_EQ(must(CardDao::getCountByCreateTime(start, end)), 1);
    // end + 1 is the first millisecond of April, so the card created in March must drop out.
    EXPECT_EQ(must(CardDao::getCountByCreateTime(end + 1, at(2025, 4, 30))), 0);
}

} // namespace
