// Cutting a 50,000-character chapter into the pages of the side pane's reader (300 × 626, 18 px,
// line height 2): ordinary paragraphs, and the worst case of one paragraph without a break.
#include "app/pages/my_book/book_reader/reader_geometry.h"
#include "app/pages/my_book/book_reader/text_paginator.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kChars = 50000;

// Builds exactly kChars characters by repeating one sentence of 25. As a single paragraph that
// takes 2,000 sentences and nothing is cut off.
QString chapter(bool paragraphs)
{
    static const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，少年握紧了手中的剑。");
    QString text;
    int n = 0;
    while (text.size() < kChars) {
        // A break goes before sentences 0, 4, 8 and so on, so the text also starts with one. A
        // paragraph is 3 + 4 × 25 = 103 characters; 485 of them make 49,955, and the next
        // sentences overshoot to 50,008, so 8 characters are trimmed.
        if (paragraphs && n % 4 == 0)
            text += QStringLiteral("\n\u3000\u3000");
        text += sentence;
        ++n;
    }
    text.truncate(kChars);
    return text;
}

void paginate(benchmark::State& state, bool paragraphs)
{
    const QString text = chapter(paragraphs);
    const ReaderGeometry geometry = ReaderGeometry::ofWidth(300);
    PageTextStyle style;
    style.font = QFont(QStringLiteral("AR PL UKai CN"));
    style.font.setPixelSize(18);
    style.fontSize = 18;
    style.lineHeight = 2.0;
    const ReaderColumn column = ReaderColumn::of(geometry, style, QStringLiteral("第一章 起风"));
    // Overwritten on each pass and kept outside the loop, so the counter shows the last pass's
    // page count, not a sum.
    qsizetype pages = 0;
    for (auto _ : state) {
        // Made inside the loop, so its construction is part of the measured time; the text, style
        // and column above are not.
        const TextPaginator paginator(style, column.pageArea.width(), column.pageArea.height());
        const TextPaginator::Result result = paginator.paginate(text, kChars / 2);
        pages = result.pages.size();
        benchmark::DoNotOptimize(result.currentIndex);
    }
    state.counters["characters"] = kChars;
    state.counters["pages"] = double(pages);
    // The 252 x 506 is written out by hand: a change to the width, the style or the title can make
    // it untrue.
    state.SetLabel(paragraphs ? "50,000 characters in paragraphs of 100, page area 252 x 506"
                              : "50,000 characters in one paragraph, page area 252 x 506");
}

void BM_PaginateParagraphs(benchmark::State& state) { paginate(state, true); }
void BM_PaginateOneParagraph(benchmark::State& state) { paginate(state, false); }

BENCHMARK(BM_PaginateParagraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginateOneParagraph)->Unit(benchmark::kMillisecond);

} // namespace
