/*
 * Maps three texts to and from JSON through one key table used by both directions.
 */
#include "app/network/entity/get_download_url_entity.h"

#include "app/network/entity/entity_json.h"

namespace get_download_url_entity {
constexpr entity_json::Field<GetDownloadUrlEntity> kFields[] = {
    {"url", &GetDownloadUrlEntity::url},
    {"expiration", &GetDownloadUrlEntity::expiration},
    {"method", &GetDownloadUrlEntity::method},
};
} // namespace get_download_url_entity

GetDownloadUrlEntity GetDownloadUrlEntity::fromJson(const QJsonObject& json)
{
    // expiration arrives as text and is not compared with the clock, so a record read here may
    // already have run out.
    return entity_json::read<GetDownloadUrlEntity>(json, get_download_url_entity::kFields);
}

platform::json::OrderedJsonObject GetDownloadUrlEntity::toJson() const
{
    return entity_json::write<GetDownloadUrlEntity>(*this, get_download_url_entity::kFields);
}
