// The mind-map page's controller on a fresh store: node saves 100 ms after a change and at once
// when the page closes or the tree reloads, soft deletion of subtrees, restoring from the recycle
// bin into a category, deleting for good, and the tree as indented text.
#include "app/pages/com_service/mind_map/mind_map_controller.h"
#include "mind_map_test_support.h"

#include "app/pages/com_service/mind_map/mind_map_tree.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dialog/rv_list_dialog.h"
#include "lumenkit/widgets/dialog/rv_msg_dialog.h"
#include "lumenkit/widgets/dialog/rv_reason_dialog.h"
#include "support/wait_until.h"

#include <QClipboard>
#include <QLabel>
#include <QGuiApplication>
#include <QTimer>

namespace {

// Runs the controller on a stored map in which the root holds A and D, A holds B and B holds C.
// open() gives a controller with its tree loaded; the tests change nodes in state.root and read
// the rows back with stored() to see what has reached the database. Between the two lie the
// waiting saves, which delaySaveNode adds and a timer, refreshData or dispose carries out.
// Restoring and deleting for good report their end through closePage, which the tests set
// beforehand. labelsOf collects a dialog's texts so that its title can be checked.
QStringList labelsOf(QWidget* widget)
{
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The chain A, B, C gives a subtree three levels deep, and D on the left is the node that changes
// to it must leave alone.
class MindMapControllerTest : public MindMapStoreTest {
protected:
    void SetUp() override
    {
        MindMapStoreTest::SetUp();
        map = addMap(u"大纲"_s);
        // A parent is stored before its child, because the child is added with the parent's id.
        a = addNode(map, map.rootNodeId, u"A"_s);
        b = addNode(map, a.id, u"B"_s);
        c = addNode(map, b.id, u"C"_s);
        d = addNode(map, map.rootNodeId, u"D"_s, u"left"_s);
    }
    std::unique_ptr<MindMapController> open(bool fromTrash = false)
    {
        // The map is read from the store again, so a controller opened after a removal gets the
        // current row and not the copy in map. start() is left to the tests, since it may bring up
        // the help dialog.
        auto controller = std::make_unique<MindMapController>(must(dao::box<MindMapBox>().get(map.id)), fromTrash);
        controller->refreshData(false);
        return controller;
    }

    // Copies from the time of the set-up: their ids stay usable, but the current fields have to be
    // read with stored().
    MindMapBox map;
    MindMapNodeBox a, b, c, d;
};

TEST_F(MindMapControllerTest, ANodeIsSavedOneHundredMillisecondsAfterItsChangeInItsStateThen)
{
    auto page = open();
    NodePtr node = find(page->state.root, u"B"_s);
    ASSERT_TRUE(node);
    node->content = u"乙"_s;
    page->delaySaveNode(node, false);
    EXPECT_EQ(stored(b.id)->content, u"B"_s) << "nothing is stored at once";
    const auto timers = page->findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->interval(), 100);
    EXPECT_TRUE(timers[0]->isSingleShot());

    // A later change before the save is in the state the save takes.
    node->content = u"乙二"_s;
    // This moves the fake clock that stamps updateTime; the QTimer runs on real time, so the wait
    // below is still needed.
    ctx.advanceMillis(100);
    ASSERT_TRUE(waitUntil([&] { return page->pendingSaveCount() == 0; }));
    EXPECT_EQ(stored(b.id)->content, u"乙二"_s);
    EXPECT_EQ(stored(b.id)->updateTime, ctx.currentTimeMillis());
    EXPECT_GE(ctx.editStamps, 1) << "the save stamps the edit time, so a backup becomes due";
}

TEST_F(MindMapControllerTest, WaitingSavesAreMadeAtOnceWhenThePageClosesAndNoTimerOutlivesIt)
{
    auto page = open();
    NodePtr nodeA = find(page->state.root, u"A"_s);
    NodePtr nodeB = find(page->state.root, u"B"_s);
    nodeA->content = u"甲"_s;
    nodeB->content = u"乙"_s;
    nodeB->sortIndex = 7;
    // The first save takes A with its children, the second B alone; both are counted although B is
    // in each.
    page->delaySaveNode(nodeA, true);
    page->delaySaveNode(nodeB, false);
    ASSERT_EQ(page->pendingSaveCount(), 2);

    page->start();
    // Nothing waits for the timers here: both saves have to be stored by the time dispose returns.
    page->dispose();
    EXPECT_EQ(page->pendingSaveCount(), 0);
    EXPECT_EQ(stored(a.id)->content, u"甲"_s);
    EXPECT_EQ(stored(b.id)->content, u"乙"_s);
    EXPECT_EQ(stored(b.id)->sortIndex, 7) << "the children of a save with its children are stored with it";
    for (QTimer* timer : page->findChildren<QTimer*>())
        EXPECT_FALSE(timer->isActive());
    page.reset();
    QTest::qWait(150); // any timer left behind would now run into a deleted controller
}

TEST_F(MindMapControllerTest, ReloadingTheTreeStoresTheWaitingSavesFirst)
{
    auto page = open();
    NodePtr node = find(page->state.root, u"C"_s);
    node->content = u"丙"_s;
    page->delaySaveNode(node, false);
    // Reloading replaces the nodes in memory with those read from the store. A change still
    // waiting would be lost with the old tree, so it has to be written first.
    page->refreshData(false);
    EXPECT_EQ(page->pendingSaveCount(), 0);
    EXPECT_EQ(find(page->state.root, u"丙"_s)->id, c.id) << "the reloaded tree holds the change";
}

TEST_F(MindMapControllerTest, EachChangeSchedulesItsOwnSave)
{
    auto page = open();
    NodePtr node = find(page->state.root, u"D"_s);
    page->delaySaveNode(node, false);
    page->delaySaveNode(node, false);
    page->delaySaveNode(nullptr, false);
    // Three calls give two waiting saves: repeated saves of one node are not merged, and a null
    // node is ignored.
    EXPECT_EQ(page->pendingSaveCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return page->pendingSaveCount() == 0; }));
}

