/*
 * Tests what the chapter DAO stores and returns, and which bookkeeping goes with each write:
 * version, update time, last editor, day counts, delete records and the edit stamp. The fixture
 * helpers create rows through the DAO under a controlled clock, the tests then call one operation
 * and read the row back from the store. Shared state lives in ctx, which holds the clock, the sort
 * type, the indent setting, the open editor and the stamp counter. Tests that look at the stamp
 * note the counter after their setup, because creating rows may move it as well. The last group
 * checks that stamps follow the outermost transaction.
 */
#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/tables/record_helpers.h"
#include "dao_test_fixture.h"

#include <functional>

namespace {

class WriteChapterDaoTest : public DaoTest {
protected:
    // A chapter in volume `juanId` of book `bookId`, created one millisecond after the last.
    qint64 addChapter(const QString& name, qint64 juanId = 7, qint64 bookId = 1, const QString& content = QString())
    {
        // The clock moves before the id is drawn, so rows made one after the other differ in
        // creation time; the tests on order depend on it.
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, juanId, id, 0, false, false, name, content));
        return id;
    }
    // An outline row differs from a chapter in its volume id of -1 and the flag after pid.
    // `folder` sets the flag behind that, and `pid` places the row inside another one, 0 being the
    // top.
    qint64 addOutline(const QString& name, qint64 bookId = 1, qint64 pid = 0, bool folder = false)
    {
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, -1, id, pid, true, folder, name, QString()));
        return id;
    }
    // An id that is not stored gives a default-constructed row instead of a failure, so tests of
    // absence ask exist() or getChapterById() directly.
    WriteChapterBox row(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }
    QStringList namesOf(const QList<WriteChapterBox>& rows)
    {
        QStringList names;
        for (const WriteChapterBox& r : rows)
            names << r.name;
        return names;
    }
};

TEST_F(WriteChapterDaoTest, NewChapterIndentsAnEmptyContentWhileIndentingIsOn)
{
    struct Case {
        const char* name;
        bool indent;
        QString content;
        QString stored;
        qint64 selection;
        qint64 chars;
    };
    // The indent is two ideographic spaces. They move the selection to 2, behind the indent, but
    // do not count as characters. Given text is left as it is: 正文abc counts 2 + 3 = 5 and the
    // selection stays at 0.
    const Case cases[] = {
        {"indent on, empty", true, QString(), u"\u3000\u3000"_s, 2, 0},
        {"indent off, empty", false, QString(), QString(), 0, 0},
        {"indent on, text kept", true, u"正文abc"_s, u"正文abc"_s, 0, 5},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ctx.formatIndent = tc.indent;
        const WriteChapterBox r = row(addChapter(u"第1章"_s, 7, 1, tc.content));
        EXPECT_EQ(r.content, tc.stored);
        EXPECT_EQ(r.lastSelection, tc.selection);
        EXPECT_EQ(r.charCount, tc.chars);
        // Creating a chapter is not an edit: update time and version start at 0 and no editor is
        // recorded. Other queries use that to tell rows that have been saved from rows that have
        // not.
        EXPECT_EQ(r.updateTime, 0);
        EXPECT_EQ(r.version, 0);
        EXPECT_TRUE(r.enable);
        EXPECT_FALSE(r.lastEditedBy.has_value());
    }
}

TEST_F(WriteChapterDaoTest, NewOutlineRowCountsTheLiveOutlineOfTheWholeBook)
{
    const qint64 folder = addOutline(u"文件夹"_s, 1, 0, true);
    addOutline(u"一"_s, 1, folder);
    addOutline(u"二"_s, 1, folder);
    addOutline(u"三"_s);
    addOutline(u"四"_s);
    const qint64 trashed = addOutline(u"废"_s);
    must(WriteChapterDao::moveToTrash(trashed));
    addChapter(u"第1章"_s);   // chapters are not outline rows
    // The new row goes behind the folder, 一, 二, 三 and 四, so its index is 5. The two rows inside
    // the folder count although the new one lies at the top; the trashed row and the chapter do
    // not.
    EXPECT_EQ(row(addOutline(u"新"_s)).sortIndex, 5);
    // Eight rows were created today: seven before this point and 新. Moving one to the bin does not
    // take its creation back.
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).createChapterCount, 8);
}

