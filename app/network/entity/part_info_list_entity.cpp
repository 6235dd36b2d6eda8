/*
 * Maps an upload part to and from JSON, with both directions using the same key table.
 */
#include "app/network/entity/part_info_list_entity.h"

#include "app/network/entity/entity_json.h"

namespace part_info_list_entity {
// Renaming a key here changes reading and writing together; a member without a row is skipped in
// both.
constexpr entity_json::Field<PartInfoListEntity> kFields[] = {
    {"part_number", &PartInfoListEntity::part_number},
    {"part_size", &PartInfoListEntity::part_size},
    {"upload_url", &PartInfoListEntity::upload_url},
};
} // namespace part_info_list_entity

PartInfoListEntity PartInfoListEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<PartInfoListEntity>(json, part_info_list_entity::kFields);
}

platform::json::OrderedJsonObject PartInfoListEntity::toJson() const
{
    return entity_json::write<PartInfoListEntity>(*this, part_info_list_entity::kFields);
}
