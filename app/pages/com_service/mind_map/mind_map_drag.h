#pragma once
// Dropping a dragged node: where it would go (onto a node as its last child, or among its siblings
// on its side, by the nearest sibling's middle), and the move itself. The dragged node's own
// subtree is never a candidate, so a node cannot be dropped into itself.
#include "app/pages/com_service/mind_map/mind_map_layout.h"

#include <QPointF>
#include <functional>
#include <optional>

namespace MindMapDrag {

using NodePtr = MindMapLayout::NodePtr;
// A node to save; with `withChildren` its direct children too.
using NodeChanged = std::function<void(const NodePtr& node, bool withChildren)>;

struct DropTarget {
    NodePtr target;
    bool asChild = false;
    std::optional<int> index; // the place among the siblings, when not dropped as a child
    bool operator==(const DropTarget&) const = default;
};

// The target for `drag` (its rectangle where the drag has moved it) with the pointer at `point`.
DropTarget updateDragTarget(const NodePtr& root, const NodePtr& drag, QPointF point);

// Moves `drag` as `target` says: under the target as its last child (turned to the pointer's side
// of the root when the target is the root, else to the target's side), or to the sibling place;
// with no target the node's box returns to `origin`. Every saved node is reported. The caller
// lays the map out again afterwards.
void finishDrag(const NodePtr& root, const NodePtr& drag, const DropTarget& target, QPointF pointer,
                QPointF origin, const NodeChanged& changed);

// Gives `direction` to the node and its whole subtree, reporting each node whose direction changed.
void updateDirectionRecursively(const NodePtr& node, const QString& direction, const NodeChanged& changed);
// Sets every descendant's pid to its parent's id.
void updatePidRecursively(const NodePtr& node);

} // namespace MindMapDrag