TEST_F(WriteChapterDaoTest, UpdateWithoutEditFlagChangesNoTrackingField)
{
    WriteChapterBox r = row(addChapter(u"第1章"_s));
    const int stamps = ctx.editStamps;
    r.lastScrollY = 120;
    // Without the edit flag the row is written as passed in. That suits changes such as a scroll
    // position, which must not make the chapter look edited to a sync.
    must(WriteChapterDao::update(&r, false));
    const WriteChapterBox stored = row(r.id);
    EXPECT_EQ(stored.lastScrollY, 120);
    EXPECT_EQ(stored.version, 0);
    EXPECT_EQ(stored.updateTime, 0);
    EXPECT_FALSE(stored.lastEditedBy.has_value());
    EXPECT_EQ(stored.lastStartEditTime, 0);
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(WriteChapterDaoTest, UpdateStampsVersionDeviceAndTheFirstSaveAfterTheLastUpload)
{
    WriteChapterBox r = row(addChapter(u"第1章"_s));

    // No upload yet: the start time keeps its value.
    must(WriteChapterDao::update(&r));
    EXPECT_EQ(row(r.id).lastStartEditTime, 0);
    EXPECT_EQ(row(r.id).version, 1);
    EXPECT_EQ(row(r.id).lastEditedBy, u"Windows"_s);
    EXPECT_EQ(row(r.id).updateTime, ctx.currentTimeMillis());

    // From here on an upload exists. The first save after it, 1000 ms later, becomes the start of
    // editing; the next save finds a start later than the upload and leaves it alone. The sync
    // conflict test relies on this value.
    ctx.lastBackupCloud = ctx.currentTimeMillis();
    ctx.advanceMillis(1000);
    const qint64 firstSave = ctx.currentTimeMillis();
    const int stamps = ctx.editStamps;
    must(WriteChapterDao::update(&r));
    EXPECT_EQ(row(r.id).lastStartEditTime, firstSave);
    EXPECT_EQ(ctx.editStamps, stamps + 1);

    ctx.advanceMillis(1000);
    must(WriteChapterDao::update(&r));
    EXPECT_EQ(row(r.id).lastStartEditTime, firstSave);
    EXPECT_EQ(row(r.id).version, 3);
    EXPECT_EQ(row(r.id).updateTime, ctx.currentTimeMillis());

    // A null row is accepted and reported as success.
    EXPECT_TRUE(WriteChapterDao::update(nullptr).ok());
}

TEST_F(WriteChapterDaoTest, VolumeChaptersFollowTheChosenSortType)
{
    // Created in this order; hand order (sortIndex) is set apart from creation and change order.
    const qint64 c2 = addChapter(u"第2章"_s);
    const qint64 c10 = addChapter(u"第10章"_s);
    const qint64 c1 = addChapter(u"第1章"_s);
    QList<WriteChapterBox> rows{row(c2), row(c10), row(c1)};
    // By hand the order is 第1章, 第2章, 第10章, while the rows were created as 2, 10, 1.
    rows[0].sortIndex = 1;
    rows[1].sortIndex = 2;
    rows[2].sortIndex = 0;
    must(WriteChapterDao::putAll(rows));
    for (qint64 id : {c10, c2, c1}) {   // last changed: 第1章
        ctx.advanceMillis(5);
        // Read afresh, so the update carries the sortIndex just stored and does not write back an
        // older copy.
        WriteChapterBox r = row(id);
        must(WriteChapterDao::update(&r));
    }
    struct Case {
        int sortType;
        QStringList ascending;
    };
    // Types 0 and 1 expect the same list, since hand order and number order agree here; 10 after 2
    // shows that numbers are not compared as text. Type 2 follows creation and type 3 the last
    // change. A value outside the known ones, such as 7, behaves like 3.
    const Case cases[] = {
        {0, {u"第1章"_s, u"第2章"_s, u"第10章"_s}},
        {1, {u"第1章"_s, u"第2章"_s, u"第10章"_s}},
        {2, {u"第2章"_s, u"第10章"_s, u"第1章"_s}},
        {3, {u"第10章"_s, u"第2章"_s, u"第1章"_s}},
        {7, {u"第10章"_s, u"第2章"_s, u"第1章"_s}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.sortType);
        ctx.sortType = tc.sortType;
        EXPECT_EQ(namesOf(must(WriteChapterDao::getAllChapterByJuanId(7, false))), tc.ascending);
        // Descending must be the exact reverse of ascending, for every sort type.
        QStringList descending = tc.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(namesOf(must(WriteChapterDao::getAllChapterByJuanId(7, true))), descending);
    }
}

TEST_F(WriteChapterDaoTest, SortByNumberIsConsistentForNamesWithoutANumber)
{
    ctx.sortType = 1;
    // Mixes names with no number, a number in Chinese characters, a negative one, and one too
    // large for a 64-bit integer. A comparison that treated such names unevenly would give sorting
    // an inconsistent order.
    for (const QString& name : {u"第3章"_s, u"序章"_s, u"第十二章"_s, u"第01章"_s, u"第1章"_s, u"番外"_s,
                                u"第章"_s, u"第2节"_s, u"第-1章"_s, u"第99999999999999999999章"_s})
        addChapter(name);
    const QStringList ascending = namesOf(must(WriteChapterDao::getAllChapterByJuanId(7, false)));
    ASSERT_EQ(ascending.size(), 10);
    // The decimal numbers are in numeric order among themselves; 01 before 1.
    QStringList numbered;
    // The test fixes the order of just these four names; where the others end up among them is
    // left open.
    for (const QString& name : ascending) {
        if (QStringList{u"第-1章"_s, u"第01章"_s, u"第1章"_s, u"第3章"_s}.contains(name))
            numbered << name;
    }
    EXPECT_EQ(numbered, (QStringList{u"第-1章"_s, u"第01章"_s, u"第1章"_s, u"第3章"_s}));
    QStringList descending = namesOf(must(WriteChapterDao::getAllChapterByJuanId(7, true)));
    // 01 and 1 are equal as numbers, so this also shows that ties are settled the same way in both
    // directions.
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);
}

