/*
 * Drives the volume and chapter tree page of a book with simulated clicks and menu actions, and
 * checks the result in the model, the row delegate, the database and the navigator. A test writes
 * its volumes and chapters through the DAOs, then open() pushes a page and waits until it has
 * loaded; rows written later need a reload to show. The BookMenuHost given to the page decides
 * between two forms: a detail page that opens the editor itself, and a side tab that hands
 * chapters to callbacks. Pages share one controller through the process-wide Registry, so a test
 * that opens several in turn closes each and waits for the controller to leave first.
 */
#include "app/pages/my_book/book_menu_page.h"

#include "app/config/app_settings.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_menu_row_delegate.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "app/router/route_map.h"
#include "app/widgets/common_actions.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/toast_util.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_outline_button.h"
#include "lumenkit/widgets/dropDownMenu/rv_drop_down_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu_item.h"
#include "platform/state/registry.h"
#include "support/fake_open_chapter_panes.h"
#include "support/overlay_fixture.h"
#include "support/scoped_application_face.h"
#include "support/wait_until.h"
#include "fake_book_menu_neighbours.h"
#include "side_list_test_helpers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <optional>

using namespace Qt::StringLiterals;
using platform::state::Registry;

namespace {

// Runs on the database fixture and the overlay fixture together, because the page reads stored
// rows and its menus open in the overlay. Each test starts with one imported book and no volumes
// of its own.
class BookMenuPageTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below already use ctx, the DAOs and navigator.
        OverlayFixtureOn<DaoTest>::SetUp();
        // The small buttons' guard against repeated clicks is process-wide.
        RvMultiClickUtil::reset();
        // Held by shared pointer because the controllers get it too, and the test reads from it
        // afterwards what they asked for, such as pickerAsk and addChapterAsk.
        neighbours = std::make_shared<FakeNeighbours>();
        neighbours->ctx = &ctx;
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        // A plain label is enough as the editor page: the tests look at the route's name and
        // arguments, not at its content.
        routes.add(RouteMap::editChapter, [] { return new QLabel(u"editor"_s); });
        navigator->setRouteTable(&routes);
    }
    void TearDown() override
    {
        // Pages are closed while the base fixture they were pushed into is still up.
        navigator->closeAll();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // Adds a volume to the current book and returns its id. The expanded flag is written in a
    // second step, so the stored state is what the test asked for and not whatever a new volume
    // starts with.
    qint64 juan(const QString& name, bool expand = true)
    {
        const qint64 id = must(WriteJuanDao::addJuan(book, name));
        must(WriteJuanDao::updateJuanExpanded(id, expand));
        return id;
    }
    // Adds a chapter and returns its id, which is the test clock's nanoTime(). The clock moves on
    // by 1 ms first, so two chapters made in a row get different ids, the later one the larger.
    qint64 chapter(qint64 juanId, const QString& name, const QString& content = u"正文正文"_s)
    {
        ctx.advanceMillis(1);
        const qint64 id = ctx.nanoTime();
        must(WriteChapterDao::addChapter(book, juanId, id, 0, false, false, name, content, std::nullopt));
        return id;
    }
    // Reads the flag from the database, not from the page, to tell a stored change from one that
    // exists in memory only. An unknown id also gives false.
    bool storedExpand(qint64 juanId)
    {
        for (const WriteJuanBox& j : must(WriteJuanDao::getOnlyJuan(book)))
            if (j.id == juanId)
                return j.expand;
        return false;
    }

    // A tree page pushed in the host window (at the given size), loaded.
    BookMenuPage* open(BookMenuHost host, QSize size = {420, 640}, bool waitForRows = true)
    {
        // The page need not keep this controller: if one is already registered it shares that one.
        // The wait below therefore asks page->controller() and doesn't look at this pointer.
        auto* controller = new BookMenuController(neighbours, [this]() -> OpenChapterPanes* { return &panes; });
        auto* page = new BookMenuPage(host, controller);
        // The window is sized before the push, so the page is laid out at the wanted width from
        // the start; row heights depend on it.
        host_size(size);
        navigator->pushPage(page, kTreeRoute);
        // With waitForRows the wait also needs a first row. A book without volumes never gets one,
        // so its test passes false, or the wait would run until it times out. A timeout is
        // reported but doesn't stop the test, and the page is still returned.
        EXPECT_TRUE(waitUntil([&] { return page->isVisible() && page->controller() &&
                                           page->controller()->bookId == host.bookId &&
                                           (!waitForRows || page->model()->rowCount() > 0); }));
        return page;
    }
    // Inside open() the parameter host hides the fixture's window of the same name, so the window
    // is resized through this helper.
    void host_size(QSize size) { host->resize(size); }
    // Pops the top tree page; its controller leaves the registry when no other page holds it.
    void closeTop() { navigator->pop(); }
    // With only the book set and no callbacks, the page reports isSideTab() as false, has no add
    // or locate button and opens chapters through the navigator.
    BookMenuHost detailHost() const
    {
        BookMenuHost host;
        host.bookId = book;
        return host;
    }
    // With the callbacks set the page acts as a side tab. Taps are recorded with their needSave
    // flag, in order; the left and right callbacks do nothing, and the test of the pane items puts
    // its own in their place.
    BookMenuHost sideHost()
    {
        BookMenuHost host;
        host.bookId = book;
        host.onChapterTap = [this](qint64 id, bool needSave) { taps.append({id, needSave}); };
        host.onOpenFloating = [this](qint64 id) { floated.append(id); };
        host.onOpenLeft = [](qint64) {};
        host.onOpenRight = [](qint64) {};
        return host;
    }

    // Scrolls before measuring: the rect is in viewport coordinates, so for a row outside the
    // visible part a click at its centre would miss.
    static QRect rowRect(BookMenuPage* page, const QModelIndex& index)
    {
        page->treeView()->scrollTo(index);
        return page->treeView()->visualRect(index);
    }
    // Clicks the centre of the row unless a point is given. A right click goes through the helper,
    // since QTest::mouseClick sends a press and a release but no context menu event.
    static void click(BookMenuPage* page, const QModelIndex& index, Qt::MouseButton button = Qt::LeftButton,
                      std::optional<QPoint> at = std::nullopt)
    {
        const QRect rect = rowRect(page, index);
        if (button == Qt::RightButton)
            rightClick(page->treeView()->viewport(), at.value_or(rect.center()));
        else
            QTest::mouseClick(page->treeView()->viewport(), button, {}, at.value_or(rect.center()));
    }
    static void rightClick(QWidget* widget, QPoint at) { side_list_test::rightClick(widget, at); }
    static QStringList titles(const QList<RightPopMenuData>& items)
    {
        QStringList out;
        for (const RightPopMenuData& item : items)
            out << item.title;
        return out;
    }
    QStringList openMenuTitles() { return side_list_test::openMenuTitles(overlay); }
    static void shot(QWidget* widget, const QString& name) { side_list_test::shot(widget, name); }

    std::shared_ptr<FakeNeighbours> neighbours;
    // Handed to the controllers as a raw pointer by the provider in open(), so the pages have to
    // be gone before the fixture's members are.
    FakeOpenChapterPanes panes;
    platform::state::RouteTable routes;
    // The route of the tree pages. Finding it still current after a click proves that no editor
    // page was pushed on top.
    static inline const QString kTreeRoute = u"/TreeUnderTest"_s;
    QList<std::pair<qint64, bool>> taps;
    QList<qint64> floated;
    // The helpers and host builders read this when they are called, so a test can point it at a
    // second book, fill that one and switch back.
    qint64 book = 0;
};

