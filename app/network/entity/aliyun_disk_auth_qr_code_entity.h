#pragma once
// The QR code that the application's server hands out for the cloud drive's authorisation: the
// address of its picture and its id (sid), with which its status is asked.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct AliYunDiskAuthQrCodeEntity {
    std::optional<QString> qrCodeUrl;
    std::optional<QString> sid;

    static AliYunDiskAuthQrCodeEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
