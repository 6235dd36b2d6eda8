/*
 * Builds a map's node tree in memory from flat rows linked by pid, and saves, trashes and removes
 * those rows. getRootNode and getRootNodeChildren both prepare a top node and a set of placed ids,
 * then let attachSubtrees fill in everything below. The other methods work on rows alone, selected
 * by mapId, and leave parents, children and levels untouched.
 */
#include "app/database/db_manager/mind_map_node_dao.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/recycle_bin_support.h"
#include "app/database/db_manager/sync_merge_by_id.h"

#include <QSet>

using platform::Result;
using platform::Status;
using NodeQ = MindMapNodeBox_;
using NodePtr = MindMapNodeDao::NodePtr;
namespace bin = dao::recycle_bin;

namespace mind_map_node_dao_cpp {

Result<QList<MindMapNodeBox>> childRows(qint64 parentId, bool includeDeleted)
{
    auto condition = NodeQ::pid.equals(parentId);
    // Leaving out a deleted row also hides all that hangs below it, since the walk reaches a node
    // only through its parent.
    if (!includeDeleted)
        condition = condition && bin::live<MindMapNodeBox, NodeQ>();
    return bin::inHandOrder<MindMapNodeBox, NodeQ>(condition);
}

// Attaches the subtrees under `top`, depth first without recursion (a long chain of nodes cannot
// exhaust the stack). `placed` holds the ids already in the tree: a node met again, as a loop of
// pid links would bring it, is left out.
Status attachSubtrees(const NodePtr& top, bool includeDeleted, QSet<qint64>& placed)
{
    QList<NodePtr> pending{top};
    while (!pending.isEmpty()) {
        const NodePtr node = pending.takeLast();
        // Each node taken from the list costs one query, leaves included: a tree of 50 nodes makes
        // 50 of them.
        LET(rows, childRows(node->id, includeDeleted));
        for (MindMapNodeBox& row : rows) {
            if (placed.contains(row.id))
                continue;
            // The id is noted before the row is moved into the child, after which the row must not
            // be read.
            placed.insert(row.id);
            auto child = std::make_shared<MindMapNodeBox>(std::move(row));
            child->parent = node;
            child->level = node->level + 1;
            node->children.append(child);
        }
        // Children are pushed last to first because takeLast takes from the end: A, B, C are
        // queued as C, B, A, so A's whole subtree is built before B's.
        for (auto it = node->children.crbegin(); it != node->children.crend(); ++it)
            pending.append(*it);
    }
    return Status::success();
}

} // namespace mind_map_node_dao_cpp


Result<NodePtr> MindMapNodeDao::getRootNode(qint64 rootNodeId, bool includeDeleted)
{
    LET(row, dao::box<MindMapNodeBox>().get(rootNodeId));
    // An unknown id gives a successful result holding a null pointer, so callers must check the
    // pointer as well as the status.
    if (!row)
        return NodePtr();
    auto root = std::make_shared<MindMapNodeBox>(std::move(*row));
    // attachSubtrees counts levels from here: the root is 1, its children 2, their children 3. The
    // root is also entered as placed, so a loop leading back to it cannot hang it below itself.
    root->level = 1;
    QSet<qint64> placed{root->id};
    TRY(mind_map_node_dao_cpp::attachSubtrees(root, includeDeleted, placed));
    return root;
}

Result<QList<NodePtr>> MindMapNodeDao::getRootNodeChildren(const NodePtr& node, bool includeDeleted)
{
    // Fills the caller's own node, which must not be null. Old children are dropped first, or a
    // second call would append the same ones again. The node's level must already be right, since
    // the levels below are counted from it.
    node->children.clear();
    QSet<qint64> placed{node->id};
    TRY(mind_map_node_dao_cpp::attachSubtrees(node, includeDeleted, placed));
    return node->children;
}

Result<QList<MindMapNodeBox>> MindMapNodeDao::getAll()
{
    return dao::box<MindMapNodeBox>().getAll();
}

Result<QList<MindMapNodeBox>> MindMapNodeDao::getAllByMindMapId(qint64 mapId)
{
    // Selects by mapId without following pid, so it also returns nodes that no chain of parents
    // joins to the root and that the tree walk would miss.
    return dao::box<MindMapNodeBox>().query(NodeQ::mapId.equals(mapId)).order(NodeQ::createTime, dao::kAsc).find();
}

Status MindMapNodeDao::update(const MindMapNodeBox* node)
{
    if (!node)
        return Status::success();
    return bin::saveStamped(*node);
}

Status MindMapNodeDao::putAll(QList<MindMapNodeBox> nodes)
{
    return bin::putAllStamped(std::move(nodes));
}

Status MindMapNodeDao::deleteOfMindMap(qint64 mapId)
{
    TRY(bin::trashWhere(NodeQ::mapId.equals(mapId)));
    dao::stampEditTime();
    return Status::success();
}

Status MindMapNodeDao::deleteLogicDeletedOf(qint64 mapId)
{
    return LocalDeleteRecordDao::removeMatching(NodeQ::mapId.equals(mapId) && bin::trashed<MindMapNodeBox, NodeQ>());
}

Status MindMapNodeDao::syncAll(QList<MindMapNodeBox> remote)
{
    return SyncMergeById::merge(std::move(remote));
}
