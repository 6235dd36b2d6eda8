// The outline tab in its two forms: the book detail page's (more buttons, the editor page on a
// tap) and the editor's side tab (the two buttons, highlighted rows, taps and pins handed to the
// host), its menus, the empty view, a drag, the open item's delete, and two tabs sharing one
// controller.
#include "app/pages/my_book/book_detail/book_gang_page.h"

#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_menu_row_delegate.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "gang_test_support.h"
#include "../side_list_test_helpers.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_confirm_dialog.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "lumenkit/widgets/view/rv_bread_crumbs.h"
#include "platform/state/registry.h"
#include "support/fake_open_chapter_panes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>

using platform::state::Registry;
using Pane = OpenChapterPanes::Pane;

namespace {

class BookGangPageTest : public GangStoreTest {
protected:
    // The three target routes lead to plain labels. Tests need only the name and the arguments of
    // the route that was opened, not the real editor, sort or move page.
    void SetUp() override
    {
        GangStoreTest::SetUp();
        routes.add(RouteMap::editChapter, [] { return new QLabel(u"editor"_s); });
        routes.add(RouteMap::gangSort, [] { return new QLabel(u"sort"_s); });
        routes.add(RouteMap::moveGangTo, [] { return new QLabel(u"move"_s); });
        navigator->setRouteTable(&routes);
    }
    void TearDown() override
    {
        // Pages go first because they hold the shared controller; the registry is cleared only
        // when none of them is left to use it.
        navigator->closeAll();
        Registry::instance().clear();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Returns a page that is visible and whose controller has taken the host's book. For an empty
    // book pass waitForRows false, since its row count never leaves 0 and the wait would run out.
    BookGangPage* open(PlanningTabHost host, QSize size = {420, 640}, bool waitForRows = true)
    {
        auto* page = new BookGangPage(host, new BookGangController([this]() -> OpenChapterPanes* { return &panes; }));
        host_size(size);
        navigator->pushPage(page, u"/GangUnderTest"_s);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(waitUntil([&] {
            return page->isVisible() && page->controller() && page->controller()->bookId == host.bookId
                   && (!waitForRows || page->model()->rowCount() > 0);
        }));
        return page;
    }
    void host_size(QSize size) { host->resize(size); }
    // With nothing but the book set, the page takes its detail form and opens routes by itself.
    PlanningTabHost detailHost() const
    {
        PlanningTabHost h;
        h.bookId = book;
        return h;
    }
    // The callbacks append to the fixture's lists, so a test compares both the ids and the order
    // of the calls. The lambdas capture `this`, and the lists last as long as the test.
    PlanningTabHost sideHost()
    {
        PlanningTabHost h;
        h.bookId = book;
        h.onChapterTap = [this](qint64 id, bool needSave) { taps.append({id, needSave}); };
        h.onOpenFloating = [this](qint64 id) { pinned.append({u"floating"_s, id}); };
        h.onOpenLeft = [this](qint64 id) { pinned.append({u"left"_s, id}); };
        h.onOpenRight = [this](qint64 id) { pinned.append({u"right"_s, id}); };
        h.onNoChapter = [this] { ++noChapters; };
        h.textColor = QColor(0x33, 0x33, 0x33);
        return h;
    }
    // Scrolls first, so the rectangle lies inside the viewport and a click at its centre hits the
    // row. The scroll may shift other rows, so take a rectangle just before it is used.
    static QRect rowRect(BookGangPage* page, int row)
    {
        const QModelIndex index = page->model()->index(row);
        page->listView()->scrollTo(index);
        return page->listView()->visualRect(index);
    }
    static void rightClick(QWidget* widget, QPoint at) { side_list_test::rightClick(widget, at); }
    QStringList openMenuTitles() { return side_list_test::openMenuTitles(overlay); }
    static void shot(QWidget* widget, const QString& name) { side_list_test::shot(widget, name); }

    // Leaves four top-level rows, and the tests rely on their places: the folder `first` at 0,
    // `item` at 1, the long-named `second` at 2 and 人物设定 at 3. 甲 and 乙 lie inside `first` and are
    // seen only after entering it.
    void fillBook()
    {
        first = folder(u"第一卷 风起青萍之末"_s);
        add(u"甲"_s, first);
        add(u"乙"_s, first);
        item = add(u"开篇：少年离乡，一路向北"_s, 0, false, 0, u"　　他走出山门的那一天，雪下得很大。"_s);
        second = add(u"一个名字相当长的大纲条目，长到在窄的边栏里要两行才能放下，再长一些就会被省略号截断"_s);
        folder(u"人物设定"_s);
    }

    FakeOpenChapterPanes panes;
    platform::state::RouteTable routes;
    QList<std::pair<qint64, bool>> taps;
    QList<std::pair<QString, qint64>> pinned;
    int noChapters = 0;
    qint64 first = 0;
    qint64 item = 0;
    qint64 second = 0;
};

TEST_F(BookGangPageTest, DetailFormListsTheFolderWithMoreButtonsAndOpensTheEditorPage)
{
    fillBook();
    BookGangPage* page = open(detailHost());
    EXPECT_FALSE(page->isSideTab());
    EXPECT_EQ(page->addGangButton(), nullptr);
    EXPECT_TRUE(page->delegate()->showsMore());
    EXPECT_EQ(page->crumbs()->shownTexts(), QStringList{u"大纲分类"_s});
    ASSERT_EQ(page->model()->rowCount(), 4);
    // A folder shows its number of children, here 甲 and 乙.
    EXPECT_EQ(page->model()->index(0).data(BookMenuTreeModel::CountRole).toString(), u"2个"_s);
    // The text has 16 characters with its comma and full stop; the two wide blanks that indent it
    // are not counted.
    EXPECT_EQ(page->model()->index(1).data(BookMenuTreeModel::CountRole).toString(), u"16字"_s);
    EXPECT_GT(rowRect(page, 2).height(), rowRect(page, 1).height()) << "a two-line name makes a taller row";
    shot(page, u"book_gang_detail"_s);

    // Right-click menus: a row's five entries, and the two new-row entries elsewhere.
    struct Case {
        const char* name;
        int row;
        QStringList entries;
    };
    // Holds the four entries both kinds of row share; each case adds the fifth, as a folder is
    // deleted while an item goes to the bin.
    const QStringList five{u"重命名"_s, u"移动到..."_s, u"大纲排序"_s, u"详细信息"_s};
    const Case cases[] = {
        {"folder", 0, five + QStringList{u"删除"_s}},
        {"item", 1, five + QStringList{u"移动到废纸篓"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rightClick(page->listView()->viewport(), rowRect(page, c.row).center());
        EXPECT_EQ(openMenuTitles(), c.entries);
    }
    // A point just above the bottom edge, below the last of the four rows, so the click hits no
    // row and brings the menu for new rows.
    rightClick(page->listView()->viewport(), QPoint(20, page->listView()->viewport()->height() - 5));
    EXPECT_EQ(openMenuTitles(), (QStringList{u"新建大纲"_s, u"新建分类"_s}));

    // The sort and move entries open their pages with the folder and the row.
    const WriteChapterBox row = page->controller()->state.list.at(1);
    // Runs the menu entry's action directly. Sorting works on the folder shown, so the route gets
    // pid 0 and not the id of the row whose menu was used.
    RightPopMenuData::firstWithTitle(page->rowMenu(row), u"大纲排序"_s)->action();
    ASSERT_EQ(navigator->current()->name, RouteMap::gangSort);
    EXPECT_EQ(navigator->current()->arguments.value(RouteMap::argPid).toLongLong(), 0);
    navigator->pop();
    RightPopMenuData::firstWithTitle(page->rowMenu(row), u"移动到..."_s)->action();
    ASSERT_EQ(navigator->current()->name, RouteMap::moveGangTo);
    EXPECT_EQ(navigator->current()->arguments.value(RouteMap::argGangId).toLongLong(), item);
    navigator->pop();

    // An item opens the editor page; a folder is entered.
    QTest::mouseClick(page->listView()->viewport(), Qt::LeftButton, {}, rowRect(page, 1).center());
    ASSERT_EQ(navigator->current()->name, RouteMap::editChapter);
    EXPECT_EQ(navigator->current()->arguments.value(RouteMap::argChapterId).toLongLong(), item);
    navigator->pop();
    // The next click needs the list page back on top; sent too early it could miss the page.
    ASSERT_TRUE(waitUntil([&] { return navigator->current()->name == u"/GangUnderTest"_s; }));
    QTest::mouseClick(page->listView()->viewport(), Qt::LeftButton, {}, rowRect(page, 0).center());
    // A folder is entered in place: the same page shows the new rows and its path grows by one
    // crumb, with the > added to the crumb before the last.
    EXPECT_EQ(page->controller()->state.typeId, first);
    EXPECT_EQ(page->crumbs()->shownTexts(), (QStringList{u"大纲分类>"_s, u"第一卷 风起青萍之末"_s}));
    EXPECT_EQ(page->model()->rowCount(), 2);
}

TEST_F(BookGangPageTest, SideFormHighlightsOpenRowsAndHandsTapsAndPinsToTheEditor)
{
    fillBook();
    // This local hides the fixture's `host` widget, the one host_size resizes, for the rest of the
    // test.
    PlanningTabHost host = sideHost();
    host.editChapterId = item;
    host.floatingChapterId = second;
    BookGangPage* page = open(host, {280, 560});
    ASSERT_NE(page->addGangButton(), nullptr);
    EXPECT_FALSE(page->delegate()->showsMore());
    // The item in the main editor and the one in the floating window are both marked, so the
    // highlight is a set of ids and not a single row.
    EXPECT_EQ(page->delegate()->highlighted(), (QSet<qint64>{item, second}));
    shot(page, u"book_gang_side"_s);

    struct Case {
        const char* name;
        int row;
        QStringList entries;
    };
    // Only the item gets the three entries that open it in a pane; the folder's menu is the same
    // as in the detail form.
    const Case cases[] = {
        {"folder", 0, {u"重命名"_s, u"移动到..."_s, u"大纲排序"_s, u"详细信息"_s, u"删除"_s}},
        {"item", 1,
         {u"重命名"_s, u"悬浮窗打开"_s, u"在左边栏打开"_s, u"在右边栏打开"_s, u"移动到..."_s, u"大纲排序"_s, u"详细信息"_s,
          u"移动到废纸篓"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rightClick(page->listView()->viewport(), rowRect(page, c.row).center());
        EXPECT_EQ(openMenuTitles(), c.entries);
    }
    const WriteChapterBox row = page->controller()->state.list.at(1);
    const QList<RightPopMenuData> menu = page->rowMenu(row);
    for (const QString& entry : {u"悬浮窗打开"_s, u"在左边栏打开"_s, u"在右边栏打开"_s})
        RightPopMenuData::firstWithTitle(menu, entry)->action();
    // One menu, three actions: each must reach its own callback with the item's id, and the order
    // of the list shows that none was mixed up.
    EXPECT_EQ(pinned, (QList<std::pair<QString, qint64>>{{u"floating"_s, item}, {u"left"_s, item}, {u"right"_s, item}}));

    QTest::mouseClick(page->listView()->viewport(), Qt::LeftButton, {}, rowRect(page, 1).center());
    // An ordinary tap passes true for needSave; the delete test below expects false from the same
    // callback.
    EXPECT_EQ(taps, (QList<std::pair<qint64, bool>>{{item, true}}));
    EXPECT_EQ(navigator->current()->name, u"/GangUnderTest"_s) << "the side form opens no page";
}

TEST_F(BookGangPageTest, AnEmptyBookShowsTheHintAndItsRightClickMenu)
{
    // Passes false because no row will ever come; the wait for the empty view below takes its
    // place.
    BookGangPage* page = open(detailHost(), {420, 400}, false);
    ASSERT_TRUE(waitUntil([&] { return page->emptyView()->isVisible(); }));
    shot(page, u"book_gang_empty"_s);
    // The click goes to the empty view, since that is what the user sees here, and it must offer
    // the same two entries as the free space of a filled list.
    rightClick(page->emptyView(), page->emptyView()->rect().center());
    EXPECT_EQ(openMenuTitles(), (QStringList{u"新建大纲"_s, u"新建分类"_s}));
}

TEST_F(BookGangPageTest, DeletingTheOpenItemMovesTheEditorOnWithoutSaving)
{
    const char* names[] = {"items left: the first of them, without a save", "only folders left: no chapter",
                           "open only in a pinned pane: no callback"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(names[round]);
        // Each round has its own book, so the item left over from one round cannot serve as the
        // next item in another.
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        folder(u"分类"_s);
        const qint64 openId = add(u"打开的"_s);
        // Round 1 adds no second item, so only the folder remains after the delete and there is
        // nothing to move the editor on to.
        const qint64 other = round == 1 ? 0 : add(u"别的"_s);
        taps.clear();
        noChapters = 0;
        panes.copies.clear();
        // The open item is set up twice: the fake panes hold its unsaved text, and the host fields
        // below tell the page where it is open. Both must name the same pane.
        panes.open(round == 2 ? Pane::FixRight : Pane::Main, openId, u"　　没存的字"_s);
        PlanningTabHost host = sideHost();
        if (round == 2)
            host.fixRightChapterId = openId;
        else
            host.editChapterId = openId;
        BookGangPage* page = open(host);
        // The folder was added first and takes row 0, so the open item is at 1.
        const WriteChapterBox row = page->controller()->state.list.at(1);
        ASSERT_EQ(row.id, openId);
        RightPopMenuData::firstWithTitle(page->rowMenu(row), u"移动到废纸篓"_s)->action();
        ASSERT_NE(top<RvConfirmDialog>(), nullptr);
        tap(top<RvConfirmDialog>()->rightWell());
        ASSERT_TRUE(waitUntil([&] { return stored(openId).isDelete; }));
        EXPECT_EQ(stored(openId).content, u"　　没存的字"_s) << "the pane stored its typing before the bin";
        // The tap carries false because the old item's text was stored before it went to the bin;
        // the editor has only to switch to the item left.
        if (round == 0)
            EXPECT_EQ(taps, (QList<std::pair<qint64, bool>>{{other, false}}));
        else
            EXPECT_TRUE(taps.isEmpty());
        EXPECT_EQ(noChapters, round == 1 ? 1 : 0) << "no chapter, never the id 1";
        navigator->pop();
        ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
        // The controller leaves the registry some time after the page closes. Without this wait
        // the next round's page could meet the old controller.
        ASSERT_TRUE(waitUntil([&] { return !Registry::instance().isRegistered<BookGangController>(); }));
    }
}

TEST_F(BookGangPageTest, ADragHandsTheRowsOldAndNewPlaceToTheControllerAndIsStored)
{
    const qint64 a = add(u"甲"_s);
    const qint64 b = add(u"乙"_s);
    const qint64 c = add(u"丙"_s);
    BookGangPage* page = open(detailHost());
    QWidget* viewport = page->listView()->viewport();
    const QPoint from = rowRect(page, 0).center();
    // A quarter of the row's height below its centre, so the pointer is past the middle of 丙 and
    // the drop falls behind it, not before it.
    const QPoint to = rowRect(page, 2).center() + QPoint(0, rowRect(page, 2).height() / 4);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // Built by hand to carry the held left button in its buttons while its own button is none, as
    // in a real move during a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), viewport->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(page->listView()->isDragging());
    shot(page, u"book_gang_drag"_s);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    EXPECT_FALSE(page->listView()->isDragging());
    // Row 0 was dropped at 2: 乙 and 丙 each move up one place and 甲 comes last, and the store below
    // has the same numbers.
    EXPECT_EQ(names(page->controller()->state.list), (QStringList{u"乙"_s, u"丙"_s, u"甲"_s}));
    EXPECT_EQ(page->model()->index(2).data().toString(), u"甲"_s);
    EXPECT_EQ(stored(b).sortIndex, 0);
    EXPECT_EQ(stored(c).sortIndex, 1);
    EXPECT_EQ(stored(a).sortIndex, 2);
    EXPECT_EQ(navigator->current()->name, u"/GangUnderTest"_s) << "the drop opened nothing";
}

TEST_F(BookGangPageTest, TwoTabsShareOneControllerAndTheLastOneRemovesIt)
{
    fillBook();
    BookGangPage* detail = open(detailHost());
    // The folder is entered before the second tab exists, to see whether that tab's arrival resets
    // the path.
    detail->controller()->addType(u"第一卷"_s, first);
    PlanningTabHost side = sideHost();
    // No controller is passed in, so this page has to pick up the one the detail page registered.
    auto* sidePage = new BookGangPage(side);
    navigator->pushPage(sidePage, u"/SideUnderTest"_s);
    EXPECT_EQ(sidePage->controller(), detail->controller());
    EXPECT_EQ(Registry::instance().findOrNull<BookGangController>(), detail->controller());
    ASSERT_TRUE(waitUntil([&] { return sidePage->model()->rowCount() == 2; }));
    EXPECT_EQ(sidePage->controller()->state.typeId, first) << "the same book keeps the folder";
    // A change made through one tab shows in the other.
    sidePage->controller()->createGang(u"新的"_s, false);
    // The detail page lies under the side tab, yet its model already has the third row: both
    // models follow the same controller.
    EXPECT_EQ(detail->model()->rowCount(), 3);

    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return navigator->current()->name == u"/GangUnderTest"_s; }));
    // Gives queued work a chance to run, so a removal started by the closed side tab would show in
    // the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(Registry::instance().findOrNull<BookGangController>(), detail->controller()) << "the detail tab holds it";
    // With the detail tab gone as well, no page holds the controller and its registration must
    // end.
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return !Registry::instance().isRegistered<BookGangController>(); }));
}

