/*
 * Converts one member object of the server's JSON into a RoomUser and a RoomUser into debug text.
 * fromJson starts a reader with an empty path, while a list of members calls read with a reader
 * that already carries the element's path.
 */
#include "app/pages/com_service/pin_zi/entity/room_user.h"

#include "platform/core/result_try.h"

platform::Result<RoomUser> RoomUser::fromJson(const QJsonObject& json)
{
    return read(StrictJsonReader(json));
}

platform::Result<RoomUser> RoomUser::read(const StrictJsonReader& json)
{
    RoomUser user;
    LET(userId, json.text("user_id"));
    LET(nickname, json.text("nickname"));
    LET(avatar, json.text("avatar"));
    LET(deviceType, json.text("device_type"));
    // is_owner and ready are read as whole numbers, so a JSON true or false in either fails the
    // record.
    LET(isOwner, json.integer("is_owner"));
    LET(ready, json.integer("ready"));
    LET(joinTime, json.integer("join_time"));
    // The one key here that may be absent or null; a value of another kind still fails.
    LET(connectionStatus, json.textOr("connection_status", QStringLiteral("offline")));
    user.userId = userId;
    user.nickname = nickname;
    user.avatar = avatar;
    user.deviceType = deviceType;
    user.isOwner = isOwner;
    user.ready = ready;
    user.joinTime = joinTime;
    user.connectionStatus = connectionStatus;
    return user;
}

QString RoomUser::toDebugString() const
{
    return QStringLiteral("RoomUser{userId: %1, nickname: %2, avatar: %3, deviceType: %4, isOwner: %5, ready: %6, "
                          "connectionStatus: %7, joinTime: %8}")
        .arg(userId, nickname, avatar, deviceType)
        .arg(isOwner)
        .arg(ready)
        .arg(connectionStatus)
        .arg(joinTime);
}