TEST_F(WriteChapterDaoTest, AVolumeReadWithPreviewsHoldsWhatThePreviewOfTheWholeTextShows)
{
    const QString emoji = u"😀"_s;
    const QString prose = u"夜色深沉，城外的风吹过旧城墙。"_s;
    // The texts cover empty, short, many line breaks, exactly 200 characters and longer. In the
    // mixed one, 199 characters put the emoji on units 200 and 201, so a cut after 200 units would
    // split it.
    const QString texts[] = {
        QString(),
        u"　　短"_s,
        u"　　第一行\n\n　　第二行\r\n　　第三行"_s.repeated(20),
        QString(200, u'字'),
        prose.repeated(20),
        // The cut falls inside a character that takes two UTF-16 units, and after such ones.
        QString(199, u'字') + emoji + prose,
        emoji.repeated(300),
    };
    int number = 0;
    for (const QString& text : texts)
        addChapter(u"第%1章"_s.arg(++number), 7, 1, text);
    for (int sortType : {0, 1, 2, 3}) {
        SCOPED_TRACE(sortType);
        ctx.sortType = sortType;
        // The full read serves as the reference: the preview computed from it must equal what the
        // preview read returns in `content`. The character count still has to be that of the whole
        // text.
        const QList<WriteChapterBox> full = must(WriteChapterDao::getAllChapterByJuanId(7, true));
        const QList<WriteChapterBox> previews =
            must(WriteChapterDao::getAllChapterByJuanId(7, true, WriteChapterDao::Text::Preview));
        // Same names in the same order also means the same length, which the loop below needs for
        // its indexing.
        ASSERT_EQ(namesOf(previews), namesOf(full));
        for (qsizetype i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(full[i].name.toStdString());
            EXPECT_EQ(previews[i].content, RecordHelpers::getPreview(full[i]));
            EXPECT_EQ(previews[i].charCount, full[i].charCount);
            EXPECT_EQ(previews[i].version, full[i].version);
        }
    }
}

