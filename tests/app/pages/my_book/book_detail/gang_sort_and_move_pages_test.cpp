// The outline sort page (every drop renumbers the folder from 0) and the move page (any book, any
// folder but the row itself, a folder with its subtree and history), through the program's routes.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_chapter_history_dao.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/pages/my_book/book_detail/gang_sort_controller.h"
#include "app/pages/my_book/book_detail/gang_sort_page.h"
#include "app/pages/my_book/book_detail/move_gang_to_controller.h"
#include "app/pages/my_book/book_detail/move_gang_to_page.h"
#include "app/pages/my_book/chapter_sort/sort_page_frame.h"
#include "app/pages/my_book/folder_row_list.h"
#include "app/pages/my_book/record_drop_menu.h"
#include "lumenkit/widgets/appbar/rv_app_bar.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "../shelf_store_fixture.h"

#include <QSignalSpy>

namespace {

// Runs both pages on a shelf store with one book. Rows are added through the DAO, and the pages
// are opened through the program's routes or their controllers are built directly from route
// arguments.
class GangPagesTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
        bookId = book(u"第一本"_s);
    }
    qint64 add(const QString& name, qint64 pid = 0, bool folder = false, qint64 inBook = 0)
    {
        // The id comes from the clock, so the clock moves on before each row; two rows made at the
        // same instant would otherwise share an id. An inBook of 0 means the fixture's own book.
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(inBook ? inBook : bookId, -1, id, pid, true, folder, name, QString()));
        return id;
    }
    // A missing row comes back as a default box, so a comparison fails instead of reading an empty
    // optional.
    WriteChapterBox gang(qint64 id) { return must(WriteChapterDao::getChapterById(id)).value_or(WriteChapterBox{}); }
    void shot(const QString& name)
    {
        // Delivers the pending layout requests, so the picture shows the widgets at their final
        // places.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        host->grab().save(u"/tmp/"_s + name + u".png"_s);
    }

    qint64 bookId = 0;
};

TEST_F(GangPagesTest, TheSortPageRenumbersFoldersAndItemsTogetherOnEveryDrop)
{
    const qint64 f = add(u"分类"_s, 0, true);
    const qint64 a = add(u"甲"_s, f);
    const qint64 b = add(u"乙"_s, f, true);
    const qint64 c = add(u"丙"_s, f);
    // This row lies outside the folder, so the count of 3 below shows that the page lists only the
    // folder's own rows.
    add(u"别处"_s);
    int returns = 0;
    RouteMap::goGangSortPage(bookId, f, [&] { ++returns; });
    auto* page = topPage<GangSortPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->frame()->model()->rowCount(), 3);
    // Row 1 is the folder 乙, standing between two items: folders are not gathered at the top here.
    EXPECT_EQ(page->frame()->model()->index(1).data(SortRowModel::IconRole).toString(),
              u"assets/images/svg/ic_svg_folder.svg"_s);
    shot(u"gang_sort_page"_s);

    // Moves the clock away from the creation times, so a row the drop failed to write would show
    // an old update time.
    ctx.advanceMillis(500);
    // Taking row 2 to the front turns 甲, 乙, 丙 into 丙, 甲, 乙, which must be stored as 0, 1, 2.
    page->frame()->list()->moveRow(2, 0);
    const qint64 now = ctx.currentTimeMillis();
    ASSERT_TRUE(waitUntil([&] { return page->frame()->model()->index(0).data().toString() == u"丙"_s; }));
    for (auto [id, index] : {std::pair{c, 0}, {a, 1}, {b, 2}}) {
        EXPECT_EQ(gang(id).sortIndex, index);
        EXPECT_EQ(gang(id).updateTime, now) << "every row of the folder";
    }
    // The callback given to the route runs once the page has been popped.
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return returns == 1; }));
}

