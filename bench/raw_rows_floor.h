#pragma once
// The floor of an operation that writes rows: the rows it wrote, read back once from the store's
// file after it ran, then written again with raw SQLite on its own connection into another store's
// file (same tables and indexes), with the store's WAL journal and synchronous=FULL, in one
// transaction.
#include "bench/raw_sqlite.h"

#include <QFile>
#include <QString>
#include <chrono>

class RawRowsFloor {
public:
    struct Source {
        QByteArray table;
        QByteArray where; // the rows the operation wrote; empty: the whole table
    };
    explicit RawRowsFloor(std::vector<Source> sources) : _sources(std::move(sources)) {}

    bool captured() const { return !_tables.empty(); }
    qint64 rowCount() const { return _rowCount; }

    void capture(const QString& file)
    {
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
        for (const Source& source : _sources) {
            Table table{source.table, 0, {}};
            sqlite3_stmt* rows = nullptr;
            QByteArray sql = "SELECT * FROM \"" + source.table + "\"";
            if (!source.where.isEmpty())
                sql += " WHERE " + source.where;
            check(sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr), db, "rows");
            table.columns = sqlite3_column_count(rows);
            table.rows = raw_sqlite::readRows(rows);
            _rowCount += qint64(table.rows.size());
            _tables.push_back(std::move(table));
        }
        sqlite3_close(db);
    }

    // Writes the captured rows in one transaction, as the store does (replacing rows of the same
    // id), and returns the seconds it took, commit included.
    double write(const QString& file) const
    {
        sqlite3* db = nullptr;
        check(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
        check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db, "wal");
        check(sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), db, "sync");
        // The store copies its log into the file on a thread of its own, not in the commit.
        check(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), db, "autocheckpoint");
        const auto start = std::chrono::steady_clock::now();
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
        for (const Table& table : _tables)
            raw_sqlite::insertRows(db, "INSERT OR REPLACE", table.name, table.columns, table.rows);
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sqlite3_close(db);
        return seconds;
    }

private:
    static void check(int rc, sqlite3* db, const char* what) { raw_sqlite::check(rc, db, what); }

    struct Table {
        QByteArray name;
        int columns = 0;
        std::vector<raw_sqlite::Row> rows;
    };
    std::vector<Source> _sources;
    std::vector<Table> _tables;
    qint64 _rowCount = 0;
};