// Lists read without their text leave out the two texts stored after it as well. The writes a
// list makes go to the row as stored, so a conflict hint and the last editor survive each one.
TEST_F(WriteChapterDaoTest, ListsReadWithoutTheirTextKeepTheStoredHintAndEditorThroughTheirWrites)
{
    const qint64 id = addChapter(u"第1章"_s, 7, 1, u"　　正文"_s.repeated(2000));
    WriteChapterBox stored = row(id);
    stored.hintText = u"另一台设备也改过这一章"_s;
    stored.lastEditedBy = u"Windows"_s;
    // Put through the box, so the hint and the editor are stored just as set and no DAO logic
    // touches them.
    must(dao::box<WriteChapterBox>().put(stored));

    WriteChapterDao::OrderChange place;
    place.id = id;
    place.sortIndex = 5;
    // The four writes run one after the other on the same row, so each starts from the result of
    // the one before. The bin comes last because a trashed chapter no longer appears in its
    // volume.
    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"rename", [&] { must(WriteChapterDao::renameChapter(id, u"第1章 归来"_s)); }},
        {"new place", [&] { must(WriteChapterDao::applyOrderChanges({place})); }},
        {"other volume", [&] { must(WriteChapterDao::moveToJuan(id, 1, 8)); }},
        {"to the bin", [&] { must(WriteChapterDao::moveToTrash(id)); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        // Read as the tree and the sort page read them, before each write.
        must(WriteJuanDao::getAllByBookId(1, false, WriteChapterDao::Text::Without));
        must(WriteChapterDao::getAllChapterByJuanId(row(id).juanId, false, WriteChapterDao::Text::Preview));
        w.write();
        const WriteChapterBox after = row(id);
        EXPECT_EQ(after.hintText, stored.hintText);
        // The editor is only required to be present, as a write may record the current device; the
        // hint and the text must match what was stored.
        EXPECT_TRUE(after.lastEditedBy.has_value() && !after.lastEditedBy->isEmpty());
        EXPECT_EQ(after.content, stored.content);
    }
}

TEST_F(WriteChapterDaoTest, OrderChangesWriteOnlyTheOrderFieldsOfTheRowsStillStored)
{
    const qint64 first = addChapter(u"第1章"_s, 7, 1, u"　　第一章的正文"_s.repeated(100));
    const qint64 second = addChapter(u"楔子"_s, 7, 1, u"　　楔子的正文"_s);
    const qint64 gone = addChapter(u"第3章"_s);
    must(WriteChapterDao::deleteChapter(gone));
    WriteChapterBox scrolled = row(first);
    scrolled.lastScrollY = 420;
    must(WriteChapterDao::update(&scrolled, false));
    const WriteChapterBox before[] = {row(first), row(second)};
    const int stamps = ctx.editStamps;

    // The members are id, sortIndex, an optional name, whether to raise the version, and an
    // optional update time. Without a time the stored one grows by 1, so a plain move is still
    // newer than before.
    const QList<WriteChapterBox> stored = must(WriteChapterDao::applyOrderChanges({
        {second, 0, u"第0章"_s, true, 5000},
        {gone, 1, std::nullopt, true, 5000},
        {first, 2, std::nullopt, false, std::nullopt},
    }));
    ASSERT_EQ(stored.size(), 2) << "the chapter deleted for good is skipped";
    EXPECT_FALSE(must(WriteChapterDao::exist(gone))) << "and never created again";
    // One stamp for the whole call, not one per changed row.
    EXPECT_EQ(ctx.editStamps, stamps + 1);

    WriteChapterBox renamed = before[1];
    renamed.sortIndex = 0;
    renamed.name = u"第0章"_s;
    renamed.version += 1;
    renamed.updateTime = 5000;
    WriteChapterBox moved = before[0];
    moved.sortIndex = 2;
    moved.updateTime += 1;
    // Comparing the rows as strings covers all printed fields, so a change to anything beyond the
    // expected ones fails too.
    EXPECT_EQ(RecordHelpers::toString(row(second)), RecordHelpers::toString(renamed));
    EXPECT_EQ(RecordHelpers::toString(row(first)), RecordHelpers::toString(moved)) << "the text and the rest kept";
    for (const WriteChapterBox& back : stored) {
        SCOPED_TRACE(back.id);
        const WriteChapterBox now = row(back.id);
        // The returned rows serve to refresh a list. Storing one of them whole would replace the
        // chapter's text with nothing.
        EXPECT_TRUE(back.content.isEmpty()) << "the rows come back without their text";
        EXPECT_EQ(back.name, now.name);
        EXPECT_EQ(back.sortIndex, now.sortIndex);
        EXPECT_EQ(back.version, now.version);
        EXPECT_EQ(back.updateTime, now.updateTime);
        EXPECT_EQ(back.juanId, now.juanId);
    }
}

