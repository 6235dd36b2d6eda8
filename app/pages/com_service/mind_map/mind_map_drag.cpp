/*
 * Finds the drop place of a dragged node in one walk over the laid-out rectangles, then relinks
 * the tree to match. Each node is tied to its parent by the children list, the weak parent pointer
 * and pid, and a move has to keep all three in step. Search and move share only the DropTarget,
 * whose index still counts the dragged node.
 */
#include "app/pages/com_service/mind_map/mind_map_drag.h"

#include <cmath>
#include <limits>

namespace MindMapDrag {

namespace {

int indexIn(const QList<NodePtr>& children, const MindMapNodeBox* node)
{
    for (int i = 0; i < children.size(); ++i)
        if (children.at(i).get() == node)
            return i;
    return -1;
}

struct Walk {
    const NodePtr& drag;
    QPointF point;
    double dragMiddle;
    DropTarget found;
    double best = std::numeric_limits<double>::infinity();

    void visit(const NodePtr& node)
    {
        // Returning here also skips everything below the node.
        if (node == drag || !node->rect)
            return;
        // A node under the pointer beats any near sibling, and the first one found is final. An
        // index left by an earlier sibling is harmless, as finishDrag tests asChild first.
        if (!found.asChild) {
            if (node->rect->contains(point)) {
                found.target = node;
                found.asChild = true;
            } else if (node->pid == drag->pid && node->direction == drag->direction) {
                const double middle = node->rect->center().y();
                const double d = std::abs(dragMiddle - middle);
                if (d < best) {
                    best = d;
                    found.target = node;
                    const auto parent = node->parent.lock();
                    const int index = parent ? indexIn(parent->children, node.get()) : 0;
                    // With middles A 100 and B 200 and the third sibling C dragged to 160, B is
                    // nearer (40 against 60) and C lies above it, so the index is 1.
                    found.index = index + (dragMiddle >= middle ? 1 : 0);
                }
            }
        }
        for (const auto& child : node->children)
            visit(child);
    }
};

} // namespace

DropTarget updateDragTarget(const NodePtr& root, const NodePtr& drag, QPointF point)
{
    if (!root || !drag || !drag->rect)
        return {};
    Walk walk{drag, point, drag->rect->center().y(), {}};
    walk.visit(root);
    return walk.found;
}

void updateDirectionRecursively(const NodePtr& node, const QString& direction, const NodeChanged& changed)
{
    if (node->direction != direction) {
        node->direction = direction;
        if (changed)
            changed(node, false);
    }
    for (const auto& child : node->children)
        updateDirectionRecursively(child, direction, changed);
}

void updatePidRecursively(const NodePtr& node)
{
    for (const auto& child : node->children) {
        child->pid = node->id;
        child->parent = node;
        updatePidRecursively(child);
    }
}

void finishDrag(const NodePtr& root, const NodePtr& drag, const DropTarget& target, QPointF pointer,
                QPointF origin, const NodeChanged& changed)
{
    if (!drag)
        return;
    const auto parent = drag->parent.lock();
    if (!target.target || !parent) {
        drag->rect = QRectF(origin, QSizeF(drag->width, drag->height));
        return;
    }
    if (target.asChild) {
        const NodePtr& to = target.target;
        // Removal comes before the size is read below: dropped on its own parent with 3 children,
        // the node gets sortIndex 2, the last place.
        parent->children.removeAt(indexIn(parent->children, drag.get()));
        drag->parent = to;
        drag->pid = to->id;
        drag->level = to->level + 1;
        // Only the root has two sides; a pointer exactly on its centre counts as right.
        if (root && to->id == root->id && root->rect)
            drag->direction = pointer.x() < root->rect->center().x() ? QStringLiteral("left")
                                                                     : QStringLiteral("right");
        else
            drag->direction = to->direction;
        drag->sortIndex = to->children.size();
        to->children.append(drag);
        for (const auto& child : drag->children)
            updateDirectionRecursively(child, drag->direction, changed);
        updatePidRecursively(drag);
        // The dragged node is now a direct child of the target, so this report covers it as well.
        if (changed)
            changed(to, true);
        return;
    }
    if (!target.index) {
        drag->rect = QRectF(origin, QSizeF(drag->width, drag->height));
        return;
    }
    auto& siblings = parent->children;
    int i = std::clamp(*target.index, 0, int(siblings.size()));
    const int old = indexIn(siblings, drag.get());
    siblings.removeAt(old);
    // Removing the node shifts later places down by one: in A, B, C, dropping A below B gives
    // index 2, corrected to 1, and the order B, A, C.
    if (old < i)
        i = std::max(i - 1, 0);
    siblings.insert(i, drag);
    for (int k = 0; k < siblings.size(); ++k)
        siblings.at(k)->sortIndex = k;
    drag->pid = parent->id;
    drag->parent = parent;
    drag->level = parent->level + 1;
    if (changed)
        changed(parent, true);
}

} // namespace MindMapDrag
