/*
 * Checks the merge by id that books, volumes, cards and mind map nodes go through. A remote row is
 * stored if its id is unknown here and has no delete record, or if its updateTime is later than
 * that of the stored row; a stored row missing from the list stays. When the rows are in, loops
 * among parent links are cut by moving one row of each loop to the top. Further tests cover the
 * reading of the JSON list, which must succeed as a whole before anything is merged, and the
 * search for loops by itself.
 */
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/tables/mind_map_box.h"
#include "sync_merge_test_fixture.h"

namespace {

// The name is put into the JSON unescaped, so it must not hold quotes or backslashes. pid is the
// parent category, 0 at the top, and isType marks the row itself as a category.
QString bookJson(qint64 id, qint64 updateTime, const QString& name, qint64 pid = 0, bool isType = false)
{
    return uR"({"id":%1,"createTime":1000,"updateTime":%2,"name":"%3","pid":%4,"isType":%5})"_s.arg(id)
        .arg(updateTime)
        .arg(name)
        .arg(pid)
        .arg(isType ? u"true"_s : u"false"_s);
}

// One row of the by-id table: what is stored here, what arrives, what must be stored after.
struct ByIdCase {
    const char* name;
    std::optional<qint64> localUpdateTime; // none: no local row of that id
    bool deleteRecord;                      // a delete record holds the id
    qint64 remoteUpdateTime;
    bool remoteWins;
};
void PrintTo(const ByIdCase& c, std::ostream* os) { *os << c.name; }


class SyncMergeByIdTable : public SyncMergeTest, public ::testing::WithParamInterface<ByIdCase> {};

TEST_P(SyncMergeByIdTable, DecidesByUpdateTimeAndDeleteRecords)
{
    const ByIdCase c = GetParam();
    constexpr qint64 id = 1733000000000001;
    if (c.localUpdateTime) {
        WriteBookBox local = record<WriteBookBox>(bookJson(id, *c.localUpdateTime, u"本地"_s));
        must(box<WriteBookBox>().put(local));
    }
    if (c.deleteRecord)
        must(LocalDeleteRecordDao::addRecord(id));

    must(WriteBookDao::syncAll(remote<WriteBookBox>(u"["_s + bookJson(id, c.remoteUpdateTime, u"远端"_s) + u"]"_s)));

    const std::optional<WriteBookBox> after = stored<WriteBookBox>(id);
    // There are three outcomes: the remote row was taken, the local row stayed with its own name
    // and time, or nothing is stored because the delete record kept the row out.
    if (c.remoteWins) {
        ASSERT_TRUE(after);
        EXPECT_EQ(after->name, u"远端"_s);
        EXPECT_EQ(after->updateTime, c.remoteUpdateTime);
    } else if (c.localUpdateTime) {
        ASSERT_TRUE(after);
        EXPECT_EQ(after->name, u"本地"_s);
        EXPECT_EQ(after->updateTime, *c.localUpdateTime);
    } else {
        EXPECT_FALSE(after);
    }
    EXPECT_EQ(ctx.editStamps, 0) << "a merge never stamps the edit time";
}

// Only a strictly later time wins, so 5 against 5 and 0 against 0 keep the local row. The delete
// record matters only when no row is stored: with a local 4 and a remote 5 it is ignored. In the
// signed case -7 is older than 0; compared as unsigned numbers it would be the larger one and the
// local row would stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncMergeByIdTable,
    ::testing::Values(ByIdCase{"nominal_absent_is_added", std::nullopt, false, 5, true},
                      ByIdCase{"absent_with_delete_record_is_dropped", std::nullopt, true, 5, false},
                      ByIdCase{"local_older_is_replaced", 4, false, 5, true},
                      ByIdCase{"local_newer_stays", 6, false, 5, false},
                      ByIdCase{"equal_times_keep_local", 5, false, 5, false},
                      ByIdCase{"stored_row_ignores_delete_records", 4, true, 5, true},
                      ByIdCase{"times_compare_signed", -7, false, 0, true},
                      ByIdCase{"never_changed_remote_loses_to_stored", 0, false, 0, false}),
    [](const ::testing::TestParamInfo<ByIdCase>& info) { return std::string(info.param.name); });

