#pragma once
// Mind maps, in a book or in none (bookId 0), optionally in a category. A deleted map goes to the
// recycle bin with all its nodes; deleting it there removes it and its deleted nodes for good,
// each with a delete record.
#include "app/database/tables/mind_map_box.h"
#include "platform/core/result.h"

#include <QList>
#include <QString>
#include <optional>

class MindMapDao {
public:
    // A new map with its root node (whose text is the title), after every other map.
    static platform::Status add(qint64 bookId, const std::optional<QString>& remark, const QString& title,
                                qint64 typeId);
    // Maps of every book and category, the recycle bin included.
    static platform::Result<qint64> count();
    // Every map, trashed ones included (the backup's list).
    static platform::Result<QList<MindMapBox>> getAll();
    // Without a text: the live maps of the book and category; with one: the live maps of every
    // book and category whose title holds it. Hand order.
    static platform::Result<QList<MindMapBox>> getAllByBookIdAndTypeId(qint64 bookId, qint64 typeId,
                                                                      const QString& text);
    // The book's live maps whose title holds the text (all without one). Hand order.
    static platform::Result<QList<MindMapBox>> getAllByBookId(qint64 bookId, const QString& text);
    // The live maps without a category, of every book. Hand order.
    static platform::Result<QList<MindMapBox>> getAllByTypeId();
    // Live maps of every book whose title holds the text, each with its book's name.
    static platform::Result<QList<MindMapBox>> searchGlobal(const QString& text);
    // Trashed maps whose title holds the text; newest change first.
    static platform::Result<QList<MindMapBox>> getTrash(const QString& text);
    // Maps created in [start, end] (ms), in every delete state.
    static platform::Result<qint64> getCountByCreateTime(qint64 start, qint64 end);

    static platform::Status update(const MindMapBox& map);
    static platform::Status putAll(QList<MindMapBox> maps);
    // The map and all its nodes into the recycle bin, in one step.
    static platform::Status remove(MindMapBox map);
    // Every map of the category into the recycle bin (their nodes stay as they are).
    static platform::Status deleteOfTypeId(qint64 typeId);
    // The map and its deleted nodes for good, each with a delete record; no edit stamp.
    static platform::Status deleteForever(const MindMapBox& map);
    // Every trashed map and its deleted nodes for good, each with a delete record; no edit stamp.
    static platform::Status clearTrash();

    // Merges another device's rows (matched by id; the newer updateTime wins).
    static platform::Status syncAll(QList<MindMapBox> remote);
};