TEST_F(WriteChapterDaoTest, TrashedChaptersAndOutlineRowsAreNotInTheVolume)
{
    addChapter(u"留"_s);
    must(WriteChapterDao::moveToTrash(addChapter(u"废"_s)));
    addOutline(u"大纲"_s);
    EXPECT_EQ(namesOf(must(WriteChapterDao::getAllChapterByJuanId(7, false))), QStringList{u"留"_s});
    // The count takes in the trashed chapter while the list leaves it out: 留 and 废 make 2. The
    // outline row belongs to volume -1 and is in neither.
    EXPECT_EQ(must(WriteChapterDao::chapterCountOfJuan(7)), 2);
}

TEST_F(WriteChapterDaoTest, RenameAndMovesRaiseTheVersionExceptTheBatchMove)
{
    const qint64 a = addChapter(u"甲"_s);
    must(WriteChapterDao::renameChapter(a, u"乙"_s));
    EXPECT_EQ(row(a).name, u"乙"_s);
    EXPECT_EQ(row(a).version, 1);

    must(WriteChapterHistoryDao::addHistory(1, a, u"乙"_s, u"旧文"_s, 0, 0));
    // The history versions carry their own book id, so moving a chapter to another book has to
    // move them along with it.
    must(WriteChapterDao::moveToJuan(a, 2, 8));
    EXPECT_EQ(row(a).version, 2);
    EXPECT_EQ(row(a).bookId, 2);
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(a)).first().bookId, 2);

    QList<WriteChapterBox> batch;
    for (const QString& name : {u"一"_s, u"二"_s, u"三"_s}) {
        const qint64 id = addChapter(name);
        must(WriteChapterHistoryDao::addHistory(1, id, name, u"文"_s, 0, 0));
        batch << row(id);
    }
    must(WriteChapterDao::batchMoveToJuan(batch, 3, 9));
    for (const WriteChapterBox& r : batch) {
        // The batch move leaves the version at 0, unlike the single move above, which raised it
        // from 1 to 2.
        EXPECT_EQ(row(r.id).version, 0);
        EXPECT_EQ(row(r.id).bookId, 3);
        EXPECT_EQ(row(r.id).juanId, 9);
        EXPECT_EQ(must(WriteChapterHistoryDao::getAll(r.id)).first().bookId, 3);
    }

    const int stamps = ctx.editStamps;
    // Renaming or moving an id that is not stored succeeds, does nothing and leaves the stamp
    // alone.
    must(WriteChapterDao::renameChapter(424242, u"无"_s));
    must(WriteChapterDao::moveToJuan(424242, 1, 1));
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(WriteChapterDaoTest, MoveToTrashClosesTheOpenTabWithoutSaving)
{
    FakeOpenChapterEditor editor;
    ctx.editor = &editor;
    const qint64 id = addChapter(u"第1章"_s);
    must(WriteChapterDao::moveToTrash(id));
    const WriteChapterBox r = row(id);
    EXPECT_TRUE(r.isDelete);
    EXPECT_EQ(r.deleteTime, ctx.currentTimeMillis());
    EXPECT_EQ(r.version, 1);
    ASSERT_EQ(editor.removed.size(), 1);
    // The second value is the save flag: false closes the tab without writing the editor's text
    // back over the trashed row.
    EXPECT_EQ(editor.removed.first(), qMakePair(id, false));

    // A missing id still closes a tab of that id and stamps.
    const int stamps = ctx.editStamps;
    must(WriteChapterDao::moveToTrash(999));
    EXPECT_EQ(editor.removed.size(), 2);
    EXPECT_EQ(ctx.editStamps, stamps + 1);
}

TEST_F(WriteChapterDaoTest, DeleteChapterRemovesHistoryCountsAndRecords)
{
    const qint64 id = addChapter(u"第1章"_s);
    must(WriteChapterHistoryDao::addHistory(1, id, u"第1章"_s, u"正文"_s, 0, 0));
    // Deleting for good takes the history with it, counts in today's record and leaves a delete
    // record. That record is what keeps a sync from adding the chapter again.
    must(WriteChapterDao::deleteChapter(id));
    EXPECT_FALSE(must(WriteChapterDao::exist(id)));
    EXPECT_TRUE(must(WriteChapterHistoryDao::getAll(id)).isEmpty());
    EXPECT_EQ(must(WriteDayRecordDao::getTodayBox()).deleteChapterCount, 1);
    EXPECT_EQ(deleteRecordsFor(id), 1);
}

