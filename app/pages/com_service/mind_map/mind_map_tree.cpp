/*
 * Walks the nodes below a given one with an explicit stack, to list them, flag them or write them
 * out as text; the flags change only the nodes in memory, and storing them is left to the caller.
 */
#include "app/pages/com_service/mind_map/mind_map_tree.h"

#include <utility>

namespace MindMapTree {

QList<NodePtr> collectChildren(const NodePtr& node)
{
    QList<NodePtr> out;
    if (!node)
        return out;
    // The list is a stack taken from its end, so children go in reversed. With children A and B,
    // and A1 under A, it holds B, A, then B, A1, and the result is A, A1, B.
    QList<NodePtr> pending;
    for (auto it = node->children.crbegin(); it != node->children.crend(); ++it)
        pending.append(*it);
    while (!pending.isEmpty()) {
        NodePtr next = pending.takeLast();
        if (!next)
            continue;
        out.append(next);
        for (auto it = next->children.crbegin(); it != next->children.crend(); ++it)
            pending.append(*it);
    }
    return out;
}

void markChildrenDeleted(const NodePtr& node, qint64 now)
{
    for (const NodePtr& child : collectChildren(node)) {
        child->isDelete = 1;
        child->updateTime = now;
    }
}

void markChildrenNotDeleted(const NodePtr& node, qint64 bookId, qint64 now)
{
    for (const NodePtr& child : collectChildren(node)) {
        child->isDelete = 0;
        child->bookId = bookId;
        child->updateTime = now;
    }
}

QString exportMindMapToIndentedText(const MindMapNodeBox* node, int indent)
{
    if (!node)
        return QString();
    QString out;
    QList<std::pair<const MindMapNodeBox*, int>> pending{{node, indent}};
    while (!pending.isEmpty()) {
        const auto [next, depth] = pending.takeLast();
        QString content = next->content;
        // This pair must be replaced first, or one "\r\n" would become two marks.
        content.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"));
        content.replace(u'\n', QStringLiteral("⏎"));
        content.replace(u'\r', QStringLiteral("⏎"));
        // Only the content is trimmed, so the indent survives: depth 2 gives four leading spaces.
        out += QString(2 * depth, u' ') + content.trimmed() + u'\n';
        for (auto it = next->children.crbegin(); it != next->children.crend(); ++it)
            if (*it)
                pending.append({it->get(), depth + 1});
    }
    return out;
}

} // namespace MindMapTree
