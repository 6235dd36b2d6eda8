/*
 * Exercises the merge of chapters received from another device into the stored ones, and the side
 * effects that go with it. The usual path is to put local rows straight into the box, hand a
 * remote list to syncAll, then read back the chapters, their history versions and what the fake
 * editor recorded. One table settles who wins and whether a conflict notice is set; another
 * compares the history of a merge with a reference run done chapter by chapter. The editor is
 * placed in ctx before the merge, and a storing failure is armed after the local rows are in.
 */
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/tables/write_chapter_history_box.h"
#include "sync_merge_test_fixture.h"

#include <QHash>

namespace {

constexpr qint64 kChapterId = 1733000000000100;

// The notice is split around the device name: prefix, name, suffix. Without a name the two halves
// join directly.
const QString kConflictPrefix = u"发现本章上次同步有冲突(未及时同步又编辑了同一章节)，已按"_s;
const QString kConflictSuffix = u"设备编辑的覆盖处理，如果需要找回旧版本，请前往当时编辑的设备的右上角的历史版本里寻找。"_s;

// The fields that the version rule and the conflict test read.
struct Side {
    // Zero stands for "no version", which makes the merge go by times. All four fields default to
    // 0, so a table row such as {5, 100} means version 5 saved at 100 with no delete time and no
    // editing start.
    qint64 version = 0;
    qint64 updateTime = 0;
    qint64 deleteTime = 0;
    qint64 lastStartEditTime = 0;
};

// Builds one chapter as a JSON object. The arg calls fill %1 to %7 in order, and the content goes
// in at %3 before the later ones, so it must hold no percent marker and nothing JSON would need
// escaped. `extra` lands behind the last field, so it is either empty or begins with a comma.
QString chapterJson(qint64 id, const Side& s, const QString& content, const QString& extra = QString())
{
    return uR"({"id":%1,"createTime":1,"updateTime":%2,"bookId":7,"juanId":8,"name":"第1章","content":"%3",)"
           uR"("deleteTime":%4,"version":%5,"lastStartEditTime":%6,"lastScrollY":40,"lastSelection":12%7})"_s
        .arg(id)
        .arg(s.updateTime)
        .arg(content)
        .arg(s.deleteTime)
        .arg(s.version)
        .arg(s.lastStartEditTime)
        .arg(extra);
}

struct ChapterCase {
    const char* name;
    Side local;
    Side remote;
    const char* remoteDevice; // lastEditedBy of the remote copy; null: none
    bool remoteWins;
    bool conflict;
};
// GoogleTest finds this overload through the namespace of its argument, so a failure prints the
// case name instead of the bytes of the struct.
void PrintTo(const ChapterCase& c, std::ostream* os) { *os << c.name; }


// With both versions above 0 the higher one wins and the times settle a tie; if either is 0 the
// times alone decide, so local {0, 300} stays against remote {9, 200}. A delete time counts as a
// time too: {0, 100, 0} loses to {0, 100, 150}. On a full tie the local copy stays.
class ChapterMergeTable : public SyncMergeTest, public ::testing::WithParamInterface<ChapterCase> {};

// A remote win is a conflict in two shapes. Either its version is higher but the local save is
// later (3 at 300 against 5 at 200), or local editing began strictly between the remote start and
// the remote save: with 100 and 200, a start of 150 conflicts while 90 and 200 do not. A start of
// 0 on either side, or equal update times, rules out the second shape.
TEST_P(ChapterMergeTable, VersionRuleAndConflictNotice)
{
    const ChapterCase c = GetParam();
    FakeOpenChapterEditor editor;
    editor.openIds = {kChapterId};
    ctx.editor = &editor;

    WriteChapterBox local = record<WriteChapterBox>(chapterJson(kChapterId, c.local, u"本地正文"_s));
    // Stored through the box and not the DAO, so version and times stay exactly as the row gives
    // them and no edit stamp is made.
    must(box<WriteChapterBox>().put(local));

    // The device goes in as a JSON value: a quoted name, or a bare null, because a quoted null
    // would be a device called "null".
    const QString device = c.remoteDevice ? uR"("%1")"_s.arg(QString::fromUtf8(c.remoteDevice)) : u"null"_s;
    // A notice carried in from the other device never survives: it is set anew here.
    const QString extra = uR"(,"lastEditedBy":%1,"hintText":"对方的旧提示")"_s.arg(device);
    must(WriteChapterDao::syncAll(remote<WriteChapterBox>(u"["_s + chapterJson(kChapterId, c.remote, u"远端正文"_s, extra) + u"]"_s)));

    const WriteChapterBox after = *stored<WriteChapterBox>(kChapterId);
    const QList<WriteChapterHistoryBox> history = must(WriteChapterHistoryDao::getAll(kChapterId));
    // When the local copy wins, the merge must leave no trace: no history version, no text pushed
    // to the editor, and not even a request to look at the notice.
    if (!c.remoteWins) {
        EXPECT_EQ(after.content, u"本地正文"_s);
        EXPECT_EQ(after.version, c.local.version);
        EXPECT_TRUE(history.isEmpty());
        EXPECT_TRUE(editor.shown.isEmpty());
        EXPECT_EQ(editor.hintChecks, 0);
        return;
    }
    const QString expectedHint =
        c.conflict ? kConflictPrefix + QString::fromUtf8(c.remoteDevice ? c.remoteDevice : "") + kConflictSuffix : QString();
    EXPECT_EQ(after.content, u"远端正文"_s);
    EXPECT_EQ(after.version, c.remote.version);
    EXPECT_EQ(after.lastStartEditTime, c.remote.lastStartEditTime);
    // value_or keeps a missing hint apart from an empty one. After a win without conflict the
    // field must hold an empty string; a null would read "<null>" and fail.
    EXPECT_EQ(after.hintText.value_or(u"<null>"_s), expectedHint);

    ASSERT_EQ(history.size(), 1) << "the replaced text is kept, conflict or not";
    EXPECT_EQ(history[0].content, u"本地正文"_s);
    EXPECT_EQ(history[0].bookId, 7);

    // Asserted rather than expected, since the lines below index the first entry.
    ASSERT_EQ(editor.shown.size(), 1);
    EXPECT_EQ(editor.shown[0].text, u"远端正文"_s);
    EXPECT_EQ(editor.shown[0].chapterId, kChapterId);
    EXPECT_TRUE(editor.shown[0].fromSync);
    EXPECT_EQ(editor.shown[0].hintText, expectedHint);
    EXPECT_EQ(editor.hintChecks, 1);
    // Taking over a remote copy is not a local edit, so the edit stamp stays untouched even though
    // rows were written.
    EXPECT_EQ(ctx.editStamps, 0);
}

// Times: a local save at 160, a remote save at 200 unless the row says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterMergeTable,
    ::testing::Values(
        ChapterCase{"higher_local_version_stays_despite_newer_remote_time", {5, 100}, {3, 200}, "Android", false, false},
        ChapterCase{"higher_remote_version_wins_though_local_saved_later", {3, 300}, {5, 200}, "Android", true, true},
        ChapterCase{"conflict_names_no_device_when_remote_has_none", {3, 300}, {5, 200}, nullptr, true, true},
        ChapterCase{"higher_remote_version_and_newer_time_no_conflict", {3, 100}, {5, 200}, "Windows", true, false},
        ChapterCase{"both_unversioned_newer_delete_time_crosses_over", {0, 100, 0}, {0, 100, 150}, "Windows", true, false},
        ChapterCase{"equal_versions_newer_remote_time_wins", {4, 100}, {4, 200}, "Windows", true, false},
        ChapterCase{"equal_versions_equal_times_local_stays", {4, 100, 5}, {4, 100, 5}, "Windows", false, false},
        ChapterCase{"unversioned_local_uses_times_only", {0, 300}, {9, 200}, "Windows", false, false},
        ChapterCase{"unversioned_remote_uses_times_only", {9, 100}, {0, 200}, "Windows", true, false},
        ChapterCase{"started_editing_here_between_remote_start_and_save", {4, 160, 0, 150}, {4, 200, 0, 100}, "iOS", true, true},
        ChapterCase{"editing_here_started_at_remote_save_is_no_conflict", {4, 160, 0, 200}, {4, 200, 0, 100}, "iOS", true, false},
        ChapterCase{"editing_here_started_before_remote_start_is_no_conflict", {4, 160, 0, 90}, {4, 200, 0, 100}, "iOS", true, false},
        ChapterCase{"no_conflict_without_a_local_start", {4, 160, 0, 0}, {4, 200, 0, 100}, "iOS", true, false},
        ChapterCase{"no_conflict_without_a_remote_start", {4, 160, 0, 150}, {4, 200, 0, 0}, "iOS", true, false},
        ChapterCase{"no_start_conflict_when_update_times_equal", {4, 200, 0, 150}, {4, 200, 9, 100}, "iOS", true, false}),
    [](const ::testing::TestParamInfo<ChapterCase>& info) { return std::string(info.param.name); });