TEST_F(BookMenuPageTest, DetailPresentationShowsVolumesAsStoredAndOpensTheEditorPage)
{
    // One volume is stored open and one closed, so neither a tree that opens everything nor one
    // that opens nothing can pass.
    const qint64 first = juan(u"第1卷 风起"_s, true);
    const qint64 second = juan(u"第2卷 云涌"_s, false);
    const qint64 a = chapter(first, u"第1章 少年"_s);
    chapter(first, u"第2章 一个名字相当长的章节，长到在窄的目录里要两行才能放下，再长一些就会被省略号截断"_s);
    chapter(second, u"第3章 远行"_s);
    BookMenuPage* page = open(detailHost());

    EXPECT_FALSE(page->isSideTab());
    EXPECT_EQ(page->addChapterButton(), nullptr);
    EXPECT_EQ(page->locateButton(), nullptr);
    BookMenuTreeModel* model = page->model();
    ASSERT_EQ(model->rowCount(), 2);
    // The title is the display text and the number of chapters comes from a role of its own: two
    // chapters in the first volume give 2章.
    EXPECT_EQ(model->index(0, 0).data().toString(), u"第1卷 风起"_s);
    EXPECT_EQ(model->index(0, 0).data(BookMenuTreeModel::CountRole).toString(), u"2章"_s);
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 2);
    EXPECT_TRUE(page->treeView()->isExpanded(model->index(0, 0)));
    EXPECT_FALSE(page->treeView()->isExpanded(model->index(1, 0)));
    // Every row carries a more button while batch mode is off.
    EXPECT_TRUE(page->delegate()->showsMore());
    // A two-line name makes a taller row.
    EXPECT_GT(rowRect(page, model->index(1, 0, model->index(0, 0))).height(),
              rowRect(page, model->index(0, 0, model->index(0, 0))).height());
    shot(page, u"book_menu_detail"_s);

    // A chapter opens the editor page; its return reloads the tree.
    click(page, model->indexOfChapter(a));
    ASSERT_NE(navigator->current(), nullptr);
    EXPECT_EQ(navigator->current()->name, RouteMap::editChapter);
    EXPECT_EQ(navigator->current()->arguments.value(RouteMap::argChapterId).toLongLong(), a);
    // The spy starts after the first load and before the pop, so a count of 1 is the reload caused
    // by the return, and a second reload would fail the wait.
    QSignalSpy loads(page->controller(), &BookMenuController::treeLoaded);
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return loads.count() == 1; }));
}

