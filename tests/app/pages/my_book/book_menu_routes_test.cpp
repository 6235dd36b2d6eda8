// The chapter tree as the author reaches it in the program: from the shelf's book card to the book
// detail page's 目录 tab, and from the tree's menus to the volume and chapter sort pages and the
// editor page, all through the program's own route table and pages.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/book_detail_page.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_menu_page.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/pages/my_book/chapter_sort/chapter_sort_page.h"
#include "app/pages/my_book/chapter_sort/juan_sort_page.h"
#include "app/pages/my_book/chapter_sort/sort_page_frame.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/my_book/my_book_page.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "lumenkit/widgets/tab/rv_tabs.h"
#include "platform/state/registry.h"
#include "shelf_store_fixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTreeView>

namespace {

class BookMenuRoutesTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
        host->resize(1000, 720);
    }
    void TearDown() override
    {
        ShelfStoreTest::TearDown();
        platform::state::Registry::instance().clear();
    }

    // Right-clicks the row as the window system delivers it, then picks the entry of the menu.
    void pickFromRowMenu(BookMenuPage* tree, const QModelIndex& index, const QString& entry)
    {
        tree->treeView()->scrollTo(index);
        QWidget* viewport = tree->treeView()->viewport();
        const QPoint at = tree->treeView()->visualRect(index).center();
        QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        auto* card = top<RvPopupMenuCard>();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(waitUntil([&] { return card->isVisible() && card->progress() >= 1.0; }));
        card->grab().save(u"/tmp/route_menu_"_s + entry + u".png"_s);
        for (RvPopupMenuItem* item : card->entries()) {
            if (item->value().value<RvDropMenuData>().text == entry) {
                tap(item);
                return;
            }
        }
        FAIL() << "no entry " << entry.toStdString();
    }
    void shot(const QString& name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        host->grab().save(u"/tmp/"_s + name + u".png"_s);
    }
};

TEST_F(BookMenuRoutesTest, TheShelfsBookCardLeadsToTheTreeAndTheTreeToTheSortPagesAndTheEditor)
{
    const qint64 id = book(u"长夜行"_s);
    const qint64 juan = must(WriteJuanDao::addJuan(id, u"第一卷 少年游"_s));
    must(WriteJuanDao::addJuan(id, u"第二卷 出长安"_s));
    qint64 first = 0;
    for (const QString& name : {u"第1章 雪夜"_s, u"第2章 一封没有署名的信，压在砚台下面整整三年"_s, u"第3章 出城"_s}) {
        ctx.advanceMillis(1);
        const qint64 chapterId = ctx.nanoTime();
        must(WriteChapterDao::addChapter(id, juan, chapterId, 0, false, false, name,
                                         u"　　雪落了一夜，长安城的灯一盏盏灭了。"_s.repeated(12), std::nullopt));
        if (!first)
            first = chapterId;
    }

    // The shelf, as the home page shows it; a click on the book card opens its detail page.
    auto* shelf = new MyBookPage(context, new MyBookController([](QObject*, auto callback) {
        ApiResponse<BannerNoticeEntity> answer;
        answer.code = u"1"_s;
        callback(answer);
    }));
    navigator->pushPage(shelf, u"/Shelf"_s);
    ASSERT_TRUE(waitUntil([&] { return shelf->grid() && shelf->grid()->isVisible() &&
                                       shelf->grid()->gridModel()->rowCount() == 1; }));
    // Above the hover's 继续 button, which would open the editor instead.
    const QRect card = shelf->grid()->cardRect(0);
    QTest::mouseClick(shelf->grid()->viewport(), Qt::LeftButton, {}, QPoint(card.center().x(), card.top() + 20));
    ASSERT_TRUE(waitUntil([&] { return topPage<BookDetailPage>() != nullptr; }));
    auto* detail = topPage<BookDetailPage>();
    EXPECT_EQ(navigator->current()->name, RouteMap::bookDetail);

    // Its 目录 tab shows the book's tree.
    ASSERT_TRUE(waitUntil([&] { return detail->tabs()->findChild<BookMenuPage*>() != nullptr; }));
    auto* tree = detail->tabs()->findChild<BookMenuPage*>();
    ASSERT_TRUE(waitUntil([&] { return tree->isVisible() && tree->model()->rowCount() == 2; }));
    EXPECT_EQ(tree->model()->rowCount(tree->model()->indexOfJuan(juan)), 3);
    shot(u"route_detail_tree"_s);

    // 分卷排序 in the volume menu opens the volume sort page; its return reloads the tree.
    QSignalSpy loads(tree->controller(), &BookMenuController::treeLoaded);
    pickFromRowMenu(tree, tree->model()->indexOfJuan(juan), u"分卷排序"_s);
    ASSERT_TRUE(waitUntil([&] { return topPage<JuanSortPage>() != nullptr; }));
    EXPECT_EQ(navigator->current()->name, RouteMap::juanSort);
    auto* juanSort = topPage<JuanSortPage>();
    ASSERT_TRUE(waitUntil([&] { return juanSort->frame()->list()->count() == 2; }));
    shot(u"route_juan_sort"_s);
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return loads.count() >= 1; }));

    // 章节排序 in the chapter menu opens the chapter sort page of the chapter's volume.
    pickFromRowMenu(tree, tree->model()->indexOfChapter(first), u"章节排序"_s);
    ASSERT_TRUE(waitUntil([&] { return topPage<ChapterSortPage>() != nullptr; }));
    EXPECT_EQ(navigator->current()->name, RouteMap::chapterSort);
    EXPECT_EQ(navigator->current()->arguments.value(RouteMap::argJuanId).toLongLong(), juan);
    auto* chapterSort = topPage<ChapterSortPage>();
    ASSERT_TRUE(waitUntil([&] { return chapterSort->frame()->list()->count() == 3; }));
    shot(u"route_chapter_sort"_s);
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return loads.count() >= 2; }));

    // A chapter opens the editor page on it.
    ASSERT_TRUE(waitUntil([&] { return topPage<BookDetailPage>() == detail; }));
    tree->treeView()->scrollTo(tree->model()->indexOfChapter(first));
    QTest::mouseClick(tree->treeView()->viewport(), Qt::LeftButton, {},
                      tree->treeView()->visualRect(tree->model()->indexOfChapter(first)).center());
    ASSERT_TRUE(waitUntil([&] { return navigator->current()->name == RouteMap::editChapter; }));
    EXPECT_EQ(navigator->current()->arguments.value(RouteMap::argChapterId).toLongLong(), first);
}

} // namespace
