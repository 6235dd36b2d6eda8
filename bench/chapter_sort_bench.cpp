// The chapter sort page of a volume of 3,000 chapters (about 9 million characters): opening it
// (load, rows, first layout and paint), and one drop, which stores the new order of every row and
// shows the list again.
#include "app/pages/my_book/chapter_sort/chapter_sort_controller.h"
#include "app/pages/my_book/chapter_sort/chapter_sort_page.h"
#include "app/router/route_map.h"
#include "bench/long_book.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kChapters = 3000;
const QSize kPageSize(420, 900);

QVariantMap argsOf(qint64 juanId)
{
    return {{RouteMap::argJuanId, juanId}};
}

qint64 onlyJuan(qint64 bookId)
{
    return must(WriteJuanDao::getOnlyJuan(bookId)).first().id;
}

// The page and its controller go now, outside the timing.
void dropPage(std::unique_ptr<ChapterSortPage>& page)
{
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ChapterSortPageOpen(benchmark::State& state)
{
    BenchStore bench;
    const qint64 juanId = onlyJuan(fillBook(bench, 1, kChapters, false));
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<ChapterSortPage>(argsOf(juanId));
        page->resize(kPageSize);
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        if (page->controller()->state.list.size() != kChapters)
            state.SkipWithError("the page did not load the volume");
        dropPage(page);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 chapters (~9M characters) in one volume").arg(kChapters).toStdString());
    state.counters["chapters"] = kChapters;
}

void BM_ChapterSortOneDrop(benchmark::State& state)
{
    BenchStore bench;
    const qint64 juanId = onlyJuan(fillBook(bench, 1, kChapters, false));
    auto page = std::make_unique<ChapterSortPage>(argsOf(juanId));
    page->resize(kPageSize);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    page->render(&target);
    int step = 0;
    for (auto _ : state) {
        // The third row to the top, then a row from the middle to the end, and so on.
        if (step++ % 2 == 0)
            page->controller()->swap(2, 0);
        else
            page->controller()->swap(kChapters / 2, kChapters - 1);
        // The page rebuilds its rows on the next turn of the event loop.
        QCoreApplication::processEvents();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(QStringLiteral("one drop in %1 chapters: every row stored, the list shown again")
                       .arg(kChapters).toStdString());
    state.counters["chapters"] = kChapters;
    dropPage(page);
}

} // namespace

BENCHMARK(BM_ChapterSortPageOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterSortOneDrop)->Unit(benchmark::kMillisecond);