TEST_F(WriteChapterDaoTest, CountsSkipTrashedChaptersAndOutlineRows)
{
    addChapter(u"一"_s, 7, 1, u"十个字十个字十个字十"_s);
    must(WriteChapterDao::moveToTrash(addChapter(u"二"_s, 7, 1, u"五个字五个"_s)));
    addOutline(u"大纲"_s);
    addChapter(u"别的书"_s, 8, 2, u"三个字"_s);
    EXPECT_EQ(must(WriteChapterDao::count()), 2);
    // Live text is 10 characters in book 1 and 3 in book 2, giving 13. The 5 characters in the bin
    // are left out, as they are in the totals of book 1.
    EXPECT_EQ(must(WriteChapterDao::charCount()), 13);
    EXPECT_EQ(must(WriteChapterDao::charCountByBook(1)), 10);
    EXPECT_EQ(must(WriteChapterDao::textCountByBook(1)), 10);

    // A book whose only chapter lies in the recycle bin counts 0.
    must(WriteChapterDao::moveToTrash(addChapter(u"废"_s, 9, 3, u"文字"_s)));
    EXPECT_EQ(must(WriteChapterDao::charCountByBook(3)), 0);
}

TEST_F(WriteChapterDaoTest, LastEditedChapterNeedsAnEdit)
{
    const qint64 a = addChapter(u"甲"_s);
    // With nothing saved yet the global query finds no chapter, while the query per book still
    // returns one that was created but not edited.
    EXPECT_FALSE(must(WriteChapterDao::getLastEditChapter()).has_value());
    EXPECT_TRUE(must(WriteChapterDao::getLastEditChapterOfBook(1)).has_value());
    const qint64 b = addChapter(u"乙"_s);
    WriteChapterBox r = row(b);
    must(WriteChapterDao::update(&r));
    EXPECT_EQ(must(WriteChapterDao::getLastEditChapter())->id, b);
    EXPECT_EQ(must(WriteChapterDao::getLastEditChapterOfBook(1))->id, b);
    Q_UNUSED(a);
}

TEST_F(WriteChapterDaoTest, RecentEditsListsTheTenNewestEditedRowsWithLabels)
{
    ASSERT_TRUE(must(WriteBookDao::addBook(u"书名"_s, u""_s, u""_s, u""_s, u""_s, 0)));
    const qint64 bookId = must(WriteBookDao::getAll(false)).first().id;
    // Adding a book also creates its first volume, whose name is expected further down as the
    // label 默认分卷.
    const qint64 juanId = must(WriteJuanDao::getOnlyJuan(bookId)).first().id;
    addChapter(u"从未保存"_s, juanId, bookId);
    QList<qint64> edited;
    for (int i = 0; i < 11; ++i)
        edited << addChapter(u"章%1"_s.arg(i), juanId, bookId);
    const qint64 outline = addOutline(u"大纲项"_s, bookId);
    // Its book does not exist. The row must still be listed, without a book name, and must not be
    // removed by the query.
    const qint64 lost = addChapter(u"失书"_s, 5, 424242);
    const QList<qint64> toEdit = QList<qint64>(edited) << outline << lost;
    for (qint64 id : toEdit) {
        // Distinct save times make the order definite. Thirteen rows are saved, so the ten newest
        // are the lost chapter, the outline row and 章10 down to 章3.
        ctx.advanceMillis(10);
        WriteChapterBox r = row(id);
        must(WriteChapterDao::update(&r));
    }
    const QList<WriteChapterBox> recent = must(WriteChapterDao::getRecentEdit(QString()));
    ASSERT_EQ(recent.size(), 10);
    EXPECT_EQ(recent[0].id, lost);
    EXPECT_FALSE(recent[0].bookName.has_value());
    EXPECT_EQ(recent[1].id, outline);
    EXPECT_EQ(recent[1].juanName, u"大纲"_s);
    EXPECT_EQ(recent[1].bookName, u"书名"_s);
    EXPECT_EQ(recent[2].juanName, u"默认分卷"_s);
    EXPECT_TRUE(must(WriteChapterDao::exist(lost)));

    const QList<WriteChapterBox> found = must(WriteChapterDao::getRecentEdit(u"大纲项"_s));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().id, outline);

    // A long chapter: the list without a search holds only what its preview shows; a search
    // previews the text around a match far into it.
    WriteChapterBox longest = row(edited.first());
    longest.content = u"　　夜色深沉，城外的风。"_s.repeated(20000) + u"远方的灯火"_s;
    ctx.advanceMillis(10);
    must(WriteChapterDao::update(&longest));
    const WriteChapterBox listed = must(WriteChapterDao::getRecentEdit(QString())).first();
    ASSERT_EQ(listed.id, longest.id);
    // The shortened row must give the same preview as the full text, or the list would look
    // different from the chapter itself.
    EXPECT_EQ(RecordHelpers::getPreviewSearch(listed, QString()), RecordHelpers::getPreviewSearch(longest, QString()));
    EXPECT_LE(listed.content.size(), WriteChapterBox::kPreviewLength);
    const WriteChapterBox searched = must(WriteChapterDao::getRecentEdit(u"远方"_s)).first();
    EXPECT_EQ(RecordHelpers::getPreviewSearch(searched, u"远方"_s), u"...远方的灯火"_s);
}

