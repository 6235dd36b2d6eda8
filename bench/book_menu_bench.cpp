// The chapter tree of a book of 3,000 chapters (about 9 million characters), in 30 volumes and in
// one: the tree page's load, model and first layout and paint; then painting the viewport
// scrolled to places down the list.
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_menu_page.h"
#include "bench/long_book.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTreeView>
#include <benchmark/benchmark.h>

namespace {

constexpr int kChapters = 3000;
const QSize kPageSize(420, 900);

BookMenuHost hostOf(qint64 bookId)
{
    BookMenuHost host;
    host.bookId = bookId;
    return host;
}

// The page and its controller go now, outside the timing.
void dropPage(std::unique_ptr<BookMenuPage>& page)
{
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BookMenuLoadModelAndFirstLayout(benchmark::State& state)
{
    const int volumes = int(state.range(0));
    BenchStore bench;
    const qint64 bookId = fillBook(bench, volumes, kChapters / volumes, false);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<BookMenuPage>(hostOf(bookId));
        page->resize(kPageSize);
        page->reload();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        dropPage(page);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 chapters (~9M characters) in %2 volume(s)").arg(kChapters).arg(volumes).toStdString());
    state.counters["chapters"] = kChapters;
}

void BM_BookMenuPaintScrolledViewport(benchmark::State& state)
{
    const int volumes = int(state.range(0));
    BenchStore bench;
    const qint64 bookId = fillBook(bench, volumes, kChapters / volumes, false);
    auto page = std::make_unique<BookMenuPage>(hostOf(bookId));
    page->resize(kPageSize);
    page->reload();
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    page->render(&target);
    QScrollBar* bar = page->treeView()->verticalScrollBar();
    const int steps = 50;
    int step = 0;
    for (auto _ : state) {
        bar->setValue(bar->maximum() * (step++ % steps) / steps);
        page->treeView()->viewport()->render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel(QStringLiteral("%1 chapters in %2 volume(s), viewport %3x%4")
                       .arg(kChapters).arg(volumes).arg(kPageSize.width()).arg(kPageSize.height()).toStdString());
    dropPage(page);
}

} // namespace

BENCHMARK(BM_BookMenuLoadModelAndFirstLayout)->Arg(30)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookMenuPaintScrolledViewport)->Arg(30)->Arg(1)->Unit(benchmark::kMillisecond);
