// The mind-map list's controller on a fresh store: the first load's selections, categories chosen
// and falling back, a new category adopting only its own book's maps without one, search across
// books, reordering exactly the maps shown, moving to a category or a book with every node, the
// copy's ids in one block and a failed copy leaving nothing, trashing.
#include "app/pages/com_service/mind_map/mindmap_list_controller.h"

#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/utils/tools_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/overlay_fixture.h"

#include <QTemporaryDir>

namespace mindmap_list_controller_test {

// Runs MindmapListController against a real, freshly made store and checks both its state and the
// stored rows. The helpers write through the DAOs behind the controller's back, so a test adds its
// rows first and then calls refreshData to bring them into the state. Calls on the controller
// after that are expected to change the store and the state together. Preferences live in a
// temporary folder, so controllers made within one test see each other's last choices while tests
// do not.
class MindmapListControllerTest : public OverlayFixtureOn<DaoTest> {
protected:
    void SetUp() override
    {
        // The base comes first because it provides the store that the imports below write to.
        OverlayFixtureOn<DaoTest>::SetUp();
        // A fatal assertion, so the setup stops here rather than going on without preferences.
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        other = must(WriteBookDao::importBook(u"别的书"_s, 0));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The temporary folder is a member and is removed
        // only later, with the fixture.
        RvGlobal::reset();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    qint64 type(const QString& name, qint64 bookId)
    {
        // The clock moves only when told to; a step before each row keeps rows made one after
        // another from sharing a time.
        ctx.advanceMillis(1);
        return must(MindMapTypeDao::add(name, bookId));
    }
    MindMapBox map(const QString& title, qint64 typeId, qint64 bookId)
    {
        ctx.advanceMillis(1);
        must(MindMapDao::add(bookId, QString(), title, typeId));
        // The stored row is read back by its title because the tests need fields filled in on
        // storing, such as rootNodeId. Titles must therefore be unique within a test, or the first
        // match is returned.
        for (const MindMapBox& m : must(MindMapDao::getAll()))
            if (m.title == title)
                return m;
        // Reached when no stored map has the title; the caller gets a default-constructed map.
        return {};
    }
    // Adds a child under `parent` of the map; returns it as stored.
    MindMapNodeBox node(const MindMapBox& on, qint64 parent, const QString& content, qint64 sortIndex,
                        qint64 isDelete = 0)
    {
        ctx.advanceMillis(1);
        MindMapNodeBox n;
        n.id = Tools::nanoTime();
        n.mapId = on.id;
        n.pid = parent;
        n.content = content;
        n.bookId = on.bookId;
        n.sortIndex = sortIndex;
        n.isDelete = isDelete;
        // Creation and update time are taken from one reading, so they are equal for a new node.
        n.createTime = n.updateTime = Tools::currentTimeMillis();
        must(MindMapNodeDao::putAll({n}));
        return n;
    }
    static QStringList titles(const QList<MindMapBox>& rows) { return texts(rows, &MindMapBox::title); }

    QTemporaryDir prefs;
    qint64 book = 0;
    qint64 other = 0;
};

TEST_F(MindmapListControllerTest, AFirstStartShowsTheUnlinkedMapsAndSelectsTheFirstCategory)
{
    const qint64 first = type(u"甲"_s, 0);
    // Created second, so it shows that the first category is selected rather than the latest.
    type(u"乙"_s, 0);
    map(u"无书导图"_s, first, 0);
    // Without a host's book and with no book remembered, the controller falls back to the entry
    // for maps that belong to no book, whose id is 0.
    MindmapListController c(std::nullopt);
    c.refreshData();
    ASSERT_FALSE(c.state.books.isEmpty());
    EXPECT_EQ(c.state.books.first().name, u"未关联作品"_s);
    EXPECT_EQ(c.state.books.first().id, 0);
    // The two books of SetUp plus the entry for unlinked maps, which stands first.
    EXPECT_EQ(c.state.books.size(), 3);
    ASSERT_TRUE(c.state.selectedBook);
    EXPECT_EQ(c.state.selectedBook->id, 0);
    EXPECT_EQ(c.state.selectedTypeId, first);
    // The default choice is also written to the preferences under the key of book 0; categories
    // are remembered for each book separately.
    EXPECT_EQ(RvSpUtil::getInt(MindmapListController::typeKey(0)), first);
    EXPECT_EQ(titles(c.state.maps), QStringList{u"无书导图"_s});
}

TEST_F(MindmapListControllerTest, TheHostsBookAndTheLastPickedBookAreShown)
{
    type(u"甲"_s, book);
    MindmapListController hosted(book);
    hosted.refreshData();
    EXPECT_EQ(hosted.state.currentBookId(), book);

    MindmapListController full(std::nullopt);
    full.refreshData();
    WriteBookBox picked;
    // The book is taken from the controller's own list, as a pick in the drop-down would be.
    for (const WriteBookBox& b : full.state.books)
        if (b.id == other)
            picked = b;
    full.selectBook(picked);
    EXPECT_EQ(RvSpUtil::getInt(MindmapListController::kLastBookKey), other);
    // A second controller shares only the store and the preferences with the first, so the book it
    // shows must come from the remembered key.
    MindmapListController reopened(std::nullopt);
    reopened.refreshData();
    EXPECT_EQ(reopened.state.currentBookId(), other) << "the full page reopens where it was left";

    // The new book is expected in the state after refreshData, so the two calls belong together in
    // this order.
    hosted.setBookId(other);
    hosted.refreshData();
    EXPECT_EQ(hosted.state.currentBookId(), other) << "a host that switches books shows the new one";
}

TEST_F(MindmapListControllerTest, AStoredCategoryThatIsGoneFallsBackToTheFirstAndTheSelectedChipIsNotReselected)
{
    const qint64 a = type(u"甲"_s, book);
    const qint64 b = type(u"乙"_s, book);
    // Plants a remembered category id that none of this book's categories has.
    must(RvSpUtil::setInt(MindmapListController::typeKey(book), 999));
    MindmapListController c(book);
    c.refreshData();
    EXPECT_EQ(c.state.selectedTypeId, a);
    // The stale id is replaced in the preferences too, so the next start does not have to fall
    // back again.
    EXPECT_EQ(RvSpUtil::getInt(MindmapListController::typeKey(book)), a);
    c.selectType(c.state.types.at(1));
    EXPECT_EQ(c.state.selectedTypeId, b);
    // The selection is kept twice, as an id in the state and as a flag on the category itself, and
    // both must agree.
    EXPECT_TRUE(c.state.types.at(1).selected);
}

TEST_F(MindmapListControllerTest, FirstCategoryDoesNotAdoptAnotherBooksMapsWithoutACategory)
{
    // Category id 0 means the map has none. Both books get such a map, so adoption without a check
    // of the book would also catch the second one.
    map(u"本书散图"_s, 0, book);
    const MindMapBox foreign = map(u"别书散图"_s, 0, other);
    MindmapListController c(book);
    c.refreshData();
    // The book's first category takes in its maps that have none, so the map is listed under it at
    // once.
    must(c.createType(u"第一类"_s));
    ASSERT_EQ(c.state.types.size(), 1);
    EXPECT_EQ(titles(c.state.maps), QStringList{u"本书散图"_s});
    const auto all = must(MindMapDao::getAll());
    for (const MindMapBox& m : all)
        if (m.id == foreign.id)
            EXPECT_EQ(m.typeId, 0) << "another book's map keeps having no category";
}

TEST_F(MindmapListControllerTest, SearchShowsMapsOfEveryBookAndReorderingRenumbersExactlyThoseShown)
{
    const qint64 a = type(u"甲"_s, book);
    const qint64 x = type(u"外"_s, other);
    map(u"战争图"_s, a, book);
    map(u"和平图"_s, a, book);
    map(u"战争余波"_s, x, other);
    MindmapListController c(book);
    c.refreshData();
    EXPECT_EQ(titles(c.state.maps), (QStringList{u"战争图"_s, u"和平图"_s}));
    // The search goes by title over every book, so the map of the other book appears although its
    // book and category are not selected.
    c.setSearchText(u"战争"_s);
    EXPECT_EQ(titles(c.state.maps), (QStringList{u"战争图"_s, u"战争余波"_s}));
    c.swapMindMap(0, 1);
    EXPECT_EQ(titles(c.state.maps), (QStringList{u"战争余波"_s, u"战争图"_s}));
    QMap<QString, qint64> order;
    for (const MindMapBox& m : must(MindMapDao::getAll()))
        order.insert(m.title, m.sortIndex);
    EXPECT_EQ(order.value(u"战争余波"_s), 0);
    EXPECT_EQ(order.value(u"战争图"_s), 1);
    // Only the shown maps are numbered, from 0 on. The hidden map keeps its 1 and now shares it
    // with 战争图, so place numbers may repeat within a category.
    EXPECT_EQ(order.value(u"和平图"_s), 1) << "a map not shown keeps its place number";
}

TEST_F(MindmapListControllerTest, MovingCarriesEveryNodeAndTheSameBookChangesOnlyTheCategory)
{
    const qint64 a = type(u"甲"_s, book);
    const qint64 b = type(u"乙"_s, book);
    const qint64 x = type(u"外"_s, other);
    MindMapBox m = map(u"图"_s, a, book);
    node(m, m.rootNodeId, u"活"_s, 0);
    // The last argument marks the node as trashed; the move must still take it along.
    node(m, m.rootNodeId, u"删"_s, 1, 1);
    MindmapListController c(book);
    c.refreshData();

    // Moving within the same book: the category changes and the book id stays.
    must(c.restoreToType(m, b, u"乙"_s, book, u"书"_s));
    EXPECT_EQ(lastToastText(), u"已移动到《书》作品的“乙”分类"_s);
    for (const MindMapBox& stored : must(MindMapDao::getAll()))
        if (stored.id == m.id) {
            EXPECT_EQ(stored.typeId, b);
            EXPECT_EQ(stored.bookId, book);
            // The second move starts from the stored row, because the copy held here still names
            // the old category.
            m = stored;
        }

    must(c.restoreToType(m, x, u"外"_s, other, u"别的书"_s));
    const auto nodes = must(MindMapNodeDao::getAllByMindMapId(m.id));
    // The root made with the map, the live node and the trashed one; this query returns trashed
    // nodes as well.
    ASSERT_EQ(nodes.size(), 3);
    for (const MindMapNodeBox& n : nodes)
        EXPECT_EQ(n.bookId, other) << "trashed nodes move too";
}

TEST_F(MindmapListControllerTest, ACopyTakesItsNodeIdsFromOneBlockInDepthFirstOrderWithLiveNodesOnly)
{
    const qint64 a = type(u"甲"_s, book);
    const MindMapBox m = map(u"原图"_s, a, book);
    const MindMapNodeBox n1 = node(m, m.rootNodeId, u"一"_s, 0);
    node(m, n1.id, u"一之一"_s, 0);
    node(m, m.rootNodeId, u"二"_s, 1);
    const MindMapNodeBox n3 = node(m, m.rootNodeId, u"三"_s, 2);
    node(m, n3.id, u"三之一"_s, 0);
    // A trashed node as the last child of the root, which the copy must leave out.
    node(m, m.rootNodeId, u"已删"_s, 3, 1);
    MindmapListController c(book);
    c.refreshData();
    const auto copied = c.copyMap(m, u"原图(1)"_s, u"备注"_s);
    ASSERT_TRUE(copied.ok()) << copied.error().toStdString();
    const MindMapBox copy = copied.value();
    const qint64 r = copy.rootNodeId;
    // Deleted nodes are asked for as well, so a trashed node copied by mistake would show up in
    // the walk.
    auto tree = must(MindMapNodeDao::getRootNode(r, true));
    ASSERT_TRUE(tree);
    QList<QPair<qint64, QString>> order;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(const MindMapNodeDao::NodePtr&)> walk = [&](const MindMapNodeDao::NodePtr& n) {
        order.append({n->id, n->content});
        for (const auto& child : n->children)
            walk(child);
    };
    walk(tree);
    // Ids run on from the root in the order a depth-first walk meets the nodes: 一 is r + 1, its
    // child r + 2, and only then comes its sibling 二 with r + 3. The root keeps the text 原图
    // although the copied map is titled 原图(1).
    EXPECT_EQ(order, (QList<QPair<qint64, QString>>{{r, u"原图"_s},
                                                    {r + 1, u"一"_s},
                                                    {r + 2, u"一之一"_s},
                                                    {r + 3, u"二"_s},
                                                    {r + 4, u"三"_s},
                                                    {r + 5, u"三之一"_s}}));
    EXPECT_EQ(must(MindMapNodeDao::getAllByMindMapId(copy.id)).size(), 6) << "the trashed node is not copied";
    // Ids come from the same nanoTime source, so taking a block must also move that source past
    // its end; otherwise a later node could get an id such as r + 3 and overwrite a copied one.
    const qint64 later = Tools::nanoTime();
    EXPECT_GT(later, r + 5) << "no id of the block is handed out again";
    EXPECT_EQ(titles(c.state.maps), (QStringList{u"原图"_s, u"原图(1)"_s}));
}

TEST_F(MindmapListControllerTest, AFailedCopyLeavesNothing)
{
    const qint64 a = type(u"甲"_s, book);
    const MindMapBox m = map(u"原图"_s, a, book);
    node(m, m.rootNodeId, u"一"_s, 0);
    MindmapListController c(book);
    c.refreshData();
    // Whole tables are compared rather than counts, so a changed row would be noticed as well as
    // an added one.
    const auto nodesBefore = allRows<MindMapNodeBox>();
    const auto mapsBefore = allRows<MindMapBox>();
    // Makes only writes to the map table fail, so the nodes themselves could be stored; the
    // comparison below shows that they do not outlive the failed map.
    failWritesTo("MindMapBox");
    EXPECT_FALSE(c.copyMap(m, u"原图(1)"_s, QString()).ok());
    EXPECT_EQ(allRows<MindMapNodeBox>(), nodesBefore) << "the copied nodes are rolled back with the map";
    EXPECT_EQ(allRows<MindMapBox>(), mapsBefore);

    MindMapBox rootless = m;
    // An id that no stored node has, so the source tree cannot be found.
    rootless.rootNodeId = 42;
    EXPECT_FALSE(c.copyMap(rootless, u"无根"_s, QString()).ok()) << "a map without its root copies nothing";
    EXPECT_EQ(allRows<MindMapNodeBox>(), nodesBefore);
}

TEST_F(MindmapListControllerTest, TrashingAMapDropsItsTrashedNodesForGoodAndHidesIt)
{
    const qint64 a = type(u"甲"_s, book);
    const MindMapBox m = map(u"图"_s, a, book);
    node(m, m.rootNodeId, u"活"_s, 0);
    node(m, m.rootNodeId, u"早删"_s, 1, 1);
    MindmapListController c(book);
    c.refreshData();
    must(c.trashMap(m));
    EXPECT_TRUE(c.state.maps.isEmpty());
    // Three nodes existed before: the root, the live one and the one trashed earlier. Only the
    // last is removed for good, which leaves a tree that can come back with its map.
    EXPECT_EQ(must(MindMapNodeDao::getAllByMindMapId(m.id)).size(), 2) << "the root and the live node stay";
    EXPECT_EQ(titles(must(MindMapDao::getTrash(QString()))), QStringList{u"图"_s});
}

TEST_F(MindmapListControllerTest, AddingAMapWithoutCategoriesAsksForOneFirst)
{
    MindmapListController c(book);
    c.refreshData();
    c.addMindMap();
    EXPECT_EQ(lastToastText(), u"请先新建并选中思维导图分类"_s);
    // Stored directly, without the controller, so the refresh is needed before it can be selected
    // and used by createMap.
    const qint64 a = type(u"甲"_s, book);
    c.refreshData();
    must(c.createMap(u"新图"_s, u"说明"_s));
    ASSERT_EQ(c.state.maps.size(), 1);
    // createMap is given no category; it uses the one selected by the refresh.
    EXPECT_EQ(c.state.maps.first().typeId, a);
    EXPECT_EQ(c.state.maps.first().remark.value_or(QString()), u"说明"_s);
}

} // namespace mindmap_list_controller_test
