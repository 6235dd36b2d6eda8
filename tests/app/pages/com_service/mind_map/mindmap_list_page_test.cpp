// The mind-map list on screen: the full page with its head bar, book drop-down, chips and cards;
// the panel of the book detail page's tab "导图" and of the editor's side tab "mindmap"; the empty
// view; search hiding the drop-down and chips; the menus. Pictures go to the temporary folder.
#include "app/pages/com_service/mind_map/mindmap_list_models.h"
#include "app/pages/com_service/mind_map/mindmap_list_page.h"

#include "app/config/app_context.h"
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail_tab_pages.h"
#include "app/pages/my_book/edit_chapter/side_tab/side_tab_panels.h"
#include "app/widgets/choose_book_drop_view.h"
#include "app/widgets/common_actions.h"
#include "app/widgets/vn_two_edit_dialog.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/overlay_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace mindmap_list_page_test {

// Shows MindmapListPage in its different settings on a real store and checks its widgets and
// models: as the full page, as the panel built by the book detail tabs and the editor's side tabs,
// and with dialogs open. A test stores its rows and preferences first, then builds the page, and
// show() runs the event loop until the list is filled; the models are read only after that. Later
// changes go through the page's controller, followed by another round of events before visibility
// is checked.
class MindmapListPageTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        book = must(WriteBookDao::importBook(u"长夜行"_s, 0));
    }
    void TearDown() override
    {
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }
    void fill()
    {
        // Both maps go into this first category and the second stays empty, so the number of cards
        // tells whether the first one is selected.
        const qint64 a = must(MindMapTypeDao::add(u"人物关系"_s, book));
        ctx.advanceMillis(1);
        must(MindMapTypeDao::add(u"世界观"_s, book));
        ctx.advanceMillis(1);
        must(MindMapDao::add(book, u"第一卷的主要冲突与伏笔，按章节排列"_s, u"主线脉络"_s, a));
        ctx.advanceMillis(1);
        must(MindMapDao::add(book, QString(), u"反派阵营"_s, a));
    }
    // Shows the page in a window of the given size and lets it load.
    void show(QWidget* page, QSize size)
    {
        page->resize(size);
        page->show();
        // Waiting a moment lets due timers fire; the two rounds after it handle posted events, the
        // second one also those queued during the first.
        QTest::qWait(1);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void save(QWidget* page, const QString& name)
    {
        // Pictures have fixed names, so each run replaces those of the last. Only the saving is
        // checked, not the look.
        EXPECT_TRUE(page->grab().save(QDir::temp().filePath(name)));
    }

    QTemporaryDir prefs;
    qint64 book = 0;
    // Handed to the builders of the tab pages and side panels. As a member it outlives the
    // widgets, which are local to the tests.
    AppContext context;
};

TEST_F(MindmapListPageTest, TheFullPageShowsTheBookDropDownChipsAndCards)
{
    fill();
    // Written before the page is built, so that it opens on this book and not on the entry for
    // unlinked maps.
    must(RvSpUtil::setInt(MindmapListController::kLastBookKey, book));
    MindmapListPage page({});
    show(&page, QSize(720, 560));
    ASSERT_NE(page.bookDrop(), nullptr);
    ASSERT_TRUE(page.bookDrop()->shown());
    EXPECT_EQ(page.bookDrop()->shown()->id, book);
    EXPECT_EQ(page.typeModel()->rowCount(), 2);
    EXPECT_EQ(page.listModel()->rowCount(), 2);
    EXPECT_EQ(page.listModel()->index(0).data().toString(), u"主线脉络"_s);
    EXPECT_TRUE(page.headSlot()->isVisible());
    save(&page, u"mindmap_list_full.png"_s);

    // Search: the head bar's field replaces the title; the drop-down and chips hide.
    page.controller()->startSearch();
    // Only the title 反派阵营 contains the word, so one of the two cards is left.
    page.controller()->setSearchText(u"反派"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.typeRow()->isVisible());
    EXPECT_FALSE(page.addButton()->isVisible());
    EXPECT_EQ(page.listModel()->rowCount(), 1);
    save(&page, u"mindmap_list_search.png"_s);
    page.controller()->cancelSearch();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.typeRow()->isVisible());
}

