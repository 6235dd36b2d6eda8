// Data-access figures on a store in a temporary folder: loading a long book into its chapter
// tree, the recent-edits list over many chapters, and creating a book with its default content.
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_juan_dao.h"
#include "bench/bench_store.h"
#include "bench/long_book.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadBookInTreeOrder(benchmark::State& state)
{
    const int sortType = int(state.range(0));
    BenchStore bench;
    // Set before the book is filled, and left unchanged for every load that follows.
    bench.context.sortType = sortType;
    const qint64 bookId = fillBook(bench, 30, 100, false);
    qint64 chapters = 0;
    for (auto _ : state) {
        const QList<WriteJuanBox> juans = must(WriteJuanDao::getAllByBookId(bookId, false));
        // Reset on each pass so that the counter holds the chapters of one load rather than a
        // total that grows with the iterations. A volume without a chapter list counts as 0.
        chapters = 0;
        for (const WriteJuanBox& juan : juans)
            chapters += juan.chapters ? juan.chapters->size() : 0;
        benchmark::DoNotOptimize(chapters);
    }
    state.SetLabel(QStringLiteral("3,000 chapters (~9M characters) in 30 volumes, sort type %1")
                       .arg(sortType).toStdString());
    state.counters["chapters"] = double(chapters);
}
// The arguments are the two sort types, each measured on a store of its own.
BENCHMARK(BM_LoadBookInTreeOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecentEdits(benchmark::State& state)
{
    BenchStore bench;
    // 100,000 edited chapters of 300 characters keep the store to a manageable size.
    const qint64 bookId = must(WriteBookDao::importBook(QStringLiteral("书"), 0));
    const qint64 juanId = must(WriteJuanDao::addJuan(bookId, QStringLiteral("卷")));
    const QString text = chapterText(0).left(300);
    // Stored in 100 batches of 1,000, so at most 1,000 chapter records are built up here at a
    // time. This filling happens before the timed loop.
    for (int batch = 0; batch < 100; ++batch) {
        QList<WriteChapterBox> chapters;
        // One block of 1,000 ids is reserved per batch and handed out as first + 0 to first + 999,
        // so ids within a batch cannot repeat.
        const qint64 first = bench.context.nanoTimeBlock(1000);
        for (int c = 0; c < 1000; ++c) {
            WriteChapterBox chapter;
            chapter.id = first + c;
            chapter.bookId = bookId;
            chapter.juanId = juanId;
            chapter.name = QStringLiteral("第%1章").arg(batch * 1000 + c + 1);
            // The text is one implicitly shared QString, so this assignment does not copy its 300
            // characters.
            chapter.content = text;
            chapter.sortIndex = batch * 1000 + c;
            chapter.createTime = bench.context.currentTimeMillis();
            // The offset is the chapter's position in the whole book, which spreads the edit times
            // even where the creation times are equal. For batch 2, c = 5 the chapter is named
            // 第2006章, has sort index 2005 and is updated 2,005 after its creation time.
            chapter.updateTime = chapter.createTime + batch * 1000 + c;
            chapters.append(std::move(chapter));
        }
        must(WriteChapterDao::putAll(std::move(chapters)));
    }
    // Argument 0 measures the list without a search text, argument 1 the same list narrowed by a
    // term.
    const QString search = state.range(0) ? QStringLiteral("少年") : QString();
    for (auto _ : state)
        benchmark::DoNotOptimize(must(WriteChapterDao::getRecentEdit(search)));
    state.SetLabel(QStringLiteral("100,000 chapters, search text \"%1\"").arg(search).toStdString());
}
BENCHMARK(BM_RecentEdits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Books are added to one store and not removed, so later iterations work on a fuller store than
// the first ones.
void BM_AddBook(benchmark::State& state)
{
    BenchStore bench;
    int books = 0;
    for (auto _ : state) {
        // Moves the store's clock on before each book; the step is inside the timed part.
        bench.context.advanceMillis(1);
        must(WriteBookDao::addBook(QStringLiteral("新书%1").arg(++books), QStringLiteral("作者"), QString(),
                                   QString(), QString(), 0));
    }
    state.SetLabel(QStringLiteral("a book with 4 outline items, a volume, a chapter and a card type; %1 books made")
                       .arg(books).toStdString());
}
BENCHMARK(BM_AddBook)->Unit(benchmark::kMillisecond);

} // namespace
