/*
 * Reads chat messages from JSON, one or a list, and gives an error in place of a partly filled
 * message.
 */
#include "app/pages/com_service/pin_zi/entity/chat_message.h"

#include "platform/core/result_try.h"

platform::Result<ChatMessage> ChatMessage::fromJson(const QJsonObject& json)
{
    return read(StrictJsonReader(json));
}

// A missing key takes its default, but a value of the wrong kind still ends the reading with an
// error.
platform::Result<ChatMessage> ChatMessage::read(const StrictJsonReader& json)
{
    ChatMessage chat;
    TRY(json.optionalText("message_id")); // read for its kind, not kept
    LET(userId, json.textOr("user_id", {}));
    LET(nickname, json.textOr("nickname", {}));
    LET(avatar, json.textOr("avatar", {}));
    LET(message, json.textOr("message", {}));
    LET(timestamp, json.integerOr("timestamp", 0));
    LET(type, json.textOr("type", QStringLiteral("text")));
    chat.userId = userId;
    chat.nickname = nickname;
    chat.avatar = avatar;
    chat.message = message;
    chat.timestamp = timestamp;
    chat.type = type;
    return chat;
}

// Null or a missing value is no array either, so it gives the error and not an empty list.
platform::Result<QList<ChatMessage>> ChatMessage::fromJsonList(const QJsonValue& json)
{
    if (!json.isArray())
        return platform::Error{StrictJsonReader::message(QStringLiteral("[]"), json)};
    return StrictJsonReader::listOf<ChatMessage>(json.toArray(), {});
}
