/*
 * Runs the controller of the move page against a store, with no page around it. A test lays out
 * rows through the fixture, starts a controller for one record, walks the categories with addType
 * and goType, then checks either the state or the row that move() left in the store. Rows exist
 * before open(); what changes after it plays the part of a sync or another page. Closing is seen
 * through closeRequested.
 */
#include "app/pages/my_book/move_book_to_controller.h"

#include "shelf_store_fixture.h"

#include <QSignalSpy>

namespace {

class MoveBookToControllerTest : public ShelfStoreTest {
protected:
    std::unique_ptr<MoveBookToController> open(qint64 bookId)
    {
        // Handed over already started, so a test can read state.categories at once, without
        // running an event loop.
        auto controller = std::make_unique<MoveBookToController>(bookId);
        controller->start();
        return controller;
    }
    static QStringList offered(const MoveBookToController& c) { return texts(c.state.categories, &WriteBookBox::name); }
};

TEST_F(MoveBookToControllerTest, ACategoryBeingMovedIsNeverOfferedAtAnyLevel)
{
    // At the top, 外 and 顶层另一个 can be chosen. Inside 外 lie 被移动, 旁边 and a book, of which 旁边 alone
    // may be offered: the first is the record itself, the last no category.
    const qint64 outer = category(u"外"_s);
    const qint64 moved = category(u"被移动"_s, outer);
    category(u"被移动之下"_s, moved);
    const qint64 sibling = category(u"旁边"_s, outer);
    book(u"书不算分类"_s, outer);
    category(u"顶层另一个"_s);

    auto controller = open(moved);
    EXPECT_EQ(offered(*controller), (QStringList{u"外"_s, u"顶层另一个"_s}));
    // The walk begins at the top, not at 外 where the record lies now.
    EXPECT_EQ(controller->state.toName(), u"全部作品"_s);
    controller->addType(u"外"_s, outer);
    EXPECT_EQ(offered(*controller), QStringList{u"旁边"_s}) << "neither the record nor books";
    EXPECT_EQ(controller->state.toName(), u"外"_s);
    controller->addType(u"旁边"_s, sibling);
    EXPECT_TRUE(offered(*controller).isEmpty());
    // The argument is an index into the path, not an id: 0 cuts the path back to its first entry,
    // the top level with id 0.
    controller->goType(0);
    EXPECT_EQ(controller->state.targetId, 0);
    EXPECT_EQ(controller->state.path.size(), 1);
}

TEST_F(MoveBookToControllerTest, MovingStoresOnlyTheParentAndTheTimeThenCloses)
{
    struct Row {
        const char* what;
        bool enterTarget; // else the check button is pressed at the top
        bool startInside; // the record already lies in the target
    };
    const Row rows[] = {
        {"nominal: into a category", true, false},
        {"nominal: without entering a category, to the top", false, false},
        {"edge: into the category it already is in", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const qint64 target = category(u"目标"_s);
        // In the last row pid is the same before and after, so there the new updateTime is what
        // shows that the move was stored.
        const qint64 id = book(u"书"_s, row.startInside ? target : category(u"原处"_s));
        auto controller = open(id);
        // Changed elsewhere while the page was open.
        WriteBookBox meanwhile = stored(id);
        meanwhile.name = u"别处改名"_s;
        must(WriteBookDao::update(&meanwhile));
        const qint64 sortIndex = stored(id).sortIndex;
        // Seven seconds on, an updateTime equal to the clock can only come from move(), not from
        // the insert or the rename.
        ctx.advanceMillis(7000);
        if (row.enterTarget)
            controller->addType(u"目标"_s, target);

        QSignalSpy closed(controller.get(), &MoveBookToController::closeRequested);
        controller->move();
        EXPECT_EQ(closed.size(), 1);
        const WriteBookBox after = stored(id);
        EXPECT_EQ(after.pid, row.enterTarget ? target : 0);
        EXPECT_EQ(after.updateTime, ctx.currentTimeMillis());
        EXPECT_EQ(after.name, u"别处改名"_s);
        EXPECT_EQ(after.sortIndex, sortIndex) << "the index goes along unchanged";
        must(WriteBookDao::deleteBook(target));
    }
}

TEST_F(MoveBookToControllerTest, ARecordDeletedMeanwhileIsNotStoredAgainAndThePageCloses)
{
    const qint64 target = category(u"目标"_s);
    const qint64 id = book(u"书"_s);
    auto controller = open(id);
    controller->addType(u"目标"_s, target);
    // Deleted after the walk, so the controller still holds the id and a target when move() runs.
    must(WriteBookDao::deleteBook(id));
    QSignalSpy closed(controller.get(), &MoveBookToController::closeRequested);
    controller->move();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(must(WriteBookDao::getBookById(id)).has_value());
}

TEST_F(MoveBookToControllerTest, AMoveIntoItselfAfterASyncIsRefusedAndThePageStays)
{
    const qint64 moved = category(u"被移动"_s);
    const qint64 target = category(u"目标"_s);
    auto controller = open(moved);
    controller->addType(u"目标"_s, target);
    // Meanwhile a sync puts the target inside the category being moved.
    WriteBookBox synced = stored(target);
    // Storing the move now would make a loop: 目标 lies in 被移动, which would lie in 目标, and neither
    // could be reached from the top.
    synced.pid = moved;
    must(WriteBookDao::update(&synced));
    const WriteBookBox before = stored(moved);

    QSignalSpy closed(controller.get(), &MoveBookToController::closeRequested);
    // Kept for comparison, so that a toast shown earlier can't pass for the refusal.
    const auto earlierToast = RvToast::lastToast();
    controller->move();
    EXPECT_EQ(closed.size(), 0);
    EXPECT_NE(RvToast::lastToast(), earlierToast);
    EXPECT_EQ(toastText(), WriteBookDao::kCannotMoveIntoItself);
    EXPECT_EQ(stored(moved).pid, before.pid);
    EXPECT_EQ(stored(moved).updateTime, before.updateTime);
}

} // namespace
