/*
 * Creates, lists, trashes and removes mind maps, and keeps each map in step with its nodes, which
 * live in a table of their own. A map starts in one transaction with its root node; remove moves
 * it and its nodes to the recycle bin, and deleteForever or clearTrash then takes them out for
 * good through one shared helper. Listings start from the live maps and add conditions for book,
 * category or title. Permanent removal leaves delete records but sets no edit stamp here.
 */
#include "app/database/db_manager/mind_map_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"
#include "app/database/tables/mind_map_node_box.h"

using platform::Result;
using platform::Status;
using MapQ = MindMapBox_;
using NodeQ = MindMapNodeBox_;
namespace bin = dao::recycle_bin;

namespace mind_map_dao_cpp {

// The condition that keeps trashed maps out of the listings. getAll and both counts do without it,
// so their figures can be higher than what a list shows.
auto liveMaps() { return bin::live<MindMapBox, MapQ>(); }

// Removes the maps and their deleted nodes for good, each with a delete record.
Status removeMapsWithDeletedNodes(const QList<qint64>& ids)
{
    // Having nothing to remove counts as success, so clearing an empty recycle bin works and no
    // query runs on an empty id list.
    if (ids.isEmpty())
        return Status::success();
    return dao::inTransaction([&]() -> Status {
        TRY(LocalDeleteRecordDao::removeMatching(MapQ::id.oneOf(ids)));
        // A node has a delete state of its own, apart from its map's, so the map's id alone does
        // not select it.
        return LocalDeleteRecordDao::removeMatching(NodeQ::mapId.oneOf(ids) && bin::trashed<MindMapNodeBox, NodeQ>());
    });
}

} // namespace mind_map_dao_cpp


Status MindMapDao::add(qint64 bookId, const std::optional<QString>& remark, const QString& title, qint64 typeId)
{
    MindMapBox map;
    // Both ids are made before either row is stored, because the rows point at each other: the
    // root through mapId, the map through rootNodeId.
    map.id = ToolsClock::nanoTime();
    MindMapNodeBox root;
    root.id = ToolsClock::nanoTime();
    root.mapId = map.id;
    root.pid = 0;
    root.content = title;
    root.sortIndex = 0;
    root.createTime = ToolsClock::currentTimeMillis();
    root.updateTime = ToolsClock::currentTimeMillis();

    map.bookId = bookId;
    map.typeId = typeId;
    map.title = title;
    map.remark = remark;
    map.rootNodeId = root.id;
    map.isDelete = 0;
    map.createTime = ToolsClock::currentTimeMillis();
    map.updateTime = ToolsClock::currentTimeMillis();
    // The map and its root land together: a map without its root cannot be opened.
    TRY(dao::inTransaction([&]() -> Status {
        TRY(dao::box<MindMapNodeBox>().put(root));
        // Counted inside the transaction and with trashed maps included: if the table holds 4
        // rows, the new map gets sortIndex 4.
        LET(n, dao::box<MindMapBox>().count());
        map.sortIndex = n;
        TRY(dao::box<MindMapBox>().put(map));
        return Status::success();
    }));
    dao::stampEditTime();
    return Status::success();
}

Result<qint64> MindMapDao::count()
{
    return dao::box<MindMapBox>().count();
}

Result<QList<MindMapBox>> MindMapDao::getAll()
{
    return dao::box<MindMapBox>().getAll();
}

Result<QList<MindMapBox>> MindMapDao::getAllByBookIdAndTypeId(qint64 bookId, qint64 typeId, const QString& text)
{
    // Here the text chooses between two queries, whereas getAllByBookId passes it to withText as
    // one more condition and stays within the book.
    if (bin::applies(text))
        return bin::inHandOrder<MindMapBox, MapQ>(mind_map_dao_cpp::liveMaps() && MapQ::title.contains(text));
    return bin::inHandOrder<MindMapBox, MapQ>(mind_map_dao_cpp::liveMaps() && MapQ::bookId.equals(bookId) && MapQ::typeId.equals(typeId));
}

Result<QList<MindMapBox>> MindMapDao::getAllByBookId(qint64 bookId, const QString& text)
{
    return bin::inHandOrder<MindMapBox, MapQ>(bin::withText(mind_map_dao_cpp::liveMaps() && MapQ::bookId.equals(bookId), text, {MapQ::title}));
}

Result<QList<MindMapBox>> MindMapDao::getAllByTypeId()
{
    return bin::inHandOrder<MindMapBox, MapQ>(mind_map_dao_cpp::liveMaps() && MapQ::typeId.equals(0));
}

Result<QList<MindMapBox>> MindMapDao::searchGlobal(const QString& text)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    LET(found, (bin::inHandOrder<MindMapBox, MapQ>(bin::withText(mind_map_dao_cpp::liveMaps(), text, {MapQ::title}))));
    TRY(bin::fillBookNames(found));
    return found;
}

Result<QList<MindMapBox>> MindMapDao::getTrash(const QString& text)
{
    return bin::trashList<MindMapBox, MapQ>(text, {MapQ::title});
}

Result<qint64> MindMapDao::getCountByCreateTime(qint64 start, qint64 end)
{
    return dao::box<MindMapBox>().query(MapQ::createTime.between(start, end)).count();
}

Status MindMapDao::update(const MindMapBox& map)
{
    return bin::saveStamped(map);
}

Status MindMapDao::putAll(QList<MindMapBox> maps)
{
    return bin::putAllStamped(std::move(maps));
}

Status MindMapDao::remove(MindMapBox map)
{
    // Both moves must succeed together: permanent removal later takes only nodes that are in the
    // trashed state, so it depends on the nodes having followed their map.
    TRY(dao::inTransaction([&]() -> Status {
        QList<MindMapBox> one{map};
        TRY(bin::trash(one));
        return bin::trashWhere(NodeQ::mapId.equals(map.id));
    }));
    dao::stampEditTime();
    return Status::success();
}

Status MindMapDao::deleteOfTypeId(qint64 typeId)
{
    // Expects the id of a real category: 0 is what maps without one carry, and would match all of
    // those in every book.
    TRY(bin::trashWhere(MapQ::typeId.equals(typeId)));
    dao::stampEditTime();
    return Status::success();
}

Status MindMapDao::deleteForever(const MindMapBox& map)
{
    // Only the id is used and the map's delete state is not checked, so a live map passed here is
    // removed too.
    return mind_map_dao_cpp::removeMapsWithDeletedNodes({map.id});
}

Status MindMapDao::clearTrash()
{
    return dao::inTransaction([&]() -> Status {
        // The ids are read in the same transaction that removes them, so the set of trashed maps
        // cannot change in between.
        LET(ids, dao::box<MindMapBox>().query(bin::trashed<MindMapBox, MapQ>()).findIds());
        return mind_map_dao_cpp::removeMapsWithDeletedNodes(ids);
    });
}

Status MindMapDao::syncAll(QList<MindMapBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
