#pragma once
// The answer of the update check: the offered version and where to get it.
#include "platform/json/ordered_json_object.h"

#include <QJsonObject>
#include <QString>
#include <optional>

struct CheckUpdateResult {
    std::optional<qint64> versionCode; // build number of the offered version
    std::optional<QString> versionName;
    std::optional<QString> downloadUrlWin32; // the Windows installer
    std::optional<QString> downloadUrl;      // the download page, when there is no installer
    std::optional<QString> upgradeNote;
    std::optional<QString> downloadUrlMac;
    std::optional<bool> needAuto;
    std::optional<bool> forceUpdate;

    static CheckUpdateResult fromJson(const QJsonObject& json);
    platform::json::OrderedJsonObject toJson() const;
};
