// The room view during a race of 50 authors: one "leaderboard_update" of 50 rows read from its
// JSON payload, given to the room view and painted. Two ways of painting are measured:
// - Shown: the view is a top-level window on the offscreen platform, with its backing store as on
//   a desktop. Each step applies the update and then lets the event loop run once
//   (QCoreApplication::processEvents), so the posted UpdateRequest paints what the update made
//   dirty, as Qt does for the author, and flushes it. The paint events delivered to widgets are
//   counted per step, so a step that painted nothing would show.
// - WholePage: each step applies the update and renders the whole 1280x800 page into an image,
//   whatever changed (the way this benchmark measured before); kept for comparison.
// The argument is how many ranking rows an update changes: 50 moves every author one place and
// raises every score (every row's texts change), 3 raises the scores of three authors who typed
// (the common update of a running race).
#include "app/pages/com_service/pin_zi/pin_zi_room_view.h"
#include "lumenkit/widgets/textFiled/rv_text_editing_controller.h"
#include "tests/support/paint_recorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 50;
const QSize kPageSize(1280, 800);

QJsonObject payload(int round, int changed)
{
    QJsonArray rows;
    for (int i = 0; i < kRows; ++i) {
        // All rows changing: every author moves one place and every score grows. A few changing:
        // the order stays and the first `changed` scores grow.
        const int who = changed >= kRows ? (i + round) % kRows : i;
        const qint64 score = (kRows - i) * 37 + (changed >= kRows || i < changed ? round : 0);
        rows.append(QJsonObject{{QStringLiteral("user_id"), QStringLiteral("u%1").arg(who)},
                                {QStringLiteral("score"), score},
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

struct Race {
    RvTextEditingController input;
    PinZiRoomView view{false, PinZiLook::of(std::nullopt), {}, &input};
    PinZiRoomSnapshot snapshot = raceOf(kRows);
    QList<QJsonObject> payloads;

    explicit Race(int changed)
    {
        view.resize(kPageSize);
        snapshot.leaderboard = LeaderboardUser::fromJsonList(payload(0, changed).value(QStringLiteral("leaderboard"))).value();
        view.apply(snapshot);
        for (int round = 0; round < 16; ++round)
            payloads.append(payload(round + 1, changed));
    }
    // Reads the round's payload and applies it; false when it did not read.
    bool step(int round)
    {
        const QJsonObject& event = payloads[round % payloads.size()];
        auto rows = LeaderboardUser::fromJsonList(event.value(QStringLiteral("leaderboard")));
        if (!rows.ok())
            return false;
        snapshot.leaderboard = std::move(rows).value();
        view.apply(snapshot);
        return true;
    }
};

void BM_PinZiLeaderboardUpdateAppliedAndPainted_Shown(benchmark::State& state)
{
    const int changed = int(state.range(0));
    Race race(changed);
    race.view.show();
    QElapsedTimer waited;
    waited.start();
    while (!(race.view.windowHandle() && race.view.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    // Lets the first layout and paint (and any delayed list layout) happen before measuring.
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents();
    PaintRecorder counter(qApp);
    int round = 0;
    for (auto _ : state) {
        if (!race.step(round++)) {
            state.SkipWithError("the payload did not read");
            break;
        }
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&counter);
    state.counters["widget_paints_per_update"] = benchmark::Counter(double(counter.paints) / std::max(1, round));
    state.SetLabel(QStringLiteral("%1 ranking rows (%2 changed), 50 chat messages, shown window %3x%4")
                       .arg(kRows).arg(changed).arg(kPageSize.width()).arg(kPageSize.height()).toStdString());
}

void BM_PinZiLeaderboardUpdateAppliedAndPainted_WholePage(benchmark::State& state)
{
    const int changed = int(state.range(0));
    Race race(changed);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    race.view.render(&target);
    int round = 0;
    for (auto _ : state) {
        if (!race.step(round++)) {
            state.SkipWithError("the payload did not read");
            break;
        }
        race.view.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(QStringLiteral("%1 ranking rows (%2 changed), 50 chat messages, whole page %3x%4 rendered")
                       .arg(kRows).arg(changed).arg(kPageSize.width()).arg(kPageSize.height()).toStdString());
}

} // namespace

BENCHMARK(BM_PinZiLeaderboardUpdateAppliedAndPainted_Shown)->Arg(kRows)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PinZiLeaderboardUpdateAppliedAndPainted_WholePage)->Arg(kRows)->Arg(3)->Unit(benchmark::kMillisecond);
