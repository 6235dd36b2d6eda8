// Character difference of two long chapters with the settings of the chapter history page
// (1 s limit, semantic cleanup): nearly equal texts, and unrelated texts where the limit decides;
// and what the history page's compare view does with two versions of a chapter a minute's writing
// apart: the difference, its cleanup and the styled text of the view.
#include "app/widgets/vn_diff_text.h"
#include "platform/text/differ.h"

#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <random>

namespace {

QString randomChineseText(std::mt19937& rng, int length)
{
    std::uniform_int_distribution<int> ch(0x4E00, 0x9FA5);
    QString s;
    s.reserve(length);
    for (int i = 0; i < length; ++i)
        s += (i % 80 == 79) ? QChar(u'\n') : QChar(char16_t(ch(rng)));
    return s;
}

void runDiff(benchmark::State& state, const QString& a, const QString& b)
{
    platform::text::Differ differ;
    size_t pieces = 0;
    for (auto _ : state) {
        auto diffs = differ.diff(a, b);
        platform::text::Differ::cleanupSemantic(diffs);
        pieces = size_t(diffs.size());
        benchmark::DoNotOptimize(diffs);
    }
    state.counters["characters"] = double(a.size());
    state.counters["pieces"] = double(pieces);
}

void BM_DiffScatteredEdits(benchmark::State& state)
{
    std::mt19937 rng(7);
    const QString a = randomChineseText(rng, int(state.range(0)));
    QString b = a;
    for (int e = 0; e < 300; ++e) {
        const qsizetype at = std::uniform_int_distribution<qsizetype>(0, b.size() - 10)(rng);
        b.replace(at, 3, randomChineseText(rng, 4));
    }
    runDiff(state, a, b);
}

void BM_DiffUnrelatedTexts(benchmark::State& state)
{
    std::mt19937 rng(11);
    const QString a = randomChineseText(rng, int(state.range(0)));
    const QString b = randomChineseText(rng, int(state.range(0)));
    runDiff(state, a, b);
}

// A minute of writing: about 80 characters added at the end, a sentence rewritten further up and
// a few characters deleted. With a width, the styled text is also laid out as the view shows it
// (700 wide, the whole document, since the view is as tall as its text).
void BM_HistoryCompareMinuteApart(benchmark::State& state)
{
    const int width = int(state.range(1));
    std::mt19937 rng(5);
    const QString older = randomChineseText(rng, int(state.range(0)));
    QString newer = older;
    newer.replace(newer.size() / 2, 12, randomChineseText(rng, 15));
    newer.remove(newer.size() / 3, 4);
    newer += randomChineseText(rng, 80);
    size_t pieces = 0;
    for (auto _ : state) {
        const auto diffs = VnDiffText::computeDiffs(older, newer);
        QTextDocument document;
        const auto struck = VnDiffText::fillDocument(&document, diffs, Qt::black, false);
        if (width > 0) {
            document.setDefaultFont(SelectText::textFont(document.defaultFont()));
            document.setTextWidth(width);
            benchmark::DoNotOptimize(document.size());
        }
        pieces = size_t(diffs.size());
        benchmark::DoNotOptimize(struck);
    }
    state.counters["characters"] = double(older.size());
    state.counters["pieces"] = double(pieces);
    state.counters["width"] = double(width);
}

} // namespace

BENCHMARK(BM_HistoryCompareMinuteApart)->Args({50000, 0})->Args({50000, 700})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffScatteredEdits)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffUnrelatedTexts)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);
