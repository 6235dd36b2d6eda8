/*
 * Maps three text ids to and from JSON through one key table; any of them may be unset after
 * reading, so callers test the one they need.
 */
#include "app/network/entity/delete_entity.h"

#include "app/network/entity/entity_json.h"

namespace delete_entity {
constexpr entity_json::Field<DeleteEntity> kFields[] = {
    {"drive_id", &DeleteEntity::drive_id},
    {"file_id", &DeleteEntity::file_id},
    {"async_task_id", &DeleteEntity::async_task_id},
};
} // namespace delete_entity

DeleteEntity DeleteEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<DeleteEntity>(json, delete_entity::kFields);
}

platform::json::OrderedJsonObject DeleteEntity::toJson() const
{
    return entity_json::write<DeleteEntity>(*this, delete_entity::kFields);
}