TEST_F(BookGangPageTest, TheDetailTabShowsItsOwnBookAgainWhenTheSideTabOfAnotherBookCloses)
{
    fillBook();
    BookGangPage* detail = open(detailHost());
    const qint64 other = must(WriteBookDao::importBook(u"另一本"_s, 0));
    add(u"另一本的大纲"_s, 0, false, other);
    // The shared controller knows one book at a time, so a side tab with another book also changes
    // what the detail tab behind it would list.
    PlanningTabHost side = sideHost();
    side.bookId = other;
    auto* sidePage = new BookGangPage(side);
    navigator->pushPage(sidePage, u"/SideUnderTest"_s);
    ASSERT_TRUE(waitUntil([&] { return sidePage->model()->rowCount() == 1; })) << "the shared controller takes the side tab's book";
    navigator->pop();
    // Waits for the book and the four rows of fillBook together, since the right id alone would
    // not show that its rows are loaded again.
    ASSERT_TRUE(waitUntil([&] { return detail->controller()->bookId == book && detail->model()->rowCount() == 4; }));
}

TEST_F(BookGangPageTest, AnotherBookFromTheHostReturnsToItsTopLevel)
{
    fillBook();
    BookGangPage* page = open(detailHost());
    // Enters a folder of the first book. Its id means nothing in the other book, so keeping it
    // would leave the list in a folder that book does not have.
    page->controller()->addType(u"第一卷"_s, first);
    const qint64 other = must(WriteBookDao::importBook(u"另一本"_s, 0));
    add(u"另一本的大纲"_s, 0, false, other);
    PlanningTabHost host = detailHost();
    host.bookId = other;
    // The same page gets a new host while it is open, so the change of book must work without
    // building the page again.
    page->setHost(host);
    ASSERT_TRUE(waitUntil([&] { return page->controller()->bookId == other && page->model()->rowCount() == 1; }));
    EXPECT_EQ(page->controller()->state.typeId, 0);
    EXPECT_EQ(page->crumbs()->shownTexts(), QStringList{u"大纲分类"_s});
}

} // namespace
