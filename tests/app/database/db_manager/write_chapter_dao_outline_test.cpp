#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "dao_test_fixture.h"

namespace {

class WriteChapterOutlineTest : public DaoTest {
protected:
    qint64 add(const QString& name, qint64 bookId, qint64 pid = 0, bool folder = false, bool gang = true,
               const QString& content = QString())
    {
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(bookId, gang ? -1 : 7, id, pid, gang, folder, name, content));
        return id;
    }
    WriteChapterBox row(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }
    qint64 addBook(const QString& name)
    {
        return must(WriteBookDao::importBook(name, 0));
    }
};

TEST_F(WriteChapterOutlineTest, FolderListingCountsLiveChildrenAndRepairsTheirBook)
{
    const qint64 folder = add(u"文件夹"_s, 1, 0, true);
    add(u"一"_s, 1, folder);
    add(u"二"_s, 2, folder);   // carries another book id
    must(WriteChapterDao::moveToTrash(add(u"废"_s, 1, folder)));
    add(u"子文件夹"_s, 1, folder, true);

    const QList<WriteChapterBox> top = must(WriteChapterDao::getAllGang(1, 0));
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top.first().childCount, 3);

    const QList<WriteChapterBox> inside = must(WriteChapterDao::getAllGang(1, folder));
    ASSERT_EQ(inside.size(), 3);
    for (const WriteChapterBox& r : inside) {
        EXPECT_EQ(r.bookId, 1);
        EXPECT_EQ(row(r.id).bookId, 1);
    }
}

TEST_F(WriteChapterOutlineTest, MovingAFolderToAnotherBookTakesItsLiveContents)
{
    const qint64 folder = add(u"文件夹"_s, 1, 0, true);
    const qint64 a = add(u"一"_s, 1, folder);
    const qint64 b = add(u"二"_s, 1, folder);
    const qint64 trashed = add(u"废"_s, 1, folder);
    must(WriteChapterDao::moveToTrash(trashed));
    must(WriteChapterHistoryDao::addHistory(1, a, u"一"_s, u"旧"_s, 0, 0));

    WriteChapterBox r = row(folder);
    must(WriteChapterDao::moveGangToType(r, 2, 0));
    EXPECT_EQ(row(folder).bookId, 2);
    EXPECT_EQ(row(a).bookId, 2);
    EXPECT_EQ(row(a).pid, folder);
    EXPECT_EQ(row(b).bookId, 2);
    EXPECT_EQ(row(trashed).bookId, 1);
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(a)).first().bookId, 2);
    EXPECT_EQ(row(folder).version, 0);
}

TEST_F(WriteChapterOutlineTest, MovesThatWouldChangeNothingOrMakeACycleAreIgnored)
{
    const qint64 folder = add(u"文件夹"_s, 1, 0, true);
    const qint64 sub = add(u"子"_s, 1, folder, true);
    const qint64 subsub = add(u"孙"_s, 1, sub, true);
    const qint64 chapter = add(u"第1章"_s, 1, 0, false, false);
    struct Case {
        const char* name;
        qint64 id;
        qint64 bookId;
        qint64 pid;
    };
    const Case cases[] = {
        {"into itself", folder, 1, folder},
        {"where it already is", sub, 1, folder},
        {"into its child", folder, 1, sub},
        {"into its grandchild", folder, 2, subsub},
        {"a chapter", chapter, 2, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int stamps = ctx.editStamps;
        const WriteChapterBox before = row(tc.id);
        WriteChapterBox r = before;
        must(WriteChapterDao::moveGangToType(r, tc.bookId, tc.pid));
        EXPECT_EQ(ctx.editStamps, stamps);
        EXPECT_EQ(row(tc.id).pid, before.pid);
        EXPECT_EQ(row(tc.id).bookId, before.bookId);
    }
}

TEST_F(WriteChapterOutlineTest, RobustnessFolderCycleFromSyncDoesNotHangAMove)
{
    const qint64 a = add(u"A"_s, 1, 0, true);
    const qint64 b = add(u"B"_s, 1, a, true);
    WriteChapterBox rowA = row(a);
    rowA.pid = b;   // another device closed the loop
    ASSERT_TRUE(box<WriteChapterBox>().put(rowA).ok());
    WriteChapterBox r = row(a);
    must(WriteChapterDao::moveGangToType(r, 2, 0));
    EXPECT_EQ(row(a).bookId, 2);
    EXPECT_EQ(row(b).bookId, 2);
}

TEST_F(WriteChapterOutlineTest, OutlineSearchMatchesCaseExactlyAndGlobalSearchIgnoresIt)
{
    const qint64 book = addBook(u"书"_s);
    add(u"ABC"_s, book);
    EXPECT_TRUE(must(WriteChapterDao::getAllGangSearch(book, u"abc"_s)).isEmpty());
    EXPECT_EQ(must(WriteChapterDao::getAllGangSearch(book, u"ABC"_s)).size(), 1);
    const QList<WriteChapterBox> found = must(WriteChapterDao::searchGangGlobal(u"abc"_s));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().bookName, u"书"_s);
    EXPECT_FALSE(found.first().juanName.has_value());
}

