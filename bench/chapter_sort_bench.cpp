// The chapter sort page of a volume of 3,000 chapters (about 9 million characters): opening it
// (load, rows, first layout and paint), and one drop, which shows the moved row at once and stores
// the new order on the store's own thread, then shows the list as stored (page_ms: the drop's
// turn of the UI thread; stored_ms: until the write was answered and shown). Drops go back and forth between two
// places: near the top (three rows change place), from the middle to the end (half the rows) and from the end to the
// top (every row); at 1,000, 3,000 and 10,000 chapters.
//
// The drop's floor, measured in the same run and the same iterations: the same drop on a second,
// equal volume of the same store file, stored with raw SQLite (every row's place, in one
// transaction on the store's settings: OrderWriteFloor), plus a bare list of uniform rows over the
// same names with the row moved in its model and painted again. Each figure is written with the
// floor's and their ratio.
#include "app/pages/my_book/chapter_sort/chapter_sort_controller.h"
#include "app/pages/my_book/chapter_sort/chapter_sort_page.h"
#include "app/router/route_map.h"
#include "bench/long_book.h"
#include "bench/order_write_floor.h"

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
    const int chapters = int(state.range(0));
    BenchStore bench;
    const qint64 juanId = onlyJuan(fillBook(bench, 1, chapters, true));
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<ChapterSortPage>(argsOf(juanId));
        page->resize(kPageSize);
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        if (page->controller()->state.list.size() != chapters)
            state.SkipWithError("the page did not load the volume");
        dropPage(page);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 chapters of ~3,000 characters in one volume").arg(chapters).toStdString());
    state.counters["chapters"] = chapters;
}

// The volume's chapter ids in the page's order.
QList<qint64> idsInOrder(qint64 juanId)
{
    QList<qint64> ids;
    for (const WriteChapterBox& row : must(WriteChapterDao::getAllChapterByJuanId(juanId, false, WriteChapterDao::Text::Without)))
        ids.append(row.id);
    return ids;
}

// Chapters, from, to: the drop goes from `from` to `to` and back again.
void BM_ChapterSortOneDrop(benchmark::State& state)
{
    const int chapters = int(state.range(0));
    const int from = int(state.range(1));
    const int to = int(state.range(2));
    BenchStore bench;
    const qint64 juanId = onlyJuan(fillBook(bench, 1, chapters, false));
    const qint64 floorJuanId = onlyJuan(fillBook(bench, 1, chapters, false));
    auto page = std::make_unique<ChapterSortPage>(argsOf(juanId));
    page->resize(kPageSize);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    page->render(&target);

    QStringList names;
    for (const WriteChapterBox& row : page->controller()->state.list)
        names.append(row.name);
    bool stored = false;
    QObject::connect(page->controller(), &ChapterSortController::orderStored, [&stored] { stored = true; });
    measureDrops(
        state, from, to,
        [&](int a, int b) {
            stored = false;
            page->controller()->swap(a, b);
            // The page shows the moved row on the next turn of the event loop.
            QCoreApplication::processEvents();
            page->render(&target);
            benchmark::DoNotOptimize(target.bits());
        },
        bench.dir.filePath(QStringLiteral("data.db")), true, idsInOrder(floorJuanId), names, kPageSize,
        [&] {
            // The write is answered, and the list shown as stored, on a later turn.
            return untilStored(stored, [&] { page->render(&target); });
        });
    state.SetLabel(QStringLiteral("one drop %1 -> %2 and back in %3 chapters; floor: raw SQLite writing every row's "
                                  "place, of an equal volume of the same file, and a bare list moving the row")
                       .arg(from).arg(to).arg(chapters).toStdString());
    dropPage(page);
}

} // namespace

BENCHMARK(BM_ChapterSortPageOpen)->Arg(1000)->Arg(kChapters)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterSortOneDrop)
    ->Args({3000, 2, 0})
    ->Args({3000, 1500, 2999})
    ->Args({3000, 2999, 0})
    ->Args({1000, 500, 999})
    ->Args({10000, 5000, 9999})
    ->Unit(benchmark::kMillisecond);
