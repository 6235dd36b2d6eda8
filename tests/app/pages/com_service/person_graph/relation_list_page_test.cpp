// The relation-graph list on screen: tiles with the search word marked and the book mark, the
// menu of each host (the side panel alone offers "在边栏打开"), the graph opened inside the side
// panel until its back button, the empty view, the list registered for the recycle bin's refresh,
// and pictures of the full page and the side panel.
#include "app/pages/com_service/person_graph/person_graph_page.h"
#include "app/pages/com_service/person_graph/relation_list_page.h"
#include "app/pages/com_service/recycle_bin/relation_trash_view.h"
#include "relation_test_support.h"

#include "app/widgets/common_actions.h"
#include "app/widgets/text_highlight.h"
#include "lumenkit/widgets/wrap/rv_reorderable_wrap.h"
#include "platform/state/registry.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/wait_until.h"

namespace {

// Each test fills the store, pushes one or more list pages on the fixture's navigator and then
// polls with waitUntil, because a pushed page does not show its rows at once. What a list holds is
// read in two ways, as tiles in the wrap and as rows in the controller's state, and the tests
// compare one with the other.
class RelationListPageTest : public RelationStoreTest {
protected:
    void TearDown() override
    {
        // Pages close before the registry is cleared, and both steps come before the base fixture
        // takes away the preferences and the store, so that no page outlives what it works on.
        navigator->closeAll();
        platform::state::Registry::instance().clear();
        RelationStoreTest::TearDown();
    }
    // The options choose the host: `{}` is the full page, `{true, bookA, std::nullopt}` the tab of
    // the book detail page, and the same with a colour the editor's side panel. Use the returned
    // pointer only until the page is popped or closed.
    RelationListPage* open(RelationListPage::Options options, QSize size = QSize(900, 600))
    {
        auto* page = new RelationListPage(options);
        // The size is set before the push so that the page is laid out at the width under test
        // from the start.
        host->resize(size);
        navigator->pushPage(page, u"/RelationListUnderTest"_s);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and so does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(waitUntil([&] { return page->isVisible(); }));
        QCoreApplication::processEvents();
        return page;
    }
    // The order and names matter to the tests. The first graph belongs to a book and the second to
    // none, which the book mark check on tiles 0 and 1 uses. Two of the four names contain 关系, the
    // first and the long third one, which the search relies on.
    void fill()
    {
        graph(u"主角团关系"_s, bookA);
        graph(u"反派势力"_s);
        graph(u"一个名字很长很长的角色关系图，用来看换行和省略号是否正常"_s, bookB);
        graph(u"宗门"_s);
    }
    // Comparing the titles as a list checks the order of the menu entries as well as which ones
    // are there.
    static QStringList titles(const QList<RightPopMenuData>& items)
    {
        QStringList out;
        for (const RightPopMenuData& item : items)
            out << item.title;
        return out;
    }
};

TEST_F(RelationListPageTest, TheFullPageShowsEveryGraphAsATileWithTheBookMark)
{
    fill();
    RelationListPage* page = open({});
    ASSERT_TRUE(waitUntil([&] { return page->wrap()->count() == 4; }));
    EXPECT_TRUE(page->wrap()->isVisible());
    EXPECT_TRUE(page->addButton()->isVisible());
    EXPECT_NE(page->wrap()->itemAt(0)->findChild<QWidget*>(u"relationTileBookMark"_s), nullptr);
    EXPECT_EQ(page->wrap()->itemAt(1)->findChild<QWidget*>(u"relationTileBookMark"_s), nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(u"/tmp/relation_list.png"_s));

    page->controller()->startSearch();
    page->controller()->setSearchText(u"关系"_s);
    // The count falls from 4 to 2 when the filter has been applied, so this wait also makes sure
    // that tile 0 below is a match and not a tile from before the search.
    ASSERT_TRUE(waitUntil([&] { return page->wrap()->count() == 2; }));
    auto* name = page->wrap()->itemAt(0)->findChild<TextHighlight*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->keyword(), u"关系"_s);
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(u"/tmp/relation_list_search.png"_s));
    EXPECT_EQ(titles(page->tileMenu(page->controller()->state.relations.first())),
              (QStringList{u"重命名或关联作品"_s, u"复制为副本"_s, u"移动到废纸篓"_s}));
}

TEST_F(RelationListPageTest, AnEmptyListShowsTheEmptyView)
{
    RelationListPage* page = open({});
    // A fixed wait, because an empty store never changes the tile count and leaves no such change
    // to poll for.
    QTest::qWait(30);
    EXPECT_TRUE(page->emptyView()->isVisible());
}

