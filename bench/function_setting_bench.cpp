// The settings tab's figures on a store of 3,000 chapters (about 9 million characters): the totals
// the tab counts at each visit (aim: under 50 ms), the first run's recount of every text (under
// 1.5 s, one transaction), and the move of the storage folder into an empty folder (under 3 s).
#include "app/config/app_context.h"
#include "app/database/object_box.h"
#include "app/objectbox_model.h"
#include "app/pages/function_setting/function_setting_controller.h"
#include "app/pages/function_setting/storage_folder_move.h"
#include "app/utils/write_sp_util.h"
#include "bench/long_book.h"
#include "lumenkit/config/rv_global.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVolumes = 30;
constexpr int kPerVolume = 100;

// The stored counts of every chapter set to 0, as rows written before counting existed: the next
// recount has every row to correct.
void forgetCounts()
{
    auto chapters = objectBox().store().box<WriteChapterBox>();
    QList<WriteChapterBox> rows = must(chapters.getAll());
    for (WriteChapterBox& row : rows) {
        row.charCount = 0;
        row.textCount = 0;
    }
    must(chapters.putMany(rows));
}

QString label(const char* what)
{
    return QStringLiteral("%1 chapters (~9M characters) in %2 volumes: %3")
        .arg(kVolumes * kPerVolume)
        .arg(kVolumes)
        .arg(QString::fromUtf8(what));
}

void BM_SettingsCounts(benchmark::State& state)
{
    BenchStore bench;
    fillBook(bench, kVolumes, kPerVolume, false);
    AppContext context;
    FunctionSettingController controller(context);
    for (auto _ : state) {
        controller.countQty();
        benchmark::DoNotOptimize(controller.state.wordCount);
    }
    state.SetLabel(label("books, live chapters and their summed counts").toStdString());
    state.counters["chapters"] = double(controller.state.chapterCount);
}
BENCHMARK(BM_SettingsCounts)->Unit(benchmark::kMillisecond);

void BM_FirstRunRecount(benchmark::State& state)
{
    BenchStore bench;
    fillBook(bench, kVolumes, kPerVolume, false);
    AppContext context;
    FunctionSettingController controller(context);
    for (auto _ : state) {
        state.PauseTiming();
        forgetCounts();
        state.ResumeTiming();
        controller.resetTextAndCharCount(false);
    }
    state.SetLabel(label("every text counted again and the counts saved").toStdString());
    state.counters["characters"] = double(controller.state.wordCount);
}
BENCHMARK(BM_FirstRunRecount)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StorageChange(benchmark::State& state)
{
    // Made first, so that it goes last, after the store open in it was closed.
    QTemporaryDir home;
    BenchStore bench;
    fillBook(bench, kVolumes, kPerVolume, false);
    must(RvGlobal::init(home.path() + QStringLiteral("/prefs")));
    must(WriteSpUtil::setSavePath(bench.dir.path() + QStringLiteral("/")));
    int moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = home.path() + QStringLiteral("/storage%1").arg(++moves);
        QDir().mkpath(target);
        state.ResumeTiming();
        benchmark::DoNotOptimize(must(StorageFolderMove().moveTo(target)));
    }
    RvGlobal::reset();
    state.SetLabel(label("copied into an empty folder, checked and switched to").toStdString());
}
BENCHMARK(BM_StorageChange)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
