#pragma once
// The relation-graph editor's data: the graph, its persons and links as loaded (oldest first, new
// ones appended), the canvas offset, the link being drawn (its start person and the last pointer
// position over the canvas), whether persons snap into line, and whether the graph was opened
// from the recycle bin. A plain struct owned by PersonGraphController; the two lookups use the
// same geometry as the painter.
#include "app/database/tables/relation_box.h"
#include "app/database/tables/relation_link_box.h"
#include "app/database/tables/relation_node_box.h"

#include <QList>
#include <QPointF>
#include <optional>

struct PersonGraphState {
    QList<RelationNodeBox> nodes;
    QList<RelationLinkBox> links;
    QPointF canvasOffset;
    std::optional<qint64> connectingNode; // the id of the start person of the link being drawn
    std::optional<QPointF> currentMousePosition;
    bool snapEnabled = true;
    bool fromTrash = false;
    std::optional<RelationBox> relation;

    // The person or link under a canvas point, or null.
    RelationNodeBox* getNodeAtPosition(QPointF point);
    RelationLinkBox* findLinkAtPoint(QPointF point);

    RelationNodeBox* nodeById(qint64 id);
    RelationLinkBox* linkById(qint64 id);
    const RelationNodeBox* connecting() const;
};
