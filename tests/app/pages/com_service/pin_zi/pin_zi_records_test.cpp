// The writing-room server's records: required keys of exactly their kind, defaults for the keys
// that may be missing, the first failing key named by its path, passwords kept only for the
// user's own room and never printed.
#include "app/pages/com_service/pin_zi/entity/chat_message.h"
#include "app/pages/com_service/pin_zi/entity/leaderboard_user.h"
#include "app/pages/com_service/pin_zi/entity/rooms_response.h"
#include "pin_zi_json.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using pin_zi_json::parse;

// The member with every key present. Tests cut or change one key of it at a time, so a failure can
// be put down to that key.
QJsonObject memberJson()
{
    return pin_zi_json::member();
}

// A good room to derive the bad ones from. It also carries the key "extra", which no record knows,
// so each successful read of it shows that unknown keys are passed over.
QJsonObject roomJson()
{
    return pin_zi_json::room();
}

// Gives back a changed copy and leaves the object passed in as it was, so one good object can
// serve many rows of a table. Undefined and Null are different cases here: Undefined takes the key
// out, Null keeps the key with a null value.
QJsonObject withKey(const QJsonObject& object, const QString& key, const QJsonValue& value)
{
    return pin_zi_json::with(object, key, value);
}

} // namespace

// Every value in the room differs from what a default would give wherever that is possible, for
// example online_users 2 and not 0, so a key that was skipped in reading shows up as a wrong
// value.
TEST(PinZiRecordsTest, ARoomReadsEveryField)
{
    const auto room = Room::fromJson(roomJson());
    ASSERT_TRUE(room.ok()) << room.error().toStdString();
    EXPECT_EQ(room->roomId, u"r1"_s);
    EXPECT_EQ(room->roomName, u"晨写"_s);
    EXPECT_EQ(room->motivation, u"日更"_s);
    EXPECT_FALSE(room->isTimeMode());
    EXPECT_EQ(room->goal, 3000);
    EXPECT_FALSE(room->gameStarted);
    EXPECT_EQ(room->maxUsers, 10);
    EXPECT_EQ(room->readyUsers, 1);
    EXPECT_EQ(room->onlineUsers, 2);
    EXPECT_EQ(room->currentUsers, 2);
    // The parentheses around the braces are needed: the macro would otherwise take the commas
    // between the braces as separators of its own arguments.
    EXPECT_EQ(room->owner, (Owner{u"u1"_s, u"甲"_s, u"https://a/a.png"_s}));
    EXPECT_TRUE(room->isPublic);
    EXPECT_TRUE(room->hasPassword);
    EXPECT_EQ(room->password, u"123456"_s);
    // Stops the test here when the list is empty, because first() must not be called on an empty
    // list.
    ASSERT_EQ(room->users.size(), 1);
    const RoomUser& member = room->users.first();
    EXPECT_EQ(member.userId, u"u2"_s);
    EXPECT_TRUE(member.isDesktop());
    EXPECT_EQ(member.isOwner, 0);
    EXPECT_EQ(member.ready, 1);
    EXPECT_EQ(member.joinTime, 1700000000);
    EXPECT_TRUE(member.isOnline());
}

