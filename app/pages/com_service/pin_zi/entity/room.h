#pragma once
// A writing room as the writing-room server describes it, in the room list and as the room the
// user is in.
#include "app/pages/com_service/pin_zi/entity/owner.h"
#include "app/pages/com_service/pin_zi/entity/room_user.h"

struct Room {
    QString roomId;
    QString roomName;
    QString motivation;     // the room's motto
    QString type;           // "time": a race against the clock; else a race to a character target
    qint64 goal = 0;        // target characters, or minutes in time mode; 0 means no limit
    QString status;         // "running", "ended", anything else counts as waiting
    bool gameStarted = false;
    qint64 maxUsers = 0;
    qint64 readyUsers = 0;
    qint64 onlineUsers = 0;
    qint64 currentUsers = 0;
    Owner owner;
    qint64 startTime = 0;
    QList<RoomUser> users;
    bool isPublic = false;
    bool hasPassword = false;
    // The password as the server hands it out; kept only for the room the user is in (for the
    // invitation text) and never part of the debug text.
    std::optional<QString> password;

    static platform::Result<Room> fromJson(const QJsonObject& json);
    static platform::Result<Room> read(const StrictJsonReader& json);
    QString toDebugString() const;

    bool isTimeMode() const { return type == QStringLiteral("time"); }
    // The status as shown: "进行中", "已结束" or "等待中".
    QString statusName() const;

    bool operator==(const Room&) const = default;
};
