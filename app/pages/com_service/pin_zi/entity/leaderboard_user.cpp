/*
 * Reads ranking rows from JSON, where a failing key ends the reading with its error.
 */
#include "app/pages/com_service/pin_zi/entity/leaderboard_user.h"

#include "platform/core/result_try.h"

platform::Result<LeaderboardUser> LeaderboardUser::fromJson(const QJsonObject& json)
{
    return read(StrictJsonReader(json));
}

// Unlike a chat message, a row needs most of its keys: only avatar and connection_status have
// defaults. is_owner must be an integer, not a boolean.
platform::Result<LeaderboardUser> LeaderboardUser::read(const StrictJsonReader& json)
{
    LeaderboardUser row;
    TRY(json.text("user_id")); // required, not kept
    LET(score, json.integer("score"));
    LET(nickname, json.text("nickname"));
    LET(avatar, json.textOr("avatar", {}));
    LET(connectionStatus, json.textOr("connection_status", QStringLiteral("offline")));
    TRY(json.integer("is_owner")); // required, not kept
    row.score = score;
    row.nickname = nickname;
    row.avatar = avatar;
    row.connectionStatus = connectionStatus;
    return row;
}

// Anything but an array, null included, is an error.
platform::Result<QList<LeaderboardUser>> LeaderboardUser::fromJsonList(const QJsonValue& json)
{
    if (!json.isArray())
        return platform::Error{StrictJsonReader::message(QStringLiteral("[]"), json)};
    return StrictJsonReader::listOf<LeaderboardUser>(json.toArray(), {});
}
