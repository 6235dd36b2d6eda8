// The purges of the recycle bin's "more" menu on a real store: what each entry removes, what it
// leaves, the delete records, the edit stamp, the wording, and a failure part-way.
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_controller.h"
#include "app/pages/com_service/recycle_bin/recycle_bin_purge.h"
#include "recycle_bin_test_support.h"

#include <QSet>

using recycle_bin_purge::Kind;

namespace {

// Stores a trashed record (names ending in In) and a live one (ending in Live) of each kind, with
// the events, people, links and nodes that belong to them. The ids are kept so that a test can ask
// the store itself what a purge took.
class RecycleBinPurgeTest : public RecycleBinStoreTest {
protected:
    void SetUp() override
    {
        RecycleBinStoreTest::SetUp();
        // The closing 2 gives this chapter two history entries, the number the tests expect to
        // find while the chapter is not purged.
        chapterIn = trashedChapter(u"旧章"_s, u"正文"_s, false, bookA, 2);
        chapterLive = liveChapter(u"在写"_s, u"正文"_s);
        gangIn = trashedChapter(u"旧大纲"_s, u"设定"_s, true);
        gangLive = liveChapter(u"大纲"_s, u"设定"_s, true);
        cardIn = card(u"旧卡"_s);
        // The 0 keeps the record out of the bin; without it these helpers store a trashed one.
        cardLive = card(u"卡"_s, 0);
        timeLineIn = timeLine(u"旧时间轴"_s);
        eventIn = event(timeLineIn);
        timeLineLive = timeLine(u"时间轴"_s, 0);
        eventLive = event(timeLineLive, 0);
        relationIn = relation(u"旧关系"_s);
        personIn = person(relationIn);
        linkIn = link(relationIn);
        relationLive = relation(u"关系"_s, 0);
        personLive = person(relationLive, 0);
        mapIn = mindMap(u"旧导图"_s);
        nodeIn = node(mapIn);
        mapLive = mindMap(u"导图"_s, 0);
        nodeLive = node(mapLive, 0);
    }

    // Which of the trashed records of each kind are still stored.
    QSet<Kind> kindsLeft()
    {
        // Looks at the main records only. Events, people and nodes left behind do not show here,
        // so tests that care about them check them separately.
        QSet<Kind> left;
        if (chapter(chapterIn))
            left << Kind::chapter;
        if (chapter(gangIn))
            left << Kind::gang;
        if (stored<CardBox>(cardIn))
            left << Kind::card;
        if (stored<TimeLineBox>(timeLineIn))
            left << Kind::timeLine;
        if (stored<RelationBox>(relationIn))
            left << Kind::relation;
        if (stored<MindMapBox>(mapIn))
            left << Kind::mindMap;
        return left;
    }
    // The ids a purge of the kind removes with it (the record, then what goes with it).
    QList<qint64> removedWith(Kind kind) const
    {
        // Kind::all has no ids of its own and falls through to the empty list; the row for entry
        // "6" names the six kinds one by one instead.
        switch (kind) {
        case Kind::chapter: return {chapterIn};
        case Kind::gang: return {gangIn};
        case Kind::card: return {cardIn};
        case Kind::timeLine: return {timeLineIn, eventIn};
        case Kind::relation: return {relationIn, personIn, linkIn};
        case Kind::mindMap: return {mapIn, nodeIn};
        case Kind::all: break;
        }
        return {};
    }
    // Checks the live events, people and nodes too, so a purge that removes them without regard to
    // their owner is caught.
    void expectLiveUntouched()
    {
        EXPECT_TRUE(chapter(chapterLive));
        EXPECT_TRUE(chapter(gangLive));
        EXPECT_TRUE(stored<CardBox>(cardLive));
        EXPECT_TRUE(stored<TimeLineBox>(timeLineLive));
        EXPECT_TRUE(stored<TimeLineEventBox>(eventLive));
        EXPECT_TRUE(stored<RelationBox>(relationLive));
        EXPECT_TRUE(stored<RelationNodeBox>(personLive));
        EXPECT_TRUE(stored<MindMapBox>(mapLive));
        EXPECT_TRUE(stored<MindMapNodeBox>(nodeLive));
    }

