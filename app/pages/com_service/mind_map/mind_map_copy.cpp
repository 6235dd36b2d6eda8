#include "app/pages/com_service/mind_map/mind_map_copy.h"

#include "app/database/db_manager/dao_support.h"
#include "app/database/db_manager/mind_map_node_dao.h"
#include "app/database/tables/record_helpers.h"
#include "app/pages/com_service/mind_map/mind_map_tree.h"
#include "app/utils/tools_util.h"

#include <QHash>

using platform::Result;
using platform::Status;

namespace MindMapCopy {

Result<std::optional<MindMapBox>> copyToNew(const MindMapBox& map, const QString& title,
                                            const std::optional<QString>& remark)
{
    LET(root, MindMapNodeDao::getRootNode(map.rootNodeId, false));
    if (!root)
        return std::optional<MindMapBox>();
    MindMapBox copy = RecordHelpers::copyTo(map, title, remark);

    // The walk of the tree gives the order of the ids: the root, then each node before its
    // children. The old ids map to the new ones so each copy finds its parent's new id.
    const QList<MindMapTree::NodePtr> descendants = MindMapTree::collectChildren(root);
    const qint64 first = Tools::nanoTimeBlock(descendants.size() + 1);
    QHash<qint64, qint64> newIds{{root->id, first}};
    QList<MindMapNodeBox> nodes;
    nodes.reserve(descendants.size() + 1);
    MindMapNodeBox newRoot = RecordHelpers::copyTo(*root, first, 0, copy.id);
    newRoot.children.clear();
    nodes.append(std::move(newRoot));
    qint64 next = first;
    for (const MindMapTree::NodePtr& node : descendants) {
        const auto parent = node->parent.lock();
        const qint64 id = ++next;
        newIds.insert(node->id, id);
        MindMapNodeBox n = RecordHelpers::copyTo(*node, id, newIds.value(parent ? parent->id : root->id), copy.id);
        n.children.clear();
        nodes.append(std::move(n));
    }
    copy.rootNodeId = first;

    TRY(dao::inTransaction([&]() -> Status {
        TRY(dao::box<MindMapNodeBox>().putMany(nodes));
        TRY(dao::box<MindMapBox>().put(copy));
        return Status::success();
    }));
    dao::stampEditTime();
    return std::optional<MindMapBox>(copy);
}

} // namespace MindMapCopy
