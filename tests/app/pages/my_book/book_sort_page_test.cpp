/*
 * Drives the sort page through routes, mouse events and the shelf's card menu, and checks that a
 * reorder reaches the wrap, the store and the shelf behind the page. The wrap is filled and
 * reordered while events run, so the tests poll what it shows with waitUntil. Leaving the page
 * calls the return callback, and a shelf underneath reloads its level.
 */
#include "app/pages/my_book/book_sort_page.h"

#include "app/pages/my_book/book_sort_controller.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/my_book/my_book_page.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"
#include "shelf_store_fixture.h"

namespace {

class BookSortPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
    }

    // Reads the names from the items on display and not from the controller's list, so a test sees
    // whether the wrap itself follows the new order.
    QStringList shownNames(const BookSortPage& page) const
    {
        QStringList out;
        for (int i = 0; i < page.wrap()->count(); ++i)
            out << page.wrap()->itemAt(i)->accessibleName();
        return out;
    }
};

TEST_F(BookSortPageTest, ALongPressDragReordersTheLevelAndLeavingReloadsTheShelf)
{
    const qint64 inner = category(u"分类"_s);
    book(u"分类里的书"_s, inner);
    const qint64 topped = book(u"置顶的一本书，名字长到两行也放不下，要用省略号截断"_s);
    setTop(topped);
    for (const QString& name : {u"甲"_s, u"乙"_s, u"丙"_s})
        book(name);

    int returns = 0;
    RouteMap::goBookSortPage(0, [&] { ++returns; });
    auto* page = topPage<BookSortPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->wrap()->isVisible() && page->wrap()->count() == 5; }));
    // The topped book stands first; mid(1) leaves out its long name and compares the other four.
    EXPECT_EQ(shownNames(*page).mid(1), (QStringList{u"分类"_s, u"甲"_s, u"乙"_s, u"丙"_s}));
    saveScreenshot(host.get(), u"book_sort_page"_s);

    // 甲 lifted by a long press and dropped on the after half of 丙.
    RvReorderableWrap* wrap = page->wrap();
    // The items are 0 the topped book, 1 分类, 2 甲, 3 乙 and 4 丙. The pointer stays down and still
    // until the wrap reports a drag, because only the long press lifts the item.
    QTest::mousePress(wrap->viewport(), Qt::LeftButton, {}, wrap->itemRect(2).center());
    ASSERT_TRUE(waitUntil([&] { return wrap->dragState().isDragging(); }, 3000));
    const QPoint target = wrap->itemRect(4).center() + QPoint(20, 0);
    QTest::mouseMove(wrap->viewport(), target);
    QTest::mouseRelease(wrap->viewport(), Qt::LeftButton, {}, target);
    ASSERT_TRUE(waitUntil([&] { return shownNames(*page).last() == u"甲"_s; }));
    EXPECT_EQ(texts(must(WriteBookDao::getAllWithPid(0)), &WriteBookBox::name).mid(1),
              (QStringList{u"分类"_s, u"乙"_s, u"丙"_s, u"甲"_s}));

    // The topped book cannot go among the others.
    wrap->moveToEnd(0);
    // Item 0 is the topped book, and the end lies behind the untopped ones, so the move is refused
    // and the wrap has to show the book first again.
    EXPECT_EQ(toastText(), BookSortController::kCannotCrossTop);
    EXPECT_EQ(shownNames(*page).first(), stored(topped).name);

    tap(page->findChild<RvHeadBar*>()->backButton()->inkWell());
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(BookSortPageTest, TheShelfMenuSortsTheLevelShownAndReloadsOnReturn)
{
    const qint64 inner = category(u"分类"_s);
    book(u"一"_s, inner);
    book(u"二"_s, inner);
    auto* shelf = new MyBookPage(context, new MyBookController([](QObject*, auto) {}));
    navigator->pushPage(shelf, u"/Shelf"_s);
    shelf->controller()->addType(u"分类"_s, inner);

    // The menu belongs to a card inside 分类, yet sorting must open on the level shown: pid is the
    // category's id, not that of the card.
    const QList<RightPopMenuData> menu = shelf->cardMenu(shelf->controller()->state.records.first());
    const RightPopMenuData* item = RightPopMenuData::firstWithTitle(menu, u"排序"_s);
    ASSERT_NE(item, nullptr);
    item->action();
    auto* page = topPage<BookSortPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->controller()->state.pid, inner);
    page->wrap()->moveToEnd(0);
    EXPECT_TRUE(waitUntil([&] { return shownNames(*page) == QStringList{u"二"_s, u"一"_s}; }));

    navigator->pop();
    EXPECT_EQ(topPage<MyBookPage>(), shelf);
    EXPECT_EQ(texts(shelf->controller()->state.records, &WriteBookBox::name), (QStringList{u"二"_s, u"一"_s}))
        << "the shelf reloads its level";
}

} // namespace
