/*
 * Checks how a merge pairs a remote row with a stored one by content rather than by id, for
 * phrases, per-book phrases, symbols, sites, colours and toolbar rows. Each test seeds a table
 * directly through its box, hands a list built from JSON to the DAO's syncAll and reads the table
 * back. A newer remote row passes its fields to the stored row, which keeps its id, and of two
 * stored rows with one key the older goes. The last test makes one write fail to show that a
 * phrase merge is all or nothing.
 */
#include "app/database/db_manager/bg_color_dao.h"
#include "app/database/db_manager/fast_edit_char_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/fast_edit_words_of_book_dao.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/text_color_dao.h"
#include "app/database/db_manager/tool_bar_dao.h"
#include "app/database/db_manager/web_helper_dao.h"
#include "sync_merge_test_fixture.h"

namespace {

// Each arg call fills the lowest marker still open, so the calls must follow the order of the
// markers. createTime is id times 10, which lets a test tell from it which row a stored record
// began as. Text goes in unescaped, so a title or value must not hold a double quote or a
// backslash.
QString phraseJson(qint64 id, qint64 updateTime, const QString& value, const QString& title, qint64 cursor = 0,
                   bool enable = true, qint64 sortIndex = 0)
{
    return uR"({"id":%1,"createTime":%2,"updateTime":%3,"title":"%4","value":"%5","cursorIndex":%6,"enable":%7,"sortIndex":%8})"_s
        .arg(id)
        .arg(id * 10)
        .arg(updateTime)
        .arg(title, value)
        .arg(cursor)
        .arg(enable ? u"true"_s : u"false"_s)
        .arg(sortIndex);
}

// One remote row is merged into the local rows of a case. The expected rows are compared by
// position, so they must stand in the order getAll returns them, which in these cases is ascending
// id.
struct PhraseCase {
    const char* name;
    QStringList local;
    QString remoteRow;
    // The record is written for id 2, so the remote row of a case that sets this must have id 2.
    bool deleteRecordForRemote;
    // After the merge: the stored rows as (id, value, title, updateTime).
    QList<std::tuple<qint64, QString, QString, qint64>> expected;
};
// GoogleTest finds this overload by argument type and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const PhraseCase& c, std::ostream* os) { *os << c.name; }


// The times in the table are all positive, so -1 cannot be mistaken for one of them.
constexpr qint64 kNow = -1; // stands for the merge's own clock reading

class PhraseMergeTable : public SyncMergeTest, public ::testing::WithParamInterface<PhraseCase> {};

// Both sides are built with the same JSON reader, so a stored row and a remote row differ only in
// what the case spells out.
TEST_P(PhraseMergeTable, MatchesByValue)
{
    const PhraseCase& c = GetParam();
    QList<FastEditWordsBox> local = remote<FastEditWordsBox>(u"["_s + c.local.join(u',') + u"]"_s);
    must(box<FastEditWordsBox>().putMany(local));
    if (c.deleteRecordForRemote)
        must(LocalDeleteRecordDao::addRecord(2));
    // Moves the clock between seeding and merging, and it then stands still until the checks, so
    // an updateTime set by the merge can be compared exactly.
    ctx.advanceMillis(1000);

    must(FastEditWordsDao::syncAll(remote<FastEditWordsBox>(u"["_s + c.remoteRow + u"]"_s)));

    const QList<FastEditWordsBox> rows = must(box<FastEditWordsBox>().getAll());
    // Must be an ASSERT: the loop indexes the expected list by the number of stored rows and would
    // run past its end if there were more of them.
    ASSERT_EQ(rows.size(), c.expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto& [id, value, title, updateTime] = c.expected[i];
        EXPECT_EQ(rows[i].id, id);
        EXPECT_EQ(rows[i].value, value);
        EXPECT_EQ(rows[i].title, title);
        EXPECT_EQ(rows[i].createTime, id * 10) << "createTime stays with the row";
        EXPECT_EQ(rows[i].updateTime, updateTime == kNow ? ctx.currentTimeMillis() : updateTime);
    }
    // Taking over rows from another device does not count as an edit made here.
    EXPECT_EQ(ctx.editStamps, 0);
}

// Only a strictly newer remote row wins: times 5 against 6 give row 1 the title 新, while 6 against
// 6 and 7 against 6 leave it alone. The updated row is stamped with the merge's clock, not with
// the remote 6, whereas an added row or one replaced under its own id keeps the remote time. In
// the last case rows 1 and 3 share 甲 with times 5 and 8, so merging the unrelated row 2 still
// removes row 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhraseMergeTable,
    ::testing::Values(
        PhraseCase{"nominal_new_value_is_added_under_its_id", {phraseJson(1, 5, u"甲"_s, u"一"_s)}, phraseJson(2, 5, u"乙"_s, u"二"_s), false,
                   {{1, u"甲"_s, u"一"_s, 5}, {2, u"乙"_s, u"二"_s, 5}}},
        PhraseCase{"new_value_deleted_here_for_good_is_dropped", {phraseJson(1, 5, u"甲"_s, u"一"_s)}, phraseJson(2, 5, u"乙"_s, u"二"_s), true,
                   {{1, u"甲"_s, u"一"_s, 5}}},
        PhraseCase{"same_value_older_here_takes_remote_fields_keeps_id", {phraseJson(1, 5, u"甲"_s, u"一"_s)}, phraseJson(2, 6, u"甲"_s, u"新"_s), false,
                   {{1, u"甲"_s, u"新"_s, kNow}}},
        PhraseCase{"same_value_equal_time_stays", {phraseJson(1, 6, u"甲"_s, u"一"_s)}, phraseJson(2, 6, u"甲"_s, u"新"_s), false,
                   {{1, u"甲"_s, u"一"_s, 6}}},
        PhraseCase{"same_value_newer_here_stays", {phraseJson(1, 7, u"甲"_s, u"一"_s)}, phraseJson(2, 6, u"甲"_s, u"新"_s), false,
                   {{1, u"甲"_s, u"一"_s, 7}}},
        PhraseCase{"letter_case_makes_another_key", {phraseJson(1, 5, u"abc"_s, u"一"_s)}, phraseJson(2, 6, u"ABC"_s, u"二"_s), false,
                   {{1, u"abc"_s, u"一"_s, 5}, {2, u"ABC"_s, u"二"_s, 6}}},
        PhraseCase{"id_stored_under_an_edited_key_is_replaced_whole", {phraseJson(2, 5, u"旧值"_s, u"一"_s)}, phraseJson(2, 6, u"新值"_s, u"二"_s), false,
                   {{2, u"新值"_s, u"二"_s, 6}}},
        PhraseCase{"older_of_two_equal_values_removed_after_the_merge",
                   {phraseJson(1, 5, u"甲"_s, u"一"_s), phraseJson(3, 8, u"甲"_s, u"三"_s)}, phraseJson(2, 6, u"乙"_s, u"二"_s), false,
                   {{2, u"乙"_s, u"二"_s, 6}, {3, u"甲"_s, u"三"_s, 8}}}),
    [](const ::testing::TestParamInfo<PhraseCase>& info) { return std::string(info.param.name); });

