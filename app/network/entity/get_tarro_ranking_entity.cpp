/*
 * Converts ranking rows to and from JSON through one key table, singly or as a whole list built
 * from the single-row reader.
 */
#include "app/network/entity/get_tarro_ranking_entity.h"

#include "app/network/entity/entity_json.h"

namespace get_tarro_ranking_entity {
using E = GetTarroRankingEntity;
constexpr entity_json::Field<E> kFields[] = {
    {"avatar", &E::avatar},           {"nickname", &E::nickname},       {"tarroFood", &E::tarroFood},
    {"tarroLevel", &E::tarroLevel},   {"registerDay", &E::registerDay}, {"isMe", &E::isMe},
    {"sortIndex", &E::sortIndex},
};
} // namespace get_tarro_ranking_entity

GetTarroRankingEntity GetTarroRankingEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<GetTarroRankingEntity>(json, get_tarro_ranking_entity::kFields);
}

platform::Result<QList<GetTarroRankingEntity>> GetTarroRankingEntity::fromJsonList(const QJsonValue& json)
{
    // Rows keep the order of the array, as sortIndex is only carried along and not sorted by; a
    // single non-object element fails the whole list.
    return entity_json::list<GetTarroRankingEntity>(json);
}

platform::json::OrderedJsonObject GetTarroRankingEntity::toJson() const
{
    return entity_json::write<GetTarroRankingEntity>(*this, get_tarro_ranking_entity::kFields);
}