TEST_F(MindmapListPageTest, TheBookDetailTabAndTheEditorSideTabHoldTheListOfTheirBook)
{
    fill();
    // Looked up by title, so the test does not depend on the order of the tabs.
    const int index = int(BookDetailTabPages::titles().indexOf(u"导图"_s));
    ASSERT_TRUE(BookDetailTabPages::hasPage(index));
    // The builder returns a widget without a parent, so the test owns it and deletes it at the end
    // of the scope.
    std::unique_ptr<QWidget> tab(BookDetailTabPages::build(index, context, book));
    auto* list = qobject_cast<MindmapListPage*>(tab.get());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isSide());
    EXPECT_EQ(list->bookDrop(), nullptr) << "no drop-down in a side panel";
    // The size is that of a narrow panel; nothing is loaded before this call, so the state is read
    // only afterwards.
    show(list, QSize(360, 600));
    EXPECT_EQ(list->controller()->state.currentBookId(), book);
    EXPECT_EQ(list->listModel()->rowCount(), 2);
    save(list, u"mindmap_list_detail_tab.png"_s);

    // The same page must also be reachable through the editor's registry of side tabs, whose
    // builder gets the book from the inputs instead of an argument.
    const SideTabPanels panels = SideTabPanels::ofProgram(context);
    ASSERT_TRUE(panels.has(u"mindmap"_s));
    SideTabInputs inputs;
    inputs.bookId = book;
    inputs.textColor = QColor(0xFF3A3A3A);
    for (const SystemTabInfo& info : panels.systemTabs()) {
        if (info.id != u"mindmap"_s)
            continue;
        EXPECT_EQ(info.title, u"导图"_s);
        std::unique_ptr<QWidget> panel(info.builder(inputs));
        auto* side = qobject_cast<MindmapListPage*>(panel.get());
        // Needed before the panel is used: the cast gives null if the tab is built from another
        // widget.
        ASSERT_NE(side, nullptr);
        show(side, QSize(320, 600));
        EXPECT_EQ(side->listModel()->rowCount(), 2);
        save(side, u"mindmap_list_side_tab.png"_s);
    }
}

TEST_F(MindmapListPageTest, AnEmptyCategoryShowsTheEmptyTextAndTheMenusHoldTheirEntries)
{
    // A category must exist for this case: it is selected but holds no maps.
    must(MindMapTypeDao::add(u"空分类"_s, book));
    MindmapListPage::Options options;
    options.side = true;
    options.bookId = book;
    MindmapListPage page(options);
    show(&page, QSize(360, 400));
    EXPECT_TRUE(page.emptyView()->isVisible());

    // This map is not stored; building the menu needs only the object. Labels are compared as
    // whole lists, so their order counts too.
    MindMapBox map;
    map.title = u"图"_s;
    QStringList labels;
    for (const RightPopMenuData& item : page.mapMenu(map))
        labels << item.title;
    EXPECT_EQ(labels, (QStringList{u"重命名"_s, u"移动到分类"_s, u"移动到作品"_s, u"复制为副本"_s, u"移动到废纸篓"_s}))
        << "no \"在边栏打开\" without a host colour and a map page";
    MindMapTypeBox type;
    labels.clear();
    for (const RightPopMenuData& item : page.typeMenu(type))
        labels << item.title;
    EXPECT_EQ(labels, (QStringList{u"编辑分类"_s, u"删除分类"_s}));
}

// The list's dialogs answered after the list had closed stored nothing and said nothing: what was
// typed went without a word. They now close with the list.
TEST_F(MindmapListPageTest, TheNameDialogsCloseWithTheList)
{
    fill();
    MindmapListPage::Options options;
    options.bookId = book;
    // Held by pointer so that the test can destroy the page while its dialogs are still open.
    auto page = std::make_unique<MindmapListPage>(options);
    show(page.get(), QSize(900, 600));
    MindmapListController* c = page->controller();
    c->addMindMapType();
    ASSERT_NE(overlay->topRoute(), nullptr) << "the category name dialog";
    // Opened on top of the category dialog, so two dialogs are open when the page goes away.
    c->addMindMap();
    ASSERT_NE(top<VnTwoEditDialog>(), nullptr) << "the map's name and remark dialog";
    // Counted before closing and compared afterwards, so a dialog that stored its map on the way
    // out would show.
    const qsizetype maps = must(MindMapDao::getAllByTypeId()).size();

    page.reset();
    // No route at all may be left: closing only the upper dialog would leave the category dialog
    // as the top one.
    EXPECT_EQ(overlay->topRoute(), nullptr);
    EXPECT_EQ(must(MindMapDao::getAllByTypeId()).size(), maps);
}

} // namespace mindmap_list_page_test
