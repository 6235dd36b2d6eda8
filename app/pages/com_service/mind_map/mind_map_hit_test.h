#pragma once
// Where a point of the map lies: on which node (its box grown by 20 on every side to take in its
// plus buttons, or the bare box), on which plus button, and which node a tap edits (its box
// widened by 20 to the left and right). All walk the tree in pre-order and take the first hit.
#include "app/pages/com_service/mind_map/mind_map_layout.h"
#include "app/pages/com_service/mind_map/mind_map_painter.h"

#include <QPointF>
#include <optional>

namespace MindMapHitTest {

using NodePtr = MindMapLayout::NodePtr;

inline constexpr double kMargin = 20;

// A plus button under the point: the node, which button, and the button's centre.
struct ButtonHit {
    NodePtr node;
    MindMapPainter::Button button = MindMapPainter::Left;
    QPointF center;
};

NodePtr findNodeAt(const NodePtr& root, QPointF point, bool ignoreAddBtnArea = false);
// The first node in pre-order one of whose shown plus buttons holds the point; `root` is the
// map's root (which shows only its left and right buttons).
std::optional<ButtonHit> checkAddButtonTap(const NodePtr& root, QPointF point);
// The node a tap edits; the walk does not enter the subtree of a node that was hit.
NodePtr checkNodeTap(const NodePtr& root, QPointF point);

} // namespace MindMapHitTest
