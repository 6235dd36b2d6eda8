/*
 * Maps three drive ids to and from JSON through one key table, and separately formats them as a
 * single line of text.
 */
#include "app/network/entity/get_drive_info_entity.h"

#include "app/network/entity/entity_json.h"

namespace get_drive_info_entity {
constexpr entity_json::Field<GetDriveInfoEntity> kFields[] = {
    {"default_drive_id", &GetDriveInfoEntity::default_drive_id},
    {"resource_drive_id", &GetDriveInfoEntity::resource_drive_id},
    {"backup_drive_id", &GetDriveInfoEntity::backup_drive_id},
};
} // namespace get_drive_info_entity

GetDriveInfoEntity GetDriveInfoEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<GetDriveInfoEntity>(json, get_drive_info_entity::kFields);
}

platform::json::OrderedJsonObject GetDriveInfoEntity::toJson() const
{
    return entity_json::write<GetDriveInfoEntity>(*this, get_drive_info_entity::kFields);
}

QString GetDriveInfoEntity::toString() const
{
    // An unset id prints as nothing, just like an empty one: with only the default set to 7 the
    // text is GetDriveInfoEntity{default_drive_id: 7, resource_drive_id: , backup_drive_id: }.
    return QStringLiteral("GetDriveInfoEntity{default_drive_id: ") + default_drive_id.value_or(QString())
        + QStringLiteral(", resource_drive_id: ") + resource_drive_id.value_or(QString())
        + QStringLiteral(", backup_drive_id: ") + backup_drive_id.value_or(QString()) + QLatin1Char('}');
}
