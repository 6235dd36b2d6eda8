/*
 * Checks the life of books and categories, which share one table and differ by isType: creating,
 * listing, counting, moving and deleting them. Adding a book also builds its outline rows, volume,
 * first chapter and card type, and deleting one runs down the same tables, so many tests look at
 * several DAOs after one call. Rows that the DAO would refuse or would not produce, such as a
 * cycle or a missing parent value, are written directly with box<T>().put or putWithout. Failure
 * tests block writes to one table and expect the whole operation to be undone.
 */
#include "app/database/db_manager/card_type_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/database/tables/card_box.h"
#include "app/database/tables/card_type_box.h"
#include "app/database/tables/fu_bi_box.h"
#include "dao_test_fixture.h"

namespace {

class WriteBookDaoTest : public DaoTest {
protected:
    qint64 addCategory(const QString& name, qint64 pid = 0) { return must(WriteBookDao::addBookType(name, pid)); }
    // importBook stores a book without a default volume, unlike addBook. Tests use it where the
    // default content would get in the way.
    qint64 importBook(const QString& name, qint64 pid = 0) { return must(WriteBookDao::importBook(name, pid)); }
    // A missing row comes back as a default box and not as a failure, so a test that needs the row
    // to exist must check a value that a default box would not have.
    WriteBookBox book(qint64 id) { return must(WriteBookDao::getBookById(id)).value_or(WriteBookBox{}); }
};

TEST_F(WriteBookDaoTest, AddBookCreatesItsDefaultContentWithConsecutiveIds)
{
    // Set to another name first, so that the check at the end shows the new book's author
    // replacing it.
    ctx.defaultAuthor = QStringLiteral("旧作者");
    const int stampsBefore = ctx.editStamps;
    ASSERT_TRUE(must(WriteBookDao::addBook(u"长夜"_s, u"林晚"_s, u"cover.png"_s, u"玄幻"_s, u"简介"_s, 0)));

    const QList<WriteBookBox> books = must(WriteBookDao::getAll(false));
    ASSERT_EQ(books.size(), 1);
    const WriteBookBox b = books.first();
    EXPECT_EQ(b.name, u"长夜"_s);
    EXPECT_EQ(b.author, u"林晚"_s);
    EXPECT_EQ(b.updateTime, 0);
    EXPECT_FALSE(b.isType);
    EXPECT_EQ(b.sortIndex, 0);
    // The value is unset, which is different from a stored 0.
    EXPECT_FALSE(b.lastAddJuanNum.has_value());

    QList<WriteChapterBox> rows = must(WriteChapterDao::getAllChapterAndGang());
    // The checks below go by creation order, so the rows are sorted by id and do not depend on the
    // order of the listing.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& c) { return a.id < c.id; });
    ASSERT_EQ(rows.size(), 5);
    const QList<WriteJuanBox> juans = must(WriteJuanDao::getOnlyJuan(b.id));
    ASSERT_EQ(juans.size(), 1);
    // The first outline row gives the base t. Outline rows take t to t + 3, the volume t + 4 and
    // the first chapter t + 5, so the chapter rows alone show a gap where the volume sits.
    const qint64 t = rows.first().id;
    const QStringList outline{u"作品设定"_s, u"作品大纲"_s, u"角色设定"_s, u"灵感记录"_s};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].id, t + i);
        EXPECT_EQ(rows[i].name, outline[i]);
        EXPECT_TRUE(rows[i].isGang);
        EXPECT_FALSE(rows[i].isType);
        // Outline rows belong to no volume and carry -1 in its place.
        EXPECT_EQ(rows[i].juanId, -1);
        EXPECT_EQ(rows[i].sortIndex, i);
        EXPECT_EQ(rows[i].content, u"\u3000\u3000"_s);
        // The content is the two indent characters, so the cursor stands behind them at 2.
        EXPECT_EQ(rows[i].lastSelection, 2);
    }
    EXPECT_EQ(juans.first().id, t + 4);
    EXPECT_EQ(juans.first().name, u"默认分卷"_s);
    EXPECT_EQ(rows[4].id, t + 5);
    EXPECT_EQ(rows[4].name, u"第1章"_s);
    EXPECT_EQ(rows[4].juanId, t + 4);
    EXPECT_FALSE(rows[4].isGang);
    EXPECT_GT(t, b.id);

    const QList<CardTypeBox> types = must(box<CardTypeBox>().getAll());
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.first().name, u"角色"_s);
    EXPECT_EQ(types.first().bookId, b.id);
    EXPECT_EQ(types.first().sortIndex, 0);

    EXPECT_EQ(ctx.defaultAuthor, u"林晚"_s);
    const WriteDayRecordBox today = must(WriteDayRecordDao::getTodayBox());
    EXPECT_EQ(today.createBookCount, 1);
    EXPECT_EQ(today.createJuanCount, 1);
    // Outline rows count as chapters in the day record: four of them plus the first chapter make
    // 5. The volume is counted apart.
    EXPECT_EQ(today.createChapterCount, 5);
    EXPECT_GT(ctx.editStamps, stampsBefore);
}