TEST_F(SyncMergeTest, ReplacedRowIsTakenWholeAndTrashStateTravels)
{
    const QList<CardBox> local = remote<CardBox>(
        uR"([{"id":11,"bookId":1,"typeId":2,"name":"林远","colorValue":0,"isHighlight":0,"createTime":1,"updateTime":10,"isDelete":0,"sortIndex":3}])"_s);
    QList<CardBox> localRows = local;
    must(box<CardBox>().putMany(localRows));

    must(CardDao::syncAll(remote<CardBox>(
        uR"([{"id":11,"bookId":1,"typeId":2,"name":"林远","colorValue":0,"isHighlight":0,"createTime":1,"updateTime":20,"isDelete":1,"sortIndex":0}])"_s)));

    const std::optional<CardBox> card = stored<CardBox>(11);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->isDelete, 1) << "a move to the recycle bin crosses over";
    // The zero replaces the stored 3: the row is taken over field by field without treating 0 as a
    // value that was not given.
    EXPECT_EQ(card->sortIndex, 0);
    EXPECT_EQ(card->updateTime, 20);
}

TEST_F(SyncMergeTest, RowsMissingFromTheRemoteListStayAndParentsAreNotConsulted)
{
    WriteBookBox kept = record<WriteBookBox>(bookJson(1, 5, u"只在本地"_s));
    must(box<WriteBookBox>().put(kept));
    // The record holds only the book's id. It keeps book 77 out below, but volume 78 is looked up
    // by its own id and is stored although its book is missing.
    must(LocalDeleteRecordDao::addRecord(77)); // the book 77 was deleted here for good

    // A volume of the deleted book comes back when no record holds the volume's own id.
    must(WriteJuanDao::syncAll(remote<WriteJuanBox>(
        uR"([{"id":78,"bookId":77,"name":"第一卷","createTime":1,"updateTime":2,"sortIndex":0}])"_s)));
    must(WriteBookDao::syncAll(remote<WriteBookBox>(u"["_s + bookJson(77, 9, u"已删"_s) + u"]"_s)));

    // Book 1 is not in the remote list, and that is no reason to delete it.
    EXPECT_TRUE(stored<WriteBookBox>(1));
    EXPECT_FALSE(stored<WriteBookBox>(77));
    EXPECT_TRUE(stored<WriteJuanBox>(78));
}

TEST_F(SyncMergeTest, EmptyListChangesNothing)
{
    WriteBookBox kept = record<WriteBookBox>(bookJson(1, 5, u"书"_s));
    must(box<WriteBookBox>().put(kept));
    const QStringList before = picture<WriteBookBox>();
    must(WriteBookDao::syncAll({}));
    EXPECT_EQ(picture<WriteBookBox>(), before);
}

TEST_F(SyncMergeTest, SameIdTwiceInOneListLastOneStored)
{
    // No row with id 3 is stored beforehand. The second entry is both last in the list and later
    // in time, and it is the one that remains.
    must(WriteBookDao::syncAll(
        remote<WriteBookBox>(u"["_s + bookJson(3, 5, u"先"_s) + u","_s + bookJson(3, 6, u"后"_s) + u"]"_s)));
    EXPECT_EQ(stored<WriteBookBox>(3)->name, u"后"_s);
}

