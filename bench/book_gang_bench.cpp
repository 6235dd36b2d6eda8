// The outline list of a folder of 2,000 rows (items of about 3,000 characters and some folders):
// the tab's load, model and first layout and paint; and a drag that renumbers the whole folder in
// one write.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/book_gang_page.h"
#include "app/utils/tools_util.h"
#include "bench/bench_store.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 2000;
const QSize kPageSize(420, 900);

// A book whose outline folder holds kRows rows, one folder in twenty; the folder's id.
qint64 fillFolder(BenchStore& bench, qint64 bookId)
{
    const QString text = QString(u'字').repeated(3000);
    const qint64 folder = Tools::nanoTime();
    must(WriteChapterDao::addChapter(bookId, -1, folder, 0, true, true, QStringLiteral("大分类"), QString()));
    QList<WriteChapterBox> rows;
    const qint64 base = Tools::nanoTimeBlock(kRows);
    for (int i = 0; i < kRows; ++i) {
        WriteChapterBox row;
        row.id = base + i;
        row.bookId = bookId;
        row.juanId = -1;
        row.pid = folder;
        row.isGang = true;
        row.isType = i % 20 == 0;
        row.name = QStringLiteral("第%1条大纲：一段不太短的标题").arg(i);
        row.content = row.isType ? QString() : text;
        row.charCount = row.content.size();
        row.textCount = row.content.size();
        row.sortIndex = i;
        row.createTime = bench.context.currentTimeMillis();
        rows.append(std::move(row));
    }
    must(WriteChapterDao::putAll(rows));
    return folder;
}

void BM_BookGangLoadModelAndFirstLayout(benchmark::State& state)
{
    BenchStore bench;
    const qint64 bookId = 7;
    const qint64 folder = fillFolder(bench, bookId);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        PlanningTabHost host;
        host.bookId = bookId;
        auto page = std::make_unique<BookGangPage>(host);
        page->resize(kPageSize);
        page->controller()->setBookId(bookId);
        page->controller()->addType(QStringLiteral("大分类"), folder);
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 outline rows of ~3,000 characters in one folder").arg(kRows).toStdString());
}

void BM_BookGangDragRenumbersTheFolder(benchmark::State& state)
{
    BenchStore bench;
    const qint64 bookId = 7;
    const qint64 folder = fillFolder(bench, bookId);
    BookGangController controller;
    controller.setBookId(bookId);
    controller.addType(QStringLiteral("大分类"), folder);
    int step = 0;
    for (auto _ : state) {
        // The last row to the top, then back: every row of the folder is numbered and stored.
        if (step++ % 2 == 0)
            controller.swap(kRows - 1, 0);
        else
            controller.swap(0, kRows - 1);
    }
    state.SetLabel(QStringLiteral("%1 rows renumbered and stored per drop").arg(kRows).toStdString());
}

} // namespace

BENCHMARK(BM_BookGangLoadModelAndFirstLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookGangDragRenumbersTheFolder)->Unit(benchmark::kMillisecond);