// The two rows are alike in version and times, so the delete record for id 2 is all that keeps it
// out. Chapter 1 replaces nothing and therefore gets no history version.
TEST_F(SyncMergeTest, ChapterNotStoredIsAddedUnlessDeletedHereForGood)
{
    must(LocalDeleteRecordDao::addRecord(2));
    must(WriteChapterDao::syncAll(remote<WriteChapterBox>(u"["_s + chapterJson(1, {1, 5}, u"新"_s) + u","_s
                                                          + chapterJson(2, {1, 5}, u"已删"_s) + u"]"_s)));
    EXPECT_TRUE(stored<WriteChapterBox>(1));
    EXPECT_FALSE(stored<WriteChapterBox>(2));
    EXPECT_TRUE(must(WriteChapterHistoryDao::getAll(1)).isEmpty());
}

TEST_F(SyncMergeTest, OpenEditorIsToldOnlyAfterTheChaptersAreStored)
{
    FakeOpenChapterEditor editor;
    ctx.editor = &editor;
    WriteChapterBox local = record<WriteChapterBox>(chapterJson(kChapterId, {1, 100}, u"旧"_s));
    must(box<WriteChapterBox>().put(local));
    QString storedWhenTold;
    // Reads the store from within the notification. If the editor were told before the rows were
    // stored, this would capture the old text; if it were not told at all, the string would stay
    // empty. Both fail the comparison below.
    editor.onSetText = [&](qint64 id) { storedWhenTold = stored<WriteChapterBox>(id)->content; };

    must(WriteChapterDao::syncAll(remote<WriteChapterBox>(u"["_s + chapterJson(kChapterId, {2, 200}, u"新"_s) + u"]"_s)));

    EXPECT_EQ(storedWhenTold, u"新"_s);
}