    qint64 chapterIn = 0, chapterLive = 0, gangIn = 0, gangLive = 0, cardIn = 0, cardLive = 0;
    qint64 timeLineIn = 0, eventIn = 0, timeLineLive = 0, eventLive = 0;
    qint64 relationIn = 0, personIn = 0, linkIn = 0, relationLive = 0, personLive = 0;
    qint64 mapIn = 0, nodeIn = 0, mapLive = 0, nodeLive = 0;
};

// Leaves out Kind::all, which is not a kind of record. Tests subtract the emptied kinds from this
// set to get what must remain.
const QSet<Kind> kEveryKind{Kind::chapter, Kind::gang, Kind::card, Kind::timeLine, Kind::relation, Kind::mindMap};

// Needs no store, so it is a plain TEST without the fixture.
TEST(RecycleBinPurgeEntries, TheMenuHasSevenEntriesWithTheirWordingInOrder)
{
    struct Row {
        const char* value;
        QString menu;
        QString message;
        QString toast;
    };
    const Row rows[] = {
        {"0", u"清空章节"_s, u"确定 永久删除 废纸篓中的所有章节么？(不可撤回)"_s, u"已清空章节～"_s},
        {"1", u"清空大纲"_s, u"确定 永久删除 废纸篓中的所有大纲么？(不可撤回)"_s, u"已清空大纲～"_s},
        {"2", u"清空卡片"_s, u"确定 永久删除 废纸篓中的所有卡片么？(不可撤回)"_s, u"已清空卡片～"_s},
        {"3", u"清空时间轴"_s, u"确定 永久删除 废纸篓中的所有时间轴么？(不可撤回)"_s, u"已清空时间轴～"_s},
        {"4", u"清空角色关系图"_s, u"确定 永久删除 废纸篓中的所有角色关系图么？(不可撤回)"_s, u"已清空角色关系图～"_s},
        {"5", u"清空思维导图"_s, u"确定 永久删除 废纸篓中的所有思维导图么？(不可撤回)"_s, u"已清空思维导图～"_s},
        {"6", u"清空所有"_s, u"确定 永久删除 废纸篓中的所有章节、大纲、卡片、时间轴、角色关系图和思维导图么？(不可撤回)"_s,
         u"已清空所有～"_s},
    };
    // Must be an ASSERT: with fewer entries than rows, at() below would go out of range.
    ASSERT_EQ(recycle_bin_purge::entries().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].value);
        const recycle_bin_purge::Entry& entry = recycle_bin_purge::entries().at(int(i));
        EXPECT_EQ(entry.value, QString::fromLatin1(rows[i].value));
        EXPECT_EQ(entry.menuText(), rows[i].menu);
        EXPECT_EQ(entry.message, rows[i].message);
        EXPECT_EQ(entry.toast(), rows[i].toast);
        // Compares addresses, so entryOf() has to point into the same lasting list that entries()
        // returns, not at a copy.
        EXPECT_EQ(recycle_bin_purge::entryOf(entry.value), &entry);
    }
    // "7" is one past the last value; an unknown value gives null, and callers that dereference
    // the result must pass a known one.
    EXPECT_EQ(recycle_bin_purge::entryOf(u"7"_s), nullptr);
}

// One menu entry and the kinds it is expected to empty.
struct PurgeRow {
    const char* value;
    QSet<Kind> emptied;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of PurgeRow. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const PurgeRow& row, std::ostream* out) { *out << "entry " << row.value; }

// The fixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RecycleBinPurgeEntryTest : public RecycleBinPurgeTest, public ::testing::WithParamInterface<PurgeRow> {};

// Takes the whole path of a menu choice: chooseMenu() opens the confirmation, answer(true) accepts
// it, and then the store, the stamps and the toast are checked.
TEST_P(RecycleBinPurgeEntryTest, EmptiesItsKindsWithDeleteRecordsAndLeavesTheRest)
{
    const PurgeRow& row = GetParam();
    RecycleBinController controller(false);
    controller.start();
    const int stampsBefore = ctx.editStamps;
    controller.chooseMenu(QString::fromLatin1(row.value));
    ASSERT_NE(confirmation(), nullptr);
    const recycle_bin_purge::Entry* entry = recycle_bin_purge::entryOf(QString::fromLatin1(row.value));
    EXPECT_TRUE(dialogTexts().contains(entry->menuText())) << dialogTexts().join(u'|').toStdString();
    EXPECT_TRUE(dialogTexts().contains(entry->message));
    // Read while the dialog is open, so the later increase can only come from the accepted purge
    // and not from start() or from opening the menu entry.
    const qint64 stampBefore = controller.state.refreshStamp;
    answer(true);

    // For entry "1" this is the six kinds less the outline, so five must remain; for entry "6" it
    // is the empty set.
    EXPECT_EQ(kindsLeft(), kEveryKind - row.emptied);
    // Exactly one record for each removed id, including what goes with the main record: a relation
    // needs three, for itself, its person and its link.
    for (Kind kind : row.emptied)
        for (qint64 id : removedWith(kind))
            EXPECT_EQ(deleteRecordsFor(id), 1) << "a delete record for " << id;
    // The history is stored apart from the chapter, so it is checked by itself. The other branch
    // also covers entry "1": purging the outline must leave the chapter's two entries alone.
    if (row.emptied.contains(Kind::chapter))
        EXPECT_TRUE(must(WriteChapterHistoryDao::getAll(chapterIn)).isEmpty()) << "the history goes with it";
    else
        EXPECT_EQ(must(WriteChapterHistoryDao::getAll(chapterIn)).size(), 2);
    expectLiveUntouched();
    EXPECT_GT(ctx.editStamps, stampsBefore) << "a purge is an edit the next backup carries";
    EXPECT_GT(controller.state.refreshStamp, stampBefore) << "every list reloads";
    EXPECT_EQ(toastText(), entry->toast());
    controller.dispose();
}

