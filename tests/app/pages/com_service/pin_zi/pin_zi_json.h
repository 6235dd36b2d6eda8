#pragma once
// JSON objects as the writing-room server sends them, for the tests of the records and the client.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pin_zi_json {

inline QJsonObject parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

inline QJsonObject member()
{
    return parse(R"({"user_id":"u2","nickname":"乙","avatar":"https://a/b.png","device_type":"电脑",
                     "is_owner":0,"ready":1,"join_time":1700000000,"connection_status":"online"})");
}

// A waiting room "r1" with a password, owned by "u1", with one member "u2".
inline QJsonObject room(const QString& id = QStringLiteral("r1"))
{
    QJsonObject room = parse(R"({"room_id":"r1","room_name":"晨写","motivation":"日更","type":"count","goal":3000,
        "status":"waiting","game_started":false,"max_users":10,"ready_users":1,"online_users":2,
        "current_users":2,"owner":{"user_id":"u1","nickname":"甲","avatar":"https://a/a.png"},
        "start_time":0,"is_public":true,"has_password":true,"password":"123456","extra":"ignored"})");
    room.insert(QStringLiteral("room_id"), id);
    room.insert(QStringLiteral("users"), QJsonArray{member()});
    return room;
}

// The key set to the value; an undefined value removes it.
inline QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return object;
}

// A room list answer with these rooms and, when given, the user's own room.
inline QByteArray listAnswer(const QJsonArray& rooms, const QJsonValue& current = QJsonValue::Null)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), true},
                                     {QStringLiteral("rooms"), rooms},
                                     {QStringLiteral("total"), rooms.size()},
                                     {QStringLiteral("current_user_room"), current}})
        .toJson(QJsonDocument::Compact);
}

} // namespace pin_zi_json