TEST_F(SyncMergeTest, NoEditorOpenStillReplacesAndKeepsHistory)
{
    WriteChapterBox local = record<WriteChapterBox>(chapterJson(kChapterId, {1, 100}, u"旧"_s));
    must(box<WriteChapterBox>().put(local));
    must(WriteChapterDao::syncAll(remote<WriteChapterBox>(u"["_s + chapterJson(kChapterId, {2, 200}, u"新"_s) + u"]"_s)));
    EXPECT_EQ(stored<WriteChapterBox>(kChapterId)->content, u"新"_s);
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(kChapterId)).size(), 1);
}

// The chapter that can be stored comes first in the list and the failing one second, so the test
// catches a merge that keeps its early writes.
TEST_F(SyncMergeTest, ChapterMergeFailingPartWayChangesNothingAndTellsNoEditor)
{
    FakeOpenChapterEditor editor;
    ctx.editor = &editor;
    WriteChapterBox local = record<WriteChapterBox>(chapterJson(kChapterId, {1, 100}, u"旧"_s));
    must(box<WriteChapterBox>().put(local));
    // The snapshot is taken before the failure is armed and serves as the expected state
    // afterwards.
    const QStringList chapters = picture<WriteChapterBox>();
    failStoringId("WriteChapterBox", 555);

    // The status is kept instead of being passed to must, because here the merge is meant to fail.
    const platform::Status merged = WriteChapterDao::syncAll(remote<WriteChapterBox>(
        u"["_s + chapterJson(kChapterId, {2, 200}, u"新"_s) + u","_s + chapterJson(555, {1, 5}, u"另一章"_s) + u"]"_s));

    EXPECT_FALSE(merged.ok());
    EXPECT_EQ(picture<WriteChapterBox>(), chapters);
    EXPECT_TRUE(picture<WriteChapterHistoryBox>().isEmpty()) << "the history version is rolled back with the rest";
    EXPECT_TRUE(editor.shown.isEmpty());
    EXPECT_EQ(editor.hintChecks, 0);
}

