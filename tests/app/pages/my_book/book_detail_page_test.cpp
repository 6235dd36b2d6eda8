/*
 * Opens the book detail page through its route, drives it with mouse clicks on its widgets, and
 * checks what it shows after rows have been put in the store through the DAOs. The starting rows
 * are written before open(), which sets the pointer that the tab and menu helpers read, so these
 * helpers need it to have run. Clicks and controller calls may take effect through the event loop,
 * hence the waitUntil() checks in between. The sync test puts a home controller with a fake driver
 * into the registry before opening the page, and a run ends only when the test says so.
 */
#include "app/pages/my_book/book_detail_page.h"
#include "app/pages/my_book/my_book_controller.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/book_gang_page.h"
#include "lumenkit/widgets/dialog/rv_input_dialog.h"

#include "app/database/db_manager/relation_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/home/home_controller.h"
#include "app/pages/my_book/add_chapter_dialog.h"
#include "app/pages/my_book/book_detail_controller.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_icon_text_button.h"
#include "app/widgets/vn_rotate_logo.h"
#include "app/widgets/vn_svg_image.h"
#include "lumenkit/widgets/bottomSheet/sheets/rv_action_list_bottom_sheet.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/dialog/rv_custom_dialog.h"
#include "lumenkit/widgets/popupMenu/rv_popup_menu.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "lumenkit/widgets/tab/rv_tabs.h"
#include "lumenkit/widgets/textFiled/rv_text_filed.h"
#include "lumenkit/widgets/view/rv_empty_view.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/book_menu_page.h"
#include "app/pages/my_book/book_menu_tree_model.h"
#include "platform/state/registry.h"
#include "shelf_store_fixture.h"

#include <QLabel>

namespace {

// Records the runs the home controller asks for and ends them when told.
class FakeSync : public HomeSyncDriver {
public:
    // Starts nothing: the handlers wait in pending until finish(), so a test can look at the page
    // while a sync is running. A second run before that replaces the waiting handlers, though runs
    // records both.
    void oneKeySync(bool byHand, Handlers handlers) override
    {
        runs << byHand;
        pending = std::move(handlers);
    }
    void isNeedSync(std::function<void(bool, bool)> callback) override { callback(false, false); }
    bool isNeedBackup() override { return false; }
    void finish()
    {
        // The handlers are taken out first, so one that starts another sync can store new handlers
        // in pending without touching the one being run. Either may be empty, so calling this with
        // nothing pending does nothing.
        auto h = std::move(pending);
        if (h.onDone)
            h.onDone();
        if (h.onFinished)
            h.onFinished();
    }
    QList<bool> runs;
    Handlers pending;
};

class BookDetailPageTest : public ShelfStoreTest {
protected:
    void SetUp() override
    {
        ShelfStoreTest::SetUp();
        useProgramRoutes();
    }
    void TearDown() override
    {
        // The home controller is built on the fixture's context, so it leaves the registry before
        // the base class tears down. Only the sync test puts one in here; the call is made after
        // the others too.
        platform::state::Registry::instance().remove<HomeController>();
        ShelfStoreTest::TearDown();
    }

    // Opened as the shelf opens it, through the route.
    void open(qint64 bookId, bool isGang = false)
    {
        RouteMap::goBookDetailPage(bookId, {}, isGang);
        detail = topPage<BookDetailPage>();
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(waitUntil([&] { return detail->isVisible(); }));
    }
    BookDetailController& c() { return *detail->controller(); }

    // Asks the page for its entries on each call, without opening the menu, so the result follows
    // the state at that moment.
    QStringList menuTitles()
    {
        QStringList out;
        for (const RightPopMenuData& item : detail->menu())
            out << item.title;
        return out;
    }
    static void clickButton(VnHeadButton* button, Qt::MouseButton which = Qt::LeftButton)
    {
        ASSERT_NE(button, nullptr);
        // QTest sends the event to the widget it is given and does not look for a child under the
        // point, so the click has to go to the inner well.
        QWidget* well = button->button()->inkWell();
        QTest::mouseClick(well, which, {}, well->rect().center());
    }
    void clickTab(int index, Qt::MouseButton which = Qt::LeftButton)
    {
        auto* bar = detail->tabs()->tabBar()->tabBar();
        // The edges are the boundaries of the tabs, so a tab needs its own edge and the next one:
        // with edges 0, 100 and 220, tab 1 lies between 100 and 220 and is clicked at x = 160.
        const QList<double>& edges = bar->tabEdges();
        const QPoint inStrip(int((edges.at(index) + edges.at(index + 1)) / 2), bar->strip()->height() / 2);
        // The child under the point gets the click, as with a real mouse; childAt() gives null
        // where no child lies, and then the strip itself takes it.
        QWidget* target = bar->strip()->childAt(inStrip);
        if (!target)
            target = bar->strip();
        QTest::mouseClick(target, which, {}, target->mapFrom(bar->strip(), inStrip));
    }

