#pragma once
// A row of a writing room's race ranking, in the server's order.
#include "app/pages/com_service/pin_zi/entity/strict_json_reader.h"

struct LeaderboardUser {
    qint64 score = 0; // characters counted in the race
    QString nickname;
    QString avatar;
    QString connectionStatus = QStringLiteral("offline");

    static platform::Result<LeaderboardUser> fromJson(const QJsonObject& json);
    static platform::Result<LeaderboardUser> read(const StrictJsonReader& json);
    // Every element an object, read in order.
    static platform::Result<QList<LeaderboardUser>> fromJsonList(const QJsonValue& json);

    bool isOnline() const { return connectionStatus == QStringLiteral("online"); }

    bool operator==(const LeaderboardUser&) const = default;
};
