#pragma once
// The labelled links between two persons of a relation graph.
#include "app/database/tables/relation_link_box.h"
#include "platform/core/result.h"

#include <QList>

class RelationLinkDao {
public:
    // Every link (the backup's list).
    static platform::Result<QList<RelationLinkBox>> getAll();
    // The graph's links (deleted ones too with includeDeleted), oldest first.
    static platform::Result<QList<RelationLinkBox>> getAllByRelationId(qint64 relationId, bool includeDeleted);
    // A null link does nothing.
    static platform::Status update(const RelationLinkBox* link);
    static platform::Status putAll(QList<RelationLinkBox> links);
    // Into the recycle bin.
    static platform::Status remove(RelationLinkBox link);
    // Every link that starts or ends at the person, in any state and graph, for good, each with a
    // delete record so that sync does not bring back links to a person that is gone.
    static platform::Status deleteOfNodeId(qint64 personId);
    // Every link of the graph into the recycle bin.
    static platform::Status deleteOfRelation(qint64 relationId);
    // The graph's deleted links for good, each with a delete record; no edit stamp.
    static platform::Status deleteLogicDeletedOf(qint64 relationId);
    static platform::Status clearTrashOf(qint64 relationId) { return deleteLogicDeletedOf(relationId); }
    // Every deleted link, without delete records (only the clearing of the delete records).
    static platform::Status deleteAllLogicDeleted();

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<RelationLinkBox> remote);
};