TEST_F(BookMenuPageTest, TogglingAVolumeStoresItButRestoringAndLocatingDoNot)
{
    const qint64 first = juan(u"第1卷"_s, true);
    const qint64 second = juan(u"第2卷"_s, false);
    chapter(first, u"第1章"_s);
    const qint64 hidden = chapter(second, u"第2章"_s);
    BookMenuHost host = sideHost();
    // The locate button shows only when the host names an editor chapter. This one lies in the
    // closed volume, which makes locating it open that volume.
    host.editChapterId = hidden;
    BookMenuPage* page = open(host);
    BookMenuTreeModel* model = page->model();

    // The user's click on a header closes it and stores that.
    click(page, model->indexOfJuan(first));
    EXPECT_FALSE(page->treeView()->isExpanded(model->indexOfJuan(first)));
    EXPECT_FALSE(storedExpand(first));
    // A reload restores what is stored without writing it.
    must(WriteJuanDao::updateJuanExpanded(first, true));
    page->reload();
    EXPECT_TRUE(page->treeView()->isExpanded(model->indexOfJuan(first)));
    EXPECT_TRUE(storedExpand(first));

    // Locating a chapter in a closed volume opens the volume in memory only.
    ASSERT_TRUE(page->locateButton()->isVisible());
    page->locationEditChapter(hidden);
    EXPECT_TRUE(page->treeView()->isExpanded(model->indexOfJuan(second)));
    EXPECT_FALSE(storedExpand(second));
    // Opening the volume is not enough: the row must also have been scrolled to, so part of its
    // rect has to lie inside the viewport.
    EXPECT_TRUE(page->treeView()->viewport()->rect().intersects(page->treeView()->visualRect(model->indexOfChapter(hidden))));
    // An id that is not loaded does nothing.
    page->locationEditChapter(12345);
    // The stored flag is still false, so the reload closes the volume that locating had opened.
    page->reload();
    EXPECT_FALSE(page->treeView()->isExpanded(model->indexOfJuan(second)));
}

TEST_F(BookMenuPageTest, SideTabHighlightsPaneChaptersAndHandsTapsToTheHost)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    const qint64 b = chapter(j, u"第2章"_s);
    BookMenuHost host = sideHost();
    host.editChapterId = a;
    // Chapter a is both the editor's and the left pane's chapter, and b is the floating one. The
    // highlight is a set, so the three ids give {a, b}.
    host.fixLeftChapterId = a;
    host.floatingChapterId = b;
    host.textColor = QColor(0x33, 0x33, 0x33);
    BookMenuPage* page = open(host, {280, 500});

    ASSERT_NE(page->addChapterButton(), nullptr);
    EXPECT_TRUE(page->addJuanButton()->isVisible());
    EXPECT_TRUE(page->locateButton()->isVisible());
    EXPECT_EQ(page->delegate()->highlighted(), (QSet<qint64>{a, b}));
    EXPECT_FALSE(page->delegate()->showsMore());
    shot(page, u"book_menu_side_tab"_s);

    click(page, page->model()->indexOfChapter(b));
    ASSERT_EQ(taps.size(), 1);
    // The tap arrives once, with needSave true, and the next check shows that the side tab leaves
    // opening to its host.
    EXPECT_EQ(taps[0], (std::pair<qint64, bool>{b, true}));
    EXPECT_EQ(navigator->current()->name, kTreeRoute);

    // Without an editor chapter there is no locate button.
    host.editChapterId.reset();
    // A changed host takes effect on the open page; it doesn't have to be opened again.
    page->setHost(host);
    EXPECT_FALSE(page->locateButton()->isVisible());
}

TEST_F(BookMenuPageTest, RightClicksOpenTheMenuOfWhatIsUnderThePointer)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    BookMenuPage* page = open(detailHost());
    BookMenuTreeModel* model = page->model();

    click(page, model->indexOfJuan(j), Qt::RightButton);
    // The expected titles come from the page's own menu builders, so this test shows which menu
    // opens for which target. The entries themselves are checked in the next test.
    EXPECT_EQ(openMenuTitles(), titles(page->juanMenu(*model->juanAt(model->indexOfJuan(j)))));
    click(page, model->indexOfChapter(a), Qt::RightButton);
    EXPECT_EQ(openMenuTitles(), titles(page->chapterMenu(*model->chapterAt(model->indexOfChapter(a)))));
    // Below the last row: the empty-area menu.
    rightClick(page->treeView()->viewport(), QPoint(20, page->treeView()->viewport()->height() - 10));
    EXPECT_EQ(openMenuTitles(), titles(page->emptyMenu()));

    // The more button of a row opens its menu; a click elsewhere on the row does not.
    const QRect chapterRow = rowRect(page, model->indexOfChapter(a));
    // The button's place is asked from the delegate for this row's rect, so the click follows the
    // layout and needs no fixed offset.
    const QRect more = page->delegate()->geometry(chapterRow, model->indexOfChapter(a)).more;
    ASSERT_FALSE(more.isEmpty());
    QTest::mouseClick(page->treeView()->viewport(), Qt::LeftButton, {}, more.center());
    EXPECT_EQ(openMenuTitles(), titles(page->chapterMenu(*model->chapterAt(model->indexOfChapter(a)))));
    EXPECT_EQ(navigator->current()->name, kTreeRoute);
}