    BookDetailPage* detail = nullptr;
};

TEST_F(BookDetailPageTest, ShowsThePanelTheTabsAndTheAddButtonAndFollowsBatchModeAndTabs)
{
    const qint64 id = book(u"<b>长夜</b>"_s);
    WriteBookBox book = must(WriteBookDao::getBookById(id)).value();
    book.author = u"青山"_s;
    book.label = u"<i>玄幻</i>"_s;
    must(WriteBookDao::update(&book));
    open(id);
    ASSERT_NE(detail->tabs(), nullptr);
    EXPECT_EQ(detail->tabs()->currentIndex(), 0);
    EXPECT_NE(detail->tabs()->findChild<RvEmptyView*>(), nullptr) << "a tab without its page shows the empty view";
    const QStringList lines = detail->infoLines();
    // The panel has a fixed set of lines read by position: 0 volumes, 2 author, 5 last change, 6
    // label. Empty values still take their line.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(0), u"分卷： 0卷"_s);
    EXPECT_EQ(lines.at(2), u"作者： 青山"_s);
    EXPECT_EQ(lines.at(6), u"标签： <i>玄幻</i>"_s) << "the author's text as typed";
    // A QLabel guesses the format by default, so it could show the label in italics and lose its
    // tags; each label in the panel has to be set to plain text.
    for (QLabel* label : detail->infoPanel()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(detail->infoPanel()->isVisible());
    EXPECT_TRUE(detail->addButton()->isVisible());
    // bottomRight() is the last pixel inside the button, so a button flush with the host's edge
    // passes and one cut off by a pixel fails.
    EXPECT_TRUE(host->rect().contains(detail->addButton()->mapTo(host.get(), detail->addButton()->rect().bottomRight())))
        << "the add button is not cut off";
    host->grab().save(u"/tmp/book_detail.png"_s);

    EXPECT_EQ(menuTitles(), (QStringList{u"修改信息"_s, u"全书排版"_s, u"隐藏头部"_s, u"隐藏分卷"_s, u"倒序显示"_s,
                                         u"章节排序方式"_s, u"合并导出电子书"_s}))
        << "no relation graph, no graph entry";
    must(RelationDao::add(id, u"图"_s));
    c().getBookDetail();
    EXPECT_TRUE(menuTitles().contains(u"角色关系图"_s));

    c().setBatchMode(true);
    ASSERT_TRUE(waitUntil([&] { return !detail->infoPanel()->isVisible(); }));
    EXPECT_FALSE(detail->addButton()->isVisible());
    c().setBatchMode(false);
    ASSERT_TRUE(waitUntil([&] { return detail->infoPanel()->isVisible(); }));

    // Tab 0 holds the chapters, 1 the outline (大纲) and 2 the cards (卡片). The click must reach the
    // controller's state as well as the add button.
    clickTab(2);
    ASSERT_TRUE(waitUntil([&] { return c().state.tabIndex == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !detail->addButton()->isVisible(); })) << "no add button on 卡片";
    clickTab(1, Qt::RightButton);
    // With no change expected there is nothing to wait for, so pending events are run once to let
    // a wrong tab change show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(c().state.tabIndex, 2) << "a right click does not change the tab";
    clickTab(1);
    ASSERT_TRUE(waitUntil([&] { return c().state.tabIndex == 1 && detail->addButton()->isVisible(); }));
}

// A freshly imported book has never been changed: its panel said "修改： 1970/01/01" (time 0) while
// its details said "从未修改"; both now say the same.
TEST_F(BookDetailPageTest, ANeverModifiedBookSaysSoOnItsPanelAsInItsDetails)
{
    const qint64 id = book(u"新书"_s);
    const WriteBookBox stored = must(WriteBookDao::getBookById(id)).value();
    ASSERT_EQ(stored.updateTime, 0);
    open(id);
    const QStringList lines = detail->infoLines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(5), u"修改： 从未修改"_s);
    EXPECT_TRUE(MyBookController::detailInfo(stored).contains(u"修改时间：从未修改"_s));
}

TEST_F(BookDetailPageTest, TheAddButtonOpensTheChapterFlowOnTheChapterTabAndTheOutlineChoicesOnTheOutlineTab)
{
    const qint64 id = book(u"长夜"_s);
    must(WriteJuanDao::addJuan(id, u"第一卷"_s));
    open(id, true);
    ASSERT_TRUE(waitUntil([&] { return detail->tabs() && detail->tabs()->currentIndex() == 1; })) << "isGang opens on 大纲";
    tap(detail->addButton());
    auto* sheet = top<RvActionListBottomSheet>();
    ASSERT_NE(sheet, nullptr);
    QStringList rows;
    for (RvInkWell* row : sheet->rows())
        rows << row->findChild<QLabel*>()->text();
    EXPECT_EQ(rows, (QStringList{u"新建分类"_s, u"新建大纲"_s}));
    // Closing may take time, so the overlay must be empty before the next tap; otherwise top()
    // could still find this sheet.
    tap(sheet->cancelRow());
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));

    c().changeTab(0);
    ASSERT_TRUE(waitUntil([&] { return detail->tabs()->currentIndex() == 0; }));
    tap(detail->addButton());
    sheet = top<RvActionListBottomSheet>();
    ASSERT_NE(sheet, nullptr);
    tap(sheet->rows().at(1));
    ASSERT_TRUE(waitUntil([&] { return top<RvCustomDialog>() != nullptr; }));
    auto* dialog = qobject_cast<AddChapterDialog*>(top<RvCustomDialog>()->content());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->nameField()->editor()->hasFocus(); })) << "the name field takes the focus";
    host->grab().save(u"/tmp/book_detail_new_chapter.png"_s);
}

