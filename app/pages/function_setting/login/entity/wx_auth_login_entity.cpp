/*
 * Converts the login profile from and to JSON, with one table of keys and members driving both
 * directions.
 */
#include "app/pages/function_setting/login/entity/wx_auth_login_entity.h"

#include "app/network/entity/entity_json.h"

namespace wx_auth_login_entity {
using E = WxAuthLoginEntity;
// A new profile member needs a row here, or both reading and writing pass over it. A key changed
// here changes in both directions.
constexpr entity_json::Field<E> kFields[] = {
    {"userId", &E::userId},     {"avatar", &E::avatar},     {"userNo", &E::userNo},
    {"nickname", &E::nickname}, {"tarroAge", &E::tarroAge}, {"registerDate", &E::registerDate},
};
} // namespace wx_auth_login_entity

WxAuthLoginEntity WxAuthLoginEntity::fromJson(const QJsonObject& json)
{
    return entity_json::read<WxAuthLoginEntity>(json, wx_auth_login_entity::kFields);
}

platform::json::OrderedJsonObject WxAuthLoginEntity::toJson() const
{
    return entity_json::write<WxAuthLoginEntity>(*this, wx_auth_login_entity::kFields);
}
