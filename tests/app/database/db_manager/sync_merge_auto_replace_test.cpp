/*
 * Checks how a remote list of text replacement rules is merged into the stored ones. Rows are
 * first matched by id, where a remote row replaces a stored one only if its updateTime is later,
 * and delete records play no part. After that, live rules with the same contentA are reduced to
 * the one created last, and the others go to the recycle bin. The tests build both sides from
 * ruleJson, run syncAll and compare the stored rows.
 */
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "sync_merge_test_fixture.h"

namespace {

// The texts go into the JSON unescaped, so they must not hold quotes or backslashes. Both are
// filled in by one arg call, so a place marker inside contentA cannot be taken up by contentB.
QString ruleJson(qint64 id, qint64 createTime, qint64 updateTime, const QString& contentA, qint64 isDelete = 0,
                 const QString& contentB = u"……"_s)
{
    return uR"({"id":%1,"createTime":%2,"updateTime":%3,"contentA":"%4","contentB":"%5","isDelete":%6})"_s.arg(id)
        .arg(createTime)
        .arg(updateTime)
        .arg(contentA, contentB)
        .arg(isDelete);
}

struct RuleCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::optional<qint64> localUpdateTime;
    bool deleteRecord;
    qint64 remoteUpdateTime;
    bool remoteWins;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }


class AutoReplaceMergeTable : public SyncMergeTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AutoReplaceMergeTable, MatchesByIdWithoutDeleteRecords)
{
    const RuleCase& c = GetParam();
    if (c.localUpdateTime) {
        AutoReplaceBox local = record<AutoReplaceBox>(ruleJson(1, 1, *c.localUpdateTime, u"。。。"_s, 0, u"本地"_s));
        must(box<AutoReplaceBox>().put(local));
    }
    // Rules come back in spite of such a record: with no local row, the remote rule is added
    // whether or not the record exists.
    if (c.deleteRecord)
        must(LocalDeleteRecordDao::addRecord(1));

    must(AutoReplaceDao::syncAll(remote<AutoReplaceBox>(u"["_s + ruleJson(1, 1, c.remoteUpdateTime, u"。。。"_s, 0, u"远端"_s) + u"]"_s)));

    const std::optional<AutoReplaceBox> rule = stored<AutoReplaceBox>(1);
    ASSERT_TRUE(rule);
    // Both sides share the id and contentA, so no duplicate can arise and contentB alone tells
    // which row was kept.
    EXPECT_EQ(rule->contentB, c.remoteWins ? u"远端"_s : u"本地"_s);
    EXPECT_EQ(ctx.editStamps, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoReplaceMergeTable,
                         ::testing::Values(RuleCase{"nominal_absent_is_added", std::nullopt, false, 5, true},
                                           RuleCase{"absent_is_added_even_with_a_delete_record", std::nullopt, true, 5, true},
                                           RuleCase{"older_here_is_replaced", 4, false, 5, true},
                                           RuleCase{"equal_time_stays", 5, false, 5, false},
                                           RuleCase{"newer_here_stays", 6, false, 5, false}),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(SyncMergeTest, OlderOfTwoLiveRulesForOneTextGoesToTheRecycleBin)
{
    // Rule 3 has the oldest createTime, 50, but is already deleted, so it does not take part in
    // the choice between live rules.
    QList<AutoReplaceBox> local = remote<AutoReplaceBox>(u"["_s + ruleJson(1, 100, 100, u"。。。"_s) + u","_s
                                                         + ruleJson(3, 50, 60, u"。。。"_s, 1) + u"]"_s);
    must(box<AutoReplaceBox>().putMany(local));
    ctx.advanceMillis(1000);

    // The other device made its own rule for the same text later.
    must(AutoReplaceDao::syncAll(remote<AutoReplaceBox>(u"["_s + ruleJson(2, 200, 200, u"。。。"_s) + u"]"_s)));

    EXPECT_EQ(stored<AutoReplaceBox>(1)->isDelete, 1) << "the one created first";
    // Moving the loser to the bin renews its updateTime to the time of the merge; it does not keep
    // the old 100.
    EXPECT_EQ(stored<AutoReplaceBox>(1)->updateTime, ctx.currentTimeMillis());
    EXPECT_EQ(stored<AutoReplaceBox>(2)->isDelete, 0);
    EXPECT_EQ(stored<AutoReplaceBox>(3)->updateTime, 60) << "a rule already in the recycle bin is not touched";
    EXPECT_EQ(must(AutoReplaceDao::getAllNoDelete()).size(), 1);
}

TEST_F(SyncMergeTest, LiveDuplicateRulesStayUntilANonEmptyMerge)
{
    QList<AutoReplaceBox> local = remote<AutoReplaceBox>(u"["_s + ruleJson(1, 100, 100, u"ab"_s) + u","_s
                                                         + ruleJson(2, 200, 200, u"ab"_s) + u","_s
                                                         + ruleJson(3, 300, 300, u"AB"_s) + u"]"_s);
    must(box<AutoReplaceBox>().putMany(local));
    // The search for duplicates runs only as part of a merge that brings rows, so an empty list
    // leaves both "ab" rules live.
    must(AutoReplaceDao::syncAll({}));
    EXPECT_EQ(must(AutoReplaceDao::getAllNoDelete()).size(), 3);

    // The incoming rule has an unrelated text, yet its arrival is enough to settle the stored
    // pair: rule 1, created at 100, gives way to rule 2, created at 200.
    must(AutoReplaceDao::syncAll(remote<AutoReplaceBox>(u"["_s + ruleJson(9, 1, 1, u"别的"_s) + u"]"_s)));
    EXPECT_EQ(stored<AutoReplaceBox>(1)->isDelete, 1);
    EXPECT_EQ(stored<AutoReplaceBox>(2)->isDelete, 0);
    EXPECT_EQ(stored<AutoReplaceBox>(3)->isDelete, 0) << "letter case makes another text";
}

TEST_F(SyncMergeTest, AutoReplaceMergeFailingLeavesTheRulesAsTheyWere)
{
    QList<AutoReplaceBox> local = remote<AutoReplaceBox>(u"["_s + ruleJson(1, 100, 100, u"。。。"_s) + u"]"_s);
    must(box<AutoReplaceBox>().putMany(local));
    const QStringList before = picture<AutoReplaceBox>();
    // Rule 2 comes before rule 4 in the list and could be stored by itself, so an unchanged
    // picture shows that the merge is kept whole or not at all.
    failStoringId("AutoReplaceBox", 4);
    EXPECT_FALSE(AutoReplaceDao::syncAll(remote<AutoReplaceBox>(u"["_s + ruleJson(2, 200, 200, u"。。。"_s) + u","_s
                                                                + ruleJson(4, 1, 1, u"x"_s) + u"]"_s))
                     .ok());
    EXPECT_EQ(picture<AutoReplaceBox>(), before);
}

} // namespace