TEST_F(MindMapControllerTest, DeletingANodeMarksItsWholeSubtreeAndStoresItAtOnce)
{
    auto page = open();
    // Moves the clock away from the time of the set-up, so that updateTime shows the deletion's
    // own stamp.
    ctx.advanceMillis(5000);
    NodePtr nodeA = find(page->state.root, u"A"_s);
    page->delNode(nodeA);
    page->delNode(nullptr);
    const qint64 now = ctx.currentTimeMillis();
    for (qint64 id : {a.id, b.id, c.id}) {
        EXPECT_EQ(stored(id)->isDelete, 1);
        EXPECT_EQ(stored(id)->updateTime, now);
    }
    EXPECT_EQ(stored(d.id)->isDelete, 0);
    // The tree is built from the store again and leaves out the marked nodes: the root has no
    // indent and D, one level down, has two spaces.
    EXPECT_EQ(MindMapTree::exportMindMapToIndentedText(tree(map).get()), u"大纲\n  D\n"_s);
}

TEST_F(MindMapControllerTest, IndentedTextTakesEveryNodeBeforeItsChildrenWithLineBreaksAsSymbols)
{
    auto page = open();
    // The outer spaces are dropped and the line break becomes a symbol; kept as they are, they
    // would read as a deeper level or as another node. Each level adds two spaces, so C at level
    // three has six.
    find(page->state.root, u"D"_s)->content = u"  第一行\n第二行 "_s;
    EXPECT_EQ(MindMapTree::exportMindMapToIndentedText(page->state.root.get()),
              u"大纲\n  A\n    B\n      C\n  第一行⏎第二行\n"_s);
    EXPECT_EQ(MindMapTree::exportMindMapToIndentedText(nullptr), QString());
    MindMapNodeBox alone{.content = u"独"_s};
    EXPECT_EQ(MindMapTree::exportMindMapToIndentedText(&alone), u"独\n"_s);

    page->copyToTxt();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), MindMapTree::exportMindMapToIndentedText(page->state.root.get()));
    EXPECT_EQ(lastToastText(), u"已复制到剪贴板"_s);
}

