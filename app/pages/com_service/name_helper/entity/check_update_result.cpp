/*
 * Maps the update answer to and from JSON. One table pairs JSON keys with struct members, and both
 * directions go through it, so they cannot use different keys.
 */
#include "app/pages/com_service/name_helper/entity/check_update_result.h"

#include "app/network/entity/entity_json.h"

namespace check_update_result {
using E = CheckUpdateResult;
// A member added to the struct needs an entry here as well, since reading and writing are handed
// nothing but this table.
constexpr entity_json::Field<E> kFields[] = {
    {"versionCode", &E::versionCode},   {"versionName", &E::versionName},
    {"downloadUrlWin32", &E::downloadUrlWin32}, {"downloadUrl", &E::downloadUrl},
    {"upgradeNote", &E::upgradeNote},   {"downloadUrlMac", &E::downloadUrlMac},
    {"needAuto", &E::needAuto},         {"forceUpdate", &E::forceUpdate},
};
} // namespace check_update_result

CheckUpdateResult CheckUpdateResult::fromJson(const QJsonObject& json)
{
    return entity_json::read<CheckUpdateResult>(json, check_update_result::kFields);
}

platform::json::OrderedJsonObject CheckUpdateResult::toJson() const
{
    return entity_json::write<CheckUpdateResult>(*this, check_update_result::kFields);
}
