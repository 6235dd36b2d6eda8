#pragma once
// A fresh store with one book and one category for the mind-map tests, the overlay host for their
// dialogs and toasts, preferences in a temporary folder, and helpers that add maps and nodes with
// a moving clock and read them back.
#include "app/database/db_manager/dao_test_fixture.h"
#include "app/database/db_manager/mind_map_dao.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/db_manager/mind_map_type_dao.h"
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/com_service/mind_map/mind_map_style_config.h"
#include "lumenkit/config/rv_global.h"
#include "support/overlay_fixture.h"

#include <QTemporaryDir>

class MindMapStoreTest : public OverlayFixtureOn<DaoTest> {
protected:
    using NodePtr = std::shared_ptr<MindMapNodeBox>;

    void SetUp() override
    {
        OverlayFixtureOn<DaoTest>::SetUp();
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        MindMapStyleConfig::instance().load(false);
        book = must(WriteBookDao::importBook(u"书"_s, 0));
        typeId = must(MindMapTypeDao::add(u"分类"_s, book));
    }
    void TearDown() override
    {
        RvGlobal::reset();
        MindMapStyleConfig::instance().values.clear();
        OverlayFixtureOn<DaoTest>::TearDown();
    }

    // A new map of the book's category, as stored.
    MindMapBox addMap(const QString& title)
    {
        ctx.advanceMillis(1);
        must(MindMapDao::add(book, std::nullopt, title, typeId));
        for (const MindMapBox& map : must(MindMapDao::getAll()))
            if (map.title == title)
                return map;
        ADD_FAILURE() << "map not stored";
        return {};
    }
    // A stored node under `parent`, after its stored siblings.
    MindMapNodeBox addNode(const MindMapBox& map, qint64 parent, const QString& content,
                           const QString& direction = u"right"_s, qint64 isDelete = 0)
    {
        ctx.advanceMillis(1);
        MindMapNodeBox node;
        node.id = ctx.nanoTime();
        node.mapId = map.id;
        node.pid = parent;
        node.content = content;
        node.direction = direction;
        node.bookId = map.bookId;
        node.sortIndex = siblings++;
        node.createTime = ctx.currentTimeMillis();
        node.updateTime = node.createTime;
        node.isDelete = isDelete;
        must(MindMapNodeDao::putAll({node}));
        return node;
    }
    std::optional<MindMapNodeBox> stored(qint64 id) { return must(dao::box<MindMapNodeBox>().get(id)); }
    NodePtr tree(const MindMapBox& map, bool withDeleted = false)
    {
        return must(MindMapNodeDao::getRootNode(map.rootNodeId, withDeleted));
    }
    static NodePtr find(const NodePtr& node, const QString& content)
    {
        if (!node)
            return nullptr;
        if (node->content == content)
            return node;
        for (const NodePtr& child : node->children)
            if (NodePtr hit = find(child, content))
                return hit;
        return nullptr;
    }

    QTemporaryDir prefs;
    qint64 book = 0;
    qint64 typeId = 0;
    qint64 siblings = 0;
};