// Each row spoils one key of an otherwise good room, so the error can only come from that key.
// Nothing is converted: "3000" is no number, 1 is no bool, and 30.5 is no whole number. The path
// follows the nesting, with a dot for a key inside an object and a zero-based index for a list
// element, so the second member is users[1].
TEST(PinZiRecordsTest, RoomKeysMissingOrOfAnotherKindFailNamingTheKey)
{
    const struct {
        const char* name;
        QString key;
        QJsonValue value; // undefined: the key removed
        QString failingPath;
    } rows[] = {
        {"robustness: no max_users", u"max_users"_s, QJsonValue::Undefined, u"max_users"_s},
        {"robustness: null room_id", u"room_id"_s, QJsonValue::Null, u"room_id"_s},
        {"robustness: goal as text", u"goal"_s, u"3000"_s, u"goal"_s},
        {"robustness: goal with a fraction", u"goal"_s, 30.5, u"goal"_s},
        {"robustness: game_started as 1", u"game_started"_s, 1, u"game_started"_s},
        {"robustness: has_password as text", u"has_password"_s, u"true"_s, u"has_password"_s},
        {"robustness: owner as text", u"owner"_s, u"u1"_s, u"owner"_s},
        {"robustness: owner without nickname", u"owner"_s, parse(R"({"user_id":"u1","avatar":""})"),
         u"owner.nickname"_s},
        {"robustness: users not a list", u"users"_s, QJsonObject(), u"users"_s},
        {"robustness: a member that is no object", u"users"_s, QJsonArray{memberJson(), 3}, u"users[1]"_s},
        {"robustness: a member without ready", u"users"_s, QJsonArray{withKey(memberJson(), u"ready"_s, QJsonValue::Undefined)},
         u"users[0].ready"_s},
        {"robustness: password as a number", u"password"_s, 123456, u"password"_s},
        {"robustness: online_users as text", u"online_users"_s, u"2"_s, u"online_users"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto room = Room::fromJson(withKey(roomJson(), row.key, row.value));
        ASSERT_FALSE(room.ok());
        // The full-width colon before the path and the space after it mark its two ends. Without
        // them "owner" would also be found in an error about "owner.nickname", and a row could
        // pass on the wrong key.
        EXPECT_TRUE(room.error().contains(u"：%1 "_s.arg(row.failingPath))) << room.error().toStdString();
    }
}

// For online_users and connection_status a null counts the same as a missing key. A missing
// password gives no value at all, not an empty text, so a room without one stays distinct from a
// room whose password is "". Each row also checks the two fields it did not touch, which must keep
// the values of the good room.
TEST(PinZiRecordsTest, RoomKeysThatMayBeMissingTakeTheirDefaults)
{
    const struct {
        const char* name;
        QJsonObject json;
        qint64 onlineUsers;
        std::optional<QString> password;
        QString memberStatus;
    } rows[] = {
        {"nominal: no online_users gives 0", withKey(roomJson(), u"online_users"_s, QJsonValue::Undefined), 0,
         u"123456"_s, u"online"_s},
        {"nominal: null online_users gives 0", withKey(roomJson(), u"online_users"_s, QJsonValue::Null), 0, u"123456"_s,
         u"online"_s},
        {"nominal: no password gives none", withKey(roomJson(), u"password"_s, QJsonValue::Undefined), 2, std::nullopt,
         u"online"_s},
        {"nominal: a member without connection_status is offline",
         withKey(roomJson(), u"users"_s, QJsonArray{withKey(memberJson(), u"connection_status"_s, QJsonValue::Undefined)}),
         2, u"123456"_s, u"offline"_s},
        {"nominal: a member with null connection_status is offline",
         withKey(roomJson(), u"users"_s, QJsonArray{withKey(memberJson(), u"connection_status"_s, QJsonValue::Null)}), 2,
         u"123456"_s, u"offline"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto room = Room::fromJson(row.json);
        ASSERT_TRUE(room.ok()) << room.error().toStdString();
        EXPECT_EQ(room->onlineUsers, row.onlineUsers);
        EXPECT_EQ(room->password, row.password);
        EXPECT_EQ(room->users.first().connectionStatus, row.memberStatus);
    }
}

// Three things are wrong at once: users and max_users are gone and online_users is a text. The
// missing password is no failure. The error must name online_users, so that key has to be read
// before the other two. Neither the order in the server's text nor the alphabetical order of
// QJsonObject gives this, as max_users comes first in both. Moving a read in Room::fromJson can
// therefore change which key is named.
TEST(PinZiRecordsTest, TheFirstFailingKeyInReadingOrderIsTheOneNamed)
{
    QJsonObject json = roomJson();
    json.remove(u"users"_s);
    json.remove(u"max_users"_s);
    json.remove(u"password"_s);
    // Replaces the good value 2 that the room already had under this key.
    json.insert(u"online_users"_s, u"x"_s);
    const auto room = Room::fromJson(json);
    ASSERT_FALSE(room.ok());
    EXPECT_TRUE(room.error().contains(u"online_users"_s)) << room.error().toStdString();
}

// The names match exactly, with case: "Running" is not "running". Whatever is neither "running"
// nor "ended" is shown as waiting, the empty status of a room not yet filled included.
TEST(PinZiRecordsTest, StatusNames)
{
    const struct {
        QString status;
        QString shown;
    } rows[] = {
        {u"running"_s, u"进行中"_s}, {u"ended"_s, u"已结束"_s}, {u""_s, u"等待中"_s},
        {u"waiting"_s, u"等待中"_s}, {u"Running"_s, u"等待中"_s},
    };
    for (const auto& row : rows) {
        Room room;
        room.status = row.status;
        EXPECT_EQ(room.statusName(), row.shown) << row.status.toStdString();
    }
}

// The same room, password and all, stands in the list twice and once as the user's own room. Only
// the last may keep the password. The listed rooms still say that they have one, so hasPassword
// must not be worked out from whether a password is held.
TEST(PinZiRecordsTest, TheRoomListKeepsOnlyTheUsersOwnRoomsPassword)
{
    QJsonObject answer{{u"success"_s, true}, {u"rooms"_s, QJsonArray{roomJson(), roomJson()}}, {u"total"_s, 2},
                       {u"current_user_room"_s, roomJson()}};
    const auto response = RoomsResponse::fromJson(answer);
    ASSERT_TRUE(response.ok()) << response.error().toStdString();
    EXPECT_TRUE(response->success);
    EXPECT_EQ(response->total, 2);
    ASSERT_EQ(response->rooms.size(), 2);
    for (const Room& room : response->rooms) {
        EXPECT_TRUE(room.hasPassword);
        EXPECT_FALSE(room.password.has_value());
    }
    ASSERT_TRUE(response->currentUserRoom.has_value());
    EXPECT_EQ(response->currentUserRoom->password, u"123456"_s);
}

// The user's own room may be missing or null, but when it is there it must read completely: a
// broken owner inside it fails the whole answer. One bad room in the list does the same, so a
// caller never gets a list with rooms silently left out. The empty object names success, the first
// key read.
TEST(PinZiRecordsTest, RoomListAnswers)
{
    const QJsonObject good{{u"success"_s, true}, {u"rooms"_s, QJsonArray{roomJson()}}, {u"total"_s, 1}};
    const struct {
        const char* name;
        QJsonObject json;
        bool reads;
        bool hasCurrentRoom;
        QString failingPath;
    } rows[] = {
        {"nominal: no current_user_room", good, true, false, {}},
        {"nominal: null current_user_room", withKey(good, u"current_user_room"_s, QJsonValue::Null), true, false, {}},
        {"nominal: a current room", withKey(good, u"current_user_room"_s, roomJson()), true, true, {}},
        {"robustness: a listed room without max_users fails the whole list",
         withKey(good, u"rooms"_s, QJsonArray{roomJson(), withKey(roomJson(), u"max_users"_s, QJsonValue::Undefined)}),
         false, false, u"rooms[1].max_users"_s},
        {"robustness: current_user_room as text", withKey(good, u"current_user_room"_s, u"r1"_s), false, false,
         u"current_user_room"_s},
        {"robustness: the current room's owner is broken",
         withKey(good, u"current_user_room"_s, withKey(roomJson(), u"owner"_s, QJsonObject{})), false, false,
         u"current_user_room.owner.user_id"_s},
        {"robustness: no total", withKey(good, u"total"_s, QJsonValue::Undefined), false, false, u"total"_s},
        {"robustness: success as text", withKey(good, u"success"_s, u"true"_s), false, false, u"success"_s},
        {"robustness: the empty object", QJsonObject{}, false, false, u"success"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto response = RoomsResponse::fromJson(row.json);
        // The error text is asked for only when the reading failed, since a response that read
        // well has no error to show.
        ASSERT_EQ(response.ok(), row.reads) << (response.ok() ? "" : response.error().toStdString());
        if (row.reads)
            EXPECT_EQ(response->currentUserRoom.has_value(), row.hasCurrentRoom);
        else
            EXPECT_TRUE(response.error().contains(u"：%1 "_s.arg(row.failingPath))) << response.error().toStdString();
    }
}

// No key of a chat message is required, and a null counts as missing. A key that is there with a
// value of another kind still fails the message, so the defaults do not hide a change in what the
// server sends.
TEST(PinZiRecordsTest, ChatMessagesTakeDefaultsForEveryMissingKey)
{
    const auto empty = ChatMessage::fromJson(QJsonObject{});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, (ChatMessage{u""_s, u""_s, u""_s, u""_s, 0, u"text"_s}));

    // All seven keys are there but null. The result is compared with the message read from the
    // empty object, so both ways must end in the same defaults, the type "text" included.
    const auto nulls = ChatMessage::fromJson(parse(
        R"({"message_id":null,"user_id":null,"nickname":null,"avatar":null,"message":null,"timestamp":null,"type":null})"));
    ASSERT_TRUE(nulls.ok());
    EXPECT_EQ(*nulls, *empty);

    const auto full = ChatMessage::fromJson(parse(R"({"message_id":"m1","user_id":"u1","nickname":"甲","avatar":"a",
        "message":"<b>你好</b>","timestamp":1700000000,"type":"system"})"));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->message, u"<b>你好</b>"_s);
    EXPECT_EQ(full->timestamp, 1700000000);
    EXPECT_TRUE(full->isSystem());

    // Each object holds one key only, of the wrong kind. As missing keys are allowed, nothing but
    // that key can make the reading fail.
    for (const char* bad : {R"({"timestamp":"1"})", R"({"message":5})", R"({"message_id":7})", R"({"type":true})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ChatMessage::fromJson(parse(bad)).ok());
    }
}

TEST(PinZiRecordsTest, ListsReadElementByElementInOrder)
{
    const auto chat = ChatMessage::fromJsonList(
        QJsonDocument::fromJson(R"([{"message":"A"},{"message":"B"},{"message":"C"}])").array());
    ASSERT_TRUE(chat.ok());
    ASSERT_EQ(chat->size(), 3);
    EXPECT_EQ(chat->at(0).message, u"A"_s);
    EXPECT_EQ(chat->at(2).message, u"C"_s);
    // A text that merely looks like a list is not parsed; the value itself must be an array.
    EXPECT_FALSE(ChatMessage::fromJsonList(QJsonValue(u"[]"_s)).ok());
    // The first element is a good message, as the empty object is, so it is the number 1 that
    // fails the whole list.
    EXPECT_FALSE(ChatMessage::fromJsonList(QJsonArray{QJsonObject{}, 1}).ok());

    // The row with score 7 comes before the one with score 9 and stays there: the reader keeps the
    // server's order and does not sort. In the first row a null avatar becomes an empty text and
    // the missing connection_status becomes "offline".
    const auto rows = LeaderboardUser::fromJsonList(QJsonDocument::fromJson(
        R"([{"user_id":"u2","score":7,"nickname":"乙","avatar":null,"is_owner":0},
            {"user_id":"u1","score":9,"nickname":"甲","avatar":"x","connection_status":"online","is_owner":1}])")
                                                        .array());
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0), (LeaderboardUser{7, u"乙"_s, u""_s, u"offline"_s}));
    EXPECT_EQ(rows->at(1), (LeaderboardUser{9, u"甲"_s, u"x"_s, u"online"_s}));
}

