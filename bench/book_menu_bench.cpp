// The chapter tree of a long book (1,000, 3,000 and 10,000 chapters of about 3,000 characters, in
// volumes of 100 and in one), with the preferences and the held settings opened as the program
// opens them: the tree page's load, model, first layout and paint; a reload of the open page (what
// every write of the tree does); then painting the viewport scrolled to places down the list.
// Chapter names carry titles of 2 to 25 characters, so some take two lines in the detail
// presentation's 420-pixel width. The chapters were written in the editor, as a serial's are.
//
// The floor, measured in the same run and the same iterations: the columns the tree shows and
// orders by (volumes: id, name, chapterCount, expand; chapters: id, name, charCount, textCount;
// both by sortIndex and createTime), read with raw SQLite from the same store file with the same
// conditions, names decoded to text. Each figure is written with the floor's and their ratio.
#include "app/config/app_settings.h"
#include "app/pages/my_book/book_menu_controller.h"
#include "app/pages/my_book/book_menu_page.h"
#include "bench/long_book.h"
#include "bench/opened_preferences.h"
#include "bench/raw_sqlite.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

const QSize kPageSize(420, 900);

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// "第N章 " and a title of 2 to 25 characters.
QString titledChapterName(int number)
{
    static const QString words = QStringLiteral("风起云涌城外少年握剑夜色深沉旧事重提山河万里故人归来");
    return QStringLiteral("第%1章 ").arg(number) + words.left(2 + number % 24);
}

using raw_sqlite::check;

// The floor's reader: its own connection to the store's file, statements prepared once.
class TreeColumnsReader {
public:
    explicit TreeColumnsReader(const QString& file)
    {
        check(sqlite3_open_v2(QFile::encodeName(file).constData(), &_db, SQLITE_OPEN_READONLY, nullptr), _db, "open");
        check(sqlite3_prepare_v2(_db,
                                 "SELECT \"id\", \"name\", \"chapterCount\", \"expand\" FROM \"WriteJuanBox\" "
                                 "WHERE \"bookId\" = ? ORDER BY \"sortIndex\", \"createTime\"",
                                 -1, &_juans, nullptr),
              _db, "volumes");
        check(sqlite3_prepare_v2(_db,
                                 "SELECT \"id\", \"name\", \"charCount\", \"textCount\" FROM \"WriteChapterBox\" "
                                 "WHERE \"juanId\" = ? AND \"isGang\" = 0 AND \"isDelete\" = 0 "
                                 "ORDER BY \"sortIndex\", \"createTime\"",
                                 -1, &_chapters, nullptr),
              _db, "chapters");
    }
    ~TreeColumnsReader()
    {
        sqlite3_finalize(_juans);
        sqlite3_finalize(_chapters);
        sqlite3_close(_db);
    }

    // The rows read (volumes and chapters); the values go to `sink`.
    qint64 read(qint64 bookId, qint64& sink)
    {
        QList<Row> juans;
        QList<Row> chapters;
        check(sqlite3_bind_int64(_juans, 1, bookId), _db, "bind");
        while (sqlite3_step(_juans) == SQLITE_ROW)
            juans.append(rowOf(_juans));
        sqlite3_reset(_juans);
        for (const Row& juan : juans) {
            check(sqlite3_bind_int64(_chapters, 1, juan.id), _db, "bind");
            while (sqlite3_step(_chapters) == SQLITE_ROW)
                chapters.append(rowOf(_chapters));
            sqlite3_reset(_chapters);
        }
        for (const Row& row : chapters)
            sink += row.a + row.name.size();
        return juans.size() + chapters.size();
    }

private:
    // Id, name and the two numbers of a volume (chapter count, expand) or a chapter (counts).
    struct Row {
        qint64 id;
        QString name;
        qint64 a;
        qint64 b;
    };
    static Row rowOf(sqlite3_stmt* st)
    {
        return Row{sqlite3_column_int64(st, 0),
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1)),
                   sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3)};
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _juans = nullptr;
    sqlite3_stmt* _chapters = nullptr;
};