// The remote row differs from the local one in each copied field, so a field the merge forgot
// would keep its old value and fail here.
TEST_F(SyncMergeTest, PhraseTakesEveryCopiedFieldAndNoSecondRowIsStored)
{
    QList<FastEditWordsBox> local = remote<FastEditWordsBox>(u"["_s + phraseJson(1, 5, u"你好"_s, u"问候"_s, 0, true, 0) + u"]"_s);
    must(box<FastEditWordsBox>().putMany(local));
    ctx.advanceMillis(500);
    must(FastEditWordsDao::syncAll(remote<FastEditWordsBox>(u"["_s + phraseJson(2, 9, u"你好"_s, u"招呼"_s, 3, false, 4) + u"]"_s)));

    const QList<FastEditWordsBox> rows = must(box<FastEditWordsBox>().getAll());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].title, u"招呼"_s);
    EXPECT_EQ(rows[0].cursorIndex, 3);
    EXPECT_FALSE(rows[0].enable);
    EXPECT_EQ(rows[0].sortIndex, 4);
    EXPECT_EQ(rows[0].updateTime, ctx.currentTimeMillis());
    // Row 2 was folded into row 1 and never stored, so there is no deletion to record for its id.
    EXPECT_EQ(deleteRecordsFor(2), 0);
}

