/*
 * Maps a file record to and from JSON, with one key table serving both directions and fixing the
 * order of the written keys.
 */
#include "app/network/entity/complete_entity.h"

#include "app/network/entity/entity_json.h"

namespace complete_entity {
// size goes through the integer converter, the other nine through the text one, so both times stay
// plain text.
constexpr entity_json::Field<CompleteEntity> kFields[] = {
    {"name", &CompleteEntity::name},
    {"size", &CompleteEntity::size},
    {"drive_id", &CompleteEntity::drive_id},
    {"file_id", &CompleteEntity::file_id},
    {"type", &CompleteEntity::type},
    {"created_at", &CompleteEntity::created_at},
    {"updated_at", &CompleteEntity::updated_at},
    {"download_url", &CompleteEntity::download_url},
    {"url", &CompleteEntity::url},
    {"file_extension", &CompleteEntity::file_extension},
};
} // namespace complete_entity

CompleteEntity CompleteEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<CompleteEntity>(json, complete_entity::kFields);
}

platform::json::OrderedJsonObject CompleteEntity::toJson() const
{
    return entity_json::write<CompleteEntity>(*this, complete_entity::kFields);
}
