#pragma once
// The user's drives on the cloud drive; the default one holds the backups.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct GetDriveInfoEntity {
    std::optional<QString> default_drive_id;
    std::optional<QString> resource_drive_id;
    std::optional<QString> backup_drive_id;

    static GetDriveInfoEntity fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
    // The text form for the debug output.
    QString toString() const;
};
