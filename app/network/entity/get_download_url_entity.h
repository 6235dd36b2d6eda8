#pragma once
// A short-lived download address of a cloud drive file.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct GetDownloadUrlEntity {
    std::optional<QString> url;
    std::optional<QString> expiration;
    std::optional<QString> method;

    static GetDownloadUrlEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
