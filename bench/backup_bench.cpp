// Backup figures for a long book: 3,000 chapters of varied Chinese prose, 20 million characters in
// all. BM_BackupWriteAndRead writes the archive (document built from the store, packed) and reads
// it back whole (every entry unpacked, so libzip checks each CRC, and the document parsed);
// BM_ImportIntoFreshStore merges that archive into an empty store.
#include "app/network/entity/backup_entity.h"
#include "app/utils/backup/backup_import.h"
#include "app/utils/backup_util.h"
#include "app/utils/write_sp_util.h"
#include "bench/long_book.h"
#include "lumenkit/config/rv_global.h"
#include "platform/archive/zip_archive.h"
#include "tests/support/scoped_env.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVolumes = 10;
constexpr int kPerVolume = 300;
constexpr qint64 kTotalChars = 20000000;
constexpr int kLongChapterChars = int(kTotalChars / (kVolumes * kPerVolume));

// Prose-like text: characters drawn from a few thousand ideographs with punctuation now and then,
// so that it compresses about as well as real writing does.
QString variedText(quint32 seed, int length)
{
    QString text;
    text.reserve(length);
    quint32 x = seed * 2654435761u + 1;
    while (text.size() < length) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const quint32 r = x % 100;
        if (r < 4)
            text += QChar(0xFF0C);  // ，
        else if (r < 6)
            text += QChar(0x3002);  // 。
        else
            text += QChar(0x4E00 + int((x >> 8) % 3500));
    }
    return text;
}

// Preferences, temporary folder and storage folder of the run's own.
struct BackupBenchGround {
    BackupBenchGround() : tmpEnv("TMPDIR", QDir(dir.path()).filePath(QStringLiteral("tmp")).toUtf8())
    {
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        QDir().mkpath(dir.filePath(QStringLiteral("prefs")));
        RvGlobal::reset();
        must(RvGlobal::init(dir.filePath(QStringLiteral("prefs"))));
        must(WriteSpUtil::setSavePath(dir.filePath(QStringLiteral("documents")) + QLatin1Char('/')));
    }
    ~BackupBenchGround() { RvGlobal::reset(); }
    QTemporaryDir dir;
    ScopedEnv tmpEnv;
};

// 3,000 chapters of varied prose, 20 million characters.
void fillLongBook(BenchStore& bench)
{
    auto serial = std::make_shared<quint32>(0);
    fillBook(bench, kVolumes, kPerVolume, true, [serial](int) { return variedText((*serial)++, kLongChapterChars); });
}

void label(benchmark::State& state, qint64 archiveBytes)
{
    state.SetLabel(QStringLiteral("%1 chapters, %2 characters, archive %3 bytes")
                       .arg(kVolumes * kPerVolume)
                       .arg(qint64(kVolumes) * kPerVolume * kLongChapterChars)
                       .arg(archiveBytes)
                       .toStdString());
}

void BM_BackupWriteAndRead(benchmark::State& state)
{
    BackupBenchGround ground;
    BenchStore bench;
    fillLongBook(bench);
    qint64 archiveBytes = 0;
    for (auto _ : state) {
        const QString archive = must(BackupUtil::localBackup());
        const auto entries = must(platform::archive::readZip(archive));
        const auto document = must(BackupEntity::fromJsonText(entries.first().data));
        if (document.chapters->size() != kVolumes * kPerVolume)
            state.SkipWithError("chapters lost on the way");
        state.PauseTiming();
        archiveBytes = QFileInfo(archive).size();
        QFile::remove(archive);  // the next run must not share the name's second
        bench.context.advanceMillis(1000);
        state.ResumeTiming();
    }
    label(state, archiveBytes);
}
BENCHMARK(BM_BackupWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportIntoFreshStore(benchmark::State& state)
{
    BackupBenchGround ground;
    QString archive;
    {
        BenchStore source;
        fillLongBook(source);
        archive = must(BackupUtil::localBackup());
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<BenchStore>();
        state.ResumeTiming();
        must(BackupImport::importArchive(QFileInfo(archive).fileName(), archive).status());
        state.PauseTiming();
        if (must(WriteChapterDao::getAllChapterAndGang()).size() != kVolumes * kPerVolume)
            state.SkipWithError("chapters lost on the way");
        fresh.reset();
        state.ResumeTiming();
    }
    label(state, QFileInfo(archive).size());
}
BENCHMARK(BM_ImportIntoFreshStore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