// The texts are pushed to the editor per chapter and in list order, but the notice is asked for a
// single time per merge, after however many replacements.
TEST_F(SyncMergeTest, SeveralReplacedChaptersAskForTheNoticeOnce)
{
    FakeOpenChapterEditor editor;
    ctx.editor = &editor;
    QList<WriteChapterBox> local = remote<WriteChapterBox>(u"["_s + chapterJson(1, {1, 100}, u"一"_s) + u","_s
                                                           + chapterJson(2, {1, 100}, u"二"_s) + u"]"_s);
    must(box<WriteChapterBox>().putMany(local));
    must(WriteChapterDao::syncAll(remote<WriteChapterBox>(u"["_s + chapterJson(1, {2, 200}, u"壹"_s) + u","_s
                                                          + chapterJson(2, {2, 200}, u"贰"_s) + u"]"_s)));
    ASSERT_EQ(editor.shown.size(), 2);
    EXPECT_EQ(editor.shown[0].chapterId, 1);
    EXPECT_EQ(editor.shown[1].chapterId, 2);
    EXPECT_EQ(editor.hintChecks, 1);
}

TEST_F(SyncMergeTest, OutlineFolderLoopIsCut)
{
    // The parent id is filled into this template before it is handed to chapterJson, so no marker
    // is left in it to clash with the ones there.
    const QString folder = uR"(,"isGang":true,"isType":true,"pid":%1)"_s;
    QList<WriteChapterBox> local = remote<WriteChapterBox>(u"["_s + chapterJson(1, {1, 100}, u""_s, folder.arg(0)) + u","_s
                                                           + chapterJson(2, {1, 110}, u""_s, folder.arg(1)) + u"]"_s);
    must(box<WriteChapterBox>().putMany(local));

    // Stored are 1 at the top and 2 inside 1. The winning remote copy puts 1 inside 2, which would
    // close the ring 1, 2, 1. The merge cuts it by sending 1 back to the top (pid 0) and leaves 2
    // where it was.
    must(WriteChapterDao::syncAll(remote<WriteChapterBox>(u"["_s + chapterJson(1, {2, 200}, u""_s, folder.arg(2)) + u"]"_s)));

    EXPECT_EQ(stored<WriteChapterBox>(1)->pid, 0);
    EXPECT_EQ(stored<WriteChapterBox>(2)->pid, 1);
}

// A chapter of book 7, volume 8, as the merge tests store and receive it.
WriteChapterBox mergedChapter(qint64 id, qint64 version, qint64 updateTime, const QString& content)
{
    WriteChapterBox c;
    c.id = id;
    c.bookId = 7;
    c.juanId = 8;
    // The name is derived from the id, and the history tables below rely on it: a version kept for
    // chapter 1 must carry the title "第1章".
    c.name = u"第%1章"_s.arg(id);
    c.content = content;
    c.updateTime = updateTime;
    c.version = version;
    return c;
}

