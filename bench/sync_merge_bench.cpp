// Merge figures on a store in a temporary folder: 20,000 remote records merged into a store that
// holds 20,000 of the same type. Half of the remote records are newer copies of stored rows (each
// replaces one), half are rows this device has never seen (each is added), and the store holds a
// few hundred delete records for the lookups of the new ones.
//
// The chapter merge is also written with its floor, measured in the same run and iterations: the
// very rows the merge wrote (the remote chapters it took and the history versions of the texts
// they replaced), read back once from a merged store, then written with raw SQLite on its own
// connection to a store filled as the merge's was: same file, tables and indexes, WAL and
// synchronous=FULL as the store, one transaction. The merge's figure is reported with the floor's
// and their ratio.
#include "app/database/db_manager/auto_replace_dao.h"
#include "app/database/db_manager/card_dao.h"
#include "app/database/db_manager/fast_edit_words_dao.h"
#include "app/database/db_manager/local_delete_record_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/database/db_manager/write_day_record_dao.h"
#include "bench/bench_store.h"
#include "bench/raw_rows_floor.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kStored = 20000;
constexpr int kRemote = 20000;
constexpr qint64 kFirstId = 1700000000000000;

// Stored rows take ids kFirstId + 0 … kStored-1; the remote list covers the upper half of them
// (newer) and as many new ids above.
qint64 remoteId(int i) { return kFirstId + kStored / 2 + i; }

void addDeleteRecords()
{
    QList<qint64> ids;
    for (int i = 0; i < 300; ++i)
        ids.append(kFirstId + 10 * kStored + i);
    must(LocalDeleteRecordDao::addRecords(ids));
}

QString storeFile(const BenchStore& bench) { return bench.dir.filePath(QStringLiteral("data.db")); }

