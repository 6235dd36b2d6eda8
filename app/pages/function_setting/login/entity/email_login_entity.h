#pragma once
// The answer of registration and password reset: the same profile as a login's answer.
#include "app/pages/function_setting/login/entity/wx_auth_login_entity.h"

struct EmailLoginEntity : WxAuthLoginEntity {
    static EmailLoginEntity fromJson(const QJsonObject& json)
    {
        EmailLoginEntity entity;
        static_cast<WxAuthLoginEntity&>(entity) = WxAuthLoginEntity::fromJson(json);
        return entity;
    }
};
