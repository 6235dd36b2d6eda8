/*
 * Converts a record that mixes single values with a nested list. The key table covers the single
 * values in both directions, and the list is handled in a separate step after it.
 */
#include "app/network/entity/create_entity.h"

#include "app/network/entity/entity_json.h"

namespace create_entity {
constexpr entity_json::Field<CreateEntity> kFields[] = {
    {"drive_id", &CreateEntity::drive_id},
    {"file_id", &CreateEntity::file_id},
    {"status", &CreateEntity::status},
    {"parent_file_id", &CreateEntity::parent_file_id},
    {"upload_id", &CreateEntity::upload_id},
    {"file_name", &CreateEntity::file_name},
    {"available", &CreateEntity::available},
    {"exist", &CreateEntity::exist},
    {"rapid_upload", &CreateEntity::rapid_upload},
};
} // namespace create_entity

CreateEntity CreateEntity::fromJson(const QJsonObject& json)
{
    CreateEntity record = entity_json::read<CreateEntity>(json, create_entity::kFields);
    // A table row can hold only a text, integer or flag member, so the list is read here.
    record.part_info_list = entity_json::readList<PartInfoListEntity>(json.value(QLatin1String("part_info_list")));
    return record;
}

platform::json::OrderedJsonObject CreateEntity::toJson() const
{
    platform::json::OrderedJsonObject json = entity_json::write<CreateEntity>(*this, create_entity::kFields);
    // Comes after the table's keys, which makes it the last key written.
    entity_json::writeList(json, QStringLiteral("part_info_list"), part_info_list);
    return json;
}
