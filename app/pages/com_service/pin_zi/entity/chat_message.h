#pragma once
// A chat message of a writing room; every key may be missing and then takes its default.
#include "app/pages/com_service/pin_zi/entity/strict_json_reader.h"

struct ChatMessage {
    QString userId;
    QString nickname;
    QString avatar;
    QString message;
    qint64 timestamp = 0; // Unix time in seconds
    QString type = QStringLiteral("text"); // "system" for the server's notices

    static platform::Result<ChatMessage> fromJson(const QJsonObject& json);
    static platform::Result<ChatMessage> read(const StrictJsonReader& json);
    // Every element an object, read in order.
    static platform::Result<QList<ChatMessage>> fromJsonList(const QJsonValue& json);

    bool isSystem() const { return type == QStringLiteral("system"); }

    bool operator==(const ChatMessage&) const = default;
};
