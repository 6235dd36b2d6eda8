#pragma once
// The persons on a relation graph's canvas.
#include "app/database/tables/relation_node_box.h"
#include "platform/core/result.h"

#include <QList>

class RelationNodeDao {
public:
    // Every person (the backup's list).
    static platform::Result<QList<RelationNodeBox>> getAll();
    // The graph's persons (deleted ones too with includeDeleted), oldest first.
    static platform::Result<QList<RelationNodeBox>> getAllByRelationId(qint64 relationId, bool includeDeleted);
    static platform::Status update(const RelationNodeBox& person);
    static platform::Status putAll(QList<RelationNodeBox> persons);
    // Marks the person deleted and removes its links for good, each with a delete record, in one
    // step.
    static platform::Status remove(RelationNodeBox person);
    // Every person of the graph into the recycle bin.
    static platform::Status deleteOfRelation(qint64 relationId);
    // The graph's deleted persons for good, each with a delete record; no edit stamp.
    static platform::Status deleteLogicDeletedOf(qint64 relationId);
    static platform::Status clearTrashOf(qint64 relationId) { return deleteLogicDeletedOf(relationId); }
    // Every deleted person, without delete records (only the clearing of the delete records).
    static platform::Status deleteAllLogicDeleted();

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<RelationNodeBox> remote);
};