// A remote list longer than the merge reads at once, in an order unlike the stored one: each row is
// judged against its own stored copy (newer wins with a history copy, older is dropped, an id not
// stored is added unless a delete record holds it), and a chapter listed twice is judged twice
// against the copy stored before the merge, its replaced text kept once.
TEST_F(SyncMergeTest, LongRemoteListJudgesEveryRowAgainstItsOwnStoredCopy)
{
    constexpr qint64 kStoredCount = 700;
    QList<WriteChapterBox> local;
    for (qint64 id = 1; id <= kStoredCount; ++id)
        local.append(mergedChapter(id, 3, 100, u"旧%1"_s.arg(id)));
    must(box<WriteChapterBox>().putMany(local));
    QList<qint64> deletedHere;
    // 700 is itself a multiple of 7, so this collects the multiples of 7 from 707 to 1400, 100 ids
    // in all. The check further down finds the same ids with id % 7 == 0; changing the count to a
    // number not divisible by 7 would break that match.
    for (qint64 id = kStoredCount + 7; id <= 2 * kStoredCount; id += 7)
        deletedHere.append(id);
    must(LocalDeleteRecordDao::addRecords(deletedHere));

    // Newest ids first; even stored ids come newer, odd ones older; then the stored id 2 again.
    QList<WriteChapterBox> remoteRows;
    for (qint64 id = 2 * kStoredCount; id >= 1; --id) {
        // Winning rows carry version 4 at time 200 against the stored 3 at 100. Losing ones carry
        // version 2 at time 300, so their later time must not save them from the lower version.
        const bool newer = id > kStoredCount || id % 2 == 0;
        remoteRows.append(mergedChapter(id, newer ? 4 : 2, newer ? 200 : 300, u"新%1"_s.arg(id)));
    }
    // Id 2 already came with version 4. Both copies beat the stored version 3, and the one listed
    // later ends up in the store.
    remoteRows.append(mergedChapter(2, 5, 250, u"再新2"_s));
    must(WriteChapterDao::syncAll(std::move(remoteRows)));

    for (qint64 id = 1; id <= 2 * kStoredCount; ++id) {
        SCOPED_TRACE(id);
        const std::optional<WriteChapterBox> after = stored<WriteChapterBox>(id);
        const qsizetype versions = must(WriteChapterHistoryDao::getAll(id)).size();
        if (id > kStoredCount && id % 7 == 0) {
            EXPECT_FALSE(after) << "deleted here for good";
            continue;
        }
        ASSERT_TRUE(after);
        if (id == 2) {
            EXPECT_EQ(after->content, u"再新2"_s) << "the later of two winning copies is stored";
            EXPECT_EQ(versions, 1);
        } else if (id > kStoredCount || id % 2 == 0) {
            EXPECT_EQ(after->content, u"新%1"_s.arg(id));
            // Ids above 700 were added, with nothing to keep; even ids up to 700 replaced a stored
            // text and keep one version.
            EXPECT_EQ(versions, id > kStoredCount ? 0 : 1);
        } else {
            EXPECT_EQ(after->content, u"旧%1"_s.arg(id));
            EXPECT_EQ(versions, 0);
        }
    }
    // The counts above would not notice texts swapped between chapters, so one version is checked
    // for its own chapter's old text.
    const QList<WriteChapterHistoryBox> kept = must(WriteChapterHistoryDao::getAll(4));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].content, u"旧4"_s);
}

