// Typesetting a whole long book at once: every chapter's text is rewritten in one transaction, and
// the edit stamp goes to a real preferences file in a temporary folder, as in the program (a stamp
// rewrites that file). The figure is printed with the book's size and the stamps one run wrote.
#include "app/utils/book_reformat_util.h"
#include "app/utils/tools_util.h"
#include "bench/bench_store.h"
#include "bench/long_book.h"
#include "lumenkit/config/rv_global.h"

#include <benchmark/benchmark.h>

namespace {

// The test context, with the program's own stamp behind it.
struct FileStampContext : FakeDataAccessContext {
    void updateEditTime() override
    {
        FakeDataAccessContext::updateEditTime();
        Tools::updateEditTime();
    }
};

// About 3,000 characters in short paragraphs without indent, so that each run has work to do.
QString looseParagraphs(int seed)
{
    return chapterText(seed).replace(QStringLiteral("。"), QStringLiteral("。\n"));
}

void BM_ReformatWholeBook(benchmark::State& state)
{
    BenchStore bench;
    QTemporaryDir prefs;
    RvGlobal::reset();
    must(RvGlobal::init(prefs.path()));
    FileStampContext context;
    const qint64 bookId = fillBook(bench, 30, 100, false, looseParagraphs);
    int emptyLines = 0;
    int stamps = 0;
    qsizetype chapters = 0;
    for (auto _ : state) {
        // Alternating the blank lines rewrites every chapter in every run.
        WriteFormatUtil::Options options;
        options.emptyLines = emptyLines;
        emptyLines = 1 - emptyLines;
        const int before = context.editStamps;
        const QList<qint64> changed = must(BookReformatUtil::reformatBook(bookId, options));
        stamps = context.editStamps - before;
        chapters = changed.size();
        benchmark::DoNotOptimize(changed);
    }
    RvGlobal::reset();
    state.SetLabel("3,000 chapters (~9M characters) in 30 volumes, each typeset anew per run; "
                   "stamps written to a preferences file");
    state.counters["chapters"] = double(chapters);
    state.counters["stamps"] = double(stamps);
}
BENCHMARK(BM_ReformatWholeBook)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
