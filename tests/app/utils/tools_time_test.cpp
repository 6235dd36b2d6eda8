// Clock, ids, day boundaries and time texts, under an injected clock and time zone.
#include "app/utils/tools_clock.h"
#include "app/utils/tools_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDateTime>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed clock in a fixed zone: tests read "now" as the local date-time they set.
class ToolsTimeTest : public ::testing::TestWithParam<QByteArray> {
protected:
    void setNow(QDate date, QTime time)
    {
        const qint64 ms = QDateTime(date, time, zone()).toMSecsSinceEpoch();
        // The extra 123 microseconds keep the reading off a whole millisecond, so dividing by 1000
        // really has something to cut off.
        _nowMicros = ms * 1000 + 123;
    }
    QTimeZone zone() const { return QTimeZone(GetParam()); }
    qint64 localMs(QDate date, QTime time) const { return QDateTime(date, time, zone()).toMSecsSinceEpoch(); }
    qint64 nowMs() const { return _nowMicros / 1000; }

    // Declared before _clock, whose function reads it, so it exists first and is destroyed last.
    qint64 _nowMicros = 0;
    // The lambda reads _nowMicros at every call, so a later setNow() moves the clock without
    // installing a new override.
    ToolsClock::Override _clock{[this] { return _nowMicros; }, QTimeZone(GetParam())};
};

// Every TEST_P below runs once per zone: one ahead of UTC, UTC itself and one behind it, so code
// that mixes up UTC days and local days fails somewhere.
INSTANTIATE_TEST_SUITE_P(Zones, ToolsTimeTest,
                         ::testing::Values(QByteArray("Asia/Shanghai"), QByteArray("UTC"),
                                           QByteArray("America/Los_Angeles")),
                         [](const ::testing::TestParamInfo<QByteArray>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Asia/Shanghai" becomes "Asia_Shanghai".
                             QByteArray name = info.param;
                             return name.replace('/', '_').toStdString();
                         });

TEST_P(ToolsTimeTest, MillisAreTheMicrosecondReadingTruncated)
{
    setNow(QDate(2024, 3, 5), QTime(10, 0));
    EXPECT_EQ(Tools::currentTimeMillis(), _nowMicros / 1000);
}

TEST_P(ToolsTimeTest, DayBoundaries)
{
    // The sums below treat a day as 24 hours, which holds because none of the three zones changes
    // its offset between 2 and 6 March 2024. A date next to a daylight-saving change would break
    // them.
    setNow(QDate(2024, 3, 5), QTime(15, 42, 7, 250));
    const qint64 midnight = localMs(QDate(2024, 3, 5), QTime(0, 0));
    EXPECT_EQ(Tools::getWeeOfToday(), midnight);
    EXPECT_EQ(Tools::getTomorrow(), midnight + 24 * 3600 * 1000LL);
    EXPECT_EQ(Tools::getDayBefore(0), midnight);
    EXPECT_EQ(Tools::getDayBefore(3), midnight - 3 * 24 * 3600 * 1000LL);

    // Today includes its first millisecond and excludes the next midnight.
    EXPECT_TRUE(Tools::isToday(midnight));
    EXPECT_TRUE(Tools::isToday(localMs(QDate(2024, 3, 5), QTime(23, 59, 59, 999))));
    EXPECT_FALSE(Tools::isToday(midnight - 1));
    EXPECT_FALSE(Tools::isToday(midnight + 24 * 3600 * 1000LL));

    // Calendar days are counted, not spans of 24 hours: 23:59 on the 4th is less than 16 hours
    // before now, yet it gives -1.
    EXPECT_EQ(Tools::daysFromNow(localMs(QDate(2024, 3, 5), QTime(0, 1))), 0);
    EXPECT_EQ(Tools::daysFromNow(localMs(QDate(2024, 3, 8), QTime(23, 0))), 3);
    EXPECT_EQ(Tools::daysFromNow(localMs(QDate(2024, 3, 4), QTime(23, 59))), -1);
}

