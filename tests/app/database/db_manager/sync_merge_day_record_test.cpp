/*
 * Checks the merge of daily writing counts, where the date decides whether a remote day is taken.
 * A date not stored here is added, a row under the same id is replaced when the remote one is
 * newer, and a date held under another id keeps the local row. Each case seeds the table, runs
 * syncAll once and compares chosen rows and the row count.
 */
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "sync_merge_test_fixture.h"

namespace {

QString dayJson(qint64 id, const QString& date, qint64 updateTime, qint64 chars)
{
    return uR"({"id":%1,"createTime":1,"updateTime":%2,"date":"%3","writeCharCount":%4})"_s.arg(id).arg(updateTime).arg(date).arg(chars);
}

struct DayCase {
    const char* name;
    QStringList local;  // day records stored here
    QStringList remote; // the remote list
    // The record is written for id 50, so it only matters to a case whose remote row has that id.
    bool deleteRecordForRemote;
    // Expected after the merge: id → writeCharCount, and the number of rows.
    QList<QPair<qint64, qint64>> expected;
    // Counted apart from the expected rows, so a row that was wrongly added is noticed even though
    // no pair names it.
    qsizetype rows;
};
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }


class DayRecordMergeTable : public SyncMergeTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayRecordMergeTable, MatchesByDate)
{
    const DayCase& c = GetParam();
    QList<WriteDayRecordBox> local = remote<WriteDayRecordBox>(u"["_s + c.local.join(u',') + u"]"_s);
    must(box<WriteDayRecordBox>().putMany(local));
    if (c.deleteRecordForRemote)
        must(LocalDeleteRecordDao::addRecord(50));

    must(WriteDayRecordDao::syncAll(remote<WriteDayRecordBox>(u"["_s + c.remote.join(u',') + u"]"_s)));

    EXPECT_EQ(must(box<WriteDayRecordBox>().count()), c.rows);
    for (const auto& [id, chars] : c.expected) {
        const std::optional<WriteDayRecordBox> row = stored<WriteDayRecordBox>(id);
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(row->writeCharCount, chars) << id;
    }
    EXPECT_EQ(ctx.editStamps, 0);
}

// All cases use this one date, so only ids, times and counts tell their rows apart.
const QString d1 = u"2025-03-07"_s;
// With local counts 10 and 50, row 2 decides, so remote row 1 meets another id and is dropped. If
// remote row 2 comes first, it replaces its namesake and takes it out of the comparison. Row 1
// then decides and accepts 90, so the order of the remote list matters. In the last case row 1 is
// used up the same way, so row 3 finds no local day left and is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayRecordMergeTable,
    ::testing::Values(
        DayCase{"nominal_missing_date_is_taken_whatever_its_id", {}, {dayJson(50, d1, 5, 300)}, true, {{50, 300}}, 1},
        DayCase{"same_id_older_here_is_replaced", {dayJson(1, d1, 5, 100)}, {dayJson(1, d1, 6, 300)}, false, {{1, 300}}, 1},
        DayCase{"same_id_equal_time_stays", {dayJson(1, d1, 6, 100)}, {dayJson(1, d1, 6, 300)}, false, {{1, 100}}, 1},
        DayCase{"same_id_newer_here_stays", {dayJson(1, d1, 7, 100)}, {dayJson(1, d1, 6, 300)}, false, {{1, 100}}, 1},
        DayCase{"date_under_another_id_keeps_local_whole", {dayJson(1, d1, 5, 100)}, {dayJson(2, d1, 9, 300)}, false, {{1, 100}}, 1},
        DayCase{"of_two_local_rows_the_busier_decides",
                {dayJson(1, d1, 5, 10), dayJson(2, d1, 5, 50)},
                {dayJson(1, d1, 6, 90)},
                false,
                {{1, 10}, {2, 50}},
                2},
        DayCase{"once_the_busier_is_replaced_the_other_decides",
                {dayJson(1, d1, 5, 10), dayJson(2, d1, 5, 50)},
                {dayJson(2, d1, 6, 70), dayJson(1, d1, 6, 90)},
                false,
                {{1, 90}, {2, 70}},
                2},
        DayCase{"replaced_row_no_longer_decides_later_rows_of_its_date",
                {dayJson(1, d1, 5, 10)},
                {dayJson(1, d1, 6, 20), dayJson(3, d1, 6, 30)},
                false,
                {{1, 20}, {3, 30}},
                2}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST_F(SyncMergeTest, DayRecordFailingToStoreKeepsTheLocalDay)
{
    QList<WriteDayRecordBox> local = remote<WriteDayRecordBox>(u"["_s + dayJson(1, d1, 5, 100) + u"]"_s);
    must(box<WriteDayRecordBox>().putMany(local));
    const QStringList before = picture<WriteDayRecordBox>();
    // The seed itself inserts id 1, so the failure may only be set up after it. Time 6 against 5
    // makes the merge attempt the replacement.
    failStoringId("WriteDayRecordBox", 1);

    EXPECT_FALSE(WriteDayRecordDao::syncAll(remote<WriteDayRecordBox>(u"["_s + dayJson(1, d1, 6, 300) + u"]"_s)).ok());

    EXPECT_EQ(picture<WriteDayRecordBox>(), before) << "the day is never removed before its new copy is stored";
}

} // namespace
