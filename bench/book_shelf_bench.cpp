// The shelf's top level of 200 books and categories whose books have 1 MB JPEG covers: loading
// the level with its counts, filling the grid's model and the grid's first paint (covers still
// placeholders, as they decode after it), and then the decode of the covers at card size.
#include "app/database/db_manager/write_book_dao.h"
#include "app/pages/my_book/book_card_grid.h"
#include "app/pages/my_book/book_cover_cache.h"
#include "bench/bench_store.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 200;
// Records whose index divides by 10 become categories: 0, 10, up to 190, so 20 categories and 180
// books with covers.
constexpr int kCategoryEvery = 10;

// A noisy picture that JPEG cannot squeeze, saved until it is about 1 MB.
QByteArray oneMegabyteJpeg()
{
    QImage image(1400, 1800, QImage::Format_RGB32);
    // The fixed seed gives the same noise, and so the same JPEG input, on every run.
    QRandomGenerator rng(5);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(int(rng.bounded(256)), (x + y) % 256, int(rng.bounded(256)));
    }
    QByteArray bytes;
    // Quality climbs from 60 in steps of 5 and stops at the first result of 1,000,000 bytes or
    // more. If even 95 stays below that, its smaller result is returned.
    for (int quality = 60; quality <= 95; quality += 5) {
        // Each attempt writes into the same array from its start, so bytes of an earlier attempt
        // could otherwise remain behind a shorter one.
        bytes.clear();
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPG", quality))
            std::abort();
        if (bytes.size() >= 1'000'000)
            break;
    }
    return bytes;
}

struct ShelfFixture {
    ShelfFixture()
    {
        // The trailing slash matters, because file names are appended to this string directly.
        coverFolder = store.dir.filePath(QStringLiteral("cover/"));
        QDir().mkpath(coverFolder);
        const QByteArray jpeg = oneMegabyteJpeg();
        for (int i = 0; i < kRecords; ++i) {
            if (i % kCategoryEvery == 0) {
                must(WriteBookDao::addBookType(QStringLiteral("分类%1").arg(i), 0));
                continue;
            }
            const qint64 id = must(WriteBookDao::importBook(QStringLiteral("一本书的名字%1").arg(i), 0));
            const QString name = QStringLiteral("%1.jpg").arg(i);
            QFile file(coverFolder + name);
            if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
                std::abort();
            // The import takes no cover, so the record is read back, given its picture and stored
            // again. Only the bare file name goes in; the folder reaches the model separately
            // through setRecords.
            WriteBookBox book = must(WriteBookDao::getBookById(id)).value();
            book.picUrl = name;
            must(WriteBookDao::update(&book));
        }
        jpegBytes = jpeg.size();
    }

    BenchStore store;
    QString coverFolder;
    qint64 jpegBytes = 0;
};

void BM_ShelfLevelLoadModelAndFirstPaint(benchmark::State& state)
{
    ShelfFixture shelf;
    QImage target(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new cache in each iteration keeps covers from an earlier pass out of the first paint.
        // The grid is declared after the model and the cache it points to, so it is destroyed
        // before them.
        BookCoverCache covers(QSize(BookCardDelegate::kCardWidth, BookCardDelegate::kCoverHeight));
        BookGridModel model;
        BookCardGrid grid(&model, &covers);
        grid.resize(target.size());
        const QList<WriteBookBox> level = must(WriteBookDao::search(QString(), 0));
        model.setRecords(level, shelf.coverFolder);
        grid.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.counters["records"] = kRecords;
    state.counters["cover_bytes"] = double(shelf.jpegBytes);
}

void BM_ShelfCoverDecodeAtCardSize(benchmark::State& state)
{
    ShelfFixture shelf;
    // The level and its model are prepared once, outside the timed loop, which leaves only the
    // cover work to measure.
    const QList<WriteBookBox> level = must(WriteBookDao::search(QString(), 0));
    BookGridModel model;
    model.setRecords(level, shelf.coverFolder);
    for (auto _ : state) {
        BookCoverCache covers(QSize(BookCardDelegate::kCardWidth, BookCardDelegate::kCoverHeight));
        // Every row's cover is requested first, then the pending ones are decoded in a single
        // call. The cache starts empty each time, so no iteration profits from the one before.
        for (int row = 0; row < model.rowCount(); ++row)
            benchmark::DoNotOptimize(covers.cover(model.coverPathAt(row)));
        covers.decodePending();
    }
    // 200 - 200 / 10 = 180, as categories were given no picture.
    state.counters["covers"] = double(kRecords - kRecords / kCategoryEvery);
    state.counters["cover_bytes"] = double(shelf.jpegBytes);
}

} // namespace

BENCHMARK(BM_ShelfLevelLoadModelAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelfCoverDecodeAtCardSize)->Unit(benchmark::kMillisecond)->Iterations(2);
