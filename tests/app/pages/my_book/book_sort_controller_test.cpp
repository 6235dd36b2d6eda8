/*
 * Tests reordering one level of the shelf through BookSortController, against the stored
 * WriteBookBox rows. A test creates books and categories with the fixture's helpers, opens a
 * controller on the level's pid, calls swap with indexes into the shown list, and compares the
 * controller's records with what the DAO returns. The records must exist before open, because
 * start lists the level. Changes made through the DAO after that have to survive the drag.
 */
#include "app/pages/my_book/book_sort_controller.h"

#include "app/pages/my_book/my_book_controller.h"
#include "shelf_store_fixture.h"

namespace {

class BookSortControllerTest : public ShelfStoreTest {
protected:
    std::unique_ptr<BookSortController> open(qint64 pid = 0)
    {
        auto controller = std::make_unique<BookSortController>(pid);
        controller->start();
        return controller;
    }
    static QStringList names(const BookSortController& c) { return texts(c.state.records, &WriteBookBox::name); }
    QList<qint64> storedIndexes(const QList<qint64>& ids)
    {
        QList<qint64> out;
        for (qint64 id : ids)
            out << stored(id).sortIndex;
        return out;
    }
};

TEST_F(BookSortControllerTest, DragsWithinAGroupRenumberTheLevelAndDragsAcrossTopAreRefused)
{
    struct Row {
        const char* what;
        int from, to;
        QStringList shown;
        bool refused;
    };
    // With T1 and T2 topped, indexes 0 and 1 form one group and 2 and 3 the other. A drag from 1
    // to 2 crosses the border and is refused, while 3 to 2 stays among the untopped books.
    const Row rows[] = {
        {"nominal: T2 before T1", 1, 0, {u"T2"_s, u"T1"_s, u"U1"_s, u"U2"_s}, false},
        {"robustness: T2 onto U1 is refused", 1, 2, {u"T1"_s, u"T2"_s, u"U1"_s, u"U2"_s}, true},
        {"robustness: U2 onto T1 is refused", 3, 0, {u"T1"_s, u"T2"_s, u"U1"_s, u"U2"_s}, true},
        {"nominal: U2 before U1", 3, 2, {u"T1"_s, u"T2"_s, u"U2"_s, u"U1"_s}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A category of its own for each row keeps the level to these four books, so the indexes 0
        // to 3 hold in every round.
        const qint64 level = category(QString::fromUtf8(row.what));
        const QList<qint64> ids{book(u"T1"_s, level), book(u"T2"_s, level), book(u"U1"_s, level), book(u"U2"_s, level)};
        setTop(ids[0]);
        setTop(ids[1]);
        // Moves the clock past the setup, so an updateTime equal to the clock afterwards can only
        // come from the drag.
        ctx.advanceMillis(1000);
        auto controller = open(level);
        ASSERT_EQ(names(*controller), (QStringList{u"T1"_s, u"T2"_s, u"U1"_s, u"U2"_s}));
        const QList<qint64> before = storedIndexes(ids);
        // Tells a new toast from the one an earlier refused row left, which has the same text.
        const auto earlierToast = RvToast::lastToast();

        controller->swap(row.from, row.to);
        EXPECT_EQ(names(*controller), row.shown);
        if (row.refused) {
            EXPECT_NE(RvToast::lastToast(), earlierToast);
            EXPECT_EQ(toastText(), BookSortController::kCannotCrossTop);
            EXPECT_EQ(storedIndexes(ids), before) << "a refused drag stores nothing";
            continue;
        }
        // The whole level, topped and untopped together, is numbered in the order shown.
        for (int i = 0; i < 4; ++i) {
            const WriteBookBox& shown = controller->state.records.at(i);
            EXPECT_EQ(stored(shown.id).sortIndex, i) << shown.name.toStdString();
            EXPECT_EQ(stored(shown.id).updateTime, ctx.currentTimeMillis());
        }
        // The shelf shows the same order.
        EXPECT_EQ(texts(must(WriteBookDao::getAllWithPid(level)), &WriteBookBox::name), row.shown);
    }
}

TEST_F(BookSortControllerTest, DraggingTheFirstToTheEndShiftsTheOthersForward)
{
    for (const QString& name : {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s})
        book(name);
    auto controller = open();
    // swap moves one row and closes the gap instead of exchanging two: 0 to 3 on 甲乙丙丁 gives 乙丙丁甲,
    // not 丁乙丙甲.
    controller->swap(0, 3);
    EXPECT_EQ(names(*controller), (QStringList{u"乙"_s, u"丙"_s, u"丁"_s, u"甲"_s}));
    EXPECT_EQ(texts(must(WriteBookDao::getAllWithPid(0)), &WriteBookBox::name), names(*controller));
}

TEST_F(BookSortControllerTest, ACategoryBadgeCountsAsOnTheShelf)
{
    const qint64 outer = category(u"外"_s);
    const qint64 inner = category(u"内"_s, outer);
    book(u"a"_s, outer);
    book(u"b"_s, inner);
    // Three nested levels hold one book each. The outermost badge counts a, b and c, which gives
    // 3; the two inner categories do not count themselves.
    book(u"c"_s, category(u"更深"_s, inner));
    auto controller = open();
    MyBookController shelf([](QObject*, auto) {});
    shelf.searchBook();
    ASSERT_EQ(controller->state.records.size(), 1);
    EXPECT_EQ(controller->state.records.first().childBookCount, 3);
    EXPECT_EQ(controller->state.records.first().childBookCount, shelf.state.records.first().childBookCount);
    EXPECT_TRUE(controller->state.coverPath.endsWith(u"cover/"_s));
}

TEST_F(BookSortControllerTest, SavingTheOrderChangesOnlyTheIndexAndNeverRecreatesADeletedRecord)
{
    const qint64 a = book(u"甲"_s);
    const qint64 b = book(u"乙"_s);
    const qint64 c = book(u"丙"_s);
    auto controller = open();
    // Changed and deleted elsewhere after the level was listed (a sync merge, another page).
    WriteBookBox renamed = stored(a);
    renamed.name = u"甲改"_s;
    renamed.label = u"别处"_s;
    must(WriteBookDao::update(&renamed));
    must(WriteBookDao::deleteBook(b));
    ctx.advanceMillis(5000);

    // The controller still lists 甲, 乙, 丙, so 0 to 2 gives 乙, 丙, 甲. 甲 takes place 2 and 丙 place 1,
    // and place 0 goes to the deleted 乙. Writing the listed rows back whole would undo the rename.
    controller->swap(0, 2);
    EXPECT_FALSE(must(WriteBookDao::getBookById(b)).has_value()) << "a deleted record stays deleted";
    const WriteBookBox after = stored(a);
    EXPECT_EQ(after.name, u"甲改"_s);
    EXPECT_EQ(after.label, u"别处"_s);
    EXPECT_EQ(after.sortIndex, 2);
    EXPECT_EQ(after.updateTime, ctx.currentTimeMillis());
    EXPECT_EQ(stored(c).sortIndex, 1);
}

TEST_F(BookSortControllerTest, AFailedSaveIsToldAndTheLevelFollowsTheStore)
{
    book(u"甲"_s);
    book(u"乙"_s);
    auto controller = open();
    // Set only after the books are stored, since the setup writes to the same table.
    failWritesTo("WriteBookBox");
    const auto earlierToast = RvToast::lastToast();
    controller->swap(0, 1);
    EXPECT_NE(RvToast::lastToast(), earlierToast);
    EXPECT_FALSE(toastText().isEmpty());
    EXPECT_EQ(names(*controller), (QStringList{u"甲"_s, u"乙"_s}));
}

} // namespace