TEST_F(WriteChapterOutlineTest, ChapterSearchCanLeaveTitlesOut)
{
    const qint64 book = addBook(u"书"_s);
    add(u"名字里有龙"_s, book, 0, false, false, u"正文"_s);
    add(u"第2章"_s, book, 0, false, false, u"龙出现了"_s);
    EXPECT_EQ(must(WriteChapterDao::searchChapterWithBookId(u"龙"_s, book)).size(), 2);
    const QList<WriteChapterBox> contentOnly = must(WriteChapterDao::searchChapterWithBookId(u"龙"_s, book, false));
    ASSERT_EQ(contentOnly.size(), 1);
    EXPECT_EQ(contentOnly.first().name, u"第2章"_s);
    EXPECT_TRUE(must(WriteChapterDao::searchChapterGlobal(QString())).isEmpty());
}

TEST_F(WriteChapterOutlineTest, SearchLeavesOutRowsOfAMissingBookWithoutRemovingThem)
{
    const qint64 book = addBook(u"书"_s);
    add(u"第1章"_s, book, 0, false, false, u"关键"_s);
    const qint64 orphan = add(u"第2章"_s, 424242, 0, false, false, u"关键"_s);
    const qint64 unlinked = add(u"第3章"_s, 0, 0, false, false, u"关键"_s);
    const QList<WriteChapterBox> found = must(WriteChapterDao::searchChapterGlobal(u"关键"_s));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].bookName, u"书"_s);
    EXPECT_EQ(found[1].id, unlinked);
    EXPECT_EQ(found[1].bookName, u"未关联作品"_s);
    EXPECT_TRUE(must(WriteChapterDao::exist(orphan)));
    EXPECT_EQ(deleteRecordsFor(orphan), 0);
}

TEST_F(WriteChapterOutlineTest, OutlineBinListsTrashedItemsNewestFirstAndNeverFolders)
{
    const qint64 book = addBook(u"书"_s);
    const qint64 first = add(u"先"_s, book);
    const qint64 second = add(u"后"_s, book);
    const qint64 folder = add(u"文件夹"_s, book, 0, true);
    const qint64 chapter = add(u"章"_s, book, 0, false, false);
    for (qint64 id : {first, second, folder, chapter}) {
        ctx.advanceMillis(10);
        must(WriteChapterDao::moveToTrash(id));
    }
    const QList<WriteChapterBox> bin = must(WriteChapterDao::getTrashGangOrNot(QString(), true));
    ASSERT_EQ(bin.size(), 2);
    EXPECT_EQ(bin[0].id, second);
    EXPECT_EQ(bin[1].id, first);
    EXPECT_EQ(bin[0].bookName, u"书"_s);
    EXPECT_EQ(must(WriteChapterDao::getTrashGangOrNot(u"先"_s, true)).size(), 1);
    EXPECT_EQ(must(WriteChapterDao::getTrashGangOrNot(QString(), false)).size(), 1);
}

TEST_F(WriteChapterOutlineTest, EmptyingABinRemovesRowsWithHistoryAndRecords)
{
    const qint64 item = add(u"项"_s, 1);
    must(WriteChapterHistoryDao::addHistory(1, item, u"项"_s, u"文"_s, 0, 0));
    must(WriteChapterDao::moveToTrash(item));
    const qint64 chapter = add(u"章"_s, 1, 0, false, false);
    must(WriteChapterDao::moveToTrash(chapter));

    must(WriteChapterDao::deleteAllTrashGangOrNot(true));
    EXPECT_FALSE(must(WriteChapterDao::exist(item)));
    EXPECT_TRUE(must(WriteChapterHistoryDao::getAll(item)).isEmpty());
    EXPECT_EQ(deleteRecordsFor(item), 1);
    EXPECT_TRUE(must(WriteChapterDao::exist(chapter)));

    must(WriteChapterDao::deleteAllTrashGangOrNot(false));
    const int stamps = ctx.editStamps;
    must(WriteChapterDao::deleteAllTrashGangOrNot(false));   // already empty
    EXPECT_EQ(ctx.editStamps, stamps + 1);
}

TEST_F(WriteChapterOutlineTest, FolderTargetsLeaveOutTheMovedRow)
{
    const qint64 a = add(u"A"_s, 1, 0, true);
    add(u"B"_s, 1, 0, true);
    add(u"项"_s, 1);
    const QList<WriteChapterBox> targets = must(WriteChapterDao::getAllGangType(1, 0, a));
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets.first().name, u"B"_s);
}

} // namespace
