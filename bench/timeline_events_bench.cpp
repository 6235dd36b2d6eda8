// The events page of a timeline of 1,000 events (titles, contents, times and places): the load,
// model and first layout and paint of the page.
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/pages/my_book/book_detail/timeline_event_page.h"
#include "app/utils/tools_util.h"
#include "bench/bench_store.h"
#include "lumenkit/config/rv_global.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEvents = 1000;
const QSize kPageSize(900, 900);

TimeLineBox fillTimeline(BenchStore& bench)
{
    TimeLineBox timeline{.id = Tools::nanoTime(), .name = QStringLiteral("主线"), .typeId = 1, .bookId = 7};
    QList<TimeLineEventBox> events;
    const qint64 base = Tools::nanoTimeBlock(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        events.append(TimeLineEventBox{
            .id = base + i,
            .events = QStringLiteral("第%1件事：一个不太短的事件标题").arg(i),
            .showTime = QStringLiteral("第%1年春").arg(i),
            .address = i % 3 == 0 ? std::optional<QString>(QStringLiteral("长安城")) : std::nullopt,
            .remark = QStringLiteral("事件的经过写在这里，有两三行那么长，好让卡片换行。").repeated(2),
            .isRight = i % 2,
            .timeLineId = timeline.id,
            .bookId = 7,
            .sortIndex = i,
            .createTime = bench.context.currentTimeMillis(),
        });
    }
    must(TimeLineEventDao::putAll(events));
    return timeline;
}

void BM_TimelineEventsLoadAndFirstPaint(benchmark::State& state)
{
    BenchStore bench;
    // The page reads its theme and the side of the next event from the preferences.
    must(RvGlobal::init(bench.dir.path() + QStringLiteral("/prefs")));
    const TimeLineBox timeline = fillTimeline(bench);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TimelineEventPage::Options options;
        options.timeline = timeline;
        auto page = std::make_unique<TimelineEventPage>(options);
        page->resize(kPageSize);
        page->controller()->getEventList();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 events on one timeline").arg(kEvents).toStdString());
    RvGlobal::reset();
}

} // namespace

BENCHMARK(BM_TimelineEventsLoadAndFirstPaint)->Unit(benchmark::kMillisecond);