TEST_F(BookDetailPageTest, TheChapterTabShowsTheBooksTreeAndReloadsWhenTheDetailPageChangesIt)
{
    const qint64 id = book(u"长夜"_s);
    const qint64 juan = must(WriteJuanDao::addJuan(id, u"第1卷 风起"_s));
    for (const QString& name : {u"第1章 少年"_s, u"第2章 出城"_s}) {
        // The test clock moves on before each insert so that the nanoTime() passed for the two
        // chapters differs.
        ctx.advanceMillis(1);
        must(WriteChapterDao::addChapter(id, juan, ctx.nanoTime(), 0, false, false, name, u"正文"_s, std::nullopt));
    }
    open(id);
    auto* tree = detail->tabs()->findChild<BookMenuPage*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->isSideTab());
    ASSERT_TRUE(waitUntil([&] { return tree->model()->rowCount() == 1; }));
    EXPECT_EQ(tree->model()->rowCount(tree->model()->index(0, 0)), 2);
    detail->grab().save(u"/tmp/book_menu_detail_tab.png"_s);

    // The detail page's own new volume reloads the tree.
    c().createJuan(u"第2卷"_s);
    ASSERT_TRUE(waitUntil([&] { return tree->model()->rowCount() == 2; }));
}

TEST_F(BookDetailPageTest, AnUnknownBookStaysOnTheRingWithoutTabsMenuOrAddButton)
{
    // No book with this id was stored. The page still opens: tabs() and menuButton() stay null, so
    // clickTab() cannot be used here, while the add button exists but is hidden and the info lines
    // show their defaults.
    open(424242);
    EXPECT_EQ(detail->tabs(), nullptr);
    EXPECT_EQ(detail->menuButton(), nullptr);
    EXPECT_FALSE(detail->addButton()->isVisible());
    EXPECT_EQ(detail->infoLines().at(0), u"分卷： 0卷"_s);
    EXPECT_EQ(detail->infoLines().at(6), u"标签： 无"_s);
    host->grab().save(u"/tmp/book_detail_missing.png"_s);
}

TEST_F(BookDetailPageTest, TheMenuButtonOpensTheEntriesForTheStateAtEachOpening)
{
    const qint64 id = book(u"长夜"_s);
    open(id);
    clickButton(detail->menuButton());
    ASSERT_NE(top<RvPopupMenuCard>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return top<RvPopupMenuCard>()->progress() >= 1.0; })) << "the card has opened";
    host->grab().save(u"/tmp/book_detail_menu.png"_s);
    // Every entry shows its packaged icon.
    for (const RightPopMenuData& item : detail->menu()) {
        SCOPED_TRACE(item.title.toStdString());
        ASSERT_TRUE(item.icon);
        // The icon member is a factory: this call makes a new widget, and the unique_ptr deletes
        // it after the check.
        std::unique_ptr<QWidget> icon(item.icon());
        auto* svg = qobject_cast<VnSvgImage*>(icon.get());
        ASSERT_NE(svg, nullptr);
        EXPECT_FALSE(svg->render().isNull()) << "the icon's asset is packaged";
    }
    overlay->topRoute()->close();
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    EXPECT_TRUE(menuTitles().contains(u"隐藏分卷"_s));
    // Volumes are shown at first, so this toggle hides them and the entry turns from 隐藏分卷 into
    // 显示分卷.
    c().hideOrShowJuan();
    EXPECT_TRUE(menuTitles().contains(u"显示分卷"_s)) << "the menu follows the hidden volumes";
}