TEST_F(BookMenuPageTest, MenuEntriesByPresentationSortTypeAndHiddenVolumes)
{
    const qint64 j = juan(u"第1卷"_s);
    chapter(j, u"第1章"_s);
    // One setup and its expected menus: side, sortType, hideJuan and desc are put in place before
    // the page opens, while empty and chapter list the titles in order.
    struct Row {
        const char* what;
        bool side;
        int sortType;
        bool hideJuan;
        bool desc;
        QStringList empty;
        QStringList chapter;
    };
    // These are expected in every row below: neither the form, the sort type nor hidden volumes
    // change the menu of a volume.
    const QStringList juanItems{u"新建章节"_s, u"重命名"_s, u"分卷排序"_s, u"重置章节序号(数字)"_s, u"重置章节序号(中文)"_s,
                                u"详细信息"_s, u"导入章节"_s, u"导出分卷"_s, u"删除分卷"_s};
    const QStringList resets{u"重置分卷序号(数字)"_s, u"重置分卷序号(中文)"_s};
    const QStringList tail{u"批量操作"_s, u"详细信息"_s, u"移动到废纸篓"_s};
    const QStringList sortItems{u"章节排序"_s, u"新建章到上方"_s, u"新建章到下方"_s};
    const QStringList paneItems{u"悬浮窗打开"_s, u"在左边栏打开"_s, u"在右边栏打开"_s};
    // The order entry names the order it would switch to: with desc false it reads 倒序显示, with desc
    // true 顺序显示. In the third row sort type 2 also removes the three entries of sortItems, and in
    // the last one hidden volumes remove 新建卷 and 移动到....
    const QList<Row> rows{
        {"detail, index order", false, 0, false, false,
         QStringList{u"新建章"_s, u"新建卷"_s, u"倒序显示"_s} + resets,
         QStringList{u"重命名"_s} + sortItems + QStringList{u"移动到..."_s} + tail},
        {"side tab adds the pane items", true, 0, false, false,
         QStringList{u"新建章"_s, u"新建卷"_s, u"倒序显示"_s} + resets,
         QStringList{u"重命名"_s} + sortItems + QStringList{u"移动到..."_s} + paneItems + tail},
        {"another sort type drops sorting and placing", true, 2, false, true,
         QStringList{u"新建章"_s, u"新建卷"_s, u"顺序显示"_s} + resets,
         QStringList{u"重命名"_s, u"移动到..."_s} + paneItems + tail},
        {"hidden volumes drop new volume and move", false, 0, true, false,
         QStringList{u"新建章"_s, u"倒序显示"_s} + resets, QStringList{u"重命名"_s} + sortItems + tail},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ctx.sortType = row.sortType;
        ctx.orderDesc = row.desc;
        // The stored book is read, changed in one field and written back, so its other fields keep
        // their values.
        WriteBookBox stored = must(WriteBookDao::getBookById(book)).value();
        stored.hideJuan = row.hideJuan;
        must(WriteBookDao::update(&stored));
        BookMenuPage* page = open(row.side ? sideHost() : detailHost());
        // In a flat model the top rows are chapters, so the first one is at (0, 0). Otherwise (0,
        // 0) is a volume and the chapter is its first child.
        const WriteChapterBox* first = page->model()->chapterAt(page->model()->flat()
                                                                    ? page->model()->index(0, 0)
                                                                    : page->model()->index(0, 0, page->model()->index(0, 0)));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(titles(page->emptyMenu()), row.empty);
        EXPECT_EQ(titles(page->chapterMenu(*first)), row.chapter);
        // The volume comes from the controller's state because a flat model has no volume rows to
        // take it from.
        EXPECT_EQ(titles(page->juanMenu(page->controller()->state.juanList.first())), juanItems);
        EXPECT_EQ(page->model()->flat(), row.hideJuan);
        closeTop();
        // The next pass must not start earlier: its page would share the controller that is still
        // registered, along with the state loaded for this row.
        ASSERT_TRUE(waitUntil([] { return !Registry::instance().isRegistered<BookMenuController>(); }));
    }
}