// The history a merge keeps equals what replacing its chapters one at a time keeps (a stored copy
// judged and, when it loses, its text kept by addHistory, in list order): the same chapter rows,
// the same versions with the same times and order, the same versions left out and pushed out.
// Chapters 1 and 2 hold "旧一" and "旧二", chapter 3 an empty text; every remote copy wins.
struct StoredVersion {
    qint64 chapterId = 0;
    QString title;
    QString content;
    qint64 ageMillis = 0; // before the merge's clock; negative: a version dated ahead of it
};
struct HistoryCase {
    const char* name;
    // Keeping a version pushes out at most one, the oldest by time. With size 2 and 甲, 乙 stored,
    // adding 旧一 drops 甲. With size 1 and three stored, adding makes four and still drops just one,
    // leaving three. With size 0 and nothing stored, the new version itself goes.
    qint64 historyMax;
    QList<StoredVersion> stored;
    QList<qint64> remoteIds; // the remote list, in order
    // A replaced text is skipped if it is empty, or if the newest version has the same title and
    // the same text. An equal version further back does not prevent keeping it, which is why
    // "第1章/旧一" can appear twice.
    QStringList chapterOne;  // chapter 1's versions afterwards, oldest first, "title/text"
};
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class MergeHistoryTable : public SyncMergeTest, public ::testing::WithParamInterface<HistoryCase> {
protected:
    // Version and time grow together (1 at 100, 2 at 200), so a remote copy of version 2 wins on
    // either measure. Scroll and selection differ per id, so a version that took them from the
    // wrong chapter shows up in history().
    static WriteChapterBox chapter(qint64 id, qint64 version, const QString& content)
    {
        WriteChapterBox c = mergedChapter(id, version, 100 * version, content);
        c.lastScrollY = 10 * id;
        c.lastSelection = id;
        return c;
    }

    // The case's stored chapters and versions, in an emptied store.
    void fill(const HistoryCase& c)
    {
        // Each case fills the store twice, once per way of replacing, so both tables must be
        // emptied or the first run would leak into the second.
        must(box<WriteChapterBox>().removeAll());
        must(box<WriteChapterHistoryBox>().removeAll());
        QList<WriteChapterBox> local{chapter(1, 1, u"旧一"_s), chapter(2, 1, u"旧二"_s), chapter(3, 1, QString())};
        must(box<WriteChapterBox>().putMany(local));
        QList<WriteChapterHistoryBox> versions;
        for (const StoredVersion& v : c.stored) {
            WriteChapterHistoryBox row;
            row.id = 500 + versions.size();
            // A negative age puts the version ahead of the clock: -60000 gives a time one minute
            // later than now. The times are part of the comparison, so both fills have to see the
            // same clock.
            row.createTime = ctx.currentTimeMillis() - v.ageMillis;
            row.bookId = 7;
            row.chapterId = v.chapterId;
            row.title = v.title;
            row.content = v.content;
            row.previewContent = v.content;
            versions.append(row);
        }
        must(box<WriteChapterHistoryBox>().putMany(versions));
    }

    // Builds a fresh list on each call, since the reference run and the merge need equal input. An
    // id listed twice yields two identical rows.
    QList<WriteChapterBox> remoteList(const HistoryCase& c)
    {
        QList<WriteChapterBox> rows;
        for (qint64 id : c.remoteIds)
            rows.append(chapter(id, 2, u"新%1"_s.arg(id)));
        return rows;
    }

    // Every version of chapters 1 to 3 in their order, every field but the id (ids come from the
    // process's allocator, which never hands one out twice).
    QStringList history()
    {
        // Title and content are filled by one two-argument call, which replaces both in a single
        // pass, so a percent marker in the title is not taken for the place of the content.
        QStringList out;
        for (qint64 id = 1; id <= 3; ++id) {
            for (const WriteChapterHistoryBox& v : must(WriteChapterHistoryDao::getAll(id)))
                out << u"%1 %2 %3/%4 %5 %6 %7 %8 %9"_s.arg(v.chapterId)
                           .arg(v.createTime)
                           .arg(v.title, v.content)
                           .arg(v.charCount)
                           .arg(v.textCount)
                           .arg(v.previewContent)
                           .arg(v.lastScrollY)
                           .arg(v.lastSelection);
        }
        return out;
    }
};

// Runs the case by hand first and records the result, then resets the store and lets syncAll do
// the same work. Both tables have to come out equal.
TEST_P(MergeHistoryTable, KeepsTheHistoryOfChaptersReplacedOneAtATime)
{
    const HistoryCase c = GetParam();
    ctx.historyMax = c.historyMax;

    fill(c);
    // The copies as they were before any replacement. A chapter listed twice is judged against the
    // same old copy both times, as the merge does.
    QHash<qint64, WriteChapterBox> before;
    for (const WriteChapterBox& row : must(box<WriteChapterBox>().getAll()))
        before.insert(row.id, row);
    QList<WriteChapterBox> toStore;
    QList<WriteChapterBox> replaced;
    for (const WriteChapterBox& remoteRow : remoteList(c)) {
        // Guards the premise of the table: were a remote copy to lose, the reference run would be
        // replacing something the merge leaves alone.
        ASSERT_TRUE(WriteChapterDao::remoteWins(before.value(remoteRow.id), remoteRow));
        must(WriteChapterDao::applyRemoteOverride(before.value(remoteRow.id), toStore, replaced, remoteRow));
    }
    // The override only gathers the winning rows in toStore; the caller stores them afterwards.
    must(box<WriteChapterBox>().putMany(toStore));
    const QStringList chaptersOneAtATime = picture<WriteChapterBox>();
    const QStringList historyOneAtATime = history();

    fill(c);
    must(WriteChapterDao::syncAll(remoteList(c)));
    EXPECT_EQ(picture<WriteChapterBox>(), chaptersOneAtATime);
    EXPECT_EQ(history(), historyOneAtATime);

    // Equality alone would also hold if both ways were wrong alike, so chapter 1 is compared with
    // a list written out in the case.
    QStringList chapterOne;
    for (const WriteChapterHistoryBox& v : must(WriteChapterHistoryDao::getAll(1)))
        chapterOne << v.title + u"/"_s + v.content;
    EXPECT_EQ(chapterOne, c.chapterOne);
}

