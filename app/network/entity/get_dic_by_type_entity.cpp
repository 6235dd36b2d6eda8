/*
 * Converts dictionary rows to and from JSON through one key table, singly or as a list whose
 * elements each pass through the single-row reader.
 */
#include "app/network/entity/get_dic_by_type_entity.h"

#include "app/network/entity/entity_json.h"

namespace get_dic_by_type_entity {
using E = GetDicByTypeEntity;
// isDownloaded has no row here, so it is false after every read.
constexpr entity_json::Field<E> kFields[] = {
    {"id", &E::id},           {"dicType", &E::dicType},   {"dicName", &E::dicName},   {"dicNote", &E::dicNote},
    {"dicNote2", &E::dicNote2}, {"dicNote3", &E::dicNote3}, {"dicNote4", &E::dicNote4},
};
} // namespace get_dic_by_type_entity

GetDicByTypeEntity GetDicByTypeEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<GetDicByTypeEntity>(json, get_dic_by_type_entity::kFields);
}

platform::Result<QList<GetDicByTypeEntity>> GetDicByTypeEntity::fromJsonList(const QJsonValue& json)
{
    // One element that is no object refuses the whole list; an empty array succeeds with no rows.
    return entity_json::list<GetDicByTypeEntity>(json);
}

platform::json::OrderedJsonObject GetDicByTypeEntity::toJson() const
{
    return entity_json::write<GetDicByTypeEntity>(*this, get_dic_by_type_entity::kFields);
}