TEST_F(BookMenuPageTest, BatchModeChecksRowsAndItsBarActs)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    const qint64 b = chapter(j, u"第2章"_s);
    BookMenuPage* page = open(detailHost());
    BookMenuTreeModel* model = page->model();
    EXPECT_FALSE(page->batchBar()->isVisible());

    // Batch mode is entered through the menu entry, as a user would do it. The entry is used
    // within this statement, while the temporary menu list still exists.
    RightPopMenuData::firstWithTitle(page->chapterMenu(*model->chapterAt(model->indexOfChapter(a))), u"批量操作"_s)->action();
    ASSERT_TRUE(page->batchBar()->isVisible());
    EXPECT_FALSE(page->delegate()->showsMore());
    EXPECT_EQ(page->batchCount()->text(), u"已选中 0 个"_s);

    // A check is a data change of its row alone, not a new model.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    click(page, model->indexOfChapter(b));
    EXPECT_TRUE(model->indexOfChapter(b).data(BookMenuTreeModel::CheckedRole).toBool());
    EXPECT_FALSE(model->indexOfChapter(a).data(BookMenuTreeModel::CheckedRole).toBool());
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    // The first argument of dataChanged is the top left index, here the row of the clicked
    // chapter.
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), model->indexOfChapter(b));
    EXPECT_EQ(page->batchCount()->text(), u"已选中 1 个"_s);
    EXPECT_EQ(navigator->current()->name, kTreeRoute);
    shot(page, u"book_menu_batch"_s);

    // A live count from the editor changes its row only.
    changes.clear();
    // The changes were cleared above, so entry 0 is the one from this call. The reset count goes
    // on from the start of the spy and must still be 0.
    page->controller()->updateSelectionQty(a, 99, 88);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), model->indexOfChapter(a));

    // "移动到" opens the picker on the chosen chapter's volume.
    tap(page->batchMoveButton()->findChild<RvInkWell*>());
    ASSERT_TRUE(neighbours->pickerAsk.has_value());
    EXPECT_EQ(neighbours->pickerAsk->juanId, j);

    // Closing the bar leaves batch mode and reloads: a new model, no checks.
    tap(page->batchCloseButton()->findChild<RvInkWell*>());
    ASSERT_TRUE(waitUntil([&] { return !page->controller()->state.isBatchMode; }));
    EXPECT_FALSE(page->batchBar()->isVisible());
    // The checks and the live count above left the counter at 0, so the 1 is the reload on
    // closing.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_FALSE(model->indexOfChapter(b).data(BookMenuTreeModel::CheckedRole).toBool());
}

TEST_F(BookMenuPageTest, HiddenVolumesShowOneFlatListAndNoVolumeShowsTheEmptyView)
{
    WriteBookBox stored = must(WriteBookDao::getBookById(book)).value();
    stored.hideJuan = true;
    must(WriteBookDao::update(&stored));
    // The book has no volume yet, so open() must not wait for rows; the empty view is waited for
    // instead.
    BookMenuPage* page = open(detailHost(), {400, 500}, false);
    ASSERT_TRUE(waitUntil([&] { return page->emptyView()->isVisible(); }));
    rightClick(page->emptyView(), page->emptyView()->rect().center());
    EXPECT_EQ(openMenuTitles(), titles(page->emptyMenu()));
    // "新建章" makes the default volume first, then asks for the chapter.
    RightPopMenuData::firstWithTitle(page->emptyMenu(), u"新建章"_s)->action();
    ASSERT_TRUE(neighbours->addChapterAsk.has_value());
    // Confirms the dialog by hand, with the id of the default volume that the request already
    // carries.
    neighbours->addChapterAsk->confirm(u"第1章"_s, neighbours->addChapterAsk->juanId);
    // A second volume shows that the flat list joins the chapters of several volumes, in volume
    // order.
    const qint64 other = juan(u"第2卷"_s);
    chapter(other, u"第2章"_s);
    page->reload();
    ASSERT_TRUE(page->treeView()->isVisible());
    ASSERT_TRUE(page->model()->flat());
    ASSERT_EQ(page->model()->rowCount(), 2);
    EXPECT_EQ(page->model()->index(0, 0).data().toString(), u"第1章"_s);
    EXPECT_EQ(page->model()->index(1, 0).data().toString(), u"第2章"_s);
    // In the flat list a chapter is a top row and has no children.
    EXPECT_EQ(page->model()->rowCount(page->model()->index(0, 0)), 0);
}

TEST_F(BookMenuPageTest, TheControllerStaysRegisteredWhileAnyTreePageHoldsIt)
{
    const qint64 j = juan(u"第1卷"_s);
    chapter(j, u"第1章"_s);
    BookMenuPage* side = open(sideHost());
    // A QPointer turns null when its object is deleted, so it can show below whether the
    // controller outlived the detail page.
    QPointer<BookMenuController> shared = side->controller();
    // The detail tab opens beside it and shares the controller.
    auto detail = std::make_unique<BookMenuPage>(detailHost(), new BookMenuController(neighbours));
    EXPECT_EQ(detail->controller(), shared.data());
    // It closes first: the side tab keeps a registered, working controller.
    detail.reset();
    // A deleteLater() on the controller would still be waiting in the event queue. Delivering such
    // events now makes a wrong deletion visible to the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(shared.isNull());
    ASSERT_TRUE(Registry::instance().isRegistered<BookMenuController>());
    EXPECT_EQ(Registry::instance().find<BookMenuController>(), shared.data());
    // Being registered is not enough: the controller must still load. The new volume raises the
    // row count from 1 to 2 after the reload.
    must(WriteJuanDao::addJuan(book, u"第2卷"_s));
    side->reload();
    EXPECT_EQ(side->model()->rowCount(), 2);
    // The last page takes it with it.
    closeTop();
    ASSERT_TRUE(waitUntil([] { return !Registry::instance().isRegistered<BookMenuController>(); }));
}

