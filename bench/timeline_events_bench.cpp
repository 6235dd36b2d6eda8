// The events page of a long timeline (titles, contents, times and places) at 1,000 and 3,000
// events: the load, model and first layout and paint of the page. Its floor, in the same
// iterations: a bare QListView of uniform rows over the same titles, laid out and painted at the
// same size.
#include "app/database/db_manager/time_line_event_dao.h"
#include "app/pages/my_book/book_detail/timeline_event_page.h"
#include "app/utils/tools_util.h"
#include "bench/bare_list_floor.h"
#include "bench/bench_store.h"
#include "lumenkit/config/rv_global.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

const QSize kPageSize(900, 900);

TimeLineBox fillTimeline(BenchStore& bench, int count)
{
    TimeLineBox timeline{.id = Tools::nanoTime(), .name = QStringLiteral("主线"), .typeId = 1, .bookId = 7};
    QList<TimeLineEventBox> events;
    const qint64 base = Tools::nanoTimeBlock(count);
    for (int i = 0; i < count; ++i) {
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
    const int count = int(state.range(0));
    BenchStore bench;
    // The page reads its theme and the side of the next event from the preferences.
    must(RvGlobal::init(bench.dir.path() + QStringLiteral("/prefs")));
    const TimeLineBox timeline = fillTimeline(bench, count);
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << QStringLiteral("第%1件事：一个不太短的事件标题").arg(i);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    double pageSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TimelineEventPage::Options options;
        options.timeline = timeline;
        auto page = std::make_unique<TimelineEventPage>(options);
        page->resize(kPageSize);
        page->controller()->getEventList();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        pageSeconds += clock.nsecsElapsed() / 1e9;

        bareSeconds += bareListSeconds(titles, kPageSize, target);

        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["events"] = count;
    state.counters["page_ms"] = pageSeconds / n * 1e3;
    state.counters["bare_list_ms"] = bareSeconds / n * 1e3;
    state.counters["ratio_to_bare"] = bareSeconds > 0 ? pageSeconds / bareSeconds : 0;
    RvGlobal::reset();
}

} // namespace

BENCHMARK(BM_TimelineEventsLoadAndFirstPaint)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
