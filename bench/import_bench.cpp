// Importing a long book from a GBK text file: about 20 MB in about 3,000 chapters, generated here,
// into a fresh store each time, through the shelf's import flow: reading, decoding, normalising and
// cutting on a worker thread, then counting and storing in one transaction on this (the UI) thread.
//
// The floor, measured in the same run and the same iterations: the very rows the import wrote
// (book, volume, chapters, day record) inserted with raw SQLite into the same tables and indexes of
// a fresh file, WAL and synchronous=FULL as the store, in one transaction. The import's figure is
// reported with the floor's and their ratio.
#include "app/database/db_manager/write_book_dao.h"
#include "app/database/db_manager/write_chapter_dao.h"
#include "app/pages/my_book/book_import_flow.h"
#include "app/utils/import_util.h"
#include "bench/bench_store.h"
#include "bench/raw_sqlite.h"
#include "tests/support/gbk_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace {

constexpr int kChapters = 3000;
constexpr qint64 kTargetBytes = 20 * 1000 * 1000;

// A GBK book of kChapters chapters, each with indented paragraphs of ordinary prose and a little
// Latin text, padded so the whole file is about kTargetBytes.
QByteArray generateGbkBook()
{
    static const QString sentence = QStringLiteral("夜色深沉，城外的风吹过旧城墙，少年握紧了手中的剑，低声说了一句OK。");
    const qint64 perChapter = kTargetBytes / kChapters;
    QString text = QStringLiteral("书名：长夜\n作者：某人\n\n");
    for (int c = 1; c <= kChapters; ++c) {
        text += QStringLiteral("第%1章 风起%2\n").arg(c).arg(c % 7);
        qint64 bytes = 0;  // GBK: two bytes per Chinese character, one per ASCII character
        while (bytes < perChapter) {
            QString paragraph = QStringLiteral("\u3000\u3000");
            for (int s = 0; s < 4; ++s)
                paragraph += sentence;
            paragraph += u'\n';
            for (QChar ch : paragraph)
                bytes += ch.unicode() < 128 ? 1 : 2;
            text += paragraph;
        }
        text += u'\n';
    }
    return toGbk(text);
}

struct BookFile {
    BookFile()
    {
        const QByteArray bytes = generateGbkBook();
        size = bytes.size();
        QFile file(dir.filePath(QStringLiteral("长夜.txt")));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
        path = file.fileName();
    }
    QTemporaryDir dir;
    QString path;
    qint64 size = 0;
};

using raw_sqlite::check;

// The schema and the rows one import writes into a fresh store, read back from the store's file.
struct ImportedRows {
    struct Table {
        QByteArray name;
        int columns = 0;
        std::vector<raw_sqlite::Row> rows;
    };
    std::vector<QByteArray> schema;  // CREATE TABLE and CREATE INDEX statements
    std::vector<Table> tables;
    qint64 rowCount = 0;

    explicit ImportedRows(const QString& bookPath)
    {
        BenchStore bench;
        must(ImportUtil::importTxtBook(bookPath, 0));
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(QFile::encodeName(bench.dir.filePath(QStringLiteral("data.db"))).constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              db, "open");
        sqlite3_stmt* tablesQuery = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                 "AND name NOT LIKE 'objectstore%'",
                                 -1, &tablesQuery, nullptr),
              db, "tables");
        std::vector<QByteArray> names;
        while (sqlite3_step(tablesQuery) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tablesQuery, 0)));
        sqlite3_finalize(tablesQuery);
        for (const QByteArray& name : names)
            readTable(db, name);
        sqlite3_close(db);
    }

    void readTable(sqlite3* db, const QByteArray& name)
    {
        Table table{name, 0, {}};
        sqlite3_stmt* rows = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT * FROM \"" + name + "\"", -1, &rows, nullptr), db, "rows");
        table.columns = sqlite3_column_count(rows);
        table.rows = raw_sqlite::readRows(rows);
        if (table.rows.empty())
            return;
        rowCount += qint64(table.rows.size());
        sqlite3_stmt* ddl = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL "
                                     "ORDER BY type = 'index'",
                                 -1, &ddl, nullptr),
              db, "schema");
        sqlite3_bind_text(ddl, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(ddl) == SQLITE_ROW)
            schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(ddl, 0)));
        sqlite3_finalize(ddl);
        tables.push_back(std::move(table));
    }
};

// The floor once: a fresh file with the schema (not timed), then the rows in one transaction (timed).
double rawSqliteFloorSeconds(const ImportedRows& imported)
{
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("floor.db"))).constData(), &db), db, "open");
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db, "wal");
    check(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), db, "sync");
    // The store copies its log into the file on a thread of its own, not in the commit.
    check(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), db, "autocheckpoint");
    for (const QByteArray& statement : imported.schema)
        check(sqlite3_exec(db, statement.constData(), nullptr, nullptr, nullptr), db, "schema");

    const auto start = std::chrono::steady_clock::now();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    for (const ImportedRows::Table& table : imported.tables)
        raw_sqlite::insertRows(db, "INSERT", table.name, table.columns, table.rows);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_close(db);
    return seconds;
}

// The import as the shelf runs it, waiting for its end in the event loop as the UI thread would.
qint64 importThroughTheFlow(const QString& path)
{
    QObject shelf;
    bool ended = false;
    const platform::BackgroundTask task = BookImportFlow::importBookFile(path, 0, &shelf, [&] { ended = true; });
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QList<WriteBookBox> books = must(WriteBookDao::getAllWithPid(0));
    if (books.size() != 1)
        std::abort();
    return books[0].id;
}

void BM_ImportGbkTxtBook(benchmark::State& state)
{
    static const BookFile book;
    static const ImportedRows imported(book.path);
    qint64 chapters = 0;
    double importSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchStore>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const qint64 bookId = importThroughTheFlow(book.path);
        importSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        chapters = must(WriteChapterDao::getAllChapter(bookId)).size();
        bench.reset();
        floorSeconds += rawSqliteFloorSeconds(imported);
        state.ResumeTiming();
    }
    state.counters["import_ms"] = importSeconds * 1000 / double(state.iterations());
    state.counters["floor_ms"] = floorSeconds * 1000 / double(state.iterations());
    state.counters["ratio"] = importSeconds / floorSeconds;
    state.SetBytesProcessed(state.iterations() * book.size);
    state.SetLabel(QStringLiteral("GBK text file of %1 MB (%2 bytes), %3 chapters; floor: raw SQLite, same %4 rows, "
                                  "tables and indexes, WAL + synchronous FULL")
                       .arg(double(book.size) / 1e6, 0, 'f', 1)
                       .arg(book.size)
                       .arg(chapters)
                       .arg(imported.rowCount)
                       .toStdString());
}
BENCHMARK(BM_ImportGbkTxtBook)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
