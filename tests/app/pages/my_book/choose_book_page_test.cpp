/*
 * Drives the book picker as a user would, by mouse on the cards of its grid, and checks what
 * reaches the caller. The page is opened through RouteMap with a callback; clicking a category
 * moves the controller into it, while clicking a book runs the callback and takes the page off the
 * navigator. A navigator depth of 1 means that the picker is gone.
 */
#include "app/pages/my_book/choose_book_page.h"

#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/choose_book_controller.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "shelf_store_fixture.h"

namespace {

class ChooseBookPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
    }
    // The position comes from the card's own rectangle in viewport coordinates, so the row must
    // exist and be in view.
    void click(ChooseBookPage* page, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(page->grid()->viewport(), button, {}, page->grid()->cardRect(row).center());
    }
};

TEST_F(ChooseBookPageTest, ACategoryOpensAndABookIsReturnedToTheCaller)
{
    const qint64 outer = category(u"玄幻分类"_s);
    const qint64 wanted = book(u"分类里的书"_s, outer);
    book(u"一本名字相当长的书，长到两行也放不下"_s);
    setTop(book(u"置顶的书"_s));
    category(u"空分类"_s);

    std::optional<WriteBookBox> chosen;
    RouteMap::goChooseBookPage([&](const WriteBookBox& book) { chosen = book; });
    auto* page = topPage<ChooseBookPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->grid()->isVisible(); }));
    // Five items were created but four show, as 分类里的书 lies inside 玄幻分类.
    ASSERT_EQ(page->grid()->gridModel()->rowCount(), 4);
    // A hovered book shows its counts.
    QTest::mouseMove(page->grid()->viewport(), page->grid()->cardRect(2).center());
    ASSERT_TRUE(waitUntil([&] { return page->grid()->cardDelegate()->hoveredRow() == 2; }));
    saveScreenshot(host.get(), u"choose_book_page"_s);

    // A right click offers nothing and picks nothing.
    click(page, 2, Qt::RightButton);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_EQ(overlay->topRoute(), nullptr);

    // Row 1 is 玄幻分类, the first item created; the book set on top stands before it.
    click(page, 1);
    ASSERT_EQ(page->controller()->state.currentId, outer);
    ASSERT_TRUE(waitUntil([&] { return page->grid()->gridModel()->rowCount() == 1; }));
    EXPECT_EQ(page->crumbs()->shownTexts(), (QStringList{u"全部作品>"_s, u"玄幻分类"_s}));
    click(page, 0);
    ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
    EXPECT_EQ(chosen->id, wanted);
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(ChooseBookPageTest, AnEmptyCategoryShowsTheEmptyViewAndBackingOutRunsNoCallback)
{
    const qint64 empty = category(u"空分类"_s);
    int calls = 0;
    RouteMap::goChooseBookPage([&](const WriteBookBox&) { ++calls; });
    auto* page = topPage<ChooseBookPage>();
    ASSERT_NE(page, nullptr);
    page->controller()->addType(u"空分类"_s, empty);
    ASSERT_TRUE(waitUntil([&] { return page->emptyView()->isVisible(); }));
    EXPECT_EQ(page->crumbs()->items().size(), 2);
    saveScreenshot(host.get(), u"choose_book_page_empty"_s);
    tap(page->findChild<RvHeadBar*>()->backButton()->inkWell());
    EXPECT_EQ(navigator->depth(), 1);
    // Leaving by the back button must not call back with some default book, which the caller would
    // take for a choice.
    EXPECT_EQ(calls, 0);
}

} // namespace
