/*
 * Checks reordering by drag at three levels: the drag state without widgets, the flow layout as a
 * plain function, and the widget driven by mouse, keyboard and accessibility actions. In the
 * widget a long press starts a drag, hovers move the slot, and the end of the drag hands a from
 * and to pair to the callback. The wrap does not reorder its items for good: the owner applies the
 * move to its own list and passes that back through setChildren. WrapFixture plays the owner and
 * records the reported moves.
 */
#include "lumenkit/widgets/wrap/reorderable_wrap_drag.h"
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"
#include "support/wait_until.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Move = std::optional<std::pair<int, int>>;
using Moves = std::vector<std::pair<int, int>>;

TEST(ReorderableWrapDragTest, HoversMoveTheSlotAndTheEndReportsOnce)
{
    // data is the item the drag carries, index the item under the pointer, and before tells which
    // half of it is hovered. A hover whose data is not the dragged item is refused, as with 7
    // while 0 is dragged.
    struct Hover {
        int data, index;
        bool before;
        bool accepted;
        bool animationEndsAfter; // the 200 ms slot animation completes after this hover
    };
    struct Row {
        const char* what;
        int items, dragged;
        std::vector<Hover> hovers;
        // Position to item index: {1, 2, 0, 3} means that item 0 is shown in the third place.
        QList<int> shown; // display order before the end
        // The target is the final position, not a gap between items, and a drag that ends in its
        // starting slot gives nullopt.
        Move reported;
    };
    // In the fifth row A already stands right before B, so hovering B's before half would change
    // nothing and is refused. In the sixth the way back is refused while the slot still moves, so
    // A stays second and (0, 1) is reported. In the seventh the slot has settled, the way back is
    // taken and nothing is reported. In the last row the hover on item 4 is accepted during the
    // animation, waits for it to end, and then takes A to position 4.
    const std::vector<Row> rows = {
        {"A onto the after half of C: B C A D", 4, 0, {{0, 2, false, true, true}}, {1, 2, 0, 3}, std::make_pair(0, 2)},
        {"D onto the before half of A", 4, 3, {{3, 0, true, true, true}}, {3, 0, 1, 2}, std::make_pair(3, 0)},
        {"no hover reports nothing", 4, 1, {}, {0, 1, 2, 3}, std::nullopt},
        {"another wrap's item moves nothing", 4, 0, {{7, 2, false, false, true}}, {0, 1, 2, 3}, std::nullopt},
        {"the half that keeps the slot is refused", 4, 0, {{0, 1, true, false, true}}, {0, 1, 2, 3}, std::nullopt},
        {"back and forth while the slot moves is held",
         5,
         0,
         {{0, 1, false, true, false}, {0, 1, true, false, false}},
         {1, 0, 2, 3, 4},
         std::make_pair(0, 1)},
        {"after the slot settled the same hover is taken",
         5,
         0,
         {{0, 1, false, true, true}, {0, 1, true, true, true}},
         {0, 1, 2, 3, 4},
         std::nullopt},
        {"a far hover during the slot animation is carried out after it",
         6,
         0,
         {{0, 1, false, true, false}, {0, 4, false, true, true}},
         {1, 2, 3, 4, 0, 5},
         std::make_pair(0, 4)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ReorderableWrapDrag drag;
        drag.resize(row.items);
        drag.start(row.dragged);
        for (const Hover& h : row.hovers) {
            EXPECT_EQ(drag.willAccept(h.data, h.index, h.before), h.accepted) << "hover on " << h.index;
            // A loop, because completing one animation can start another for a hover that was
            // waiting.
            if (h.animationEndsAfter)
                while (drag.slotAnimationRunning())
                    drag.slotAnimationCompleted();
        }
        while (drag.slotAnimationRunning())
            drag.slotAnimationCompleted();
        // Read before end(), which closes the drag.
        EXPECT_EQ(drag.displayToIndex(), row.shown);
        EXPECT_EQ(drag.end(), row.reported);
        EXPECT_FALSE(drag.isDragging());
        EXPECT_EQ(drag.currentDisplayIndex(), -1);
    }
}

TEST(ReorderableWrapDragTest, ResizingKeepsTheDragWhileItsItemRemains)
{
    ReorderableWrapDrag drag;
    drag.resize(4);
    drag.start(1);
    // Item 1 exists among 4 and among 6 items, so the drag goes on. With one item left, index 1 is
    // out of range and the drag is dropped.
    drag.resize(6);
    EXPECT_TRUE(drag.isDragging());
    EXPECT_EQ(drag.displayToIndex().size(), 6);
    drag.resize(1);
    EXPECT_FALSE(drag.isDragging()) << "the dragged item is gone";
}

TEST(RvWrapFlowTest, ItemsFlowInRunsAlignedAsAsked)
{
    // The second item is lower than the others, so the check of the tops below can tell top
    // alignment from centring within a run.
    const QList<QSize> sizes{{60, 30}, {60, 20}, {60, 30}, {60, 30}};
    struct Row {
        const char* what;
        int width;
        RvWrapAlignment alignment;
        QList<int> xs;
        QList<int> runs;
    };
    // Three items need 3 * 60 + 2 * 10 = 200, which just fits a width of 200, and a fourth would
    // need 270. The first run is then full and alignment moves only the last item: to 200 - 60 =
    // 140 at the end, or (200 - 60) / 2 = 70 when centred. At a width of 50 no item fits, yet each
    // still gets a run of its own, starting at 0.
    const std::vector<Row> rows = {
        {"one run", 300, RvWrapAlignment::start, {0, 70, 140, 210}, {0, 0, 0, 0}},
        {"two runs", 200, RvWrapAlignment::start, {0, 70, 140, 0}, {0, 0, 0, 1}},
        {"runs at the end", 200, RvWrapAlignment::end, {0, 70, 140, 140}, {0, 0, 0, 1}},
        {"centred", 200, RvWrapAlignment::center, {0, 70, 140, 70}, {0, 0, 0, 1}},
        {"an item wider than the run stands alone", 50, RvWrapAlignment::start, {0, 0, 0, 0}, {0, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const rv_wrap_flow::Flow flow = rv_wrap_flow::layout(sizes, row.width, 10, 8, row.alignment);
        QList<int> xs;
        for (const QRect& r : flow.rects)
            xs.append(r.x());
        EXPECT_EQ(xs, row.xs);
        EXPECT_EQ(flow.runs, row.runs);
        // In the narrowest row the first two items are in different runs, where their tops differ.
        if (flow.runs.at(0) == flow.runs.at(1))
            EXPECT_EQ(flow.rects.at(1).y(), flow.rects.at(0).y()) << "items of one run share their top";
    }
}

// Items A B C D, 60 × 30, in a wrap 300 wide.
struct WrapFixture {
    // Declared before the wrap, so it is destroyed after it. The callback writes here through
    // this, so a fixture must stay where it was built.
    Moves moves;
    QList<QWidget*> items;
    std::unique_ptr<RvReorderableWrap> wrap;

    explicit WrapFixture(int count = 4)
    {
        for (int i = 0; i < count; ++i) {
            // Created without a parent. The wrap puts each item into a cell widget, which a later
            // test reaches through parentWidget().
            auto* item = new QLabel(QString(QChar(u'A' + i)));
            item->setFixedSize(60, 30);
            items.append(item);
        }
        wrap = std::make_unique<RvReorderableWrap>(
            items, [this](int from, int to) { moves.emplace_back(from, to); }, QMargins(0, 0, 0, 0), 10, 8);
        wrap->resize(300, 200);
        wrap->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wrap.get()));
    }
    QPoint centreOf(int index) const { return wrap->itemRect(index).center(); }
    // Leaves the button down, so the caller has to end the drag with a release or Esc. Returns
    // false if no drag has begun within 3000 ms.
    bool longPress(int index)
    {
        QTest::mousePress(wrap->viewport(), Qt::LeftButton, {}, centreOf(index));
        return waitUntil([&] { return wrap->dragState().isDragging(); }, 3000);
    }
};

TEST(RvReorderableWrapTest, ALongPressDragReportsTheSlotTheItemWasShownIn)
{
    struct Row {
        const char* what;
        QPoint releaseOffset; // beyond the after half of C
        bool escape;
        Moves expected;
    };
    const std::vector<Row> rows = {
        {"dropped on C's after half", {0, 0}, false, {{0, 2}}},
        {"dropped outside every item", {0, 150}, false, {{0, 2}}},
        {"cancelled with Esc", {0, 0}, true, {{0, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WrapFixture f;
        ASSERT_TRUE(f.longPress(0));
        // 15 pixels right of the centre is still inside the 60 pixel wide item and clearly on its
        // after half.
        const QPoint afterHalfOfC = f.wrap->itemRect(2).center() + QPoint(15, 0);
        QTest::mouseMove(f.wrap->viewport(), afterHalfOfC);
        EXPECT_EQ(f.wrap->dragState().currentDisplayIndex(), 2);
        // With the 150 pixel offset the pointer drops below the single run and hovers no item. The
        // slot must stay where the last hover put it.
        QTest::mouseMove(f.wrap->viewport(), afterHalfOfC + row.releaseOffset);
        // Esc ends the drag just as a drop does: the slot last shown is reported, and the item is
        // not put back.
        if (row.escape)
            QTest::keyClick(f.wrap.get(), Qt::Key_Escape);
        else
            QTest::mouseRelease(f.wrap->viewport(), Qt::LeftButton, {}, afterHalfOfC + row.releaseOffset);
        EXPECT_EQ(f.moves, row.expected);
        EXPECT_FALSE(f.wrap->dragState().isDragging());
    }
}

TEST(RvReorderableWrapTest, APressReleasedOrMovedBeforeTheLongPressReportsNothing)
{
    WrapFixture f;
    QTest::mousePress(f.wrap->viewport(), Qt::LeftButton, {}, f.centreOf(1));
    QTest::mouseRelease(f.wrap->viewport(), Qt::LeftButton, {}, f.centreOf(1));
    // The second half does start a drag, but without a hover the slot never leaves its origin. The
    // one check below covers both presses.
    ASSERT_TRUE(f.longPress(1));
    QTest::mouseRelease(f.wrap->viewport(), Qt::LeftButton, {}, f.centreOf(1));
    EXPECT_TRUE(f.moves.empty()) << "a long press released without moving";
}

TEST(RvReorderableWrapTest, TheOwnerAppliesTheMoveAndTheWrapShowsTheNewOrder)
{
    WrapFixture f;
    ASSERT_TRUE(f.longPress(0));
    const QPoint target = f.wrap->itemRect(2).center() + QPoint(15, 0);
    QTest::mouseMove(f.wrap->viewport(), target);
    QTest::mouseRelease(f.wrap->viewport(), Qt::LeftButton, {}, target);
    ASSERT_EQ(f.moves, (Moves{{0, 2}}));
    // QList::move takes the reported pair as it is, since both count the target as the final
    // index.
    f.items.move(0, 2);
    f.wrap->setChildren(f.items);
    QStringList shown;
    for (int i = 0; i < f.wrap->count(); ++i)
        shown << static_cast<QLabel*>(f.wrap->itemAt(i))->text();
    EXPECT_EQ(shown, (QStringList{"B", "C", "A", "D"}));
    EXPECT_LT(f.wrap->itemRect(0).x(), f.wrap->itemRect(2).x());
}

TEST(RvReorderableWrapTest, MoveActionsReachTheAccessibilityInterface)
{
    struct Row {
        const char* what;
        int item;
        QString action;
        Moves expected;
    };
    const std::vector<Row> rows = {
        {"move after on the second to last", 2, QStringLiteral("向右移"), {{2, 3}}},
        {"move to the end", 1, QStringLiteral("移至末尾"), {{1, 3}}},
        {"move to the start", 2, QStringLiteral("移至开头"), {{2, 0}}},
        {"move before", 1, QStringLiteral("向左移"), {{1, 0}}},
        {"the first item cannot move left", 0, QStringLiteral("向左移"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WrapFixture f;
        // The actions belong to the cell around the item, not to the label itself.
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(f.items.at(row.item)->parentWidget());
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->actionInterface(), nullptr);
        // Actions are run by their localised name. For the first item the move to the left has no
        // target, so nothing is reported.
        cell->actionInterface()->doAction(row.action);
        EXPECT_EQ(f.moves, row.expected);
    }
}

TEST(RvReorderableWrapTest, AWrapRebuiltWithOtherItemsKeepsWorking)
{
    WrapFixture f;
    QList<QWidget*> more = f.items;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QLabel(QStringLiteral("新%1").arg(i));
        item->setFixedSize(60, 30);
        more.append(item);
    }
    f.wrap->setChildren(more);
    EXPECT_EQ(f.wrap->count(), 7);
    // Four items take 4 * 60 + 3 * 10 = 270 of the 300, and a fifth would need 340, so it opens
    // the second run.
    EXPECT_EQ(f.wrap->runIndexes(), (QList<int>{0, 0, 0, 0, 1, 1, 1}));
    f.wrap->setChildren(more.mid(0, 2));
    EXPECT_EQ(f.wrap->count(), 2);
    // With two items left the end is index 1, which shows that the target comes from the present
    // count and not from the earlier seven.
    f.wrap->moveToEnd(0);
    EXPECT_EQ(f.moves, (Moves{{0, 1}}));
}

} // namespace
