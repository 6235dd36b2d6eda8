#pragma once
// The writing-room server's answer to the room list request: the rooms found and the room the
// asking user is in.
#include "app/pages/com_service/pin_zi/entity/room.h"

struct RoomsResponse {
    bool success = false;
    QList<Room> rooms;
    qint64 total = 0;
    std::optional<Room> currentUserRoom;

    // Passwords of listed rooms are dropped at once: only the user's own room keeps its password.
    static platform::Result<RoomsResponse> fromJson(const QJsonObject& json);
    static platform::Result<RoomsResponse> read(const StrictJsonReader& json);
    QString toDebugString() const;

    bool operator==(const RoomsResponse&) const = default;
};
