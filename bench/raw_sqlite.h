#pragma once
// What the benchmarks' raw SQLite floors share: a call that must succeed, and rows read from one
// file's table and written again into another's.
#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <variant>
#include <vector>

namespace raw_sqlite {

// A floor that cannot run has no figure: stop with SQLite's reason.
inline void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite (%s): %s\n", what, db ? sqlite3_errmsg(db) : "?");
        std::abort();
    }
}

using Value = std::variant<std::monostate, sqlite3_int64, double, QByteArray>;
using Row = std::vector<Value>;

// Every row the statement gives, each column as stored; the statement is finalized.
inline std::vector<Row> readRows(sqlite3_stmt* rows)
{
    std::vector<Row> out;
    const int columns = sqlite3_column_count(rows);
    while (sqlite3_step(rows) == SQLITE_ROW) {
        Row row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(rows, c)) {
            case SQLITE_INTEGER: row.emplace_back(sqlite3_column_int64(rows, c)); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(rows, c)); break;
            case SQLITE_NULL: row.emplace_back(std::monostate()); break;
            default:
                row.emplace_back(QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(rows, c)),
                                            sqlite3_column_bytes(rows, c)));
            }
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(rows);
    return out;
}

// Binds the row's values to the statement's parameters 1, 2, …; texts are bound in place.
inline void bindRow(sqlite3_stmt* statement, const Row& row)
{
    for (size_t c = 0; c < row.size(); ++c) {
        const int at = int(c) + 1;
        const Value& v = row[c];
        if (const auto* i = std::get_if<sqlite3_int64>(&v))
            sqlite3_bind_int64(statement, at, *i);
        else if (const auto* d = std::get_if<double>(&v))
            sqlite3_bind_double(statement, at, *d);
        else if (const auto* t = std::get_if<QByteArray>(&v))
            sqlite3_bind_text(statement, at, t->constData(), int(t->size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(statement, at);
    }
}

// Writes the rows into the table with one prepared statement: `verb` is "INSERT" or "INSERT OR
// REPLACE". The caller holds the transaction.
inline void insertRows(sqlite3* db, const char* verb, const QByteArray& table, int columns, const std::vector<Row>& rows)
{
    QByteArray sql = QByteArray(verb) + " INTO \"" + table + "\" VALUES (?";
    for (int c = 1; c < columns; ++c)
        sql += ",?";
    sql += ")";
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr), db, "insert");
    for (const Row& row : rows) {
        bindRow(insert, row);
        check(sqlite3_step(insert), db, "step");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

} // namespace raw_sqlite
