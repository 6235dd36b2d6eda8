// The object store under a novelist's load: 100,000 chapters of 3,000 Chinese characters each,
// put in batches (one transaction per batch), then a book's chapters queried in order and counted.
// Each case reports records per second as "records/s" with its input size in the name.
#include "app/database/tables/write_chapter_box.h"
#include "app/objectbox_model.h"
#include "platform/objectstore/box.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Generates chapters from an index alone, so each run stores the same data, and times writing and
// reading them. putAll groups the records into putMany calls. The write case opens a fresh store
// for each pass, while the two reading cases share filledStore, which the first caller fills
// before its timed loop starts.
constexpr qint64 kChapters = 100000;
constexpr qint64 kBooks = 100; // so one book holds 1,000 chapters
constexpr int kCharacters = 3000;

// Steps through the pool by 7 from an offset set by the seed. 7 shares no factor with the pool's
// 48 characters, so all 48 appear before the text repeats. Seed 1 starts at 31, then takes 38, 45
// and 52 % 48 = 4.
QString chapterText(qint64 seed)
{
    static const QString pool =
        QStringLiteral("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈");
    QString text;
    text.reserve(kCharacters);
    for (int i = 0; i < kCharacters; ++i)
        text.append(pool.at(int((seed * 31 + i * 7) % pool.size())));
    return text;
}

// Deals chapters out to the books in turn, so a book's chapters lie 100 ids apart: n = 250 gives
// bookId 51, juanId 5, sortIndex 2 and the name 第3章.
WriteChapterBox chapter(qint64 n, const QString& text)
{
    return WriteChapterBox{.id = 1'700'000'000'000'000 + n,
                           .createTime = 1'700'000'000'000 + n,
                           .bookId = n % kBooks + 1,
                           .juanId = n % 7,
                           .charCount = kCharacters,
                           .textCount = kCharacters,
                           .name = QStringLiteral("第%1章").arg(n / kBooks + 1),
                           .content = text,
                           .sortIndex = n / kBooks};
}

std::unique_ptr<platform::objectstore::Store> openIn(const QTemporaryDir& dir)
{
    auto opened = openStore(dir.path());
    if (!opened.ok())
        qFatal("cannot open the store: %s", qPrintable(opened.error()));
    return std::move(opened).value();
}

void putAll(platform::objectstore::Store& store, qint64 batch)
{
    // Sixteen texts serve all records. QString shares its data on copy, so a pending batch does
    // not hold 3,000 characters of its own per chapter.
    QList<QString> texts;
    for (int i = 0; i < 16; ++i)
        texts << chapterText(i);
    auto box = store.box<WriteChapterBox>();
    QList<WriteChapterBox> pending;
    pending.reserve(batch);
    for (qint64 n = 0; n < kChapters; ++n) {
        pending.append(chapter(n, texts[n % texts.size()]));
        // The second condition stores a last batch that is not full.
        if (pending.size() == batch || n + 1 == kChapters) {
            if (!box.putMany(pending).ok())
                qFatal("put failed");
            pending.clear();
        }
    }
}

// One store filled once and shared by the reading cases.
platform::objectstore::Store& filledStore()
{
    // Declared before the store, so at exit it is destroyed after it and the folder outlives the
    // open store.
    static QTemporaryDir dir;
    static std::unique_ptr<platform::objectstore::Store> store = [] {
        auto s = openIn(dir);
        putAll(*s, 1000);
        return s;
    }();
    return *store;
}

void BM_PutChaptersInBatches(benchmark::State& state)
{
    const qint64 batch = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto store = openIn(dir);
        state.ResumeTiming();
        putAll(*store, batch);
        state.PauseTiming();
        // Closed while the clock is paused, and before dir goes out of scope and removes the
        // folder.
        store.reset();
        state.ResumeTiming();
    }
    state.counters["records/s"] = benchmark::Counter(double(kChapters), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PutChaptersInBatches)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_QueryBookChaptersOrdered(benchmark::State& state)
{
    auto box = filledStore().box<WriteChapterBox>();
    qint64 found = 0;
    qint64 book = 1;
    for (auto _ : state) {
        auto chapters = box.query(WriteChapterBox_::bookId.equals(book) && WriteChapterBox_::isDelete.equals(false))
                            .order(WriteChapterBox_::sortIndex)
                            .find();
        found = chapters.ok() ? chapters->size() : 0;
        benchmark::DoNotOptimize(found);
        // Goes round the books: 1 to 100, then 100 % 100 + 1 = 1 again.
        book = book % kBooks + 1;
    }
    state.counters["chapters"] = double(found);
    // The last pass's count stands for every pass, which holds because each book has 1,000
    // chapters.
    state.counters["records/s"] = benchmark::Counter(double(found), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QueryBookChaptersOrdered)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountBookChapters(benchmark::State& state)
{
    auto box = filledStore().box<WriteChapterBox>();
    qint64 counted = 0;
    qint64 book = 1;
    for (auto _ : state) {
        counted = box.query(WriteChapterBox_::bookId.equals(book)).count().valueOr(0);
        benchmark::DoNotOptimize(counted);
        book = book % kBooks + 1;
    }
    state.counters["chapters"] = double(counted);
    state.counters["records/s"] = benchmark::Counter(double(counted), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CountBookChapters)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
