/*
 * Reads a room's owner from JSON, with all three keys required.
 */
#include "app/pages/com_service/pin_zi/entity/owner.h"

#include "platform/core/result_try.h"

platform::Result<Owner> Owner::fromJson(const QJsonObject& json)
{
    return read(StrictJsonReader(json));
}

platform::Result<Owner> Owner::read(const StrictJsonReader& json)
{
    LET(userId, json.text("user_id"));
    LET(nickname, json.text("nickname"));
    LET(avatar, json.text("avatar"));
    // Filled by position: three strings, so a changed field order in Owner would still compile.
    return Owner{userId, nickname, avatar};
}

QString Owner::toDebugString() const
{
    return QStringLiteral("Owner{userId: %1, nickname: %2, avatar: %3}").arg(userId, nickname, avatar);
}
