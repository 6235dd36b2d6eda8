/*
 * Reads a writing room with its owner and users from JSON and puts it into words for display and
 * for debugging. A single failing key, also one inside the owner or a user, fails the whole room.
 */
#include "app/pages/com_service/pin_zi/entity/room.h"

#include "platform/core/result_try.h"

#include <QStringList>

platform::Result<Room> Room::fromJson(const QJsonObject& json)
{
    return read(StrictJsonReader(json));
}

platform::Result<Room> Room::read(const StrictJsonReader& json)
{
    // The keys in the server's documented order, so the first failing one is the one reported.
    Room room;
    LET(roomId, json.text("room_id"));
    LET(roomName, json.text("room_name"));
    LET(motivation, json.text("motivation"));
    LET(type, json.text("type"));
    LET(goal, json.integer("goal"));
    LET(status, json.text("status"));
    LET(gameStarted, json.flag("game_started"));
    LET(readyUsers, json.integer("ready_users"));
    // The one count that may be missing; it is then 0.
    LET(onlineUsers, json.integerOr("online_users", 0));
    LET(maxUsers, json.integer("max_users"));
    LET(currentUsers, json.integer("current_users"));
    LET(owner, json.record<Owner>("owner"));
    LET(startTime, json.integer("start_time"));
    LET(isPublic, json.flag("is_public"));
    LET(hasPassword, json.flag("has_password"));
    // May be missing, whatever has_password says, so test the optional before using it.
    LET(password, json.optionalText("password"));
    LET(users, json.list<RoomUser>("users"));
    // Reached only when every key was read, so no half-filled room gets out.
    room.roomId = roomId;
    room.roomName = roomName;
    room.motivation = motivation;
    room.type = type;
    room.goal = goal;
    room.status = status;
    room.gameStarted = gameStarted;
    room.maxUsers = maxUsers;
    room.readyUsers = readyUsers;
    room.onlineUsers = onlineUsers;
    room.currentUsers = currentUsers;
    room.owner = std::move(owner);
    room.startTime = startTime;
    room.users = std::move(users);
    room.isPublic = isPublic;
    room.hasPassword = hasPassword;
    room.password = std::move(password);
    return room;
}

// A status other than the two tested, an unknown one included, counts as waiting.
QString Room::statusName() const
{
    if (status == QStringLiteral("running"))
        return QStringLiteral("进行中");
    if (status == QStringLiteral("ended"))
        return QStringLiteral("已结束");
    return QStringLiteral("等待中");
}

// Leaves out onlineUsers and the password; whether there is one shows in hasPassword.
QString Room::toDebugString() const
{
    QStringList members;
    members.reserve(users.size());
    for (const RoomUser& user : users)
        members.append(user.toDebugString());
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Each arg() call fills the lowest markers still open, so the calls must keep the order of the
    // text: the first takes %1 to %4, goal %5, status and gameStarted %6 and %7, and the last call
    // %13 to %15.
    return QStringLiteral("Room{roomId: %1, roomName: %2, motivation: %3, type: %4, goal: %5, status: %6, "
                          "gameStarted: %7, maxUsers: %8, readyUsers: %9, currentUsers: %10, owner: %11, "
                          "startTime: %12, users: [%13], isPublic: %14, hasPassword: %15}")
        .arg(roomId, roomName, motivation, type)
        .arg(goal)
        .arg(status, flag(gameStarted))
        .arg(maxUsers)
        .arg(readyUsers)
        .arg(currentUsers)
        .arg(owner.toDebugString())
        .arg(startTime)
        .arg(members.join(QStringLiteral(", ")), flag(isPublic), flag(hasPassword));
}
