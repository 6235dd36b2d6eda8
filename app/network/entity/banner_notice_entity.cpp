/*
 * Converts a record with a single text to and from JSON through a one-row key table; a further
 * member needs a row there to take part in either direction.
 */
#include "app/network/entity/banner_notice_entity.h"

#include "app/network/entity/entity_json.h"

namespace banner_notice_entity {
constexpr entity_json::Field<BannerNoticeEntity> kFields[] = {{"content", &BannerNoticeEntity::content}};
} // namespace banner_notice_entity

BannerNoticeEntity BannerNoticeEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<BannerNoticeEntity>(json, banner_notice_entity::kFields);
}

platform::json::OrderedJsonObject BannerNoticeEntity::toJson() const
{
    return entity_json::write<BannerNoticeEntity>(*this, banner_notice_entity::kFields);
}