TEST_F(WriteBookDaoTest, AddBookWithIndentOffLeavesTheDefaultRowsEmpty)
{
    ctx.formatIndent = false;
    ASSERT_TRUE(must(WriteBookDao::addBook(u"书"_s, u""_s, u""_s, u""_s, u""_s, 0)));
    for (const WriteChapterBox& row : must(WriteChapterDao::getAllChapterAndGang())) {
        // QString treats a null and an empty string as equal, so this accepts either.
        EXPECT_EQ(row.content, QString());
        EXPECT_EQ(row.lastSelection, 0);
        EXPECT_EQ(row.charCount, 0);
    }
}

TEST_F(WriteBookDaoTest, NewRowsCountEveryRowOfTheirLevel)
{
    const qint64 category = addCategory(u"分类"_s);
    importBook(u"甲"_s, category);
    addCategory(u"子分类"_s, category);
    ASSERT_TRUE(must(WriteBookDao::addBook(u"乙"_s, u""_s, u""_s, u""_s, u""_s, category)));
    const QList<WriteBookBox> level = must(WriteBookDao::getAllWithPid(category));
    ASSERT_EQ(level.size(), 3);
    EXPECT_EQ(level.last().name, u"乙"_s);
    // The level held one book and one category before, so the new row gets index 2. Counting books
    // alone would give 1 and clash with the sub-category.
    EXPECT_EQ(level.last().sortIndex, 2);

    // The top level counts the category and the new row.
    EXPECT_EQ(book(importBook(u"丙"_s)).sortIndex, 1);
}

TEST_F(WriteBookDaoTest, CategoryTakesTheDefaultAuthorAndCreatesNothingElse)
{
    ctx.defaultAuthor = u"默认"_s;
    const qint64 id = addCategory(u"分类"_s);
    const WriteBookBox row = book(id);
    EXPECT_TRUE(row.isType);
    EXPECT_EQ(row.author, u"默认"_s);
    // A category has no cover value at all, not an empty one.
    EXPECT_FALSE(row.picUrl.has_value());
    EXPECT_TRUE(must(WriteChapterDao::getAllChapterAndGang()).isEmpty());
    // Adding a category does not even create a day record, so categories leave the writing
    // statistics alone.
    EXPECT_EQ(must(WriteDayRecordDao::getAll()).size(), 0);
}

TEST_F(WriteBookDaoTest, RowsWithoutParentOrWithAGoneParentAreListedAtTheTopOnly)
{
    const qint64 category = addCategory(u"分类"_s);
    importBook(u"顶层"_s);
    importBook(u"里面"_s, category);
    WriteBookBox orphan;
    orphan.id = ctx.nanoTime();
    orphan.name = u"无父"_s;
    putWithout(orphan, {"pid"});
    WriteBookBox lost;
    lost.id = 77; // far from the clock-made ids of the other rows
    lost.name = u"父已删"_s;
    lost.pid = 424242;
    // Parent 424242 is no stored row. Such a book has to show up at the top, or it could not be
    // reached from any level.
    ASSERT_TRUE(box<WriteBookBox>().put(lost).ok());
    const qint64 inside = addCategory(u"子分类"_s, category);

    // Both sides are sorted, so these checks are about which rows are listed and not about their
    // order.
    const auto names = [](const QList<WriteBookBox>& rows) {
        QStringList out = texts(rows, &WriteBookBox::name);
        out.sort();
        return out;
    };
    QStringList top{u"分类"_s, u"顶层"_s, u"无父"_s, u"父已删"_s};
    top.sort();
    EXPECT_EQ(names(must(WriteBookDao::search(QString(), 0))), top);
    EXPECT_EQ(names(must(WriteBookDao::getAllWithPid(0))), top);
    QStringList level{u"里面"_s, u"子分类"_s};
    level.sort();
    EXPECT_EQ(names(must(WriteBookDao::search(QString(), category))), level);
    EXPECT_EQ(names(must(WriteBookDao::getAllWithPid(category))), level);
    // getAllType keeps to categories, so the book on the same level is missing from the result.
    EXPECT_EQ(names(must(WriteBookDao::getAllType(0, category))), QStringList{u"子分类"_s});
    EXPECT_TRUE(must(WriteBookDao::getAllType(0, inside)).isEmpty());
}

