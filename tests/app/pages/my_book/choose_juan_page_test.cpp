/*
 * Opens the volume picker through RouteMap and checks the rows it lists, what a click returns and
 * what leaving it by the back button does. The callback receives a volume when a row is clicked
 * and stays silent on the way back. A navigator depth of 1 tells that the page has closed, and a
 * book without volumes gets the empty view in place of rows.
 */
#include "app/pages/my_book/choose_juan_page.h"

#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/choose_juan_controller.h"
#include "app/pages/my_book/folder_row_list.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "shelf_store_fixture.h"

namespace {

class ChooseJuanPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
    }
};

TEST_F(ChooseJuanPageTest, ARowReturnsItsVolumeAndBackingOutRunsNoCallback)
{
    // The DAO itself is used here rather than the fixture's book(), because a book added this way
    // gets a first volume, 默认分卷. With 第二卷 that makes the two rows expected below.
    ASSERT_TRUE(must(WriteBookDao::addBook(u"书"_s, {}, {}, {}, {}, 0)));
    const qint64 bookId = must(WriteBookDao::getAllWithPid(0)).first().id;
    const qint64 second = must(WriteJuanDao::addJuan(bookId, u"第二卷：一个很长很长的分卷名字，长到一行放不下也要用省略号"_s));

    std::optional<WriteJuanBox> chosen;
    RouteMap::goChooseJuanPage(bookId, [&](const WriteJuanBox& volume) { chosen = volume; });
    auto* page = topPage<ChooseJuanPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->list()->isVisible(); }));
    ASSERT_EQ(page->list()->rowModel()->rowCount(), 2);
    EXPECT_EQ(page->list()->rowModel()->rows().first().name, u"默认分卷"_s);
    EXPECT_TRUE(page->list()->rowModel()->rows().first().trailing.endsWith(u"字"_s));
    saveScreenshot(host.get(), u"choose_juan_page"_s);

    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(1).center());
    ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
    EXPECT_EQ(chosen->id, second);
    EXPECT_EQ(navigator->depth(), 1);

    // Cleared so that a callback run by the second visit would be seen.
    chosen.reset();
    RouteMap::goChooseJuanPage(bookId, [&](const WriteJuanBox& volume) { chosen = volume; });
    // The first page has closed, so the pointer must be taken anew.
    page = topPage<ChooseJuanPage>();
    ASSERT_NE(page, nullptr);
    tap(page->findChild<RvHeadBar*>()->backButton()->inkWell());
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_FALSE(chosen.has_value());
}

TEST_F(ChooseJuanPageTest, ABookWithoutVolumesShowsTheEmptyView)
{
    const qint64 bookId = book(u"导入中的空书"_s);
    RouteMap::goChooseJuanPage(bookId, [](const WriteJuanBox&) {});
    auto* page = topPage<ChooseJuanPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->emptyView()->isVisible(); }));
    saveScreenshot(host.get(), u"choose_juan_page_empty"_s);
}

} // namespace