TEST_F(RelationListPageTest, OnlyTheSidePanelOpensAGraphInsideItUntilItsBackButton)
{
    fill();
    PlanningTabHost detail;
    detail.bookId = bookA;
    RelationListPage* tab = open(RelationListPage::Options{true, bookA, std::nullopt}, QSize(360, 640));
    // All four graphs are expected although the options name bookA: the book given does not narrow
    // the list to its own graphs.
    ASSERT_TRUE(waitUntil([&] { return tab->wrap()->count() == 4; }));
    EXPECT_FALSE(titles(tab->tileMenu(tab->controller()->state.relations.first())).contains(u"在边栏打开"_s))
        << "the book detail page's tab";
    navigator->closeAll();

    RelationListPage* side = open(RelationListPage::Options{true, bookA, QColor(0x33, 0x33, 0x33)}, QSize(360, 640));
    ASSERT_TRUE(waitUntil([&] { return side->wrap()->count() == 4; }));
    // A copy, so it stays usable however the controller's list changes later.
    const RelationBox first = side->controller()->state.relations.first();
    EXPECT_EQ(titles(side->tileMenu(first)),
              (QStringList{u"重命名或关联作品"_s, u"在边栏打开"_s, u"复制为副本"_s, u"移动到废纸篓"_s}));
    QTest::qWait(50);
    EXPECT_TRUE(host->grab().save(u"/tmp/relation_list_side.png"_s));

    must(RvSpUtil::setBool(PersonGraphController::kFirstKey, false));
    side->openInPanel(first);
    EXPECT_FALSE(side->addButton()->isVisible()) << "hidden while the graph is open";
    auto* graphPage = side->findChild<PersonGraphPage*>();
    ASSERT_NE(graphPage, nullptr);
    EXPECT_TRUE(graphPage->moreEntries().isEmpty());
    QTest::qWait(400);
    EXPECT_TRUE(host->grab().save(u"/tmp/relation_list_side_graph.png"_s));
    // This closes the graph through its own controller. The list page around it stays open, which
    // the returning add button shows, in the widget and in the controller's state.
    graphPage->controller()->closePage(false);
    ASSERT_TRUE(waitUntil([&] { return side->addButton()->isVisible(); }));
    EXPECT_TRUE(side->controller()->showAddBtn());
}

// A graph restored from the recycle bin that the editor opened stayed out of the editor's list: no
// list was registered for the restore to refresh. The list opened last is registered, and when it
// closes the list still open below it takes over.
TEST_F(RelationListPageTest, ARestoreFromTheEditorsRecycleBinShowsInTheListOpenedLast)
{
    fill();
    auto& registry = platform::state::Registry::instance();
    RelationListPage* detailTab = open(RelationListPage::Options{true, bookA, std::nullopt}, QSize(360, 640));
    EXPECT_EQ(registry.findOrNull<RelationListController>(), detailTab->controller());
    // The first page is left open on purpose: two lists now exist, and the registration has to
    // move to the newer one.
    RelationListPage* sideTab = open(RelationListPage::Options{true, bookA, QColor(0x33, 0x33, 0x33)}, QSize(360, 640));
    ASSERT_TRUE(waitUntil([&] { return sideTab->wrap()->count() == 4 && detailTab->wrap()->count() == 4; }));
    EXPECT_EQ(registry.findOrNull<RelationListController>(), sideTab->controller());
    EXPECT_FALSE(detailTab->controller()->isClosed()) << "the list below stays open, unregistered";

    const RelationBox trashed = sideTab->controller()->state.relations.first();
    must(sideTab->controller()->trashRelation(trashed));
    ASSERT_TRUE(waitUntil([&] { return sideTab->wrap()->count() == 3; }));
    // The bin is never shown; calling restore directly is enough, and the test itself asks no list
    // to refresh. The tile count going 3 to 4 therefore comes from the restore.
    RelationTrashView bin(true);
    bin.restore(trashed);
    ASSERT_TRUE(waitUntil([&] { return sideTab->wrap()->count() == 4; })) << "the editor's list shows it again";

    // Popping may delete the controller or merely close it. The QPointer turns null on deletion,
    // so the check below holds in both cases without touching a dead object.
    QPointer<RelationListController> sideController = sideTab->controller();
    navigator->pop();
    EXPECT_TRUE(!sideController || sideController->isClosed());
    EXPECT_EQ(registry.findOrNull<RelationListController>(), detailTab->controller());
    // The same graph goes through the bin a second time, 4 to 3 to 4 tiles, now against the list
    // that took over the registration.
    must(detailTab->controller()->trashRelation(trashed));
    ASSERT_TRUE(waitUntil([&] { return detailTab->wrap()->count() == 3; }));
    bin.restore(trashed);
    ASSERT_TRUE(waitUntil([&] { return detailTab->wrap()->count() == 4; }));

    navigator->closeAll();
    // This has to be checked here, because TearDown clears the registry and would hide an entry
    // left behind.
    EXPECT_FALSE(registry.isRegistered<RelationListController>()) << "no list open, none registered";
}

} // namespace