TEST_F(SyncMergeTest, FailurePartWayLeavesTheStoreAsItWas)
{
    QList<WriteBookBox> local = remote<WriteBookBox>(u"["_s + bookJson(1, 5, u"甲"_s) + u","_s + bookJson(2, 5, u"乙"_s) + u"]"_s);
    must(box<WriteBookBox>().putMany(local));
    const QStringList before = picture<WriteBookBox>();
    // Book 3 stands between two updates that could succeed, so the merge breaks after one of them
    // and before the other. The unchanged picture shows that the new name of book 1 was not kept.
    failStoringId("WriteBookBox", 3);

    const platform::Status merged = WriteBookDao::syncAll(remote<WriteBookBox>(
        u"["_s + bookJson(1, 9, u"甲改"_s) + u","_s + bookJson(3, 9, u"丙"_s) + u","_s + bookJson(2, 9, u"乙改"_s) + u"]"_s));

    EXPECT_FALSE(merged.ok()) << "the store's failure reaches the caller";
    EXPECT_EQ(picture<WriteBookBox>(), before);
}

TEST_F(SyncMergeTest, MalformedListMergesNothing)
{
    // The second book lacks its required name; the first is well formed but must not be merged.
    const QJsonArray items = QJsonDocument::fromJson(
        (u"["_s + bookJson(1, 5, u"好"_s) + uR"(,{"id":2,"createTime":1,"updateTime":2,"pid":0,"isType":false}])"_s).toUtf8())
                                 .array();
    const platform::Status merged = SyncRemoteList::merge<WriteBookBox>(items, &WriteBookDao::syncAll);
    ASSERT_FALSE(merged.ok());
    // The error names the field that could not be read, so the caller can tell what was wrong with
    // the list.
    EXPECT_TRUE(merged.error().contains(u"name"_s)) << merged.error().toStdString();
    EXPECT_TRUE(picture<WriteBookBox>().isEmpty());

    // An integer written as text is as unreadable as a missing key, and so is an item that is no object.
    for (const QString& bad : {uR"([{"id":"5","createTime":1,"updateTime":2,"name":"x","pid":0,"isType":false}])"_s,
                               u"["_s + bookJson(1, 5, u"好"_s) + u",7]"_s}) {
        const platform::Status again =
            SyncRemoteList::merge<WriteBookBox>(QJsonDocument::fromJson(bad.toUtf8()).array(), &WriteBookDao::syncAll);
        EXPECT_FALSE(again.ok()) << bad.toStdString();
    }
    EXPECT_TRUE(picture<WriteBookBox>().isEmpty());
}

TEST_F(SyncMergeTest, ItemWithoutAnIdIsPassedOverSoSyncingTwiceAddsNoCopies)
{
    // An id of 0 means that the item has none. It could not be matched on the next sync, so it is
    // left out without failing the list, and after two rounds only book 4 is stored.
    const QJsonArray items =
        QJsonDocument::fromJson((u"["_s + bookJson(0, 5, u"无号"_s) + u","_s + bookJson(4, 5, u"有号"_s) + u"]"_s).toUtf8())
            .array();
    for (int sync = 0; sync < 2; ++sync)
        must(SyncRemoteList::merge<WriteBookBox>(items, &WriteBookDao::syncAll));
    EXPECT_EQ(picture<WriteBookBox>().size(), 1);
    EXPECT_EQ(stored<WriteBookBox>(4)->name, u"有号"_s);
}

TEST_F(SyncMergeTest, CategoryLoopFromTwoDevicesIsCut)
{
    // Here B was moved under A; the other device moved A under B later.
    QList<WriteBookBox> local = remote<WriteBookBox>(u"["_s + bookJson(1, 5, u"A"_s, 0, true) + u","_s
                                                     + bookJson(2, 6, u"B"_s, 1, true) + u"]"_s);
    must(box<WriteBookBox>().putMany(local));

    // A arrives with time 8 and replaces the stored 5, which closes the loop A under B under A. A
    // is then the newest row of the loop, so its pid becomes 0 and B stays below it.
    must(WriteBookDao::syncAll(remote<WriteBookBox>(u"["_s + bookJson(1, 8, u"A"_s, 2, true) + u"]"_s)));

    EXPECT_EQ(stored<WriteBookBox>(1)->pid, 0) << "the newest row of the loop goes to the top";
    EXPECT_EQ(stored<WriteBookBox>(1)->updateTime, 8) << "the repair is not an edit";
    EXPECT_EQ(stored<WriteBookBox>(2)->pid, 1);
    // B is a category and not a book, so A has no books to count. With the loop still in place, a
    // walk down from A would lead back to A.
    EXPECT_EQ(must(WriteBookDao::countChildBookQty(1)), 0);
}

