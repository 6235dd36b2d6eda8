// Capturing a long chapter page of 750 × 15,000 at pixel ratio 1, as the long-picture export does:
// the page in a scroll view, ruled lines behind its text, captured whole.
#include "app/widgets/grid_line_box.h"
#include "app/widgets/vn_capture_box.h"
#include "chapter_page.h"

#include <QApplication>
#include <QScrollArea>
#include <benchmark/benchmark.h>

namespace {

void BM_CaptureLongPage(benchmark::State& state)
{
    using namespace bench_chapter;
    QStringList lines = chapterLines(15000 / kLineHeight * kCharsPerLine);
    auto* page = new ChapterPage(lines);
    page->setFixedSize(750, 15000);
    GridLineOptions options;
    options.lineHeight = kLineHeight;
    options.contentHeight = 15000;
    options.drawLines = true;
    options.lineOpacity = 0.35;
    auto* ruled = new GridLineBox(page, options, [] { return 900.0; });
    VnCaptureController controller;
    auto* box = new VnCaptureBox(ruled, &controller);
    QScrollArea scroll;
    scroll.setWidget(box);
    scroll.resize(770, 900);
    scroll.show();
    QApplication::processEvents();

    for (auto _ : state) {
        auto picture = box->capture(1.0);
        if (!picture.ok() || !picture->has_value()) {
            state.SkipWithError("no picture");
            return;
        }
        benchmark::DoNotOptimize((*picture)->constBits());
    }
    state.counters["width"] = 750;
    state.counters["height"] = 15000;
    state.SetLabel("capture of a 750 x 15,000 ruled chapter page at pixel ratio 1");
}
BENCHMARK(BM_CaptureLongPage)->Unit(benchmark::kMillisecond);

} // namespace
