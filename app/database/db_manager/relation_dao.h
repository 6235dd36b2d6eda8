#pragma once
// Character-relation graphs, in a book or in none (bookId 0). A deleted graph goes to the recycle
// bin with all its persons and links; deleting it there removes it and its deleted persons and
// links for good, each with a delete record.
#include "app/database/tables/relation_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>

class RelationDao {
public:
    // A new graph without persons, after every other graph.
    static platform::Status add(qint64 bookId, const QString& name);
    // Graphs of every book, the recycle bin included.
    static platform::Result<qint64> count();
    // Every graph, trashed ones included (the backup's list).
    static platform::Result<QList<RelationBox>> getAll();
    // The book's live graphs whose name holds the text (all without one). Hand order.
    static platform::Result<QList<RelationBox>> getAllByBookId(qint64 bookId, const QString& text);
    // Live graphs without a category (typeId 0) of every book whose name holds the text.
    static platform::Result<QList<RelationBox>> getAllByTypeId(const QString& text);
    // Live graphs of every book whose name holds the text, each with its book's name.
    static platform::Result<QList<RelationBox>> searchGlobal(const QString& text);
    // Trashed graphs whose name holds the text; newest change first.
    static platform::Result<QList<RelationBox>> getTrash(const QString& text);

    // A null graph does nothing.
    static platform::Status update(const RelationBox* graph);
    static platform::Status putAll(QList<RelationBox> graphs);
    // The graph with all its persons and links into the recycle bin, in one step.
    static platform::Status remove(RelationBox graph);
    // The graph and its deleted persons and links for good, each with a delete record; live ones
    // stay. No edit stamp.
    static platform::Status deleteForever(const RelationBox& graph);
    // Every trashed graph and its deleted persons and links for good, each with a delete record.
    // No edit stamp.
    static platform::Status clearTrash();
    // Every trashed graph, without delete records (only the clearing of the delete records).
    static platform::Status deleteAllLogicDeleted();

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<RelationBox> remote);
};
