#include "app/pages/com_service/mind_map/mind_map_hit_test.h"

namespace MindMapHitTest {

namespace {

NodePtr findIn(const NodePtr& node, QPointF point, double margin)
{
    if (node->rect && node->rect->adjusted(-margin, -margin, margin, margin).contains(point))
        return node;
    for (const auto& child : node->children)
        if (NodePtr hit = findIn(child, point, margin))
            return hit;
    return nullptr;
}

std::optional<ButtonHit> buttonIn(const NodePtr& node, qint64 rootId, QPointF point)
{
    if (node->rect) {
        const bool isRoot = node->id == rootId;
        const auto rects = MindMapPainter::buttonRects(*node->rect);
        const bool right = MindMapLayout::isRight(*node);
        const bool hasParent = !isRoot && !node->parent.expired();
        const std::pair<MindMapPainter::Button, bool> order[] = {
            {MindMapPainter::Left, isRoot || !right},
            {MindMapPainter::Right, isRoot || right},
            {MindMapPainter::Top, hasParent},
            {MindMapPainter::Bottom, hasParent},
        };
        for (const auto& [button, shown] : order)
            if (shown && rects.at(button).contains(point))
                return ButtonHit{node, button, rects.at(button).center()};
    }
    for (const auto& child : node->children)
        if (auto hit = buttonIn(child, rootId, point))
            return hit;
    return std::nullopt;
}

NodePtr tapIn(const NodePtr& node, QPointF point)
{
    if (node->rect && node->rect->adjusted(-kMargin, 0, kMargin, 0).contains(point))
        return node;
    for (const auto& child : node->children)
        if (NodePtr hit = tapIn(child, point))
            return hit;
    return nullptr;
}

} // namespace

NodePtr findNodeAt(const NodePtr& root, QPointF point, bool ignoreAddBtnArea)
{
    return root ? findIn(root, point, ignoreAddBtnArea ? 0 : kMargin) : nullptr;
}

std::optional<ButtonHit> checkAddButtonTap(const NodePtr& root, QPointF point)
{
    return root ? buttonIn(root, root->id, point) : std::nullopt;
}

NodePtr checkNodeTap(const NodePtr& root, QPointF point)
{
    return root ? tapIn(root, point) : nullptr;
}

} // namespace MindMapHitTest