// Takes out the required keys one by one. The good row has neither avatar nor connection_status
// and still reads, which shows that those two may be missing.
TEST(PinZiRecordsTest, RankingRowsNeedTheirRequiredKeys)
{
    const QJsonObject good = parse(R"({"user_id":"u2","score":7,"nickname":"乙","is_owner":0})");
    ASSERT_TRUE(LeaderboardUser::fromJson(good).ok());
    for (const QString& key : {u"user_id"_s, u"score"_s, u"nickname"_s, u"is_owner"_s}) {
        SCOPED_TRACE(key.toStdString());
        const auto row = LeaderboardUser::fromJson(withKey(good, key, QJsonValue::Undefined));
        ASSERT_FALSE(row.ok());
        EXPECT_TRUE(row.error().contains(key));
    }
    // The good row at index 0 comes first, so the path [1].score shows that the index counts list
    // positions from zero.
    const auto listed = LeaderboardUser::fromJsonList(QJsonArray{good, withKey(good, u"score"_s, u"7"_s)});
    ASSERT_FALSE(listed.ok());
    EXPECT_TRUE(listed.error().contains(u"[1].score"_s)) << listed.error().toStdString();
}

TEST(PinZiRecordsTest, DebugTextsListTheFieldsButNeverThePassword)
{
    const auto room = Room::fromJson(roomJson());
    ASSERT_TRUE(room.ok());
    EXPECT_EQ(room->owner.toDebugString(), u"Owner{userId: u1, nickname: 甲, avatar: https://a/a.png}"_s);
    EXPECT_EQ(room->users.first().toDebugString(),
              u"RoomUser{userId: u2, nickname: 乙, avatar: https://a/b.png, deviceType: 电脑, isOwner: 0, ready: 1, "
              "connectionStatus: online, joinTime: 1700000000}"_s);
    // Only the start and the end of the text are compared. The start fixes the order of the fields
    // and leaves onlineUsers out between readyUsers and currentUsers.
    const QString text = room->toDebugString();
    EXPECT_TRUE(text.startsWith(u"Room{roomId: r1, roomName: 晨写, motivation: 日更, type: count, goal: 3000, "
                                "status: waiting, gameStarted: false, maxUsers: 10, readyUsers: 1, currentUsers: 2, "
                                "owner: Owner{"_s))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"isPublic: true, hasPassword: true}"_s)) << text.toStdString();
    // The digits 123456 stand nowhere else in the fixture, so finding them would mean that the
    // password was printed.
    EXPECT_FALSE(text.contains(u"123456"_s));

    RoomsResponse response;
    response.success = true;
    response.total = 1;
    // The user's own room is the one place in an answer where a password is held, so it is the
    // place where the text of the whole response could give it away.
    response.currentUserRoom = *room;
    const QString listed = response.toDebugString();
    EXPECT_TRUE(listed.startsWith(u"RoomsResponse{success: true, rooms: [], total: 1, currentUserRoom: Room{"_s));
    EXPECT_FALSE(listed.contains(u"123456"_s));
}
