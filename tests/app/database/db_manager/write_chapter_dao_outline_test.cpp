/*
 * Covers the outline part of the chapter table, where items and folders form a tree through pid,
 * along with the searches and the recycle bins that outline items share with chapters. Flags tell
 * the rows apart: isGang marks outline rows, isType folders and isDelete trashed rows. Most tests
 * build a small tree with add(), run one DAO call and read the rows again by id, since stored rows
 * matter more than the boxes passed in. Repeated concerns are that a row keeps a reachable parent,
 * that histories follow their row, and that a cycle in the tree does not trap a walk.
 */
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "dao_test_fixture.h"

namespace {

class WriteChapterOutlineTest : public DaoTest {
protected:
    // By default this makes an outline item at the top level of the book. Pass gang = false for a
    // chapter and folder = true for a folder.
    qint64 add(const QString& name, qint64 bookId, qint64 pid = 0, bool folder = false, bool gang = true,
               const QString& content = QString())
    {
        // The clock moves before each row, so rows made one after another get different creation
        // times and ids.
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        // Chapters go to volume 7, for which no volume row is stored; these tests do not need one.
        // Outline rows carry -1 instead.
        must(WriteChapterDao::addChapter(bookId, gang ? -1 : 7, id, pid, gang, folder, name, content));
        return id;
    }
    // A removed row gives a default box, so use getChapterById directly to check that a row is
    // gone.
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
    // The two items and the sub-folder make 3. The trashed row is left out, and the item with the
    // wrong book id counts because the link to the folder is its pid.
    EXPECT_EQ(top.first().childCount, 3);

    const QList<WriteChapterBox> inside = must(WriteChapterDao::getAllGang(1, folder));
    ASSERT_EQ(inside.size(), 3);
    for (const WriteChapterBox& r : inside) {
        EXPECT_EQ(r.bookId, 1);
        // Listing a folder also writes: a child with another book id gets the book of the listing,
        // in the returned box and in the stored row alike.
        EXPECT_EQ(row(r.id).bookId, 1);
    }
}

TEST_F(WriteChapterOutlineTest, AFolderListedWithoutTextRepairsABookWithoutLosingTheText)
{
    const qint64 folder = add(u"文件夹"_s, 1, 0, true);
    const qint64 stray = add(u"二"_s, 2, folder, false, true, u"　　正文"_s);
    // The boxes of this listing have no text. If the repair wrote such a box back whole, it would
    // wipe the stored content, so it must change the book id and nothing else.
    const QList<WriteChapterBox> inside = must(WriteChapterDao::getAllGang(1, folder, WriteChapterDao::Text::Without));
    ASSERT_EQ(inside.size(), 1);
    EXPECT_TRUE(inside.first().content.isEmpty());
    EXPECT_EQ(inside.first().childCount, 0);
    EXPECT_EQ(row(stray).bookId, 1);
    EXPECT_EQ(row(stray).content, u"　　正文"_s);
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
    // Children keep their folder as parent. Only their book id has to follow, so the tree below
    // the moved folder stays as it was.
    EXPECT_EQ(row(a).pid, folder);
    EXPECT_EQ(row(b).bookId, 2);
    // A trashed child is not carried along and keeps its old book, although its parent is now in
    // book 2.
    EXPECT_EQ(row(trashed).bookId, 1);
    // Histories store a book id of their own, so it has to change together with the row's.
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(a)).first().bookId, 2);
    // A move to another book does not raise the version of the folder, unlike the lift-up in the
    // folder delete test below.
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
    // The case with the grandchild also names another book, so the cycle check must hold across
    // books too. The last case is refused because the row is a chapter and not part of the
    // outline.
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
        // These moves are dropped without an error, where WriteBookDao::update reports one for a
        // category. Callers learn nothing from the status, so the test compares stamps and the
        // stored place.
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
    // Written directly, because a move into a folder's own child would be ignored.
    ASSERT_TRUE(box<WriteChapterBox>().put(rowA).ok());
    WriteChapterBox r = row(a);
    // Collecting the contents goes from A to B and back to A. The walk must visit each folder
    // once, and both still end up in book 2.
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
    // The search fills in the book name for display. An outline row has no volume, so that name
    // stays unset and is not empty text.
    EXPECT_FALSE(found.first().juanName.has_value());
}

TEST_F(WriteChapterOutlineTest, ChapterSearchCanLeaveTitlesOut)
{
    const qint64 book = addBook(u"书"_s);
    add(u"名字里有龙"_s, book, 0, false, false, u"正文"_s);
    add(u"第2章"_s, book, 0, false, false, u"龙出现了"_s);
    // One chapter has the word in its title and the other in its content, so 2 with titles and 1
    // without.
    EXPECT_EQ(must(WriteChapterDao::searchChapterWithBookId(u"龙"_s, book)).size(), 2);
    const QList<WriteChapterBox> contentOnly = must(WriteChapterDao::searchChapterWithBookId(u"龙"_s, book, false));
    ASSERT_EQ(contentOnly.size(), 1);
    EXPECT_EQ(contentOnly.first().name, u"第2章"_s);
    // An empty search text gives no results; it does not match every chapter.
    EXPECT_TRUE(must(WriteChapterDao::searchChapterGlobal(QString())).isEmpty());
}

