// Reading what the writing-room server sends most: a "leaderboard_update" of 50 rows (one per
// member of a full room, on every counted edit of every member; the whole update, painting
// included, aims at under 4 ms) and a room list of 200 full rooms.
#include "app/pages/com_service/pin_zi/entity/leaderboard_user.h"
#include "app/pages/com_service/pin_zi/entity/rooms_response.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

// Builds two server messages as JSON, serialises each to compact bytes once, and then times
// turning those bytes into the program's own records. Both cases take their people from member, so
// a row has the same shape in the leaderboard and in a room. Building and serialising stay outside
// the timed loops, and each iteration reads one whole message.
constexpr int kMembers = 50;

// Only index 0 is the owner, and is_owner and ready are sent as the numbers 0 and 1, not as
// booleans. Scores fall as i grows (10000, 9999, down to 9951 for the fiftieth), so the rows
// arrive already in descending order.
QJsonObject member(int i)
{
    return {{QStringLiteral("user_id"), QStringLiteral("u%1").arg(i)},
            {QStringLiteral("nickname"), QStringLiteral("作者%1").arg(i)},
            {QStringLiteral("avatar"), QStringLiteral("https://a/%1.png").arg(i)},
            {QStringLiteral("device_type"), QStringLiteral("电脑")},
            {QStringLiteral("is_owner"), i == 0 ? 1 : 0},
            {QStringLiteral("ready"), 1},
            {QStringLiteral("join_time"), 1700000000 + i},
            {QStringLiteral("connection_status"), QStringLiteral("online")},
            {QStringLiteral("score"), 10000 - i}};
}

void BM_LeaderboardOfFiftyRows(benchmark::State& state)
{
    QJsonArray rows;
    for (int i = 0; i < kMembers; ++i)
        rows.append(member(i));
    // As it comes off the wire: the text is parsed too.
    const QByteArray wire = QJsonDocument(QJsonObject{{QStringLiteral("leaderboard"), rows}}).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        const QJsonObject payload = QJsonDocument::fromJson(wire).object();
        // Takes the array's JSON value straight from the payload, so the time covers both the
        // parse and the conversion of all 50 rows.
        auto read = LeaderboardUser::fromJsonList(payload.value(QStringLiteral("leaderboard")));
        benchmark::DoNotOptimize(read);
    }
    state.SetLabel(QStringLiteral("%1 rows, %2 bytes").arg(kMembers).arg(wire.size()).toStdString());
}
BENCHMARK(BM_LeaderboardOfFiftyRows)->Unit(benchmark::kMicrosecond);

// Each room carries its 50 users and a separate owner object, so one message holds 200 × 51 =
// 10,200 member objects to read.
void BM_RoomListOfTwoHundredFullRooms(benchmark::State& state)
{
    QJsonArray members;
    for (int i = 0; i < kMembers; ++i)
        members.append(member(i));
    QJsonArray rooms;
    // The same members array goes into each room, but it is written out in full for each one when
    // serialised, so the reader parses it 200 times. Only the room's id and name differ, from
    // 100000 to 100199 for the id, which is sent as a string.
    for (int r = 0; r < 200; ++r) {
        rooms.append(QJsonObject{{QStringLiteral("room_id"), QString::number(100000 + r)},
                                 {QStringLiteral("room_name"), QStringLiteral("房间%1").arg(r)},
                                 {QStringLiteral("motivation"), QStringLiteral("日更万字")},
                                 {QStringLiteral("type"), QStringLiteral("count")},
                                 {QStringLiteral("goal"), 3000},
                                 {QStringLiteral("status"), QStringLiteral("waiting")},
                                 {QStringLiteral("game_started"), false},
                                 {QStringLiteral("max_users"), kMembers},
                                 {QStringLiteral("ready_users"), kMembers},
                                 {QStringLiteral("current_users"), kMembers},
                                 {QStringLiteral("owner"), member(0)},
                                 {QStringLiteral("start_time"), 0},
                                 {QStringLiteral("users"), members},
                                 {QStringLiteral("is_public"), true},
                                 {QStringLiteral("has_password"), false}});
    }
    const QByteArray wire = QJsonDocument(QJsonObject{{QStringLiteral("success"), true},
                                                      {QStringLiteral("rooms"), rooms},
                                                      {QStringLiteral("total"), rooms.size()}})
                                .toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        auto read = RoomsResponse::fromJson(QJsonDocument::fromJson(wire).object());
        benchmark::DoNotOptimize(read);
    }
    // The byte count puts the measured time beside the size of the message that was parsed.
    state.SetLabel(QStringLiteral("200 rooms of %1 members, %2 bytes").arg(kMembers).arg(wire.size()).toStdString());
}
BENCHMARK(BM_RoomListOfTwoHundredFullRooms)->Unit(benchmark::kMillisecond);

} // namespace
