#pragma once
// Walks over a loaded mind-map tree (the nodes' in-memory children): the descendants of a node,
// the flags set over a whole subtree when it goes to or comes back from the recycle bin, and the
// tree as indented text. Every walk is iterative, so a map of any depth cannot exhaust the stack.
#include "app/database/tables/mind_map_node_box.h"

#include <QList>
#include <QString>
#include <memory>

namespace MindMapTree {

using NodePtr = std::shared_ptr<MindMapNodeBox>;

// Every descendant of the node, each before its children, children in order; the node itself
// is not included. A null node has none.
QList<NodePtr> collectChildren(const NodePtr& node);

// Every descendant: isDelete 1 and updateTime `now`.
void markChildrenDeleted(const NodePtr& node, qint64 now);
// Every descendant: isDelete 0, the book and updateTime `now`.
void markChildrenNotDeleted(const NodePtr& node, qint64 bookId, qint64 now);

// One line per node, two spaces per level of indent from `indent` on, each node before its
// children; the line breaks of a node's text become "⏎" and the line is trimmed. The empty text
// for a null node.
QString exportMindMapToIndentedText(const MindMapNodeBox* node, int indent = 0);

} // namespace MindMapTree