TEST_F(BookDetailPageTest, TheSyncButtonAsksTheHomePageForASyncByHandAndTurnsWhileItRunsAndReturningSyncsAutomatically)
{
    auto sync = std::make_shared<FakeSync>();
    // Only a sync driver: no update check, writing room or chapter reopening in this test.
    context.neighbours = HomeNeighbours{sync, nullptr, nullptr, nullptr};
    platform::state::Registry::instance().put(new HomeController(context));
    QCoreApplication::processEvents();
    // Whatever sync the home controller asks for on its own start is ended and forgotten here, so
    // the counts below begin at zero.
    sync->finish();
    sync->runs.clear();

    open(book(u"长夜"_s));
    ASSERT_NE(detail->syncLogo(), nullptr);
    EXPECT_FALSE(detail->syncLogo()->isRunning());
    clickButton(detail->syncButton(), Qt::RightButton);
    EXPECT_TRUE(sync->runs.isEmpty()) << "a right click starts nothing";
    clickButton(detail->syncButton());
    ASSERT_EQ(sync->runs, QList<bool>{true});
    EXPECT_TRUE(detail->syncLogo()->isRunning());
    // A rebuild of the head bar (the name changed) keeps the logo turning.
    WriteBookBox book = c().state.book.value();
    book.name = u"长夜（修订）"_s;
    must(WriteBookDao::update(&book));
    c().getBookDetail();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(detail->syncLogo()->isRunning());
    EXPECT_TRUE(detail->syncButton()->isVisible());
    sync->finish();
    EXPECT_FALSE(detail->syncLogo()->isRunning());

    // Back from a page pushed above: an automatic sync, the page itself not reloaded.
    book.name = u"别处又改"_s;
    must(WriteBookDao::update(&book));
    // The store now has a newer name than the page. The state still holding the old one after the
    // return shows that the book was not read again.
    c().didPopNext();
    ASSERT_TRUE(waitUntil([&] { return sync->runs.size() == 2; }));
    EXPECT_FALSE(sync->runs.last()) << "not by hand";
    EXPECT_EQ(c().state.book->name, u"长夜（修订）"_s);
}

TEST_F(BookDetailPageTest, TheTabStripScrollsOnlyBelowNineHundredPixels)
{
    open(book(u"长夜"_s));
    struct Case {
        int width;
        bool scrolls;
    };
    // 900 and 899 are the two sides of the limit: at 900 the tabs do not scroll, at 899 they do.
    // The last case widens the page again, so scrolling has to switch off too.
    const Case cases[] = {{1280, false}, {900, false}, {899, true}, {1000, false}};
    for (const Case& w : cases) {
        SCOPED_TRACE(w.width);
        host->resize(w.width, 800);
        ASSERT_TRUE(waitUntil([&] { return detail->width() == w.width; }));
        EXPECT_EQ(detail->tabs()->tabBar()->tabBar()->options().isScrollable, w.scrolls);
    }
}

} // namespace

namespace {

// The 大纲 tab: the outline of the book, and the add button's two choices reach its controller.
TEST_F(BookDetailPageTest, TheOutlineTabListsTheOutlineAndTakesTheAddButtonsChoices)
{
    const qint64 id = book(u"长夜"_s);
    const qint64 folder = ctx.nanoTime();
    must(WriteChapterDao::addChapter(id, -1, folder, 0, true, true, u"人物设定"_s, QString()));
    open(id, true);
    BookGangPage* outline = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up again at each poll, since the outline page may not exist yet; the null test
        // comes first for the same reason.
        outline = detail->findChild<BookGangPage*>();
        return outline && outline->isVisible() && outline->model()->rowCount() == 1;
    }));
    EXPECT_FALSE(outline->isSideTab());
    tap(detail->addButton());
    auto* sheet = top<RvActionListBottomSheet>();
    ASSERT_NE(sheet, nullptr);
    tap(sheet->rows().at(1));
    RvInputDialog* input = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (input = top<RvInputDialog>()) != nullptr; }));
    input->field()->controller()->setText(u"开篇"_s);
    tap(input->confirmWell());
    ASSERT_TRUE(waitUntil([&] { return outline->model()->rowCount() == 2; }));
    EXPECT_EQ(outline->model()->index(1).data().toString(), u"开篇"_s);
    ASSERT_TRUE(waitUntil([&] { return overlay->topRoute() == nullptr; }));
    // A null receiver means that pending layout requests of all widgets are handled, so the
    // picture shows the settled layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    host->grab().save(u"/tmp/book_detail_gang_tab.png"_s);
}

} // namespace