// Runs one merge per iteration on a fresh store filled by `fill`, timing only the merge. With a
// floor, each iteration then also writes the floor's rows (captured from the first merged store)
// into another store filled the same way, untimed by the benchmark but measured for the counters.
template <class Fill, class Merge>
void runMerge(benchmark::State& state, Fill fill, Merge merge, const char* what, RawRowsFloor* floor = nullptr)
{
    double mergeSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchStore>();
        addDeleteRecords();
        auto remote = fill(*bench);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        must(merge(std::move(remote)));
        mergeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        if (floor && !floor->captured())
            floor->capture(storeFile(*bench));
        bench.reset();
        if (floor) {
            auto again = std::make_unique<BenchStore>();
            addDeleteRecords();
            fill(*again);
            floorSeconds += floor->write(storeFile(*again));
        }
        state.ResumeTiming();
    }
    QString label = QStringLiteral("%1: %2 remote into %3 stored (half newer, half new)")
                        .arg(QLatin1String(what))
                        .arg(kRemote)
                        .arg(kStored);
    if (floor) {
        const double n = double(state.iterations());
        state.counters["merge_ms"] = mergeSeconds * 1000 / n;
        state.counters["floor_ms"] = floorSeconds * 1000 / n;
        state.counters["ratio"] = mergeSeconds / floorSeconds;
        label += QStringLiteral("; floor: raw SQLite, the same %1 rows, tables and indexes, WAL + synchronous FULL")
                     .arg(floor->rowCount());
    }
    state.SetLabel(label.toStdString());
    state.counters["records/s"] = benchmark::Counter(double(kRemote), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SyncById(benchmark::State& state)
{
    runMerge(
        state,
        [](BenchStore&) {
            auto card = [](qint64 id, qint64 updateTime) {
                CardBox c;
                c.id = id;
                c.name = QStringLiteral("人物%1").arg(id % 100000);
                c.bookId = 1;
                c.typeId = 2;
                c.createTime = 1;
                c.updateTime = updateTime;
                c.remark = QStringLiteral("一段不长的备注，写着这个人物的来历与性格。");
                return c;
            };
            QList<CardBox> local;
            for (int i = 0; i < kStored; ++i)
                local.append(card(kFirstId + i, 10));
            must(dao::box<CardBox>().putMany(local));
            QList<CardBox> remote;
            for (int i = 0; i < kRemote; ++i)
                remote.append(card(remoteId(i), 20));
            return remote;
        },
        [](QList<CardBox> remote) { return CardDao::syncAll(std::move(remote)); }, "cards by id");
}
BENCHMARK(BM_SyncById)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SyncChapters(benchmark::State& state)
{
    constexpr int kChars = 3000;
    RawRowsFloor floor({{"WriteChapterBox", QByteArray("\"id\" >= ") + QByteArray::number(remoteId(0))},
                           {"WriteChapterHistoryBox", {}}});
    runMerge(
        state,
        [](BenchStore&) {
            static const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，少年握紧了手中的剑。");
            QString text;
            while (text.size() < kChars)
                text += sentence;
            auto chapter = [&](qint64 id, qint64 version, qint64 updateTime, const QString& body) {
                WriteChapterBox c;
                c.id = id;
                c.bookId = 1;
                c.juanId = 2;
                c.name = QStringLiteral("第%1章").arg(id - kFirstId + 1);
                c.content = body;
                c.createTime = 1;
                c.updateTime = updateTime;
                c.version = version;
                c.lastEditedBy = QStringLiteral("Android");
                return c;
            };
            QList<WriteChapterBox> local;
            for (int i = 0; i < kStored; ++i)
                local.append(chapter(kFirstId + i, 3, 10, text));
            must(dao::box<WriteChapterBox>().putMany(local));
            QList<WriteChapterBox> remote;
            for (int i = 0; i < kRemote; ++i)
                remote.append(chapter(remoteId(i), 4, 20, QStringLiteral("改：") + text));
            return remote;
        },
        [](QList<WriteChapterBox> remote) { return WriteChapterDao::syncAll(std::move(remote)); },
        "chapters of about 3,000 characters (each replaced one kept as history)", &floor);
}
BENCHMARK(BM_SyncChapters)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SyncDayRecords(benchmark::State& state)
{
    runMerge(
        state,
        [](BenchStore&) {
            const QDate first(1960, 1, 1);
            auto day = [&](qint64 id, int dayOffset, qint64 updateTime) {
                WriteDayRecordBox d;
                d.id = id;
                d.date = first.addDays(dayOffset).toString(QStringLiteral("yyyy-MM-dd"));
                d.createTime = 1;
                d.updateTime = updateTime;
                d.writeCharCount = 1000 + dayOffset;
                return d;
            };
            QList<WriteDayRecordBox> local;
            for (int i = 0; i < kStored; ++i)
                local.append(day(kFirstId + i, i, 10));
            must(dao::box<WriteDayRecordBox>().putMany(local));
            QList<WriteDayRecordBox> remote;
            for (int i = 0; i < kRemote; ++i)
                remote.append(day(remoteId(i), kStored / 2 + i, 20));
            return remote;
        },
        [](QList<WriteDayRecordBox> remote) { return WriteDayRecordDao::syncAll(std::move(remote)); },
        "day records by date");
}
BENCHMARK(BM_SyncDayRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SyncPhrases(benchmark::State& state)
{
    runMerge(
        state,
        [](BenchStore&) {
            // Remote rows of stored values come under other ids (made on the other device).
            auto phrase = [](qint64 id, int valueNo, qint64 updateTime) {
                FastEditWordsBox p;
                p.id = id;
                p.title = QStringLiteral("短语%1").arg(valueNo);
                p.value = QStringLiteral("常用的一句话之%1").arg(valueNo);
                p.createTime = 1;
                p.updateTime = updateTime;
                return p;
            };
            QList<FastEditWordsBox> local;
            for (int i = 0; i < kStored; ++i)
                local.append(phrase(kFirstId + i, i, 10));
            must(dao::box<FastEditWordsBox>().putMany(local));
            QList<FastEditWordsBox> remote;
            for (int i = 0; i < kRemote; ++i)
                remote.append(phrase(kFirstId + 5 * kStored + i, kStored / 2 + i, 20));
            return remote;
        },
        [](QList<FastEditWordsBox> remote) { return FastEditWordsDao::syncAll(std::move(remote)); },
        "phrases by value, then de-duplication");
}
BENCHMARK(BM_SyncPhrases)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SyncAutoReplace(benchmark::State& state)
{
    runMerge(
        state,
        [](BenchStore&) {
            auto rule = [](qint64 id, int textNo, qint64 createTime, qint64 updateTime) {
                AutoReplaceBox r;
                r.id = id;
                r.contentA = QStringLiteral("缩写%1").arg(textNo);
                r.contentB = QStringLiteral("完整的写法%1").arg(textNo);
                r.createTime = createTime;
                r.updateTime = updateTime;
                return r;
            };
            QList<AutoReplaceBox> local;
            for (int i = 0; i < kStored; ++i)
                local.append(rule(kFirstId + i, i, 1, 10));
            must(dao::box<AutoReplaceBox>().putMany(local));
            // The new half repeats the texts of the stored lower half: each sends one old rule to the bin.
            QList<AutoReplaceBox> remote;
            for (int i = 0; i < kRemote; ++i)
                remote.append(rule(remoteId(i), i < kRemote / 2 ? kStored / 2 + i : i - kRemote / 2, 5, 20));
            return remote;
        },
        [](QList<AutoReplaceBox> remote) { return AutoReplaceDao::syncAll(std::move(remote)); },
        "auto-replace rules by id, then older duplicates to the recycle bin");
}
BENCHMARK(BM_SyncAutoReplace)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
