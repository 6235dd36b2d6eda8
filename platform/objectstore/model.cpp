/*
 * Finds entities and properties by id with linear scans, and checks a whole schema for
 * consistency. The check walks the entities in order, adding each accepted id, uid and name to
 * sets that later items are tested against, and returns at the first broken rule, so a failure
 * reports one problem only.
 */
#include "platform/objectstore/model.h"
#include <QSet>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

const PropertyModel* EntityModel::property(quint32 propertyId) const
{
    // The pointer refers into `properties`, so it holds only while that list is left unchanged.
    const int i = indexOf(propertyId);
    return i < 0 ? nullptr : &properties[i];
}

// The SELECT lists in sql_builder.cpp follow the order of `properties`, so this position is also
// the property's column in a full row; -1 means the id is unknown.
int EntityModel::indexOf(quint32 propertyId) const
{
    for (int i = 0; i < properties.size(); ++i) {
        if (properties[i].id == propertyId)
            return i;
    }
    return -1;
}

const EntityModel* Model::entity(quint32 entityId) const
{
    for (const EntityModel& e : entities) {
        if (e.id == entityId)
            return &e;
    }
    return nullptr;
}

Status Model::validate() const
{
    QSet<quint32> entityIds;
    // One set for the whole model: an entity and a property may not share a uid either.
    QSet<quint64> uids;
    QSet<QString> entityNames;
    for (const EntityModel& e : entities) {
        const QString where = u"entity "_s + e.name;
        if (e.id == 0 || e.id > lastEntityId || entityIds.contains(e.id))
            return Status::failure(where + u": bad or repeated entity id"_s);
        if (e.uid == 0 || uids.contains(e.uid) || entityNames.contains(e.name) || e.name.isEmpty())
            return Status::failure(where + u": repeated uid or name"_s);
        // Compared only if the entity with the last id is present: with lastEntityId 5 and
        // entities 1 and 3, the uid goes unchecked.
        if (e.id == lastEntityId && e.uid != lastEntityUid)
            return Status::failure(where + u": last entity uid differs"_s);
        entityIds.insert(e.id);
        uids.insert(e.uid);
        entityNames.insert(e.name);
        // The empty test must come first, as first() needs an element.
        if (e.properties.isEmpty() || e.properties.first().id != 1 || e.properties.first().name != u"id"_s
            || e.properties.first().type != PropertyType::Long || e.properties.first().nullable
            || e.properties.first().flags != kIdPropertyFlags)
            return Status::failure(where + u": the first property must be the id"_s);
        // Property ids and names start afresh for each entity, so every table can have its own id
        // 1.
        QSet<quint32> propertyIds;
        QSet<QString> propertyNames;
        for (const PropertyModel& p : e.properties) {
            if (p.id == 0 || p.id > e.lastPropertyId || propertyIds.contains(p.id))
                return Status::failure(where + u": bad or repeated property id "_s + QString::number(p.id));
            if (p.uid == 0 || uids.contains(p.uid) || propertyNames.contains(p.name) || p.name.isEmpty())
                return Status::failure(where + u": repeated property uid or name "_s + p.name);
            if (p.id == e.lastPropertyId && p.uid != e.lastPropertyUid)
                return Status::failure(where + u": last property uid differs"_s);
            if (p.id != 1 && p.flags != 0)
                return Status::failure(where + u": only the id property has flags"_s);
            propertyIds.insert(p.id);
            propertyNames.insert(p.name);
            uids.insert(p.uid);
        }
        // Needs the complete `propertyIds`, hence after the loop. The id is refused because it is
        // already the primary key.
        for (quint32 lookup : e.lookupPropertyIds) {
            if (lookup == 1 || !propertyIds.contains(lookup) || e.lookupPropertyIds.count(lookup) > 1)
                return Status::failure(where + u": bad or repeated lookup property "_s + QString::number(lookup));
        }
        for (const EntityModel::ListIndex& index : e.listIndexes) {
            const PropertyModel* marked = e.property(index.markedBy);
            // listIndexName() dereferences the properties it looks up, so it relies on these ids
            // being known.
            bool known = marked && marked->type == PropertyType::Bool && !index.columns.isEmpty();
            for (quint32 column : index.columns)
                known = known && propertyIds.contains(column) && index.columns.count(column) == 1;
            // With columns {3, 5}, descending {5} passes and {7} fails.
            for (quint32 column : index.descending)
                known = known && index.columns.contains(column);
            if (!known)
                return Status::failure(where + u": bad list index"_s);
        }
    }
    return Status::success();
}

} // namespace platform::objectstore