TEST_F(SyncMergeTest, PerBookPhraseMatchesValueAndBook)
{
    // The marker %1 stands twice and one arg call fills both, so id 3 also gives the title t3. The
    // title then shows which remote row a stored row took its fields from.
    const QString row = uR"({"id":%1,"createTime":1,"updateTime":%2,"title":"t%1","value":"同","bookId":%3})"_s;
    QList<FastEditWordsBoxOfBook> local = remote<FastEditWordsBoxOfBook>(u"["_s + row.arg(1).arg(5).arg(100) + u"]"_s);
    must(box<FastEditWordsBoxOfBook>().putMany(local));

    // Row 2 has the value of row 1 but book 200, so it finds no partner and is added. Row 3 has
    // book 100 and time 9 against 5, so it updates row 1 and its own id is not stored.
    must(FastEditWordsOfBookDao::syncAll(remote<FastEditWordsBoxOfBook>(
        u"["_s + row.arg(2).arg(9).arg(200) + u","_s + row.arg(3).arg(9).arg(100) + u"]"_s)));

    const QList<FastEditWordsBoxOfBook> rows = must(box<FastEditWordsBoxOfBook>().getAll());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].title, u"t3"_s) << "the same value of the same book updates row 1";
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_EQ(rows[1].bookId, 200) << "the same value of another book is its own row";
}

