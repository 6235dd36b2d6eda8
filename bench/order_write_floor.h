#pragma once
// The floor of a drop that stores a new order of chapters or outline rows: raw SQLite on its own
// connection to the same store file, with the store's journal and sync settings, writing the same
// places in one transaction: every listed row, one UPDATE each, as a drop stores them. And a bare
// QListView of uniform rows over as many texts, the dropped row moved in its model and the view
// painted again. Each returns the seconds it took.
#include "bench/raw_sqlite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QStringListModel>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <sqlite3.h>

class OrderWriteFloor {
public:
    // `bumpVersion`: the written rows also take version + 1 (chapters; outline rows keep theirs).
    OrderWriteFloor(const QString& file, bool bumpVersion)
    {
        check(sqlite3_open_v2(QFile::encodeName(file).constData(), &_db, SQLITE_OPEN_READWRITE, nullptr), "open");
        check(sqlite3_exec(_db, "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), "pragma");
        QByteArray sql = "UPDATE \"WriteChapterBox\" SET \"sortIndex\" = ?1, \"updateTime\" = ?2";
        if (bumpVersion)
            sql += ", \"version\" = \"version\" + 1";
        sql += " WHERE \"id\" = ?3";
        check(sqlite3_prepare_v2(_db, sql.constData(), -1, &_update, nullptr), "prepare");
    }
    ~OrderWriteFloor()
    {
        sqlite3_finalize(_update);
        sqlite3_close(_db);
    }
    OrderWriteFloor(const OrderWriteFloor&) = delete;
    OrderWriteFloor& operator=(const OrderWriteFloor&) = delete;

    // Stores position i as the place of ids[i]; the seconds it took. `written` counts the rows
    // written.
    double store(const QList<qint64>& ids, qint64 now, qint64& written)
    {
        QElapsedTimer clock;
        clock.start();
        check(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
        for (qsizetype i = 0; i < ids.size(); ++i) {
            sqlite3_bind_int64(_update, 1, i);
            sqlite3_bind_int64(_update, 2, now);
            sqlite3_bind_int64(_update, 3, ids[i]);
            check(sqlite3_step(_update), "update");
            written += sqlite3_changes64(_db);
            sqlite3_reset(_update);
        }
        check(sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr), "commit");
        return clock.nsecsElapsed() / 1e9;
    }

    // Writes the log back into the file, so that the drops measured next start from an empty log.
    void checkpoint() { check(sqlite3_exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), "checkpoint"); }

private:
    void check(int rc, const char* what) { raw_sqlite::check(rc, _db, what); }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _update = nullptr;
};

// A bare list of uniform rows shown at `size`, in which a row is moved and the view painted again.
class BareMovedList {
public:
    BareMovedList(const QStringList& texts, QSize size) : _model(texts), _target(size, QImage::Format_ARGB32_Premultiplied)
    {
        _view.setUniformItemSizes(true);
        _view.setModel(&_model);
        _view.resize(size);
        _view.render(&_target);
    }

    // Moves the row at `from` to its final index `to` and paints; the seconds it took.
    double move(int from, int to)
    {
        QElapsedTimer clock;
        clock.start();
        // moveRows takes the place before which the row goes in the list as it is.
        _model.moveRows({}, from, 1, {}, to > from ? to + 1 : to);
        _view.render(&_target);
        benchmark::DoNotOptimize(_target.bits());
        return clock.nsecsElapsed() / 1e9;
    }

private:
    QStringListModel _model;
    QListView _view;
    QImage _target;
};

// What follows a drop whose order is written on the store's own thread: the seconds until the
// write was answered and shown, and the longest turn of the event loop meanwhile.
struct StoredAfterDrop {
    double seconds = 0;
    double longestTurnSeconds = 0;
};

// Runs the event loop until `stored` is set, then `paint`s: what follows a drop written aside.
inline StoredAfterDrop untilStored(const bool& stored, const std::function<void()>& paint)
{
    StoredAfterDrop after;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer turn;
    while (!stored) {
        turn.start();
        QCoreApplication::processEvents();
        after.longestTurnSeconds = std::max(after.longestTurnSeconds, turn.nsecsElapsed() / 1e9);
    }
    turn.start();
    paint();
    after.longestTurnSeconds = std::max(after.longestTurnSeconds, turn.nsecsElapsed() / 1e9);
    after.seconds = clock.nsecsElapsed() / 1e9;
    return after;
}

// Drops from `from` to `to` and back, each timed on the page (`pageDrop`: the drop and what shows
// it) and, paused, made again on the floors: every row's place of `floorIds` by raw SQLite and the
// bare list of `names`. Writes page_ms, floor_ms (store and view), both parts, their ratio and
// floor_rows_written. A page that writes the order aside gives `waitStored`, run paused after each
// drop: page_ms is then the drop's turn on the UI thread, stored_ms the drop until its write was
// answered, the ratio stored_ms to the floor, and longest_ui_turn_ms the longest turn of either.
inline void measureDrops(benchmark::State& state, int from, int to, const std::function<void(int, int)>& pageDrop,
                         const QString& file, bool bumpVersion, QList<qint64> floorIds, const QStringList& names,
                         QSize size, const std::function<StoredAfterDrop()>& waitStored = {})
{
    OrderWriteFloor storeFloor(file, bumpVersion);
    BareMovedList viewFloor(names, size);
    double pageSeconds = 0;
    double storedSeconds = 0;
    double longestTurn = 0;
    double storeSeconds = 0;
    double viewSeconds = 0;
    qint64 written = 0;
    storeFloor.checkpoint();
    int step = 0;
    for (auto _ : state) {
        const bool back = step++ % 2 == 1;
        const int a = back ? to : from;
        const int b = back ? from : to;
        QElapsedTimer clock;
        clock.start();
        pageDrop(a, b);
        const double drop = clock.nsecsElapsed() / 1e9;
        pageSeconds += drop;
        state.PauseTiming();
        if (waitStored) {
            const StoredAfterDrop after = waitStored();
            storedSeconds += drop + after.seconds;
            longestTurn = std::max({longestTurn, drop, after.longestTurnSeconds});
        }
        floorIds.move(a, b);
        storeSeconds += storeFloor.store(floorIds, QDateTime::currentMSecsSinceEpoch(), written);
        viewSeconds += viewFloor.move(a, b);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["page_ms"] = pageSeconds * 1000 / n;
    state.counters["floor_ms"] = (storeSeconds + viewSeconds) * 1000 / n;
    state.counters["store_floor_ms"] = storeSeconds * 1000 / n;
    state.counters["view_floor_ms"] = viewSeconds * 1000 / n;
    state.counters["ratio"] = (waitStored ? storedSeconds : pageSeconds) / (storeSeconds + viewSeconds);
    state.counters["floor_rows_written"] = double(written) / n;
    if (waitStored) {
        state.counters["stored_ms"] = storedSeconds * 1000 / n;
        state.counters["longest_ui_turn_ms"] = longestTurn * 1000;
    }
}
