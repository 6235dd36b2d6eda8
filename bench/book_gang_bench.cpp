// The outline list of a folder of 2,000 rows (items of about 3,000 characters and some folders):
// the tab's load, model and first layout and paint; and a drag that renumbers the whole folder in
// one write. Then the outline tab of the book detail page over a folder of 3,000 rows, with the
// preferences and the held settings opened as the program opens them: one drop (the list's
// reorder, as a released drag gives it) with the repaint, back and forth between two places: near
// the top (three rows change place), from the middle to the end and from the end to the top.
//
// The drop's floor, measured in the same run and the same iterations: the same drop on a second,
// equal folder of the same store file, stored with raw SQLite (every row's place, in one
// transaction on the store's settings: OrderWriteFloor), plus a bare list of uniform rows over the
// same names with the row moved in its model and painted again. Each figure is written with the
// floor's and their ratio.
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/book_detail/book_gang_controller.h"
#include "app/pages/my_book/book_detail/book_gang_list.h"
#include "app/pages/my_book/book_detail/book_gang_page.h"
#include "app/utils/tools_util.h"
#include "bench/bench_store.h"
#include "bench/opened_preferences.h"
#include "bench/order_write_floor.h"
#include "platform/state/registry.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 2000;
const QSize kPageSize(420, 900);


// A book whose outline folder holds `count` rows, one folder in twenty; the folder's id.
qint64 fillFolder(BenchStore& bench, qint64 bookId, int count = kRows)
{
    const QString text = QString(u'字').repeated(3000);
    const qint64 folder = Tools::nanoTime();
    must(WriteChapterDao::addChapter(bookId, -1, folder, 0, true, true, QStringLiteral("大分类"), QString()));
    QList<WriteChapterBox> rows;
    const qint64 base = Tools::nanoTimeBlock(count);
    for (int i = 0; i < count; ++i) {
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
    bool stored = false;
    QObject::connect(&controller, &BookGangController::orderStored, [&stored] { stored = true; });
    int step = 0;
    for (auto _ : state) {
        // The last row to the top, then back: every row of the folder is numbered and stored, on
        // the store's own thread, until the write is answered.
        stored = false;
        if (step++ % 2 == 0)
            controller.swap(kRows - 1, 0);
        else
            controller.swap(0, kRows - 1);
        while (!stored)
            QCoreApplication::processEvents();
    }
    state.SetLabel(QStringLiteral("%1 rows renumbered and stored per drop, until answered").arg(kRows).toStdString());
}

// The folder's row ids in the tab's order.
QList<qint64> idsInOrder(qint64 bookId, qint64 folder)
{
    QList<qint64> ids;
    for (const WriteChapterBox& row : must(WriteChapterDao::getAllGang(bookId, folder, WriteChapterDao::Text::Without)))
        ids.append(row.id);
    return ids;
}

// Rows, from, to: the drop goes from `from` to `to` and back again.
void BM_BookGangPageOneDrop(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int from = int(state.range(1));
    const int to = int(state.range(2));
    OpenedPreferences prefs;
    BenchStore bench;
    const qint64 bookId = 7;
    const qint64 folder = fillFolder(bench, bookId, count);
    const qint64 floorFolder = fillFolder(bench, bookId + 1, count);

    PlanningTabHost host;
    host.bookId = bookId;
    host.settings = &prefs.settings;
    auto page = std::make_unique<BookGangPage>(host);
    page->resize(kPageSize);
    QCoreApplication::processEvents();
    page->controller()->addType(QStringLiteral("大分类"), folder);
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    page->render(&target);
    if (page->model()->rowCount() != count)
        state.SkipWithError("the tab did not load the folder");

    QStringList names;
    for (const WriteChapterBox& row : page->controller()->state.list)
        names.append(row.name);
    bool stored = false;
    QObject::connect(page->controller(), &BookGangController::orderStored, [&stored] { stored = true; });
    measureDrops(
        state, from, to,
        [&](int a, int b) {
            stored = false;
            page->listView()->onReorder(a, b);
            QCoreApplication::processEvents();
            page->render(&target);
            benchmark::DoNotOptimize(target.bits());
        },
        bench.dir.filePath(QStringLiteral("data.db")), false, idsInOrder(bookId + 1, floorFolder), names, kPageSize,
        [&] { return untilStored(stored, [&] { page->render(&target); }); });
    state.SetLabel(QStringLiteral("one drop %1 -> %2 and back in an outline folder of %3 rows; floor: raw SQLite "
                                  "writing every row's place, of an equal folder of the same file, and a bare list "
                                  "moving the row")
                       .arg(from).arg(to).arg(count).toStdString());
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::state::Registry::instance().clear();
}

} // namespace

BENCHMARK(BM_BookGangLoadModelAndFirstLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookGangDragRenumbersTheFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookGangPageOneDrop)
    ->Args({3000, 2, 0})
    ->Args({3000, 1500, 2999})
    ->Args({3000, 2999, 0})
    ->Unit(benchmark::kMillisecond);
