// The statistics page on years of day records. The heat map's window read with one paint of the
// grid on 10 years of records (aim: under 20 ms), and the page from its making to its first paint
// on each tab on 5 years of records (aim: under 100 ms a tab). Each prints its record count.
#include "app/config/app_context.h"
#include "app/database/tables/write_day_record_box.h"
#include "app/pages/data_count/count_heat_controller.h"
#include "app/pages/data_count/data_count_controller.h"
#include "app/pages/data_count/data_count_page.h"
#include "app/widgets/heat_grid.h"
#include "app/widgets/heat_map.h"
#include "bench/bench_store.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QCoreApplication>
#include <QImage>
#include <memory>
#include <benchmark/benchmark.h>

namespace {

// One record per day for `years` years up to today (the clock's 2025-03-07), with counts that vary.
int fillDays(BenchStore& bench, int years)
{
    const QDate today(2025, 3, 7);
    QList<WriteDayRecordBox> rows;
    const qint64 first = bench.context.nanoTimeBlock(years * 366 + 1);
    int i = 0;
    for (QDate day = today.addYears(-years); day <= today; day = day.addDays(1), ++i) {
        WriteDayRecordBox row;
        row.id = first + i;
        row.date = day.toString(QStringLiteral("yyyy-MM-dd"));
        row.writeCharCount = (i * 7919) % 12000;
        row.writeTextCount = row.writeCharCount * 9 / 10;
        row.realWriteDuration = (i * 104729) % 7'200'000;
        row.writeDuration = row.realWriteDuration + 600'000;
        row.createTime = FakeDataAccessContext::localMillis(day, QTime(12, 0));
        row.updateTime = row.createTime;
        rows.append(row);
    }
    must(objectBox().store().box<WriteDayRecordBox>().putMany(rows));
    return int(rows.size());
}

struct Prefs {
    Prefs() { must(RvGlobal::init(dir.path())); }
    ~Prefs() { RvGlobal::reset(); }
    QTemporaryDir dir;
};

void BM_HeatMapWindowAndPaint(benchmark::State& state)
{
    BenchStore bench;
    Prefs prefs;
    const int records = fillDays(bench, 10);
    CountHeatController controller;
    HeatMap map(HeatMap::Settings{[&](QDate first, QDate last) { return controller.heatsOfDates(first, last); },
                                  controller.state.maxQty, {}});
    map.resize(1000, map.heightForWidth(1000));
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        map.reload();
        map.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel(QStringLiteral("%1 day records (10 years): the nine-month window read and one paint of the grid")
                       .arg(records)
                       .toStdString());
    state.counters["records"] = records;
    state.counters["days shown"] = double(map.weeks().size() * 7);
}
BENCHMARK(BM_HeatMapWindowAndPaint)->Unit(benchmark::kMillisecond);

void BM_DataCountPageFirstPaint(benchmark::State& state)
{
    BenchStore bench;
    Prefs prefs;
    const int records = fillDays(bench, 5);
    AppContext context;
    const DataCountPage::Tab& tab = DataCountPage::tabs().at(int(state.range(0)));
    must(RvSpUtil::setInt(DataCountController::kLastTabKey, tab.index));
    QImage image(1100, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<DataCountPage>(context);
        page->resize(image.size());
        page->render(&image);
        benchmark::DoNotOptimize(image.bits());
        // Closing the page, its controllers and its pending timers is not part of the first paint.
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 day records (5 years): the page made and painted once on the tab %2")
                       .arg(records)
                       .arg(tab.label)
                       .toStdString());
    state.counters["records"] = records;
}
BENCHMARK(BM_DataCountPageFirstPaint)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int i = 0; i < DataCountPage::tabs().size(); ++i)
            b->Arg(i);
    })
    ->Unit(benchmark::kMillisecond);

} // namespace