TEST_F(BookMenuPageTest, AStoreErrorIsShownAndTheTreeReloads)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    BookMenuPage* page = open(detailHost());
    QSignalSpy resets(page->model(), &QAbstractItemModel::modelReset);
    // Writes of chapters fail from here on. It comes after the chapter was added and the page
    // loaded, which both need a working store.
    failWritesTo("WriteChapterBox");
    page->controller()->storeChapterName(a, u"新名"_s);
    const auto toast = RvToast::lastToast();
    ASSERT_TRUE(toast && toast->entry());
    EXPECT_FALSE(toast->entry()->text().isEmpty());
    // The one reset is the reload after the failed rename; it brings back the stored name, so the
    // tree doesn't keep showing 新名.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(page->model()->indexOfChapter(a).data().toString(), u"第1章"_s);
}

TEST_F(BookMenuPageTest, EveryNewChapterOpensInTheSideTabsHostAndNoneOpensFromTheDetailTab)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    // One way to start a new chapter from a menu, with a text that names it in a failure message.
    struct Way {
        const char* what;
        // Starts the new chapter on the page; the dialog, when one opens, is confirmed afterwards.
        std::function<void(BookMenuPage*)> start;
    };
    // Takes the list by value, so the found entry stays valid while its action runs. A missing
    // title fails the test with that title, but the assertion leaves only this lambda.
    auto menuItem = [](QList<RightPopMenuData> items, const QString& title) {
        const RightPopMenuData* item = RightPopMenuData::firstWithTitle(items, title);
        ASSERT_NE(item, nullptr) << title.toStdString();
        item->action();
    };
    const Way ways[] = {
        {"the empty area's 新建章", [&](BookMenuPage* p) { menuItem(p->emptyMenu(), u"新建章"_s); }},
        {"the volume's 新建章节",
         [&](BookMenuPage* p) { menuItem(p->juanMenu(*p->model()->juanAt(p->model()->indexOfJuan(j))), u"新建章节"_s); }},
        {"新建章到上方",
         [&](BookMenuPage* p) { menuItem(p->chapterMenu(*p->model()->chapterAt(p->model()->indexOfChapter(a))), u"新建章到上方"_s); }},
        {"新建章到下方",
         [&](BookMenuPage* p) { menuItem(p->chapterMenu(*p->model()->chapterAt(p->model()->indexOfChapter(a))), u"新建章到下方"_s); }},
    };
    for (bool side : {true, false}) {
        BookMenuPage* page = open(side ? sideHost() : detailHost());
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.what) + (side ? " in the side tab" : " in the detail tab"));
            taps.clear();
            // Cleared for each way, so a request left by the way before can't be confirmed a
            // second time.
            neighbours->addChapterAsk.reset();
            // Counted anew each time because the volume keeps growing. It starts with one chapter,
            // and the four ways and the button of the side tab add five, so the detail pass begins
            // with six.
            const qsizetype before = must(WriteChapterDao::getAllChapterByJuanId(j, false)).size();
            way.start(page);
            if (neighbours->addChapterAsk)
                neighbours->addChapterAsk->confirm(neighbours->addChapterAsk->title, neighbours->addChapterAsk->juanId);
            const QList<WriteChapterBox> now = must(WriteChapterDao::getAllChapterByJuanId(j, false));
            ASSERT_EQ(now.size(), before + 1);
            // The new chapter is taken to be the one with the largest id, which relies on ids
            // growing in the order of creation.
            qint64 made = 0;
            for (const WriteChapterBox& c : now)
                made = std::max(made, c.id);
            // The side tab's host gets exactly the new chapter, once, with needSave true; the
            // detail page reports nothing.
            if (side)
                EXPECT_EQ(taps, (QList<std::pair<qint64, bool>>{{made, true}}));
            else
                EXPECT_TRUE(taps.isEmpty());
            EXPECT_EQ(navigator->current()->name, kTreeRoute) << "no editor page opens";
            EXPECT_TRUE(page->model()->indexOfChapter(made).isValid()) << "the tree shows it";
        }
        if (side) {
            // The side tab's own button.
            taps.clear();
            neighbours->addChapterAsk.reset();
            tap(static_cast<RvOutlineButton*>(page->addChapterButton())->inkWell());
            ASSERT_TRUE(neighbours->addChapterAsk.has_value());
            neighbours->addChapterAsk->confirm(u"第八章"_s, j);
            ASSERT_EQ(taps.size(), 1);
            // The tapped id is looked up in the store, which shows that the chapter handed over is
            // the one just confirmed.
            EXPECT_EQ(must(WriteChapterDao::getChapterById(taps[0].first))->name, u"第八章"_s);
        }
        closeTop();
        ASSERT_TRUE(waitUntil([] { return !Registry::instance().isRegistered<BookMenuController>(); }));
    }
}