TEST_F(MindMapControllerTest, RestoringBringsTheMapAndItsTrashedTreeIntoTheCategoryAndClosesThePage)
{
    // E is already in the trash before the map is removed, which shows that restoring also brings
    // back nodes trashed on their own.
    const MindMapNodeBox trashed = addNode(map, d.id, u"E"_s, u"left"_s, 1);
    must(MindMapDao::remove(map));
    const qint64 other = must(WriteBookDao::importBook(u"另一本"_s, 0));
    const qint64 otherType = must(MindMapTypeDao::add(u"别处"_s, other));
    auto page = open(true);
    ASSERT_TRUE(find(page->state.root, u"E"_s)) << "opened from the recycle bin the tree holds trashed nodes";
    QList<bool> closed;
    page->closePage = [&](bool result) { closed.append(result); };

    ctx.advanceMillis(1000);
    must(page->restoreToType(otherType, other));
    const MindMapBox restored = *must(dao::box<MindMapBox>().get(map.id));
    EXPECT_EQ(restored.isDelete, 0);
    EXPECT_EQ(restored.typeId, otherType);
    EXPECT_EQ(restored.bookId, other);
    // The root node is in the list too: each row has to move to the new book, not just the map.
    for (qint64 id : {map.rootNodeId, a.id, b.id, c.id, d.id, trashed.id}) {
        EXPECT_EQ(stored(id)->isDelete, 0);
        EXPECT_EQ(stored(id)->bookId, other);
        EXPECT_EQ(stored(id)->updateTime, ctx.currentTimeMillis());
    }
    EXPECT_EQ(closed, QList<bool>{true});
    EXPECT_EQ(lastToastText(), u"恢复成功"_s);
}

TEST_F(MindMapControllerTest, RestoringWithoutARootRestoresTheMapAloneAndKeepsThePageOpen)
{
    must(MindMapDao::remove(map));
    // With the root's row gone no tree can be built, so restoring has no nodes to walk through.
    must(dao::box<MindMapNodeBox>().remove(map.rootNodeId));
    auto page = open(true);
    ASSERT_FALSE(page->state.root);
    bool closed = false;
    page->closePage = [&](bool) { closed = true; };
    must(page->restoreToType(typeId, book));
    EXPECT_EQ(must(dao::box<MindMapBox>().get(map.id))->isDelete, 0);
    EXPECT_FALSE(closed);
    EXPECT_EQ(stored(a.id)->isDelete, 1) << "the nodes are not touched";
}

TEST_F(MindMapControllerTest, AFailedRestoreChangesNothingStored)
{
    must(MindMapDao::remove(map));
    auto page = open(true);
    // The write of C is made to fail. Whatever was written before it in the same restore, the map
    // included, has to be undone.
    failWritesWhere("MindMapNodeBox", "$ROW.content = 'C'");
    bool closed = false;
    page->closePage = [&](bool) { closed = true; };
    EXPECT_FALSE(page->restoreToType(typeId, book).ok());
    EXPECT_EQ(must(dao::box<MindMapBox>().get(map.id))->isDelete, 1) << "the map and its nodes are one step";
    EXPECT_EQ(stored(a.id)->isDelete, 1);
    EXPECT_FALSE(closed);
}