// A long book in a fresh store, the opened preferences and the floor's reader.
struct TreeBench {
    TreeBench(int chapters, int volumes)
        : bookId(fillBook(store, volumes, chapters / volumes, true, chapterText, titledChapterName)),
          floor(store.dir.filePath(QStringLiteral("data.db")))
    {
    }

    BookMenuHost host() const
    {
        // As the book detail page gives it.
        BookMenuHost host;
        host.bookId = bookId;
        host.settings = &prefs.settings;
        return host;
    }
    double floorSeconds()
    {
        const auto start = Clock::now();
        rows = floor.read(bookId, sink);
        return secondsSince(start);
    }
    void report(benchmark::State& state, double treeSeconds, double floorTotal, const QString& what) const
    {
        const double n = double(state.iterations());
        state.counters["tree_ms"] = treeSeconds * 1000 / n;
        state.counters["floor_ms"] = floorTotal * 1000 / n;
        state.counters["ratio"] = treeSeconds / floorTotal;
        state.SetLabel(QStringLiteral("%1 chapters in %2 volume(s) (%3 rows read), %4; floor: raw SQLite, the tree's "
                                      "columns of the same file")
                           .arg(state.range(0))
                           .arg(state.range(1))
                           .arg(rows)
                           .arg(what)
                           .toStdString());
    }

    OpenedPreferences prefs;
    BenchStore store;
    qint64 bookId;
    TreeColumnsReader floor;
    qint64 rows = 0;
    qint64 sink = 0;
};

// The page and its controller go now, outside the timing.
void dropPage(std::unique_ptr<BookMenuPage>& page)
{
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BookMenuLoadModelAndFirstLayout(benchmark::State& state)
{
    TreeBench bench(int(state.range(0)), int(state.range(1)));
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    double tree = 0;
    double floor = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto page = std::make_unique<BookMenuPage>(bench.host());
        page->resize(kPageSize);
        page->reload();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        tree += secondsSince(start);
        state.PauseTiming();
        dropPage(page);
        floor += bench.floorSeconds();
        state.ResumeTiming();
    }
    bench.report(state, tree, floor, QStringLiteral("a new page: load, model, layout, paint"));
}

void BM_BookMenuReloadOpenPage(benchmark::State& state)
{
    TreeBench bench(int(state.range(0)), int(state.range(1)));
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    auto page = std::make_unique<BookMenuPage>(bench.host());
    page->resize(kPageSize);
    page->reload();
    page->render(&target);
    double tree = 0;
    double floor = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        page->reload();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        tree += secondsSince(start);
        state.PauseTiming();
        floor += bench.floorSeconds();
        state.ResumeTiming();
    }
    bench.report(state, tree, floor, QStringLiteral("the open page reloaded: load, model, layout, paint"));
    dropPage(page);
}

void BM_BookMenuPaintScrolledViewport(benchmark::State& state)
{
    TreeBench bench(int(state.range(0)), int(state.range(1)));
    auto page = std::make_unique<BookMenuPage>(bench.host());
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
                       .arg(state.range(0)).arg(state.range(1)).arg(kPageSize.width()).arg(kPageSize.height())
                       .toStdString());
    dropPage(page);
}

// Chapters, volumes.
void treeSizes(benchmark::internal::Benchmark* b)
{
    for (int chapters : {1000, 3000, 10000}) {
        b->Args({chapters, chapters / 100});
        b->Args({chapters, 1});
    }
}

} // namespace

BENCHMARK(BM_BookMenuLoadModelAndFirstLayout)->Apply(treeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookMenuReloadOpenPage)->Apply(treeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookMenuPaintScrolledViewport)->Args({3000, 30})->Args({3000, 1})->Unit(benchmark::kMillisecond);