// The three parts share one pattern: local id 1 at time 5 meets remote id 9 at time 6 with the
// same key. A count of 1 shows that id 9 was not added, and the changed field read from id 1 shows
// that the update arrived.
TEST_F(SyncMergeTest, SymbolsSitesAndBackgroundColoursUseTheirKeys)
{
    QList<FastEditCharBox> symbols = remote<FastEditCharBox>(uR"([{"id":1,"createTime":1,"updateTime":5,"value":"，","sortIndex":0}])"_s);
    must(box<FastEditCharBox>().putMany(symbols));
    must(FastEditCharDao::syncAll(remote<FastEditCharBox>(uR"([{"id":9,"createTime":1,"updateTime":6,"value":"，","sortIndex":7}])"_s)));
    ASSERT_EQ(must(box<FastEditCharBox>().count()), 1);
    EXPECT_EQ(stored<FastEditCharBox>(1)->sortIndex, 7);

    QList<WebHelperBox> sites = remote<WebHelperBox>(uR"([{"id":1,"createTime":1,"updateTime":5,"name":"甲","url":"https://a.example"}])"_s);
    must(box<WebHelperBox>().putMany(sites));
    // The names differ and only the url agrees, so the url alone makes the match.
    must(WebHelperDao::syncAll(remote<WebHelperBox>(
        uR"([{"id":9,"createTime":1,"updateTime":6,"name":"乙","url":"https://a.example","enable":false,"sortIndex":2}])"_s)));
    ASSERT_EQ(must(box<WebHelperBox>().count()), 1);
    EXPECT_EQ(stored<WebHelperBox>(1)->name, u"乙"_s);
    EXPECT_FALSE(stored<WebHelperBox>(1)->enable);

    QList<BgColorBox> colours = remote<BgColorBox>(uR"([{"id":1,"createTime":1,"updateTime":5,"colorString":"#FF112233","colorValue":1}])"_s);
    must(box<BgColorBox>().putMany(colours));
    // The match rests on colorString, since colorValue goes from 1 to 2.
    must(BgColorDao::syncAll(remote<BgColorBox>(uR"([{"id":9,"createTime":1,"updateTime":6,"colorString":"#FF112233","colorValue":2}])"_s)));
    ASSERT_EQ(must(box<BgColorBox>().count()), 1);
    EXPECT_EQ(stored<BgColorBox>(1)->colorValue, 2);
}

// Rows 1 and 2 hold one colour with times 7 and 3. The reduction covers the whole table and not
// just the colours in the remote list, so the unrelated green row is enough to set it off.
TEST_F(SyncMergeTest, DuplicateColoursReducedOnlyByANonEmptyMerge)
{
    const QString colour = uR"({"id":%1,"createTime":1,"updateTime":%2,"colorString":"%3","colorValue":0})"_s;
    QList<TextColorBox> local = remote<TextColorBox>(u"["_s + colour.arg(1).arg(7).arg(u"#FFAA0000"_s) + u","_s
                                                     + colour.arg(2).arg(3).arg(u"#FFAA0000"_s) + u"]"_s);
    must(box<TextColorBox>().putMany(local));

    must(TextColorDao::syncAll({}));
    EXPECT_EQ(must(box<TextColorBox>().count()), 2) << "an empty list changes nothing";

    must(TextColorDao::syncAll(remote<TextColorBox>(u"["_s + colour.arg(5).arg(1).arg(u"#FF00BB00"_s) + u"]"_s)));
    EXPECT_TRUE(stored<TextColorBox>(1));
    EXPECT_FALSE(stored<TextColorBox>(2)) << "the older duplicate goes";
    // The removal leaves a deletion record, unlike a remote row that was merely folded into a
    // stored one.
    EXPECT_EQ(deleteRecordsFor(2), 1);
    EXPECT_TRUE(stored<TextColorBox>(5));
}

// Remote row 91 carries code 1 and time 9 against 5, so it updates row 1. Row 90 carries code 99,
// which no stored row has, and is dropped. Rows 2 and 3 share code 2 with times 5 and 4, so row 3
// goes although the remote list does not mention that code.
TEST_F(SyncMergeTest, ToolbarRowsAreNeverAddedOnlyUpdated)
{
    const QString tool = uR"({"id":%1,"createTime":1,"updateTime":%2,"name":"%3","code":%4,"sortIndex":%5,"enable":%6})"_s;
    QList<ToolbarBox> local = remote<ToolbarBox>(u"["_s + tool.arg(1).arg(5).arg(u"撤销"_s).arg(1).arg(0).arg(u"true"_s) + u","_s
                                                 + tool.arg(2).arg(5).arg(u"重做"_s).arg(2).arg(1).arg(u"true"_s) + u","_s
                                                 + tool.arg(3).arg(4).arg(u"重做"_s).arg(2).arg(1).arg(u"true"_s) + u"]"_s);
    must(box<ToolbarBox>().putMany(local));
    ctx.advanceMillis(100);

    must(ToolBarDao::syncAll(remote<ToolbarBox>(u"["_s + tool.arg(90).arg(9).arg(u"未知"_s).arg(99).arg(0).arg(u"true"_s) + u","_s
                                                + tool.arg(91).arg(9).arg(u"撤销"_s).arg(1).arg(5).arg(u"false"_s) + u"]"_s)));

    const QList<ToolbarBox> rows = must(box<ToolbarBox>().getAll());
    ASSERT_EQ(rows.size(), 2) << "code 99 is not added and the older row of code 2 is removed";
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].sortIndex, 5);
    EXPECT_FALSE(rows[0].enable);
    EXPECT_EQ(rows[0].updateTime, ctx.currentTimeMillis());
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_EQ(deleteRecordsFor(3), 1);
    // A dropped remote row was never stored here, so no deletion is recorded for it.
    EXPECT_EQ(deleteRecordsFor(90), 0);
}

// Row 4 is the older of the two rows with 丙, so a completed merge would remove it. Finding it in
// the picture, with no deletion record, shows that the reduction is undone or not reached as well.
TEST_F(SyncMergeTest, ContentKeyMergeFailingPartWayChangesNothing)
{
    QList<FastEditWordsBox> local = remote<FastEditWordsBox>(u"["_s + phraseJson(1, 5, u"甲"_s, u"一"_s) + u","_s
                                                             + phraseJson(3, 5, u"丙"_s, u"三"_s) + u","_s
                                                             + phraseJson(4, 4, u"丙"_s, u"四"_s) + u"]"_s);
    must(box<FastEditWordsBox>().putMany(local));
    const QStringList before = picture<FastEditWordsBox>();
    // Set up after seeding and after the picture, so it can only hit the merge.
    failStoringId("FastEditWordsBox", 2);

    // Row 1 is updated at once, then storing the new row 2 fails: row 1's update goes too.
    EXPECT_FALSE(FastEditWordsDao::syncAll(remote<FastEditWordsBox>(u"["_s + phraseJson(9, 9, u"甲"_s, u"新"_s) + u","_s
                                                                     + phraseJson(2, 9, u"乙"_s, u"二"_s) + u"]"_s))
                     .ok());

    EXPECT_EQ(picture<FastEditWordsBox>(), before);
    EXPECT_EQ(deleteRecordsFor(4), 0);
}

} // namespace
