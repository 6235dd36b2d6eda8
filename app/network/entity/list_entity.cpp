/*
 * Reads and writes a folder page in two steps: a key table handles the marker, and list helpers
 * handle the files.
 */
#include "app/network/entity/list_entity.h"

#include "app/network/entity/entity_json.h"

namespace list_entity {
constexpr entity_json::Field<ListEntity> kFields[] = {
    {"next_marker", &ListEntity::next_marker},
};
} // namespace list_entity

ListEntity ListEntity::fromJson(const QJsonObject& json)
{
    ListEntity record = entity_json::read<ListEntity>(json, list_entity::kFields);
    // The list of records is not in the table, so it is read separately and needs the matching
    // writeList in toJson.
    record.items = entity_json::readList<ItemsEntity>(json.value(QLatin1String("items")));
    return record;
}

platform::json::OrderedJsonObject ListEntity::toJson() const
{
    platform::json::OrderedJsonObject json = entity_json::write<ListEntity>(*this, list_entity::kFields);
    entity_json::writeList(json, QStringLiteral("items"), items);
    return json;
}