TEST_P(ToolsTimeTest, FriendlyTimeSpan)
{
    setNow(QDate(2024, 3, 5), QTime(15, 0));
    const qint64 now = nowMs();
    // Below one second the text is 刚刚, then whole seconds, then whole minutes, each cut and not
    // rounded: 59900 ms gives 59. From an hour on, today shows the time with an unpadded hour,
    // yesterday gets 昨天 in front, and older days show the date. A future time also gives the date,
    // even one millisecond ahead.
    const std::pair<qint64, const char*> cases[] = {
        {now - 500, "刚刚"},
        {now, "刚刚"},
        {now - 59900, "59秒前"},
        {now - 60000, "1分钟前"},
        {now - 3599000, "59分钟前"},
        {localMs(QDate(2024, 3, 5), QTime(9, 5)), "9:05"},
        {localMs(QDate(2024, 3, 5), QTime(0, 0)), "0:00"},
        {localMs(QDate(2024, 3, 4), QTime(23, 10)), "昨天 23:10"},
        {localMs(QDate(2024, 3, 4), QTime(0, 0)), "昨天 0:00"},
        {localMs(QDate(2024, 3, 3), QTime(23, 59)), "2024-03-03"},
        {localMs(QDate(2024, 3, 1), QTime(12, 0)), "2024-03-01"},
        {now + 1, "2024-03-05"},
        {localMs(QDate(2024, 4, 1), QTime(12, 0)), "2024-04-01"},
    };
    for (const auto& [t, expected] : cases)
        EXPECT_EQ(Tools::getFriendlyTimeSpanByNow(t), QString::fromUtf8(expected)) << expected;
}

TEST_P(ToolsTimeTest, MonthAndYearWindowsAreLocalAndOldestFirst)
{
    // Three months back from February cross into the previous year, and 2024 is a leap year, so
    // February ends on the 29th.
    setNow(QDate(2024, 2, 10), QTime(8, 0));
    const auto months = Tools::getLastNMonthsTimestamps(3);
    ASSERT_EQ(months.size(), 3);
    EXPECT_EQ(months[0], (Tools::TimeWindow{localMs(QDate(2023, 12, 1), QTime(0, 0)),
                                            localMs(QDate(2023, 12, 31), QTime(23, 59, 59, 999))}));
    EXPECT_EQ(months[1].startTime, localMs(QDate(2024, 1, 1), QTime(0, 0)));
    // The current month counts as one of the N, and its window runs to the last millisecond of the
    // month although now is the 10th. End times are inclusive.
    EXPECT_EQ(months[2].endTime, localMs(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));

    const auto years = Tools::getLastNYearsTimestamps(2);
    ASSERT_EQ(years.size(), 2);
    EXPECT_EQ(years[0], (Tools::TimeWindow{localMs(QDate(2023, 1, 1), QTime(0, 0)),
                                           localMs(QDate(2023, 12, 31), QTime(23, 59, 59, 999))}));
    EXPECT_EQ(years[1].startTime, localMs(QDate(2024, 1, 1), QTime(0, 0)));
}

TEST_P(ToolsTimeTest, FormatHmsIsLocalTimeOfDay)
{
    // Zero stands for "no time" and gives a dash, not the epoch's local time.
    EXPECT_EQ(Tools::formatHms(0), QStringLiteral("-"));
    EXPECT_EQ(Tools::formatHms(localMs(QDate(2024, 3, 5), QTime(7, 3, 9))), QStringLiteral("07:03:09"));
    EXPECT_EQ(Tools::formatHms(localMs(QDate(2024, 3, 5), QTime(23, 0, 0))), QStringLiteral("23:00:00"));
}