TEST_F(GangPagesTest, TheMovePageStartsAtTheTopOfTheRowsBookAndOffersEveryBookRecord)
{
    // The class name is needed because the new variable already hides the inherited method inside
    // its own initializer.
    const qint64 category = ShelfStoreTest::category(u"分类夹"_s);
    const qint64 other = book(u"第二本"_s);
    const qint64 f = add(u"卷一"_s, 0, true);
    const qint64 sub = add(u"子卷"_s, f, true);
    // The row sits two folders deep, so a page that opened at the row's own folder would show 子卷
    // in its title.
    const qint64 row = add(u"要移动的"_s, sub);
    add(u"第二本的文件夹"_s, 0, true, other);

    std::optional<std::pair<qint64, qint64>> result;
    RouteMap::goMoveGangToPage(bookId, row, [&](qint64 b, qint64 p) { result = {b, p}; });
    auto* page = topPage<MoveGangToPage>();
    ASSERT_NE(page, nullptr);
    MoveGangToController* c = page->controller();
    EXPECT_EQ(page->title()->text(), u"移动到《第一本》的“根目录”"_s) << "the top level whatever folder the row is in";
    QList<qint64> offered;
    for (const WriteBookBox& b : c->state.books)
        offered << b.id;
    EXPECT_TRUE(offered.contains(category)) << "categories are offered too";
    EXPECT_EQ(page->books()->shown()->id, bookId);
    // Only 卷一 is listed: 子卷 lies one level further down and the other folder belongs to another
    // book.
    EXPECT_EQ(page->list()->rowModel()->rowCount(), 1);
    shot(u"move_gang_to_page"_s);

    // In, and back by the crumbs.
    ASSERT_TRUE(waitUntil([&] { return page->list()->isVisible(); }));
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, page->list()->rowRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return page->title()->text() == u"移动到《第一本》的“卷一”"_s; }));
    // Crumb 0 is the top level, so tapping it leaves 卷一 again.
    page->crumbs()->tap(0);
    EXPECT_EQ(c->state.typeName, u"根目录"_s);
    // Goes back into 卷一 so that the change of book starts from inside a folder and has to drop
    // that path.
    c->addType(u"卷一"_s, f);

    // Another book: its top level, the path back to "大纲分类".
    const auto found = std::find_if(c->state.books.cbegin(), c->state.books.cend(),
                                    [&](const WriteBookBox& b) { return b.id == other; });
    ASSERT_NE(found, c->state.books.cend());
    c->onSelectBook(*found);
    ASSERT_TRUE(waitUntil([&] { return page->title()->text() == u"移动到《第二本》的“根目录”"_s; }));
    EXPECT_EQ(page->crumbs()->shownTexts(), QStringList{u"大纲分类"_s});
    EXPECT_EQ(page->list()->rowModel()->rowCount(), 1);
    EXPECT_EQ(page->books()->shown()->id, other);
    tap(page->moveButton());
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // The result names the target as book and parent, with 0 for the top level, and the stored row
    // has to agree with it.
    EXPECT_EQ(*result, (std::pair<qint64, qint64>{other, 0}));
    EXPECT_EQ(gang(row).bookId, other);
    EXPECT_EQ(gang(row).pid, 0);
}

TEST_F(GangPagesTest, AFolderNeverOffersItselfAndMovesToAnotherBookWithItsSubtreeAndHistory)
{
    const qint64 other = book(u"第二本"_s);
    const qint64 f = add(u"卷一"_s, 0, true);
    const qint64 sibling = add(u"卷二"_s, 0, true);
    const qint64 sub = add(u"子卷"_s, f, true);
    const qint64 deep = add(u"孙"_s, sub);
    const qint64 binned = add(u"废"_s, f);
    // The row stays a child of the moved folder but is in the trash, which makes it the one
    // descendant that must not follow.
    must(WriteChapterDao::moveToTrash(binned));
    must(WriteChapterHistoryDao::addHistory(bookId, deep, u"孙"_s, u"旧"_s, 0, 0));

    // The controller runs without its page here: the map carries the arguments the route would
    // pass, and start loads the books and folders.
    MoveGangToController c({{RouteMap::argBookId, bookId}, {RouteMap::argGangId, f}});
    c.start();
    QList<qint64> offered;
    for (const WriteChapterBox& t : c.state.types)
        offered << t.id;
    EXPECT_EQ(offered, QList<qint64>{sibling}) << "never the moved folder, so never below it";
    const auto found = std::find_if(c.state.books.cbegin(), c.state.books.cend(),
                                    [&](const WriteBookBox& b) { return b.id == other; });
    ASSERT_NE(found, c.state.books.cend());
    c.onSelectBook(*found);
    // The spy has to be in place before the move, since the signal is sent while move runs and
    // nothing is waited for afterwards.
    QSignalSpy closed(&c, &MoveGangToController::closeRequested);
    c.move();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toMap().value(RouteMap::resultBookId).toLongLong(), other);
    // The moved folder, its subfolder and the row below that change book together, so no parent
    // and child end up in different books.
    for (qint64 id : {f, sub, deep})
        EXPECT_EQ(gang(id).bookId, other);
    EXPECT_EQ(gang(deep).pid, sub) << "parents stay as they were";
    EXPECT_EQ(gang(binned).bookId, bookId) << "binned rows stay in the old book";
    EXPECT_EQ(must(WriteChapterHistoryDao::getAll(deep)).first().bookId, other);
}

TEST_F(GangPagesTest, AMoveToWhereTheRowIsChangesNothingButAGoneRowClosesWithoutAResult)
{
    const qint64 f = add(u"卷一"_s, 0, true);
    const qint64 row = add(u"大纲"_s, f);
    MoveGangToController c({{RouteMap::argBookId, bookId}, {RouteMap::argGangId, row}});
    c.start();
    // Steps into the folder that already holds the row, so book and parent of the target equal the
    // stored ones.
    c.addType(u"卷一"_s, f);
    const auto before = allRows<WriteChapterBox>();
    QSignalSpy closed(&c, &MoveGangToController::closeRequested);
    c.move();
    EXPECT_EQ(allRows<WriteChapterBox>(), before);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toMap().value(RouteMap::resultPid).toLongLong(), f) << "the list still reloads";

    // The same controller is used again after its row has been deleted, so it meets a row that
    // existed when it was started.
    must(WriteChapterDao::deleteChapter(row));
    c.move();
    ASSERT_EQ(closed.count(), 2);
    // An invalid value in place of the map is how the close request says that there is no result.
    EXPECT_FALSE(closed.at(1).at(0).isValid());
}

} // namespace
