#pragma once
// The cloud drive's tokens as the application's server hands them out. Credentials: never logged,
// shown or kept anywhere but the credential store.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct AliYunDiskAuthEntity {
    std::optional<QString> access_token;
    std::optional<QString> refresh_token;
    std::optional<QString> message;
    std::optional<QString> code;
    std::optional<qint64> expires_in;

    static AliYunDiskAuthEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