// Each row runs as its own test on a freshly filled store, so no purge sees the effects of
// another.
INSTANTIATE_TEST_SUITE_P(Entries, RecycleBinPurgeEntryTest,
                         ::testing::Values(PurgeRow{"0", {Kind::chapter}}, PurgeRow{"1", {Kind::gang}},
                                           PurgeRow{"2", {Kind::card}}, PurgeRow{"3", {Kind::timeLine}},
                                           PurgeRow{"4", {Kind::relation}}, PurgeRow{"5", {Kind::mindMap}},
                                           PurgeRow{"6", kEveryKind}));

TEST_F(RecycleBinPurgeTest, CancellingTheConfirmationChangesNothingAndShowsNoToast)
{
    RecycleBinController controller(false);
    controller.start();
    const qint64 stamp = controller.state.refreshStamp;
    const int stamps = ctx.editStamps;
    // One controller goes through the seven entries in turn, so a cancelled dialog must also leave
    // it ready for the next. Checking once after the loop is enough, since any purge or refresh on
    // the way would still show.
    for (const recycle_bin_purge::Entry& entry : recycle_bin_purge::entries()) {
        SCOPED_TRACE(entry.value.toStdString());
        controller.chooseMenu(entry.value);
        answer(false);
    }
    EXPECT_EQ(kindsLeft(), kEveryKind);
    EXPECT_EQ(controller.state.refreshStamp, stamp);
    EXPECT_EQ(ctx.editStamps, stamps);
    EXPECT_TRUE(toastText().isEmpty());
    controller.dispose();
}

TEST_F(RecycleBinPurgeTest, PurgingAnEmptyKindStillRefreshesAndToasts)
{
    // Empties the cards directly, past the controller, so the refresh and the toast checked below
    // can only come from the second purge.
    must(recycle_bin_purge::purge(Kind::card));
    RecycleBinController controller(false);
    controller.start();
    const qint64 stamp = controller.state.refreshStamp;
    controller.purgeConfirmed(*recycle_bin_purge::entryOf(u"2"_s));
    EXPECT_GT(controller.state.refreshStamp, stamp);
    EXPECT_EQ(toastText(), u"已清空卡片～"_s);
    controller.dispose();
}

// The refusal is set up in the test body because SetUp() has to store its own mind maps first.
// Purging everything must then be one transaction: the kinds handled before the mind maps come
// back when the last step fails.
TEST_F(RecycleBinPurgeTest, clearAllFailingAtItsLastStepLeavesTheWholeBin)
{
    // The mind maps go last; a refused delete there must not leave the other kinds half purged.
    failWritesTo("MindMapBox");
    // Both counts are taken before the purge, so what SetUp() wrote does not matter; they must be
    // exactly equal afterwards.
    const int records = int(must(box<LocalDeleteRecordBox>().count()));
    const int stamps = ctx.editStamps;
    RecycleBinController controller(false);
    controller.start();
    const qint64 stamp = controller.state.refreshStamp;
    controller.purgeConfirmed(*recycle_bin_purge::entryOf(u"6"_s));

    EXPECT_EQ(kindsLeft(), kEveryKind);
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(chapterIn)).size(), 2);
    // kindsLeft() sees only the main records, so an event and a person are checked as well to show
    // that what belongs to them was rolled back too.
    EXPECT_TRUE(stored<TimeLineEventBox>(eventIn));
    EXPECT_TRUE(stored<RelationNodeBox>(personIn));
    EXPECT_EQ(int(must(box<LocalDeleteRecordBox>().count())), records) << "no delete record of a rolled-back purge";
    EXPECT_EQ(ctx.editStamps, stamps) << "nothing changed, so no backup becomes due";
    // The failure text takes the place of the entry's own toast, so the user is not told that the
    // bin was emptied.
    EXPECT_EQ(toastText(), RecycleBinController::kFailed);
    EXPECT_GT(controller.state.refreshStamp, stamp) << "the lists reload all the same";
    controller.dispose();
}

} // namespace
