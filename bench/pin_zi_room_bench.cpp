// The room view during a race of 50 authors: one "leaderboard_update" of 50 rows read from its
// JSON payload, given to the room view and painted. Each round changes every score and the order,
// so every row's texts change.
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 50;
const QSize kPageSize(1280, 800);

QJsonObject payload(int round)
{
    QJsonArray rows;
    for (int i = 0; i < kRows; ++i) {
        const int who = (i + round) % kRows;
        rows.append(QJsonObject{{QStringLiteral("user_id"), QStringLiteral("u%1").arg(who)},
                                {QStringLiteral("score"), (kRows - i) * 37 + round},
                                {QStringLiteral("nickname"), QStringLiteral("作者%1号").arg(who)},
                                {QStringLiteral("avatar"), QString()},
                                {QStringLiteral("connection_status"), who % 3 ? QStringLiteral("online") : QStringLiteral("offline")},
                                {QStringLiteral("is_owner"), who == 0 ? 1 : 0}});
    }
    return QJsonObject{{QStringLiteral("leaderboard"), rows}};
}

PinZiRoomSnapshot raceOf(int members)
{
    PinZiRoomSnapshot s;
    s.room.roomId = QStringLiteral("bench");
    s.room.roomName = QStringLiteral("拼字房间");
    s.room.motivation = QStringLiteral("不怕慢，就怕停");
    s.room.type = QStringLiteral("time");
    s.room.goal = 60;
    s.room.status = QStringLiteral("running");
    s.room.gameStarted = true;
    s.room.maxUsers = 50;
    s.room.currentUsers = members;
    s.room.onlineUsers = members;
    s.now = QDateTime::currentDateTime();
    for (int i = 0; i < 50; ++i) {
        ChatMessage m;
        m.userId = QStringLiteral("u%1").arg(i % members);
        m.nickname = QStringLiteral("作者%1号").arg(i % members);
        m.message = QStringLiteral("加油，还差一点点就到目标了！");
        m.timestamp = s.now.toSecsSinceEpoch() - i * 30;
        s.chat.append(m);
    }
    return s;
}

void BM_PinZiLeaderboardUpdateAppliedAndPainted(benchmark::State& state)
{
    RvTextEditingController input;
    PinZiRoomView view(false, PinZiLook::of(std::nullopt), {}, &input);
    view.resize(kPageSize);
    PinZiRoomSnapshot snapshot = raceOf(kRows);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    const auto first = LeaderboardUser::fromJsonList(payload(0).value(QStringLiteral("leaderboard")));
    snapshot.leaderboard = first.value();
    view.apply(snapshot);
    view.render(&target);
    QList<QJsonObject> payloads;
    for (int round = 0; round < 16; ++round)
        payloads.append(payload(round + 1));
    int round = 0;
    for (auto _ : state) {
        const QJsonObject& event = payloads[round++ % payloads.size()];
        auto rows = LeaderboardUser::fromJsonList(event.value(QStringLiteral("leaderboard")));
        if (!rows.ok()) {
            state.SkipWithError("the payload did not read");
            break;
        }
        snapshot.leaderboard = std::move(rows).value();
        view.apply(snapshot);
        view.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(QStringLiteral("%1 ranking rows, 50 chat messages, page %2x%3")
                       .arg(kRows).arg(kPageSize.width()).arg(kPageSize.height()).toStdString());
    state.counters["rows"] = kRows;
}

} // namespace

BENCHMARK(BM_PinZiLeaderboardUpdateAppliedAndPainted)->Unit(benchmark::kMillisecond);
