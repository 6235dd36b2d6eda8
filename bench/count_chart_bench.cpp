// The statistics charts tab over five years of day records (one a day): the tab made, its records
// read and its five charts laid out and painted once, finished, in each mode at its widest range
// (15 days, 12 months, 8 years); and one chart painted alone at 15 points.
#include "app/database/db_manager/write_day_record_dao.h"
#include "app/pages/data_count/count_chart_controller.h"
#include "app/pages/data_count/count_chart_lines.h"
#include "app/pages/data_count/count_chart_page.h"
#include "app/utils/tools_util.h"
#include "bench/bench_store.h"
#include "lumenkit/widgets/chart/rv_chart.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDays = 5 * 365;
const QSize kPageSize(900, 900);

// Rows run from newest to oldest: i = 0 is the bench clock's present and i = 1824 lies 1,824 days
// before it, so a window of recent days is filled from the first rows.
void fillDays(BenchStore& bench)
{
    const qint64 now = bench.context.currentTimeMillis();
    // The block is requested for kDays ids because the rows take base + 0 to base + kDays - 1.
    const qint64 base = Tools::nanoTimeBlock(kDays);
    QList<WriteDayRecordBox> rows;
    for (int i = 0; i < kDays; ++i) {
        WriteDayRecordBox row;
        row.id = base + i;
        row.createTime = now - qint64(i) * 86'400'000LL;
        row.updateTime = row.createTime;
        row.date = WriteDayRecordDao::dateKey(row.createTime);
        // Cycles through 1000 to 9999 so that neighbouring days differ: i = 243 gives 9991, and i
        // = 244 wraps to 1028.
        row.writeCharCount = 1000 + (i * 37) % 9000;
        row.writeTextCount = row.writeCharCount * 9 / 10;
        // Runs from 20 to 109 minutes, in milliseconds: i = 0 gives 1,200,000, from which the
        // lines below derive 2,400,000 and 400,000.
        row.realWriteDuration = (20 + i % 90) * 60'000LL;
        row.writeDuration = row.realWriteDuration * 2;
        row.idleDuration = row.realWriteDuration / 3;
        rows.append(row);
    }
    must(dao::box<WriteDayRecordBox>().putMany(rows));
}

void BM_CountChartTabFirstPaint(benchmark::State& state)
{
    BenchStore bench;
    fillDays(bench);
    const int mode = int(state.range(0));
    QImage target(kPageSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<CountChartPage>();
        page->resize(kPageSize);
        page->controller()->changeType(2);
        page->controller()->updateDateMode(mode);
        // No event loop runs here, so what the two changes above posted is delivered by hand
        // before the charts are fetched and painted.
        QCoreApplication::sendPostedEvents();
        for (RvChart* chart : page->charts())
            chart->redrawAtOnce();
        page->render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        page.reset();
        // Objects released with deleteLater() would otherwise pile up from one iteration to the
        // next, as no event loop runs to delete them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 day records, mode %2, widest range").arg(kDays).arg(mode).toStdString());
}
BENCHMARK(BM_CountChartTabFirstPaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OneChartPaint(benchmark::State& state)
{
    BenchStore bench;
    fillDays(bench);
    // Read once before the loop, so the store's query is not part of the figure.
    const QList<WriteDayRecordBox> records = must(WriteDayRecordDao::getCountBeforeDays(15));
    const auto kinds = CountChartLines::chartKinds(0, 1);
    QImage target(380, 220, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The chart is local to the iteration, so building its data, constructing it and
        // destroying it are timed along with the paint.
        RvChart chart(CountChartLines::buildLineChartCharCommon(records, kinds.first().value, {0, Qt::blue, false}));
        chart.resize(380, 220);
        chart.redrawAtOnce();
        chart.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetLabel("15 points of 15 day records, 380 x 220");
}
BENCHMARK(BM_OneChartPaint)->Unit(benchmark::kMicrosecond);

} // namespace
