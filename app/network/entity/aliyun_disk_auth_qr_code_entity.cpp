/*
 * Maps a record of two texts to and from JSON through a single key table, shared by both
 * directions.
 */
#include "app/network/entity/aliyun_disk_auth_qr_code_entity.h"

#include "app/network/entity/entity_json.h"

namespace aliyun_disk_auth_qr_code_entity {
constexpr entity_json::Field<AliYunDiskAuthQrCodeEntity> kFields[] = {
    {"qrCodeUrl", &AliYunDiskAuthQrCodeEntity::qrCodeUrl},
    {"sid", &AliYunDiskAuthQrCodeEntity::sid},
};
} // namespace aliyun_disk_auth_qr_code_entity

AliYunDiskAuthQrCodeEntity AliYunDiskAuthQrCodeEntity::fromJson(const QJsonObject& json)
{
    // A reply lacking either key still yields a record, so a caller has to test sid before using
    // it.
    return entity_json::read<AliYunDiskAuthQrCodeEntity>(json, aliyun_disk_auth_qr_code_entity::kFields);
}

platform::json::OrderedJsonObject AliYunDiskAuthQrCodeEntity::toJson() const
{
    return entity_json::write<AliYunDiskAuthQrCodeEntity>(*this, aliyun_disk_auth_qr_code_entity::kFields);
}
