/*
 * Ties the members to their JSON keys in one table that reading and writing both walk, so the two
 * directions cannot drift apart.
 */
#include "app/network/entity/aliyun_disk_auth_entity.h"

#include "app/network/entity/entity_json.h"

namespace aliyun_disk_auth_entity {
// The order here is the key order of the written object; a member without a row would be neither
// read nor written.
constexpr entity_json::Field<AliYunDiskAuthEntity> kFields[] = {
    {"access_token", &AliYunDiskAuthEntity::access_token},
    {"refresh_token", &AliYunDiskAuthEntity::refresh_token},
    {"message", &AliYunDiskAuthEntity::message},
    {"code", &AliYunDiskAuthEntity::code},
    {"expires_in", &AliYunDiskAuthEntity::expires_in},
};
} // namespace aliyun_disk_auth_entity

AliYunDiskAuthEntity AliYunDiskAuthEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<AliYunDiskAuthEntity>(json, aliyun_disk_auth_entity::kFields);
}

platform::json::OrderedJsonObject AliYunDiskAuthEntity::toJson() const
{
    return entity_json::write<AliYunDiskAuthEntity>(*this, aliyun_disk_auth_entity::kFields);
}