TEST_F(WriteChapterOutlineTest, SearchLeavesOutRowsOfAMissingBookWithoutRemovingThem)
{
    const qint64 book = addBook(u"书"_s);
    add(u"第1章"_s, book, 0, false, false, u"关键"_s);
    const qint64 orphan = add(u"第2章"_s, 424242, 0, false, false, u"关键"_s);
    // Book id 0 means that the chapter belongs to no book. It is still found, under a fixed label,
    // while a book id without a stored book hides the row.
    const qint64 unlinked = add(u"第3章"_s, 0, 0, false, false, u"关键"_s);
    const QList<WriteChapterBox> found = must(WriteChapterDao::searchChapterGlobal(u"关键"_s));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].bookName, u"书"_s);
    EXPECT_EQ(found[1].id, unlinked);
    EXPECT_EQ(found[1].bookName, u"未关联作品"_s);
    EXPECT_TRUE(must(WriteChapterDao::exist(orphan)));
    // Searching hides the row but does not clean up: it stays stored and leaves no delete record.
    EXPECT_EQ(deleteRecordsFor(orphan), 0);
}

TEST_F(WriteChapterOutlineTest, OutlineBinListsTrashedItemsNewestFirstAndNeverFolders)
{
    const qint64 book = addBook(u"书"_s);
    const qint64 first = add(u"先"_s, book);
    const qint64 second = add(u"后"_s, book);
    const qint64 folder = add(u"文件夹"_s, book, 0, true);
    const qint64 chapter = add(u"章"_s, book, 0, false, false);
    // Ten milliseconds between the calls give each row its own delete time, which the newest-first
    // order needs.
    for (qint64 id : {first, second, folder, chapter}) {
        ctx.advanceMillis(10);
        must(WriteChapterDao::moveToTrash(id));
    }
    const QList<WriteChapterBox> bin = must(WriteChapterDao::getTrashGangOrNot(QString(), true));
    // Of four trashed rows this bin shows two: the folder is left out, and the chapter belongs to
    // the bin asked for with false.
    ASSERT_EQ(bin.size(), 2);
    EXPECT_EQ(bin[0].id, second);
    EXPECT_EQ(bin[1].id, first);
    EXPECT_EQ(bin[0].bookName, u"书"_s);
    EXPECT_EQ(must(WriteChapterDao::getTrashGangOrNot(u"先"_s, true)).size(), 1);
    EXPECT_EQ(must(WriteChapterDao::getTrashGangOrNot(QString(), false)).size(), 1);
}

TEST_F(WriteChapterOutlineTest, TheBinsListHoldsTheRowsOfTheFullReadInItsOrderWithOnlyWhatItsCardsShow)
{
    const qint64 book = addBook(u"书"_s);
    QList<qint64> ids;
    // Even numbers become outline items and odd ones chapters, so each bin gets three of the six
    // rows.
    for (int i = 0; i < 6; ++i) {
        const bool gang = i % 2 == 0;
        ids.append(add((gang ? u"纲%1"_s : u"章%1"_s).arg(i), book, 0, false, gang, u"城南的雨%1夜"_s.arg(i)));
    }
    const qint64 live = add(u"章 留下"_s, book, 0, false, false, u"城南的雨"_s);
    for (qint64 id : ids) {
        ctx.advanceMillis(10);
        must(WriteChapterDao::moveToTrash(id));
    }
    // Two trashed at the same time: the list keeps the full read's order of ties too.
    ctx.advanceMillis(10);
    must(WriteChapterDao::moveToTrash(add(u"章 同时"_s, book, 0, false, false, u"雨"_s)));
    must(WriteChapterDao::moveToTrash(add(u"章 同时二"_s, book, 0, false, false, u"雨"_s)));

    struct Case {
        QString text;
        bool gang;
    };
    // The cases cover no filter, text found in the content, text found in a name and text found
    // nowhere. For example, 雨3 stands only in the content of chapter 3, whose own name does not
    // hold it.
    for (const Case& c : {Case{QString(), false}, Case{QString(), true}, Case{u"雨3"_s, false}, Case{u"雨"_s, true},
                          Case{u"章 同"_s, false}, Case{u"无此字"_s, false}}) {
        const QList<WriteChapterBox> full = must(WriteChapterDao::getTrashGangOrNot(c.text, c.gang));
        const QList<WriteChapterBox> listed = must(WriteChapterDao::getTrashList(c.text, c.gang));
        // Stops the case here if the sizes differ, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(listed.size(), full.size()) << c.text.toStdString() << c.gang;
        for (int i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].id, full[i].id) << i;
            EXPECT_EQ(listed[i].name, full[i].name) << i;
            EXPECT_EQ(listed[i].charCount, full[i].charCount) << i;
            EXPECT_EQ(listed[i].textCount, full[i].textCount) << i;
            EXPECT_EQ(listed[i].deleteTime, full[i].deleteTime) << i;
            // The content is left empty while the counts still match the full read, so the counts
            // must not be worked out from this text.
            EXPECT_TRUE(listed[i].content.isEmpty()) << "the cards read their previews apart";
            EXPECT_TRUE(
                std::none_of(listed.begin(), listed.end(), [live](const WriteChapterBox& r) { return r.id == live; }));
        }
    }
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
    // Emptying the bin removes the row for good, so its history goes too and a delete record is
    // left for its id.
    EXPECT_EQ(deleteRecordsFor(item), 1);
    EXPECT_TRUE(must(WriteChapterDao::exist(chapter)));

    must(WriteChapterDao::deleteAllTrashGangOrNot(false));
    const int stamps = ctx.editStamps;
    must(WriteChapterDao::deleteAllTrashGangOrNot(false));   // already empty
    // Emptying a bin that holds nothing still stamps once.
    EXPECT_EQ(ctx.editStamps, stamps + 1);
}