TEST_F(BookMenuPageTest, ThePaneItemsOfTheChapterMenuHandTheChapterToTheirPane)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    QStringList calls;
    BookMenuHost host = sideHost();
    host.onOpenFloating = [&](qint64 id) { calls << u"floating %1"_s.arg(id); };
    host.onOpenLeft = [&](qint64 id) { calls << u"left %1"_s.arg(id); };
    host.onOpenRight = [&](qint64 id) { calls << u"right %1"_s.arg(id); };
    BookMenuPage* page = open(host);
    // The list is kept in a variable because three entries are looked up in it and run one after
    // the other.
    const QList<RightPopMenuData> menu = page->chapterMenu(*page->model()->chapterAt(page->model()->indexOfChapter(a)));
    for (const QString& title : {u"悬浮窗打开"_s, u"在左边栏打开"_s, u"在右边栏打开"_s})
        RightPopMenuData::firstWithTitle(menu, title)->action();
    const QString id = QString::number(a);
    // The calls are compared as one ordered list, so an entry that reaches the wrong pane, or a
    // pane called twice, fails.
    EXPECT_EQ(calls, (QStringList{u"floating "_s + id, u"left "_s + id, u"right "_s + id}));
    EXPECT_TRUE(taps.isEmpty());
}

TEST_F(BookMenuPageTest, BatchModeByPresentationAndHiddenVolumes)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    struct Row {
        const char* what;
        bool side;
        bool hideJuan;
        bool count;
        bool move;
    };
    // The count shows in the detail form only, and the move button only while volumes are visible.
    // The four rows combine both switches, so neither is mistaken for the other.
    const Row rows[] = {
        {"detail", false, false, true, true},
        {"detail, volumes hidden", false, true, true, false},
        {"side tab", true, false, false, true},
        {"side tab, volumes hidden", true, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WriteBookBox stored = must(WriteBookDao::getBookById(book)).value();
        stored.hideJuan = row.hideJuan;
        must(WriteBookDao::update(&stored));
        BookMenuPage* page = open(row.side ? sideHost() : detailHost());
        if (row.side)
            EXPECT_TRUE(page->addJuanButton()->isVisible()) << "新建卷 stays in the side tab";
        page->controller()->setBatchMode(true);
        ASSERT_TRUE(page->batchBar()->isVisible());
        // The count label can be null, so this is checked before its visibility; null and hidden
        // both count as not shown.
        EXPECT_EQ(page->batchCount() != nullptr && page->batchCount()->isVisible(), row.count);
        EXPECT_EQ(page->batchMoveButton()->isVisible(), row.move);
        EXPECT_TRUE(page->batchTrashButton()->isVisible());
        EXPECT_TRUE(page->batchCloseButton()->isVisible());

        // A check box click selects; a right click still opens the chapter's menu.
        click(page, page->model()->indexOfChapter(a));
        EXPECT_TRUE(page->model()->indexOfChapter(a).data(BookMenuTreeModel::CheckedRole).toBool());
        // In batch mode a click checks the row and must not also open the chapter through the
        // host.
        EXPECT_TRUE(taps.isEmpty());
        click(page, page->model()->indexOfChapter(a), Qt::RightButton);
        EXPECT_EQ(openMenuTitles(), titles(page->chapterMenu(*page->model()->chapterAt(page->model()->indexOfChapter(a)))));
        page->controller()->setBatchMode(false);
        closeTop();
        ASSERT_TRUE(waitUntil([] { return !Registry::instance().isRegistered<BookMenuController>(); }));
    }
}

TEST_F(BookMenuPageTest, AnotherBookFromTheHostReloadsTheTreeWithThatBook)
{
    chapter(juan(u"甲书的卷"_s), u"第1章"_s);
    const qint64 first = book;
    const qint64 second = must(WriteBookDao::importBook(u"乙书"_s, 0));
    // juan() and chapter() write into the book set here, so the second book gets its rows before
    // the field goes back to the first.
    book = second;
    chapter(juan(u"乙书的卷"_s), u"第1章"_s);
    book = first;
    BookMenuHost host = sideHost();
    BookMenuPage* page = open(host);
    EXPECT_EQ(page->model()->index(0, 0).data().toString(), u"甲书的卷"_s);

    host.bookId = second;
    page->setHost(host);
    // Both books have one volume and a chapter of the same name, so the row count can't tell them
    // apart; the volume's title does.
    ASSERT_TRUE(waitUntil([&] { return page->model()->rowCount() == 1 &&
                                       page->model()->index(0, 0).data().toString() == u"乙书的卷"_s; }));
    EXPECT_EQ(page->controller()->bookId, second);
}

TEST_F(BookMenuPageTest, ReturningFromTheEditorPageReloadsTheTreeAndTheDetailHeader)
{
    const qint64 j = juan(u"第1卷"_s);
    const qint64 a = chapter(j, u"第1章"_s);
    neighbours->detailBook = book;
    BookMenuPage* page = open(detailHost());
    click(page, page->model()->indexOfChapter(a));
    ASSERT_EQ(navigator->current()->name, RouteMap::editChapter);
    // Renamed in the store directly, as the editor would leave it. The open page isn't told, so
    // the new name can only appear through the reload on return.
    must(WriteChapterDao::renameChapter(a, u"第1章 在编辑器里改的"_s));
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return page->model()->indexOfChapter(a).data().toString() == u"第1章 在编辑器里改的"_s; }));
    // One return reloads the header of the detail page once.
    EXPECT_EQ(neighbours->detailHeaderReloads, 1);
}