TEST_F(WriteChapterDaoTest, ResetPidRepairsOnlyRowsWithoutAStoredParent)
{
    addOutline(u"有"_s);
    int stamps = ctx.editStamps;
    must(WriteChapterDao::resetPid());
    EXPECT_EQ(ctx.editStamps, stamps);

    WriteChapterBox orphan = row(addOutline(u"无"_s));
    // Stores the row with the pid field missing altogether, which is not the same as a pid of 0:
    // the row before had 0 and needed no repair.
    putWithout(orphan, {"pid"});
    stamps = ctx.editStamps;
    must(WriteChapterDao::resetPid());
    EXPECT_EQ(ctx.editStamps, stamps + 1);
    // Both rows are now found at the top level, so the repair wrote a pid of 0.
    EXPECT_EQ(must(WriteChapterDao::getAllGang(1, 0)).size(), 2);
}

TEST_F(WriteChapterDaoTest, DeleteOfBookBlocksEveryRemovedRow)
{
    const qint64 a = addChapter(u"甲"_s, 7, 1);
    const qint64 o = addOutline(u"乙"_s, 1);
    const qint64 other = addChapter(u"丙"_s, 8, 2);
    // Chapters and outline rows of the book go alike, and each leaves its own delete record. The
    // chapter of book 2 shows that the removal is bound to the book id.
    must(WriteChapterDao::deleteOfBook(1));
    EXPECT_FALSE(must(WriteChapterDao::exist(a)));
    EXPECT_FALSE(must(WriteChapterDao::exist(o)));
    EXPECT_TRUE(must(WriteChapterDao::exist(other)));
    EXPECT_EQ(deleteRecordsFor(a), 1);
    EXPECT_EQ(deleteRecordsFor(o), 1);
}

// An empty list must not stamp, otherwise the store would count as changed since the last backup
// with nothing new in it.
TEST_F(WriteChapterDaoTest, PutAllOfNothingWritesNothingAndDoesNotStamp)
{
    const int stamps = ctx.editStamps;
    must(WriteChapterDao::putAll({}));
    must(WriteJuanDao::putAll({}));
    must(WriteBookDao::putAll({}));
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(WriteChapterDaoTest, RobustnessAFailedBatchMoveLeavesEverythingAsItWas)
{
    const qint64 a = addChapter(u"甲"_s);
    must(WriteChapterHistoryDao::addHistory(1, a, u"甲"_s, u"旧文"_s, 0, 0));
    QList<WriteChapterBox> batch{row(a), row(addChapter(u"乙"_s))};
    failWritesTo("WriteChapterBox");   // the history moves first, then the chapters fail
    const int stamps = ctx.editStamps;
    // The history versions have already moved to book 2 when the chapter write fails. Finding them
    // back in book 1 shows that both steps share one transaction.
    EXPECT_FALSE(WriteChapterDao::batchMoveToJuan(batch, 2, 8).ok());
    EXPECT_EQ(row(a).bookId, 1);
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(a)).first().bookId, 1);
    EXPECT_EQ(ctx.editStamps, stamps);
}

