/*
 * Walks the move page as a user does: opened through RouteMap, clicked, typed at and closed, with
 * the result read from the store and from the callback that runs on return. The first two tests
 * start at the move page itself; the last one comes from the shelf's card menu and checks that the
 * shelf lists its level again. Steps that may finish later are awaited with waitUntil before the
 * next check relies on them.
 */
#include "app/pages/my_book/move_book_to_page.h"

#include "app/pages/my_book/folder_row_list.h"
#include "app/widgets/common_actions.h"
#include "app/pages/my_book/move_book_to_controller.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/my_book/my_book_page.h"
#include "lumenkit/widgets/appbar/rv_app_bar.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "shelf_store_fixture.h"

namespace {

class MoveBookToPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        // The routes go in on top of the finished base set-up; RouteMap needs them to push the
        // real pages.
        ShelfStoreTest::SetUp();
        useProgramRoutes();
    }
};

TEST_F(MoveBookToPageTest, WalkingToACategoryAndConfirmingMovesTheBookAndClosesThePage)
{
    const qint64 outer = category(u"玄幻"_s);
    const qint64 inner = category(u"东方玄幻"_s, outer);
    category(u"都市"_s);
    const qint64 id = book(u"要移动的书"_s);

    int returns = 0;
    RouteMap::goMoveBookToPage(id, [&] { ++returns; });
    auto* page = topPage<MoveBookToPage>();
    ASSERT_NE(page, nullptr);
    // The rows are counted and clicked only once the list is on screen, since rowRect() has to
    // give a place that can be hit.
    ASSERT_TRUE(waitUntil([&] { return page->list()->isVisible(); }));
    EXPECT_EQ(page->title()->text(), u"移动到“全部作品”"_s);
    // 玄幻 and 都市: the book is no target, and 东方玄幻 lies one level further down.
    ASSERT_EQ(page->list()->rowModel()->rowCount(), 2);
    saveScreenshot(host.get(), u"move_book_to_page"_s);

    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return page->title()->text() == u"移动到“玄幻”"_s; }));
    // 全部作品 and 玄幻, one crumb for each level walked.
    EXPECT_EQ(page->crumbs()->items().size(), 2);
    ASSERT_EQ(page->list()->rowModel()->rowCount(), 1);
    // Keyboard: the row with the focus opens on Enter.
    page->list()->setFocus();
    // The key goes to the list, which acts on its current index, so that is set as well as the
    // focus.
    page->list()->setCurrentIndex(page->list()->model()->index(0, 0));
    QTest::keyClick(page->list(), Qt::Key_Return);
    EXPECT_EQ(page->controller()->state.targetId, inner);
    ASSERT_TRUE(waitUntil([&] { return page->emptyView()->isVisible(); })) << "no category below";
    saveScreenshot(host.get(), u"move_book_to_page_empty"_s);

    // Back one level through the crumbs, then confirm.
    page->crumbs()->tap(1);
    // Crumb 1 of 全部作品, 玄幻, 东方玄幻 is 玄幻. Confirming from here also proves that the target follows
    // the way back: a target left at the deeper level would store inner below.
    EXPECT_EQ(page->controller()->state.targetId, outer);
    tap(page->moveButton());
    // The callback runs on return, so after this wait the depth can be checked: 1 is the root page
    // alone.
    ASSERT_TRUE(waitUntil([&] { return returns == 1; }));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_EQ(stored(id).pid, outer);
}

TEST_F(MoveBookToPageTest, TheBackButtonMovesNothing)
{
    const qint64 target = category(u"目标"_s);
    const qint64 id = book(u"书"_s);
    const WriteBookBox before = stored(id);
    int returns = 0;
    RouteMap::goMoveBookToPage(id, [&] { ++returns; });
    auto* page = topPage<MoveBookToPage>();
    ASSERT_NE(page, nullptr);
    // A target is already chosen when the page is left, so leaving must not count as confirming.
    page->controller()->addType(u"目标"_s, target);
    tap(page->findChild<RvHeadBar*>()->backButton()->inkWell());
    EXPECT_EQ(returns, 1) << "the shelf reloads either way";
    EXPECT_EQ(stored(id).pid, before.pid);
    EXPECT_EQ(stored(id).updateTime, before.updateTime);
}

TEST_F(MoveBookToPageTest, TheShelfMenuOpensTheMovePageForTheCardAndReloadsOnReturn)
{
    const qint64 target = category(u"目标"_s);
    const qint64 id = book(u"书"_s);
    // The notice request gets a function that never calls back, so the shelf stays without a
    // notice.
    auto* shelf = new MyBookPage(context, new MyBookController([](QObject*, auto) {}));
    navigator->pushPage(shelf, u"/Shelf"_s);
    ASSERT_EQ(shelf->controller()->state.records.size(), 2);

    // The category was made first and is listed first, which leaves the book at index 1.
    const QList<RightPopMenuData> menu = shelf->cardMenu(shelf->controller()->state.records.at(1));
    const RightPopMenuData* item = RightPopMenuData::firstWithTitle(menu, u"移动到分类"_s);
    ASSERT_NE(item, nullptr);
    item->action();
    auto* page = topPage<MoveBookToPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->controller()->state.bookId, id);
    page->controller()->addType(u"目标"_s, target);
    tap(page->moveButton());
    ASSERT_TRUE(waitUntil([&] { return topPage<MyBookPage>() == shelf; }));
    // The book now lies in 目标, so a fresh listing of the top holds the category alone; a stale one
    // would still show both.
    EXPECT_EQ(texts(shelf->controller()->state.records, &WriteBookBox::name), QStringList{u"目标"_s})
        << "the shelf reloads its level";
}

} // namespace
