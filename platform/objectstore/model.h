#pragma once
// The schema an object store is opened with: entities (one table each) and their properties (one
// column each), with the ids and uids that tie a data folder to the program that wrote it.
#include "platform/core/result.h"
#include <QList>
#include <QString>
#include <cstdint>

namespace platform::objectstore {

// Stored property kinds, with the type codes the model table keeps.
enum class PropertyType : int {
    Bool = 1,
    Long = 6,
    String = 9,
};

// Flags of the id property: it is the id (1) and the application chooses its value (128).
inline constexpr quint32 kIdPropertyFlags = 129;

struct PropertyModel {
    quint32 id = 0;
    quint64 uid = 0;
    QString name;
    PropertyType type = PropertyType::Long;
    quint32 flags = 0;
    bool nullable = false;
};

struct EntityModel {
    quint32 id = 0;
    quint64 uid = 0;
    QString name;
    quint32 lastPropertyId = 0;
    quint64 lastPropertyUid = 0;
    // In the record type's declaration order; the first is always the id property.
    QList<PropertyModel> properties;
    // Properties that lookups select rows by (a book's chapters, a chapter's versions). The store
    // keeps an index on each so those lookups stay fast as the table grows. A storage matter only:
    // it is not part of the stored model and takes no index ids.
    QList<quint32> lookupPropertyIds;
    // An index that holds every column a list reads, of the rows one yes/no property marks (a
    // list of trashed chapters): the list is then read from the index alone, in its order,
    // instead of from rows that each fill a page with their text. Rows not marked take no room in
    // it and no index write. A storage matter only, as lookups are.
    struct ListIndex {
        // In the index's order. The id, the store's last order key, goes right after the keys a
        // list is ordered by, for the index to give the rows in the list's order.
        QList<quint32> columns;
        quint32 markedBy = 0; // the yes/no property whose rows it holds
        QList<quint32> descending; // columns of `columns` ordered high to low
    };
    QList<ListIndex> listIndexes;

    const PropertyModel* property(quint32 propertyId) const;
    int indexOf(quint32 propertyId) const;
};

struct Model {
    QList<EntityModel> entities;
    quint32 lastEntityId = 0;
    quint64 lastEntityUid = 0;
    quint32 lastIndexId = 0;
    quint64 lastIndexUid = 0;
    quint32 lastRelationId = 0;
    quint64 lastRelationUid = 0;

    const EntityModel* entity(quint32 entityId) const;
    // Checks that ids, uids and names are unique and within the last ids; a failure is a
    // programming error in the model, reported as text so tests can show it.
    Status validate() const;
};

} // namespace platform::objectstore
