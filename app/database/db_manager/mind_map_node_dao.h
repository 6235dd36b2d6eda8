#pragma once
// The nodes of a mind map's tree: the map's rootNodeId names the root, every other node hangs
// under the node whose id is its pid.
#include "app/database/tables/mind_map_node_box.h"
#include "platform/core/result.h"

#include <QList>
#include <memory>

class MindMapNodeDao {
public:
    using NodePtr = std::shared_ptr<MindMapNodeBox>;

    // The tree under the root (deleted nodes and their subtrees only with includeDeleted), with
    // levels, parents and ordered children filled; null when no node has that id. A node that
    // the walk has already placed is not placed again, so pid links that loop cannot hang it.
    static platform::Result<NodePtr> getRootNode(qint64 rootNodeId, bool includeDeleted);
    // The node's children with their subtrees, in hand order.
    static platform::Result<QList<NodePtr>> getRootNodeChildren(const NodePtr& node, bool includeDeleted);
    // Every node (the backup's list).
    static platform::Result<QList<MindMapNodeBox>> getAll();
    // Every node of the map, live or deleted, oldest first.
    static platform::Result<QList<MindMapNodeBox>> getAllByMindMapId(qint64 mapId);
    // A null node does nothing.
    static platform::Status update(const MindMapNodeBox* node);
    static platform::Status putAll(QList<MindMapNodeBox> nodes);
    // Every node of the map into the recycle bin.
    static platform::Status deleteOfMindMap(qint64 mapId);
    // The map's deleted nodes for good, each with a delete record; no edit stamp.
    static platform::Status deleteLogicDeletedOf(qint64 mapId);
    static platform::Status clearTrashOf(qint64 mapId) { return deleteLogicDeletedOf(mapId); }

    // Merges another device's rows (matched by id; the newer updateTime wins).
    // Parent-id loops that the merge leaves are cut.
    static platform::Status syncAll(QList<MindMapNodeBox> remote);
};
