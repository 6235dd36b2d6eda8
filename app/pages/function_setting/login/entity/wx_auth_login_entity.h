#pragma once
// The answer of the e-mail and QR logins: the signed-in user's profile.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct WxAuthLoginEntity {
    std::optional<QString> userId;
    std::optional<QString> avatar;
    std::optional<QString> userNo;
    std::optional<QString> nickname;
    std::optional<qint64> tarroAge;     // the Tarro pet's level
    std::optional<qint64> registerDate; // ms since the epoch

    static WxAuthLoginEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