// The case names become test names, so they must be unique and consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeHistoryTable,
    ::testing::Values(
        HistoryCase{"nominal_no_versions_yet", 100, {}, {1, 2, 3}, {u"第1章/旧一"_s}},
        HistoryCase{"newest_equal_in_title_and_text_is_not_kept_again", 100,
                    {{1, u"第1章"_s, u"更早"_s, 20}, {1, u"第1章"_s, u"旧一"_s, 10}}, {1, 2},
                    {u"第1章/更早"_s, u"第1章/旧一"_s}},
        HistoryCase{"same_text_under_another_title_is_kept", 100, {{1, u"旧标题"_s, u"旧一"_s, 10}}, {1},
                    {u"旧标题/旧一"_s, u"第1章/旧一"_s}},
        HistoryCase{"an_older_equal_version_does_not_count", 100,
                    {{1, u"第1章"_s, u"旧一"_s, 20}, {1, u"第1章"_s, u"别的"_s, 10}}, {1},
                    {u"第1章/旧一"_s, u"第1章/别的"_s, u"第1章/旧一"_s}},
        HistoryCase{"full_history_pushes_out_its_oldest", 2,
                    {{1, u"第1章"_s, u"甲"_s, 30}, {1, u"第1章"_s, u"乙"_s, 20}, {2, u"第2章"_s, u"丙"_s, 10}}, {2, 1},
                    {u"第1章/乙"_s, u"第1章/旧一"_s}},
        HistoryCase{"lowered_size_pushes_out_one_per_version_kept", 1,
                    {{1, u"第1章"_s, u"甲"_s, 30}, {1, u"第1章"_s, u"乙"_s, 20}, {1, u"第1章"_s, u"丙"_s, 10}}, {1},
                    {u"第1章/乙"_s, u"第1章/丙"_s, u"第1章/旧一"_s}},
        HistoryCase{"size_zero_pushes_out_the_version_just_kept", 0, {}, {1, 2}, {}},
        HistoryCase{"size_zero_pushes_out_an_older_version_first", 0, {{1, u"第1章"_s, u"甲"_s, 10}}, {1},
                    {u"第1章/旧一"_s}},
        HistoryCase{"version_dated_ahead_stays_newest_and_the_kept_one_goes", 1,
                    {{1, u"第1章"_s, u"未来"_s, -60000}}, {1}, {u"第1章/未来"_s}},
        HistoryCase{"version_dated_ahead_with_the_same_text_is_still_the_one_compared", 100,
                    {{1, u"第1章"_s, u"甲"_s, 10}, {1, u"第1章"_s, u"旧一"_s, -60000}}, {1},
                    {u"第1章/甲"_s, u"第1章/旧一"_s}},
        HistoryCase{"chapter_listed_twice_keeps_its_text_once", 100, {}, {1, 2, 1}, {u"第1章/旧一"_s}},
        HistoryCase{"listed_twice_with_a_full_history", 1,
                    {{1, u"第1章"_s, u"甲"_s, 10}}, {1, 1, 2, 1}, {u"第1章/旧一"_s}},
        HistoryCase{"empty_text_keeps_nothing", 100, {{3, u"第3章"_s, u"曾经"_s, 10}}, {3, 3}, {}}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST(WriteChapterDaoSyncHint, NamesTheRemoteDevice)
{
    // Spelled out in full, so the two constants at the top are not merely checked against
    // themselves.
    EXPECT_EQ(WriteChapterDao::syncConflictHint(u"Windows"_s),
              u"发现本章上次同步有冲突(未及时同步又编辑了同一章节)，已按Windows设备编辑的覆盖处理，如果需要找回旧版本，请前往当时编辑的设备的右上角的历史版本里寻找。"_s);
    EXPECT_EQ(WriteChapterDao::syncConflictHint(std::nullopt), kConflictPrefix + kConflictSuffix);
}

} // namespace
