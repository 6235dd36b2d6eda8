// The global search over 200 books of 30 chapters of about 3,333 characters (20 million characters
// in all): a frequent word (in every chapter), a rare one (in 5 chapters) and a missing one. Each
// run is timed to its end, to its first chapter hits, and by its longest turn of the event loop
// (a slice and whatever else that turn ran). Then the whole-book replacement's store part over
// 3,000 chapters of 3,500 characters, the word in each: one transaction, one write per chapter.
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "app/pages/my_book/global_search/global_search_controller.h"
#include "bench/bench_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Generates prose with planted search words, then drives the search controller and the chapter
// store over it and reports times and counts. library() fills its store on the first call, and the
// three searches share it. They differ in the word alone and run through runSearch(), which turns
// the event loop itself until the controller is done. The replacement benchmark rewrites its
// texts, so each of its iterations fills a store of its own.
constexpr int kBooks = 200;
constexpr int kChaptersPerBook = 30;
constexpr int kChars = 3333;

// Returns exactly `chars` characters: whole sentences are added until the length is reached, then
// the surplus is cut. With a one-digit seed and 3,333 characters, a 6-character opening and 134
// sentences of 25 make 3,356, cut to 3,333. The reserve covers this overshoot, which stays below
// one sentence.
QString prose(int seed, int chars)
{
    // 城墙 and 少年 stand in this sentence, which is why the frequent search and the replacement find
    // them in each chapter; a new wording must keep both.
    static const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，少年握紧了手中的剑。");
    QString text = QStringLiteral("\u3000\u3000第%1段。").arg(seed);
    text.reserve(chars + sentence.size());
    while (text.size() < chars)
        text += sentence;
    text.truncate(chars);
    return text;
}

// The 200 books, stored once for every benchmark of the run.
BenchStore& library()
{
    // The initialiser runs on the first call only. The store is never deleted, so the returned
    // reference stays valid until the process ends.
    static BenchStore* store = [] {
        auto* bench = new BenchStore;
        qint64 total = 0;
        for (int b = 0; b < kBooks; ++b) {
            const qint64 bookId = must(WriteBookDao::importBook(QStringLiteral("书%1").arg(b), 0));
            const qint64 juanId = must(WriteJuanDao::addJuan(bookId, QStringLiteral("第1卷")));
            QList<WriteChapterBox> chapters;
            // One block of consecutive ids covers the book; the loop takes first to first + 29.
            const qint64 first = bench->context.nanoTimeBlock(kChaptersPerBook);
            for (int c = 0; c < kChaptersPerBook; ++c) {
                WriteChapterBox chapter;
                chapter.id = first + c;
                chapter.bookId = bookId;
                chapter.juanId = juanId;
                chapter.name = QStringLiteral("第%1章").arg(c + 1);
                chapter.content = prose(b * kChaptersPerBook + c, kChars);
                // True for books 0, 40, 80, 120 and 160, in their eighth chapter: 5 chapters, each
                // 3 characters longer than the others.
                if (b % 40 == 0 && c == 7)
                    chapter.content.insert(100, QStringLiteral("玄铁令"));
                chapter.sortIndex = c;
                chapter.createTime = bench->context.currentTimeMillis();
                // Counted before the append below, which moves the chapter and its text away.
                total += chapter.content.size();
                chapters.append(std::move(chapter));
            }
            must(WriteChapterDao::putAll(std::move(chapters)));
        }
        std::printf("library: %d books, %d chapters, %lld characters\n", kBooks, kBooks * kChaptersPerBook,
                    static_cast<long long>(total));
        return bench;
    }();
    return *store;
}

void runSearch(benchmark::State& st, const QString& word)
{
    // Fills the store before the timed loop, so the first search benchmark does not carry that
    // cost.
    library();
    GlobalSearchController controller(0, {});
    controller.start();
    double longestTurn = 0;
    // -1 means no chapter hit so far, and is what a word without hits reports.
    double firstHits = -1;
    qsizetype hits = 0;
    for (auto _ : st) {
        QElapsedTimer whole;
        whole.start();
        controller.searchFor(word);
        // Hits already present when searchFor() returns count as found by then; otherwise the loop
        // below notes the time after the first turn that shows some.
        firstHits = controller.state.chapters.isEmpty() ? -1 : whole.nsecsElapsed() / 1e6;
        while (controller.isSearching()) {
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents();
            // The maximum runs over all iterations, while first_hits_ms and hits hold the values
            // of the last one.
            longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
            if (firstHits < 0 && !controller.state.chapters.isEmpty())
                firstHits = whole.nsecsElapsed() / 1e6;
        }
        hits = controller.state.chapters.size();
    }
    st.counters["hits"] = double(hits);
    st.counters["first_hits_ms"] = firstHits;
    st.counters["longest_turn_ms"] = longestTurn;
    // The nominal size, 19,998,000; the 15 characters of the planted rare word are left out.
    st.counters["characters"] = double(kBooks) * kChaptersPerBook * kChars;
}

void BM_GlobalSearchFrequentWord(benchmark::State& st) { runSearch(st, QStringLiteral("城墙")); }
void BM_GlobalSearchRareWord(benchmark::State& st) { runSearch(st, QStringLiteral("玄铁令")); }
void BM_GlobalSearchMissingWord(benchmark::State& st) { runSearch(st, QStringLiteral("不存在的词")); }

void BM_ReplaceInWholeBook3000(benchmark::State& st)
{
    constexpr int kChapters = 3000;
    for (auto _ : st) {
        st.PauseTiming();
        // A fresh store each time: after one replacement 少年 is gone from the texts, and a second
        // run would find nothing to change.
        BenchStore bench;
        const qint64 bookId = must(WriteBookDao::importBook(QStringLiteral("长篇"), 0));
        const qint64 juanId = must(WriteJuanDao::addJuan(bookId, QStringLiteral("第1卷")));
        QList<WriteChapterBox> chapters;
        QList<qint64> ids;
        const qint64 first = bench.context.nanoTimeBlock(kChapters);
        for (int c = 0; c < kChapters; ++c) {
            WriteChapterBox chapter;
            chapter.id = first + c;
            chapter.bookId = bookId;
            chapter.juanId = juanId;
            chapter.name = QStringLiteral("第%1章").arg(c + 1);
            chapter.content = prose(c, 3500);
            chapter.sortIndex = c;
            ids.append(chapter.id);
            chapters.append(std::move(chapter));
        }
        must(WriteChapterDao::putAll(std::move(chapters)));
        // The counter keeps running, so the difference taken after the call gives the stamps of
        // the replacement alone.
        const int stampsBefore = bench.context.editStamps;
        st.ResumeTiming();
        const QList<WriteChapterBox> changed = must(WriteChapterDao::replaceInTexts(ids, QStringLiteral("少年"), QStringLiteral("青年")));
        st.PauseTiming();
        st.counters["chapters"] = kChapters;
        st.counters["changed"] = double(changed.size());
        st.counters["edit_stamps"] = bench.context.editStamps - stampsBefore;
        st.ResumeTiming();
    }
}

} // namespace

// The iteration count is fixed here and below; otherwise the library would choose it from the
// measured time, which leaves out the paused refilling of the store.
BENCHMARK(BM_GlobalSearchFrequentWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlobalSearchRareWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlobalSearchMissingWord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceInWholeBook3000)->Unit(benchmark::kMillisecond)->Iterations(2);