// Rows are sized from kept measurements: after each change below every chapter row of the open
// tree is as high as in a tree built afresh after it. Names of CJK characters and of narrow Latin
// letters in many lengths put rows on both sides of the wrap for each change, and counts whose
// two kinds differ in width make the count display move it.
TEST_F(BookMenuPageTest, KeptRowSizesFollowARenameTheWidthTheFontAndTheCountDisplay)
{
    // One change applied to the open tree; the body of the loop then compares that tree with one
    // built after the change.
    struct Case {
        const char* what;
        std::function<void(BookMenuPage&)> change;
    };
    // Preferences go to a temporary folder, so changing the count display leaves no trace for
    // other tests.
    QTemporaryDir prefs;
    ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
    AppSettings settings;
    settings.load();
    // Empty means the normal application font. The font case fills it, and the loop empties it
    // again before the next case.
    std::optional<ScopedApplicationFace> face;
    qint64 renamed = 0;
    const std::vector<Case> cases = {
        {"a rename to a name that wraps",
         [&](BookMenuPage& page) { page.controller()->storeChapterName(renamed, QString(40, u'字')); }},
        {"a narrower tree", [this](BookMenuPage&) { host_size({330, 2400}); }},
        {"another application font", [&](BookMenuPage&) { face.emplace(u"DejaVu Sans Mono"_s); }},
        {"counts shown as words", [&](BookMenuPage&) { ASSERT_TRUE(settings.setTextCountShowType(0).ok()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state: no open pages, the normal font and count type 1.
        // Without this the font of one case would still be in force in the next, and its change
        // might move nothing.
        navigator->closeAll();
        face.reset();
        ASSERT_TRUE(settings.setTextCountShowType(1).ok());
        QList<qint64> chapters;
        const qint64 j = juan(QString::fromLatin1(c.what));
        // Lengths 3 to 25 give 23 names and lengths 10 to 70 in steps of 2 give 31, so 54 rows are
        // compared. With short steps some name lies close to the wrap for each change.
        for (int n = 3; n <= 25; ++n)
            chapters << chapter(j, QString(n, u'字'));
        for (int n = 10; n <= 70; n += 2)
            chapters << chapter(j, QString(n, u'i'));
        // Set before the change runs, since the rename case reads it by reference. The shortest
        // name, 3 characters, becomes 40 and has to wrap.
        renamed = chapters.first();
        for (qint64 id : chapters) {
            // "100000字" with punctuation, "0字" without.
            WriteChapterBox row = must(box<WriteChapterBox>().get(id)).value();
            row.charCount = 100000;
            row.textCount = 0;
            must(box<WriteChapterBox>().put(row));
        }
        BookMenuHost host = detailHost();
        // The host only points at the settings, so its pages must be closed before this local
        // object goes.
        host.settings = &settings;
        BookMenuPage* live = open(host, {420, 2400});
        auto heights = [&chapters](BookMenuPage& page) {
            QList<int> out;
            for (qint64 id : chapters)
                out << page.treeView()->visualRect(page.model()->indexOfChapter(id)).height();
            return out;
        };
        const QList<int> before = heights(*live);

        c.change(*live);
        // Lets posted events that follow from the change, such as those for layout, arrive before
        // the second tree is built.
        QCoreApplication::processEvents();
        BookMenuPage fresh(host);
        // The same size as the open tree, since a different width would wrap names at a different
        // point.
        fresh.resize(live->size());
        fresh.show();
        ASSERT_TRUE(waitUntil([&] { return fresh.model()->rowCount() > 0 && fresh.treeView()->isVisible(); }));
        const QList<int> expected = heights(fresh);
        // Guards the comparison: if the change moved no row, a tree with outdated sizes would pass
        // as well.
        ASSERT_NE(expected, before) << "the change moves some row across the wrap";
        // Gives the open tree up to two seconds to catch up. The result is not used, because the
        // comparison below shows both lists when they differ.
        waitUntil([&] { return heights(*live) == expected; }, 2000);
        EXPECT_EQ(heights(*live), expected);
        // The open tree's delegate itself gives the fresh sizes.
        for (qint64 id : chapters) {
            // The view keeps row heights of its own, so the delegate is asked directly too: an
            // outdated size there would not have to show in the view's rects.
            const QModelIndex row = live->model()->indexOfChapter(id);
            EXPECT_EQ(live->delegate()->sizeHint({}, row), fresh.delegate()->sizeHint({}, fresh.model()->indexOfChapter(id)))
                << row.data().toString().toStdString();
        }
    }
    // Undone in this order while settings still exists: the font, then the pages that use the
    // settings, then the global preferences. The fixture's TearDown would close the pages only
    // after the local objects are gone.
    face.reset();
    navigator->closeAll();
    RvGlobal::reset();
}

} // namespace