// The edit stamp says the store holds something the last backup lacks, so it is written only for
// writes that were committed, and once per outermost transaction however often the work asked.
TEST_F(WriteChapterDaoTest, aRolledBackTransactionLeavesTheEditStampAlone)
{
    using platform::Status;
    const qint64 a = addChapter(u"甲"_s);
    const qint64 b = addChapter(u"乙"_s);
    const auto fail = [] { return Status::failure(u"后面一步失败"_s); };
    // Saves both chapters with the edit flag, each asking for the stamp.
    const auto saveBoth = [&]() -> Status {
        for (qint64 id : {a, b}) {
            WriteChapterBox r = row(id);
            r.name += u"改"_s;
            TRY(WriteChapterDao::update(&r, true));
        }
        return Status::success();
    };
    const auto saveThenFail = [&]() -> Status {
        TRY(saveBoth());
        return fail();
    };
    // `ok` and `saved` are separate because an outer transaction can succeed although the saves
    // inside it were undone.
    struct Case {
        const char* what;
        std::function<Status()> run;
        bool ok;
        bool saved;
        int stamps;
    };
    const Case cases[] = {
        {"nominal: outside a transaction each save stamps at once", saveBoth, true, true, 2},
        {"nominal: inside one transaction the saves stamp once, at its commit",
         [&] { return dao::inTransaction(saveBoth); }, true, true, 1},
        {"nominal: a committed nested level stamps once, at the outermost commit",
         [&] { return dao::inTransaction([&] { return dao::inTransaction(saveBoth); }); }, true, true, 1},
        {"robustness: the transaction fails after the saves", [&] { return dao::inTransaction(saveThenFail); },
         false, false, 0},
        {"robustness: a committed nested level inside an outer one that fails afterwards",
         [&] {
             return dao::inTransaction([&]() -> Status {
                 TRY(dao::inTransaction(saveBoth));
                 return fail();
             });
         },
         false, false, 0},
        {"robustness: a nested level that failed, inside an outer one that goes on and commits",
         [&] {
             return dao::inTransaction([&]() -> Status {
                 const Status inner = dao::inTransaction(saveThenFail);
                 // The inner failure is swallowed so that the outer level commits. Should the
                 // inner level succeed unexpectedly, the outer one fails and the case with it. The
                 // stamps asked for by the undone level must not come out at the outer commit.
                 return inner.ok() ? fail() : Status::success();
             });
         },
         true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WriteChapterBox before = row(a);
        const int stamps = ctx.editStamps;
        EXPECT_EQ(c.run().ok(), c.ok);
        // Compared with the name just before the run, since earlier cases have already appended to
        // it.
        EXPECT_EQ(row(a).name != before.name, c.saved);
        EXPECT_EQ(row(a).version, before.version + (c.saved ? 1 : 0));
        EXPECT_EQ(ctx.editStamps, stamps + c.stamps);
    }
}

TEST_F(WriteChapterDaoTest, theStampWaitsUntilTheTransactionCommitted)
{
    WriteChapterBox r = row(addChapter(u"甲"_s));
    const int stamps = ctx.editStamps;
    // Starts at -1, a count that cannot occur, so a transaction body that did not run would fail
    // the check.
    int stampsInside = -1;
    must(dao::inTransaction([&]() -> platform::Status {
        TRY(WriteChapterDao::update(&r, true));
        stampsInside = ctx.editStamps;
        return platform::Status::success();
    }));
    EXPECT_EQ(stampsInside, stamps) << "no stamp while the write can still be undone";
    EXPECT_EQ(ctx.editStamps, stamps + 1);
}

TEST_F(WriteChapterDaoTest, aPurgeOfTheBinRolledBackByItsCallerDoesNotStamp)
{
    const qint64 a = addChapter(u"甲"_s);
    must(WriteChapterDao::moveToTrash(a));
    const int stamps = ctx.editStamps;
    // The purge itself goes through and the failure comes from the caller afterwards. Its
    // deletions and its stamp must both be undone, so the chapter is still stored and the counter
    // has not moved.
    EXPECT_FALSE(dao::inTransaction([]() -> platform::Status {
                     TRY(WriteChapterDao::deleteAllTrashGangOrNot(false));
                     return platform::Status::failure(u"下一种记录删除失败"_s);
                 }).ok());
    EXPECT_TRUE(must(WriteChapterDao::getChapterById(a)).has_value());
    EXPECT_EQ(ctx.editStamps, stamps);
}

} // namespace
