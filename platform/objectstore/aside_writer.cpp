/*
 * Carries out queued writes on a worker thread with its own SQLite connection, one transaction per
 * write. write() counts the tables concerned and queues the entry; run() takes it, has perform()
 * execute it, delivers the answer and lowers the counts. The waiting methods sleep on _done until
 * the queue or a table's count shows that nothing is left. Queue, counts and flags are shared
 * under _mutex, which is not held while SQLite works.
 */
#include "platform/objectstore/aside_writer.h"
#include "platform/objectstore/store_sqlite.h"
#include "platform/objectstore/wal_checkpointer.h"

#include <sqlite3.h>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

AsideWriter::AsideWriter(QByteArray file, WalCheckpointer* checkpointer)
    : _file(std::move(file)), _checkpointer(checkpointer)
{ }

AsideWriter::~AsideWriter()
{
    {
        std::lock_guard lock(_mutex);
        // The queue stays as it is, unlike a plain abort: run() leaves its loop only once the
        // queue is empty.
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void AsideWriter::write(Write w)
{
    {
        std::lock_guard lock(_mutex);
        // Counted before the entry is queued, under the same lock. A table listed twice counts
        // twice here and is lowered twice in run().
        for (const QString& entity : std::as_const(w.entities))
            ++_pending[entity];
        _queue.push_back(std::move(w));
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
    }
    _wake.notify_all();
}

void AsideWriter::waitUntilDone()
{
    std::unique_lock lock(_mutex);
    // An empty queue is not enough, as run() takes a write off before performing it.
    _done.wait(lock, [this] { return _queue.empty() && !_writing; });
}

void AsideWriter::waitUntilDoneWith(const QString& entity)
{
    std::unique_lock lock(_mutex);
    // A table without pending writes has no entry, and value() then gives 0.
    _done.wait(lock, [this, &entity] { return _pending.value(entity) == 0; });
}

void AsideWriter::run()
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(_file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // As the store's own connection: a write of the UI thread under way is waited for.
        sqlite3_busy_timeout(db, 5000);
        // This setting belongs to the connection, so it has to be made on this one as well.
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (_checkpointer)
            _checkpointer->watch(db);
    }
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return !_queue.empty() || _stop; });
        if (_queue.empty())
            break; // stopped, and every write given is done
        Write w = std::move(_queue.front());
        _queue.pop_front();
        // Set under the same lock as the removal, so no waiter sees an empty queue with the write
        // unaccounted for.
        _writing = true;
        lock.unlock();
        // Starts as the error of a failed open and is replaced when the connection is usable.
        Result<qint64> written = Error{u"%1：%2"_s.arg(w.what, QString::fromUtf8(sqlite3_errstr(rc)))};
        if (rc == SQLITE_OK)
            written = perform(db, w);
        // The row's texts are let go here, on this thread, not by the answer's receiver.
        w.statements.clear();
        if (w.answer)
            w.answer(std::move(written));
        // The counts fall after the answer has returned, so waiters wake only when it has run. An
        // answer must therefore not wait for this writer itself.
        lock.lock();
        for (const QString& entity : std::as_const(w.entities))
            if (--_pending[entity] == 0)
                _pending.remove(entity);
        _writing = false;
        _done.notify_all();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

Result<qint64> AsideWriter::perform(sqlite3* db, const Write& w)
{
    const auto failed = [&] { return Error{u"%1：%2"_s.arg(w.what, store_detail::errorText(db))}; };
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not midway through the statements.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    qint64 firstRow = 0;
    bool ok = true;
    // A write of thousands of rows runs few texts of statement: each is compiled once.
    QHash<QByteArray, sqlite3_stmt*> prepared;
    for (size_t k = 0; ok && k < w.statements.size(); ++k) {
        const Statement& st = w.statements[k];
        // A reference into the hash: a new text starts as null, and preparing it fills the slot
        // for later statements with the same text.
        sqlite3_stmt*& s = prepared[st.sql];
        ok = s || sqlite3_prepare_v2(db, st.sql.constData(), int(st.sql.size()), &s, nullptr) == SQLITE_OK;
        std::vector<QByteArray> keep;
        for (size_t i = 0; ok && i < st.values.size(); ++i)
            ok = bool(store_detail::bindValue(s, int(i) + 1, st.values[i], keep));
        ok = ok && sqlite3_step(s) == SQLITE_DONE;
        // Null when preparing failed. Otherwise the statement is made ready for reuse and lets go
        // of its parameters before `keep` ends with this round.
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
        // Read right after the first statement, since a later insert would replace the value.
        if (k == 0 && w.firstInserts)
            firstRow = qint64(sqlite3_last_insert_rowid(db));
    }
    // The error is taken before the statements go: finalizing one would report its own again.
    Error error = ok ? Error{QString()} : failed();
    for (sqlite3_stmt* s : std::as_const(prepared))
        sqlite3_finalize(s);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return firstRow;
    // The commit's error is taken before ROLLBACK, which would overwrite the connection's message.
    if (ok)
        error = failed();
    // A failed COMMIT can leave the transaction open, and the next write's BEGIN would then fail.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

} // namespace platform::objectstore
