#pragma once
// The floor of an operation that writes rows: the rows it wrote, read back once from the store's
// file after it ran, then written again with raw SQLite on its own connection into another store's
// file (same tables and indexes), with the store's WAL journal and synchronous=FULL, in one
// transaction.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <variant>
#include <vector>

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
            while (sqlite3_step(rows) == SQLITE_ROW) {
                std::vector<Value> row;
                for (int c = 0; c < table.columns; ++c) {
                    switch (sqlite3_column_type(rows, c)) {
                    case SQLITE_INTEGER: row.emplace_back(sqlite3_column_int64(rows, c)); break;
                    case SQLITE_NULL: row.emplace_back(std::monostate()); break;
                    default:
                        row.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(rows, c)),
                                                    sqlite3_column_bytes(rows, c)));
                    }
                }
                table.rows.push_back(std::move(row));
            }
            sqlite3_finalize(rows);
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
        const auto start = std::chrono::steady_clock::now();
        check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
        for (const Table& table : _tables) {
            QByteArray sql = "INSERT OR REPLACE INTO \"" + table.name + "\" VALUES (?";
            for (int c = 1; c < table.columns; ++c)
                sql += ",?";
            sql += ")";
            sqlite3_stmt* insert = nullptr;
            check(sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr), db, "insert");
            for (const auto& row : table.rows) {
                for (int c = 0; c < table.columns; ++c) {
                    const Value& v = row[size_t(c)];
                    if (const auto* i = std::get_if<sqlite3_int64>(&v))
                        sqlite3_bind_int64(insert, c + 1, *i);
                    else if (const auto* t = std::get_if<QByteArray>(&v))
                        sqlite3_bind_text(insert, c + 1, t->constData(), int(t->size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(insert, c + 1);
                }
                check(sqlite3_step(insert), db, "step");
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sqlite3_close(db);
        return seconds;
    }

private:
    static void check(int rc, sqlite3* db, const char* what)
    {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
            std::fprintf(stderr, "sqlite (%s): %s\n", what, db ? sqlite3_errmsg(db) : "?");
            std::abort();
        }
    }

    using Value = std::variant<std::monostate, sqlite3_int64, QByteArray>;
    struct Table {
        QByteArray name;
        int columns = 0;
        std::vector<std::vector<Value>> rows;
    };
    std::vector<Source> _sources;
    std::vector<Table> _tables;
    qint64 _rowCount = 0;
};
