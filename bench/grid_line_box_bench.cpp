// The ruled lines, the attention mask and 500 match boxes behind a 50,000-character chapter in a
// scroll view: one repaint of the visible area (a window-high part of the chapter), painted into
// an image so that the measure holds the painting itself, not the window system's.
#include "app/widgets/grid_line_box.h"
#include "chapter_page.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

constexpr int kMatches = 500;

void BM_GridLineBoxRepaintVisibleArea(benchmark::State& state)
{
    using namespace bench_chapter;
    const QStringList lines = chapterLines();
    auto* page = new ChapterPage(lines);
    page->setAttribute(Qt::WA_TranslucentBackground);
    GridLineOptions options;
    options.lineHeight = kLineHeight;
    options.contentHeight = page->height();
    options.drawLines = true;
    options.lineOpacity = 0.35;
    options.lineStyle = 1;
    options.attentionMask = true;
    options.firstCurrentLine = int(lines.size()) / 2;
    options.lastCurrentLine = int(lines.size()) / 2 + 3;
    // Matches spread over the whole chapter, every third one wrapping onto the next line.
    for (int i = 0; i < kMatches; ++i) {
        const int line = int(qint64(i) * lines.size() / kMatches);
        WordRect match{{QRectF(24 + (i % 20) * 30, line * kLineHeight + 4, 40, 24), 4}, std::nullopt};
        if (i % 3 == 0)
            match.second = RoundedRect{QRectF(24, (line + 1) * kLineHeight + 4, 20, 24), 4};
        options.matches.append(match);
    }
    options.currentMatch = kMatches / 2;
    auto* box = new GridLineBox(page, options, [] { return 900.0; });
    QScrollArea scroll;
    scroll.setWidget(box);
    scroll.resize(770, 900);
    scroll.show();
    QApplication::processEvents();
    scroll.verticalScrollBar()->setValue(box->height() / 2);
    QApplication::processEvents();

    const QRect visible(QPoint(0, -box->y()), scroll.viewport()->size());
    QImage target(visible.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::white);
        box->render(&target, QPoint(), QRegion(visible));
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["characters"] = 50000;
    state.counters["lines"] = double(lines.size());
    state.counters["match_boxes"] = kMatches;
    state.SetLabel("repaint of a 750 x 900 view over a 50,000-character chapter with ruled lines, mask and 500 match boxes");
}
BENCHMARK(BM_GridLineBoxRepaintVisibleArea)->Unit(benchmark::kMillisecond);

} // namespace