TEST_P(ToolsTimeTest, UpdateEditTimeStampsTheCurrentMillis)
{
    QTemporaryDir folder;
    // The settings live in a fresh folder for each run, so the key reads 0 before the first stamp
    // in every zone.
    ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
    EXPECT_EQ(RvSpUtil::getInt(QStringLiteral("sp_key_of_last_edit_time")), 0);
    setNow(QDate(2024, 3, 5), QTime(10, 0));
    Tools::updateEditTime();
    EXPECT_EQ(RvSpUtil::getInt(QStringLiteral("sp_key_of_last_edit_time")), nowMs());
    // Resets the global state while the temporary folder still exists, so the next zone can call
    // init() again.
    RvGlobal::reset();
}

TEST(ToolsDates, AllDatesOfMonth)
{
    // The day in the argument does not matter: the 17th still gives the list from the 1st to the
    // 29th.
    const QStringList feb = Tools::getAllDatesOfMonth(QDate(2024, 2, 17));
    ASSERT_EQ(feb.size(), 29);
    EXPECT_EQ(feb.first(), QStringLiteral("2024-02-01"));
    EXPECT_EQ(feb.last(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(Tools::getAllDatesOfMonth(QDate(2023, 2, 1)).size(), 28);
    // Years are padded to four digits, which keeps the texts at one length.
    EXPECT_EQ(Tools::getAllDatesOfMonth(QDate(987, 12, 31)).last(), QStringLiteral("0987-12-31"));
}

TEST(ToolsDurations, FormatDuration)
{
    // Milliseconds are cut to whole seconds. The hour part appears from 3600000 ms on and is not
    // capped or turned into days: 100 hours stay 100.
    const std::pair<qint64, const char*> ms[] = {
        {0, "00:00"}, {999, "00:00"}, {61000, "01:01"}, {3599000, "59:59"}, {3600000, "01:00:00"},
        {100LL * 3600000, "100:00:00"},
    };
    for (const auto& [d, expected] : ms)
        EXPECT_EQ(Tools::formatDuration(d), QString::fromLatin1(expected)) << d;
    EXPECT_EQ(Tools::formatDurationSeconds(3661), QStringLiteral("01:01:01"));
    EXPECT_EQ(Tools::formatDurationSeconds(59), QStringLiteral("00:59"));
}

TEST(ToolsIds, IdsNeverRepeatEvenWhenTheClockStandsStill)
{
    qint64 micros = 1'700'000'000'000'000;
    // The clock captures micros by reference and stands still here, so each new id has to come
    // from the previous id, not from the time.
    ToolsClock::Override still([&] { return micros; });
    QSet<qint64> seen;
    qint64 previous = 0;
    for (int i = 0; i < 1000; ++i) {
        const qint64 id = Tools::nanoTime();
        EXPECT_GT(id, previous);
        EXPECT_FALSE(seen.contains(id));
        seen.insert(id);
        previous = id;
    }
    // The first id is not below the clock and each later one is at least one higher, so the
    // thousandth is at least micros + 999.
    EXPECT_GE(previous, micros + 999);
}

TEST(ToolsIds, BlocksAreReservedForRecordsCreatedTogether)
{
    qint64 micros = 1'800'000'000'000'000;
    ToolsClock::Override still([&] { return micros; });
    // Returns the first id of the block. The caller owns first to first + 4, which is why the next
    // single id is first + 5.
    const qint64 first = Tools::nanoTimeBlock(5);
    EXPECT_GE(first, micros);
    const qint64 next = Tools::nanoTime();
    EXPECT_EQ(next, first + 5) << "an id of the block was handed out again";

    // Once the clock moves past the block, ids follow the clock again.
    micros += 1'000'000;
    // One second is far more than the few ids handed out since, so the clock reading itself is the
    // next id.
    EXPECT_EQ(Tools::nanoTime(), micros);
}

TEST(ToolsIds, RegressionClockGoingBackDoesNotRepeatIds)
{
    qint64 micros = 1'900'000'000'000'000;
    ToolsClock::Override clock([&] { return micros; });
    const qint64 a = Tools::nanoTime();
    // Five seconds back puts the clock below the id already given, so following the clock alone
    // would hand out smaller ids.
    micros -= 5'000'000; // the wall clock was set back
    EXPECT_GT(Tools::nanoTime(), a);
}

} // namespace