TEST_F(WriteBookDaoTest, StartUpStoresPidZeroForRowsWithoutOneAndKeepsTheirUpdateTime)
{
    WriteBookBox orphan;
    orphan.id = ctx.nanoTime();
    orphan.name = u"无父"_s;
    // A value no clock reading here would give, so a repair that wrote the row like a normal edit
    // would show.
    orphan.updateTime = 1234;
    putWithout(orphan, {"pid"});
    // Makes sure the parent is really stored as null; otherwise there would be nothing to repair
    // and the checks after it would prove little.
    ASSERT_EQ(must(box<WriteBookBox>().query(WriteBookBox_::pid.isNull()).count()), 1);

    must(WriteBookDao::resetUnsetPid());
    EXPECT_EQ(must(box<WriteBookBox>().query(WriteBookBox_::pid.isNull()).count()), 0);
    EXPECT_EQ(book(orphan.id).pid, 0);
    // The 1234 also proves that the row was found, since book() would return a default box for a
    // missing one.
    EXPECT_EQ(book(orphan.id).updateTime, 1234);
}

TEST_F(WriteBookDaoTest, SearchWithTextFindsBooksOfEveryLevelIgnoringCase)
{
    const qint64 category = addCategory(u"Dragon 分类"_s);
    importBook(u"dragon tales"_s, category);
    const qint64 tagged = importBook(u"别的"_s);
    WriteBookBox row = book(tagged);
    row.label = u"DRAGON"_s;
    must(WriteBookDao::update(&row));

    QStringList names;
    // One hit matches by name inside a category, the other by its label alone. The category has
    // the word in its name and is still left out, and level 0 does not narrow a search that has
    // text.
    for (const WriteBookBox& found : must(WriteBookDao::search(u"Dragon"_s, 0)))
        names << found.name;
    names.sort();
    QStringList expected{u"dragon tales"_s, u"别的"_s};
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_F(WriteBookDaoTest, CategoryCountsItsChildrenAndTheBooksBelowIt)
{
    const qint64 category = addCategory(u"分类"_s);
    importBook(u"一"_s, category);
    const qint64 sub = addCategory(u"子"_s, category);
    importBook(u"二"_s, sub);
    importBook(u"三"_s, sub);

    const QList<WriteBookBox> top = must(WriteBookDao::search(QString(), 0));
    ASSERT_EQ(top.size(), 1);
    // Direct children are one book and one sub-category, so 2. The book count goes through all
    // levels and skips categories: one book here plus two in the sub-category make 3.
    EXPECT_EQ(top.first().childCount, 2);
    EXPECT_EQ(top.first().childBookCount, 3);
}

TEST_F(WriteBookDaoTest, RobustnessCategoryCycleFromSyncIsCountedOnce)
{
    const qint64 a = addCategory(u"A"_s);
    const qint64 b = addCategory(u"B"_s, a);
    importBook(u"书"_s, b);
    // Another device made A a child of B: the stored tree now has a cycle.
    WriteBookBox rowA = book(a);
    rowA.pid = b;
    // Written straight to the table, because WriteBookDao::update refuses a move that closes a
    // loop.
    ASSERT_TRUE(box<WriteBookBox>().put(rowA).ok());
    // The walk goes from A to B and meets A again. It has to stop at a category it has already
    // seen, or it would not end; the one book counts once from either side.
    EXPECT_EQ(must(WriteBookDao::countChildBookQty(a)), 1);
    EXPECT_EQ(must(WriteBookDao::countChildBookQty(b)), 1);
}

TEST_F(WriteBookDaoTest, MovingACategoryIntoItselfOrBelowItIsRefused)
{
    const qint64 a = addCategory(u"A"_s);
    const qint64 b = addCategory(u"B"_s, a);
    const qint64 c = addCategory(u"C"_s, b);
    struct Case {
        const char* name;
        qint64 target;
        bool allowed;
    };
    // The cases share one tree. Each refused move leaves A at the top, so the next case starts
    // from the same state.
    for (const Case& tc : {Case{"into itself", a, false}, Case{"into its child", b, false},
                           Case{"into its grandchild", c, false}, Case{"to the top", 0, true}}) {
        SCOPED_TRACE(tc.name);
        WriteBookBox row = book(a);
        row.pid = tc.target;
        // A refused move is an error status here, so the caller can tell that nothing was stored.
        const platform::Status status = WriteBookDao::update(&row);
        EXPECT_EQ(status.ok(), tc.allowed);
        EXPECT_EQ(book(a).pid, tc.allowed ? tc.target : 0);
    }
    // Moving the grandchild to the top is fine.
    WriteBookBox rowC = book(c);
    rowC.pid = 0;
    EXPECT_TRUE(WriteBookDao::update(&rowC).ok());
}

TEST_F(WriteBookDaoTest, UpdateOfNullDoesNothing)
{
    const int stamps = ctx.editStamps;
    EXPECT_TRUE(WriteBookDao::update(nullptr).ok());
    EXPECT_EQ(ctx.editStamps, stamps);
}

TEST_F(WriteBookDaoTest, ExistPicUrlMatchesCaseExactly)
{
    ASSERT_TRUE(must(WriteBookDao::addBook(u"书"_s, u""_s, u"Cover.png"_s, u""_s, u""_s, 0)));
    EXPECT_TRUE(must(WriteBookDao::existPicUrl(u"Cover.png"_s)));
    // Unlike the book search, this lookup tells upper and lower case apart.
    EXPECT_FALSE(must(WriteBookDao::existPicUrl(u"cover.png"_s)));
}

TEST_F(WriteBookDaoTest, getAllHasJuanGoesByTheStoredVolumesNotAStaleVolumeCount)
{
    // 新书 has its default volume, but its stored count is still 0 (never listed).
    ASSERT_TRUE(must(WriteBookDao::addBook(u"新书"_s, u""_s, u""_s, u""_s, u""_s, 0)));
    // 空书 was counted with a volume that has gone since.
    const qint64 emptied = importBook(u"空书"_s);
    const qint64 gone = must(WriteJuanDao::addJuan(emptied, u"卷"_s));
    // Called for its side effect: listing the volumes stores their number, 1, in the book row.
    // Deleting the volume afterwards does not lower it, which leaves the stale count the test
    // needs.
    must(WriteJuanDao::getAllByBookId(emptied, false));
    must(WriteJuanDao::deleteJuan(gone));
    ASSERT_EQ(must(WriteBookDao::getBookById(emptied))->juanCount, 1) << "the stored count is stale";
    addCategory(u"分类"_s);
    // The book with the stale count 1 is left out and the one with count 0 is listed, so the
    // answer comes from the volume table.
    EXPECT_EQ(texts(must(WriteBookDao::getAllHasJuan()), &WriteBookBox::name), QStringList{u"新书"_s});
}

TEST_F(WriteBookDaoTest, CountAndCountWithTypeAndPid)
{
    const qint64 category = addCategory(u"分类"_s);
    importBook(u"一"_s, category);
    importBook(u"二"_s);
    // Both results are 2 for different reasons: count() takes the two books on any level, while
    // the count for level 0 takes one category and one book.
    EXPECT_EQ(must(WriteBookDao::count()), 2);
    EXPECT_EQ(must(WriteBookDao::countWithTypeAndPid(0)), 2);
    EXPECT_EQ(must(WriteBookDao::countWithTypeAndPid(category)), 1);
}

TEST_F(WriteBookDaoTest, DeleteBookRemovesItsContentWithDeleteRecords)
{
    ASSERT_TRUE(must(WriteBookDao::addBook(u"书"_s, u""_s, u""_s, u""_s, u""_s, 0)));
    const qint64 id = must(WriteBookDao::getAll(false)).first().id;
    // Read before the delete, because the ids are needed afterwards to look up the delete records.
    const QList<WriteChapterBox> rows = must(WriteChapterDao::getAllChapterAndGang());
    must(WriteChapterHistoryDao::addHistory(id, rows.first().id, u"t"_s, u"正文"_s, 0, 0));
    CardBox card;
    card.id = ctx.nanoTime();
    card.bookId = id;
    card.name = u"主角"_s;
    ASSERT_TRUE(box<CardBox>().put(card).ok());
    FuBiBox mark;
    mark.id = ctx.nanoTime();
    mark.bookId = id;
    ASSERT_TRUE(box<FuBiBox>().put(mark).ok());
    const qint64 juanId = must(WriteJuanDao::getOnlyJuan(id)).first().id;
    const qint64 typeId = must(box<CardTypeBox>().getAll()).first().id;

    must(WriteBookDao::deleteBook(id));

    EXPECT_FALSE(must(WriteBookDao::getBookById(id)).has_value());
    EXPECT_TRUE(must(WriteChapterDao::getAllChapterAndGang()).isEmpty());
    EXPECT_TRUE(must(WriteJuanDao::getAll()).isEmpty());
    EXPECT_TRUE(must(WriteChapterHistoryDao::getAll(rows.first().id)).isEmpty());
    EXPECT_TRUE(must(box<CardTypeBox>().getAll()).isEmpty());
    EXPECT_TRUE(must(box<FuBiBox>().getAll()).isEmpty());
    const QList<CardBox> cards = must(box<CardBox>().getAll());
    ASSERT_EQ(cards.size(), 1);
    // Cards are the exception in the cascade: they are flagged as deleted and stay in the table,
    // while the other rows of the book are removed.
    EXPECT_EQ(cards.first().isDelete, 1);

    // The book itself, its histories and its marks each leave a record with the book's id ...
    EXPECT_EQ(deleteRecordsFor(id), 3);
    // ... and every removed row of the book is blocked by its own id.
    for (const WriteChapterBox& row : rows)
        EXPECT_EQ(deleteRecordsFor(row.id), 1) << row.name.toStdString();
    EXPECT_EQ(deleteRecordsFor(juanId), 1);
    EXPECT_EQ(deleteRecordsFor(typeId), 1);
    EXPECT_EQ(deleteRecordsFor(mark.id), 1);
}

TEST_F(WriteBookDaoTest, DeletingAnEmptyCategoryStillWritesThreeRecords)
{
    const qint64 category = addCategory(u"分类"_s);
    must(WriteBookDao::deleteBook(category));
    // The records for the row, its histories and its marks are written without regard to whether
    // any histories or marks existed.
    EXPECT_EQ(deleteRecordsFor(category), 3);
}

TEST_F(WriteBookDaoTest, RobustnessAFailedDeleteKeepsTheWholeBook)
{
    ASSERT_TRUE(must(WriteBookDao::addBook(u"书"_s, u""_s, u""_s, u""_s, u""_s, 0)));
    const qint64 id = must(WriteBookDao::getAll(false)).first().id;
    CardBox card;
    card.id = ctx.nanoTime();
    card.bookId = id;
    ASSERT_TRUE(box<CardBox>().put(card).ok());
    // Blocked after the card is stored, since the block would refuse that write too.
    failWritesTo("CardBox");   // the last step of the cascade fails
    EXPECT_FALSE(WriteBookDao::deleteBook(id).ok());
    EXPECT_TRUE(must(WriteBookDao::getBookById(id)).has_value());
    // The chapters were removed before the failing step, so finding all five again, four outline
    // rows and one chapter, means that the delete is undone as a whole. The delete records must
    // vanish with it, or they would block rows that still exist.
    EXPECT_EQ(must(WriteChapterDao::getAllChapterAndGang()).size(), 5);
    EXPECT_EQ(must(WriteJuanDao::getAll()).size(), 1);
    EXPECT_EQ(must(box<CardTypeBox>().getAll()).size(), 1);
    EXPECT_EQ(deleteRecordsFor(id), 0);
}

TEST_F(WriteBookDaoTest, RobustnessAFailedNewBookLeavesNothingBehind)
{
    failWritesTo("CardTypeBox");   // the book's last default row cannot be stored
    EXPECT_FALSE(WriteBookDao::addBook(u"书"_s, u"作者"_s, u""_s, u""_s, u""_s, 0).ok());
    EXPECT_TRUE(must(WriteBookDao::getAll(false)).isEmpty());
    EXPECT_TRUE(must(WriteChapterDao::getAllChapterAndGang()).isEmpty());
    EXPECT_TRUE(must(WriteJuanDao::getAll()).isEmpty());
    // The default author may change only once the book is stored, because it is a setting of the
    // context and not one of the book's rows.
    EXPECT_NE(ctx.defaultAuthor, u"作者"_s);
}

} // namespace