// The choice flow: "不关联作品" with one category of book 0 restores without asking; with three it
// asks with "恢复到分类...".
TEST_F(MindMapControllerTest, TheRestoreChoiceAsksForACategoryOnlyWhenThereAreSeveral)
{
    must(MindMapDao::remove(map));
    const qint64 only = must(MindMapTypeDao::add(u"零一"_s, 0));
    auto page = open(true);
    page->closePage = [](bool) {};
    page->restoreTo();
    auto* list = top<RvListDialog>();
    ASSERT_TRUE(list);
    tap(list->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return must(dao::box<MindMapBox>().get(map.id))->isDelete == 0; }));
    EXPECT_EQ(must(dao::box<MindMapBox>().get(map.id))->typeId, only);

    // The map is read again because its stored category has changed since the set-up.
    must(MindMapDao::remove(*must(dao::box<MindMapBox>().get(map.id))));
    must(MindMapTypeDao::add(u"零二"_s, 0));
    const qint64 third = must(MindMapTypeDao::add(u"零三"_s, 0));
    auto again = open(true);
    again->closePage = [](bool) {};
    // The first list has to be gone; otherwise the next wait would find it and tap a row of the
    // old dialog.
    ASSERT_TRUE(waitUntil([&] { return !top<RvListDialog>(); }));
    again->restoreTo();
    ASSERT_TRUE(waitUntil([&] { return top<RvListDialog>() != nullptr; }));
    tap(top<RvListDialog>()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return top<RvReasonDialog>() != nullptr; }));
    auto* reason = top<RvReasonDialog>();
    EXPECT_TRUE(labelsOf(reason).contains(u"恢复到分类..."_s));
    ASSERT_EQ(reason->builtCells().size(), 3);
    // The cells follow the order in which the categories were added, so index 2 is the third.
    tap(reason->builtCells()[2]);
    ASSERT_TRUE(waitUntil([&] { return must(dao::box<MindMapBox>().get(map.id))->isDelete == 0; }));
    EXPECT_EQ(must(dao::box<MindMapBox>().get(map.id))->typeId, third);
}

TEST_F(MindMapControllerTest, RestoringToABookWithoutCategoriesSaysSoAndChangesNothing)
{
    must(MindMapDao::remove(map));
    auto page = open(true);
    page->restoreTo();
    ASSERT_TRUE(top<RvListDialog>());
    // The first row stands for no book. Unlike in the test above, no category was added for book
    // 0, so the choice ends in a toast.
    tap(top<RvListDialog>()->rows()[0]);
    ASSERT_TRUE(waitUntil([&] { return lastToastText() == u"未关联作品没有思维导图分类，请先新建分类"_s; }));
    EXPECT_EQ(must(dao::box<MindMapBox>().get(map.id))->isDelete, 1);
}

TEST_F(MindMapControllerTest, DeletingForGoodAfterTheConfirmationClosesThePage)
{
    must(MindMapDao::remove(map));
    auto page = open(true);
    QList<bool> closed;
    page->closePage = [&](bool result) { closed.append(result); };
    page->deleteForever();
    auto* confirm = top<RvConfirmDialog>();
    ASSERT_TRUE(confirm);
    tap(confirm->rightWell());
    ASSERT_TRUE(waitUntil([&] { return !closed.isEmpty(); }));
    // The row itself is gone, whereas a map in the recycle bin keeps its row with isDelete 1.
    EXPECT_FALSE(must(dao::box<MindMapBox>().get(map.id)));
    EXPECT_FALSE(stored(a.id));
    EXPECT_EQ(closed, QList<bool>{true});
}

TEST_F(MindMapControllerTest, TheHelpShowsOnFirstUseUntilItsButtonIsPressed)
{
    auto page = open();
    page->start();
    ASSERT_TRUE(waitUntil([&] { return top<RvMsgDialog>() != nullptr; }));
    tap(top<RvMsgDialog>()->buttonWell());
    // Pressing the button stores the flag. The default of true makes an unset key count as first
    // use, so false here proves that it was written.
    EXPECT_FALSE(RvSpUtil::getBool(MindMapController::kFirstKey, true));
    page->dispose();

    auto second = open();
    second->start();
    // Gives a dialog that opens through the event loop the time to appear before its absence is
    // checked.
    QTest::qWait(20);
    EXPECT_FALSE(top<RvMsgDialog>());
}

TEST_F(MindMapControllerTest, CentringCountsUpAndSwitchingModesRebuilds)
{
    auto page = open();
    int updates = 0;
    // Connected after open(), so the first load is not counted: one update comes from centring and
    // one from the change of mode.
    QObject::connect(page.get(), &platform::state::Controller::updated, [&] { ++updates; });
    page->locationCenter();
    EXPECT_EQ(page->state.version, 2);
    EXPECT_EQ(lastToastText(), u"已回到中心位置"_s);
    page->updateDateMode(1);
    EXPECT_EQ(page->state.mode, 1);
    EXPECT_EQ(updates, 2);
}

} // namespace
