/*
 * Reads the pet's state from JSON and writes it back. Both directions are driven by one table of
 * keys and members, so a key is spelled in a single place.
 */
#include "app/pages/com_service/name_helper/entity/tarro_level_result.h"

#include "app/network/entity/entity_json.h"

namespace tarro_level_result {
using E = TarroLevelResult;
// The member pointers tie a key to its field by name, not by position, so reordering the struct
// leaves the mapping intact. A new field needs its own entry.
constexpr entity_json::Field<E> kFields[] = {
    {"tarroAge", &E::tarroAge},
    {"tarroExperience", &E::tarroExperience},
    {"tarroExperienceTotal", &E::tarroExperienceTotal},
    {"signGetTime", &E::signGetTime},
    {"signGetTimes", &E::signGetTimes},
    {"tarroFood", &E::tarroFood},
    {"task1FinishTime", &E::task1FinishTime},
    {"task2FinishTime", &E::task2FinishTime},
    {"task3FinishTime", &E::task3FinishTime},
    {"task4FinishTime", &E::task4FinishTime},
    {"task5FinishTime", &E::task5FinishTime},
};
} // namespace tarro_level_result

TarroLevelResult TarroLevelResult::fromJson(const QJsonObject& json)
{
    return entity_json::read<TarroLevelResult>(json, tarro_level_result::kFields);
}

platform::json::OrderedJsonObject TarroLevelResult::toJson() const
{
    return entity_json::write<TarroLevelResult>(*this, tarro_level_result::kFields);
}