TEST_F(WriteChapterOutlineTest, FolderTargetsLeaveOutTheMovedRow)
{
    const qint64 a = add(u"A"_s, 1, 0, true);
    add(u"B"_s, 1, 0, true);
    add(u"项"_s, 1);
    // The last argument is the row about to be moved. It is left out so that a folder is not
    // offered as its own target; the plain item is missing because it is no folder.
    const QList<WriteChapterBox> targets = must(WriteChapterDao::getAllGangType(1, 0, a));
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets.first().name, u"B"_s);
}

} // namespace

namespace {

// Every outline row whose parent is neither the top (0) nor a stored outline folder.
QList<qint64> orphans()
{
    QList<qint64> out;
    for (const WriteChapterBox& r : must(WriteChapterDao::getAllChapterAndGang())) {
        if (!r.isGang || r.pid == 0)
            continue;
        const auto parent = must(WriteChapterDao::getChapterById(r.pid));
        // A parent that exists but is not a folder counts as missing too, since its children could
        // not be opened from it.
        if (!parent || !parent->isType)
            out << r.id;
    }
    return out;
}

TEST_F(WriteChapterOutlineTest, DeletingAFolderLeavesNoRowUnderAFolderThatIsGone)
{
    struct Case {
        const char* name;
        WriteChapterDao::FolderRows rows;
    };
    const Case cases[] = {
        {"lift up: the rows join the parent after its rows", WriteChapterDao::FolderRows::LiftUp},
        {"delete with: items to the bin under the parent, sub-folders for good", WriteChapterDao::FolderRows::DeleteWith},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own book, so what the first delete leaves behind does not mix with
        // the listing of the second.
        const qint64 book = addBook(u"书"_s);
        const qint64 parent = add(u"上级"_s, book, 0, true);
        const qint64 before = add(u"上级里原有"_s, book, parent);
        const qint64 folder = add(u"文件夹"_s, book, parent, true);
        const qint64 a = add(u"甲"_s, book, folder);
        const qint64 sub = add(u"子文件夹"_s, book, folder, true);
        const qint64 deep = add(u"孙"_s, book, sub);
        const qint64 binned = add(u"废"_s, book, folder);
        must(WriteChapterDao::moveToTrash(binned));
        must(WriteChapterHistoryDao::addHistory(book, a, u"甲"_s, u"旧"_s, 0, 0));
        // Moves the clock past the time when the binned row was trashed, so the delete time
        // checked below can only come from the folder delete.
        ctx.advanceMillis(5);
        const qint64 stamps = ctx.editStamps;

        must(WriteChapterDao::deleteGangType(folder, c.rows));

        EXPECT_FALSE(must(WriteChapterDao::getChapterById(folder)));
        EXPECT_EQ(deleteRecordsFor(folder), 1);
        EXPECT_TRUE(orphans().isEmpty()) << "no row under a folder that is gone";
        EXPECT_GT(ctx.editStamps, stamps);
        if (c.rows == WriteChapterDao::FolderRows::LiftUp) {
            // The lifted rows follow the one that was already there and keep their order among
            // themselves. The binned row moves up as well but does not appear in this listing.
            const QList<WriteChapterBox> level = must(WriteChapterDao::getAllGang(book, parent));
            EXPECT_EQ(texts(level, &WriteChapterBox::name), (QStringList{u"上级里原有"_s, u"甲"_s, u"子文件夹"_s}));
            EXPECT_EQ(row(a).version, 1) << "a new place is a new version";
            EXPECT_EQ(row(deep).pid, sub) << "rows deeper down stay in their folder";
            EXPECT_EQ(row(binned).pid, parent) << "a binned row is restored where its folder stood";
            EXPECT_TRUE(row(binned).isDelete);
            EXPECT_EQ(must(WriteChapterHistoryDao::getAll(a)).size(), 1);
        } else {
            EXPECT_EQ(texts(must(WriteChapterDao::getAllGang(book, parent)), &WriteChapterBox::name),
                      QStringList{u"上级里原有"_s});
            // The item from the sub-folder skips two levels, because its own folder is removed as
            // well. All three need a parent that still exists, or restoring them would put them
            // where no listing reaches.
            for (qint64 item : {a, deep, binned}) {
                EXPECT_TRUE(row(item).isDelete);
                EXPECT_EQ(row(item).pid, parent);
            }
            EXPECT_EQ(row(a).deleteTime, ctx.currentTimeMillis());
            EXPECT_FALSE(must(WriteChapterDao::getChapterById(sub)));
            // The sub-folder is not put in the bin, where folders are not listed, but removed with
            // a delete record of its own.
            EXPECT_EQ(deleteRecordsFor(sub), 1);
            EXPECT_EQ(must(WriteChapterHistoryDao::getAll(a)).size(), 1) << "a binned item keeps its history";
        }
        EXPECT_EQ(row(before).pid, parent);
    }
}

TEST_F(WriteChapterOutlineTest, AFolderDeleteThatFailsPartWayChangesNothing)
{
    const qint64 book = addBook(u"书"_s);
    const qint64 folder = add(u"文件夹"_s, book, 0, true);
    const qint64 a = add(u"甲"_s, book, folder);
    add(u"子文件夹"_s, book, folder, true);
    // A copy of the whole table, so the comparison after the failure catches any changed row and
    // not just those named in the test.
    const auto before = allRows<WriteChapterBox>();
    // The folder's own removal fails after its rows were written.
    failWritesWhere("WriteChapterBox", "$ROW.id = " + QByteArray::number(folder));
    EXPECT_FALSE(WriteChapterDao::deleteGangType(folder, WriteChapterDao::FolderRows::DeleteWith).ok());
    // By then the item was in the bin and the sub-folder gone. Both must be back, so all the steps
    // have to succeed or be undone together.
    EXPECT_EQ(allRows<WriteChapterBox>(), before);
    EXPECT_FALSE(row(a).isDelete);
}

TEST_F(WriteChapterOutlineTest, OnlyAStoredOutlineFolderIsDeletedAsAFolder)
{
    const qint64 book = addBook(u"书"_s);
    const qint64 item = add(u"大纲"_s, book);
    const qint64 chapter = add(u"第1章"_s, book, 0, false, false);
    const auto before = allRows<WriteChapterBox>();
    // An outline item, a chapter and an unknown id are passed over without an error. The cast
    // gives the list elements one type, which the braced list in a range loop requires.
    for (qint64 id : {item, chapter, qint64(424242)})
        must(WriteChapterDao::deleteGangType(id, WriteChapterDao::FolderRows::DeleteWith));
    EXPECT_EQ(allRows<WriteChapterBox>(), before);
}

TEST_F(WriteChapterOutlineTest, ASubtreeListsEveryDepthParentsFirstAndSurvivesACycle)
{
    const qint64 book = addBook(u"书"_s);
    const qint64 folder = add(u"文件夹"_s, book, 0, true);
    const qint64 sub = add(u"子"_s, book, folder, true);
    const qint64 deep = add(u"孙"_s, book, sub);
    const qint64 binned = add(u"废"_s, book, folder);
    must(WriteChapterDao::moveToTrash(binned));
    QList<qint64> ids;
    for (const WriteChapterBox& r : must(WriteChapterDao::getGangSubtree(folder)))
        ids << r.id;
    // The order goes level by level: first the folder's own children, sub and binned, then deep
    // from the level below. Trashed rows are included and the folder itself is not.
    EXPECT_EQ(ids, (QList<qint64>{sub, binned, deep}));
    // A cycle from sync: the folder below its own child.
    WriteChapterBox top = row(folder);
    top.pid = sub;
    // putAll stores the row as given and makes no check for a loop, so it can build what a move
    // would ignore.
    must(WriteChapterDao::putAll({top}));
    // The folder is now also a child of sub, but it is the start of the walk and is not listed
    // again, so the same three rows remain.
    EXPECT_EQ(must(WriteChapterDao::getGangSubtree(folder)).size(), 3);
}

} // namespace