TEST_F(SyncMergeTest, MindMapLoopThroughTheRootIsCutAtTheRoot)
{
    // The map row names 101 as its root, which is what marks that node out when the loop is cut.
    MindMapBox map{.id = 100, .rootNodeId = 101};
    must(box<MindMapBox>().put(map));
    QList<MindMapNodeBox> nodes = remote<MindMapNodeBox>(
        uR"([{"id":101,"mapId":100,"pid":0,"content":"根","createTime":1,"updateTime":1},
             {"id":102,"mapId":100,"pid":101,"content":"子","createTime":1,"updateTime":1}])"_s);
    must(box<MindMapNodeBox>().putMany(nodes));

    // A root whose pid points into its own subtree would make the walk from the root loop.
    must(SyncMergeById::merge(remote<MindMapNodeBox>(
        uR"([{"id":102,"mapId":100,"pid":101,"content":"子","createTime":1,"updateTime":9},
             {"id":101,"mapId":100,"pid":102,"content":"根","createTime":1,"updateTime":2}])"_s)));

    EXPECT_EQ(stored<MindMapNodeBox>(101)->pid, 0);
    EXPECT_EQ(stored<MindMapNodeBox>(102)->pid, 101);
}

struct LoopCase {
    const char* name;
    QList<SyncTreeRepair::Link> links;
    // The rows to be moved to the top, in ascending order, because the test sorts the result
    // before it compares.
    QList<qint64> cuts;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }


class SyncTreeRepairLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SyncTreeRepairLoops, CutsOneRowPerLoop)
{
    QList<qint64> cuts = SyncTreeRepair::loopCuts(GetParam().links);
    // The order in which the loops are found does not matter to callers of this test, only which
    // rows are cut.
    std::sort(cuts.begin(), cuts.end());
    EXPECT_EQ(cuts, GetParam().cuts);
}

using L = SyncTreeRepair::Link;
// Each link gives a row's id, its parent's id, its time and optionally a preference. Parent 99 is
// not in the list, so the chain just ends there and nothing is cut. In the tail case row 5 has the
// latest time, 99, but only leads into the loop of 1, 2 and 3, so row 3 is cut. The preferred row
// 1 goes before row 2 in spite of 1 against 9. Two separate loops lose one row each: 2 with time
// 2, and 3 with time 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncTreeRepairLoops,
    ::testing::Values(
        LoopCase{"nominal_tree_has_no_loop", {L{1, 0, 1}, L{2, 1, 1}, L{3, 2, 1}, L{4, 99, 1}}, {}},
        LoopCase{"own_parent", {L{1, 1, 1}}, {1}},
        LoopCase{"two_rows_newest_cut", {L{1, 2, 5}, L{2, 1, 7}}, {2}},
        LoopCase{"equal_times_larger_id_cut", {L{1, 2, 5}, L{2, 1, 5}}, {2}},
        LoopCase{"tail_into_loop_only_loop_cut", {L{5, 1, 99}, L{1, 2, 1}, L{2, 3, 2}, L{3, 1, 3}}, {3}},
        LoopCase{"preferred_row_first", {L{1, 2, 1, true}, L{2, 1, 9}}, {1}},
        LoopCase{"two_separate_loops", {L{1, 2, 1}, L{2, 1, 2}, L{3, 4, 3}, L{4, 3, 1}}, {2, 3}}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

} // namespace
