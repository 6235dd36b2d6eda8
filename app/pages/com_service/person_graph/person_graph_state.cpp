/*
 * Finds persons and links in the graph's lists, by canvas point through relation_geometry or by id
 * with a plain search. The results are pointers into the lists themselves, so a caller can change
 * an entry in place but must not keep the pointer across an insertion or removal. Null means that
 * nothing was found.
 */
#include "app/pages/com_service/person_graph/person_graph_state.h"

#include "app/pages/com_service/person_graph/relation_geometry.h"

RelationNodeBox* PersonGraphState::getNodeAtPosition(QPointF point)
{
    const auto index = relation_geometry::getNodeAtPosition(nodes, canvasOffset, point);
    return index ? &nodes[*index] : nullptr;
}

RelationLinkBox* PersonGraphState::findLinkAtPoint(QPointF point)
{
    const auto index = relation_geometry::findLinkAtPoint(links, nodes, canvasOffset, point);
    return index ? &links[*index] : nullptr;
}

RelationNodeBox* PersonGraphState::nodeById(qint64 id)
{
    for (RelationNodeBox& node : nodes)
        if (node.id == id)
            return &node;
    return nullptr;
}

RelationLinkBox* PersonGraphState::linkById(qint64 id)
{
    for (RelationLinkBox& link : links)
        if (link.id == id)
            return &link;
    return nullptr;
}

// Also null when the start person is no longer in the list, so callers need not check the id
// separately.
const RelationNodeBox* PersonGraphState::connecting() const
{
    if (!connectingNode)
        return nullptr;
    for (const RelationNodeBox& node : nodes)
        if (node.id == *connectingNode)
            return &node;
    return nullptr;
}
