#pragma once
// A member of a writing room as the writing-room server describes it.
#include "app/pages/com_service/pin_zi/entity/strict_json_reader.h"

struct RoomUser {
    QString userId;
    QString nickname;
    QString avatar;      // an image address
    QString deviceType;  // "电脑" for the desktop client, anything else a phone
    qint64 isOwner = 0;  // 1 for the room's owner
    qint64 ready = 0;    // 1 when ready
    qint64 joinTime = 0;
    QString connectionStatus = QStringLiteral("offline"); // "online" while connected

    static platform::Result<RoomUser> fromJson(const QJsonObject& json);
    static platform::Result<RoomUser> read(const StrictJsonReader& json);
    QString toDebugString() const;

    bool isDesktop() const { return deviceType == QStringLiteral("电脑"); }
    bool isOnline() const { return connectionStatus == QStringLiteral("online"); }

    bool operator==(const RoomUser&) const = default;
};
