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
        _queue.push_back(std::move(w));
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
    }
    _wake.notify_all();
}

void AsideWriter::waitUntilDone()
{
    std::unique_lock lock(_mutex);
    _done.wait(lock, [this] { return _queue.empty() && !_writing; });
}

void AsideWriter::run()
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(_file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // As the store's own connection: a write of the UI thread under way is waited for.
        sqlite3_busy_timeout(db, 5000);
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
        _writing = true;
        lock.unlock();
        Result<qint64> written = Error{u"%1：%2"_s.arg(w.what, QString::fromUtf8(sqlite3_errstr(rc)))};
        if (rc == SQLITE_OK)
            written = perform(db, w);
        // The row's texts are let go here, on this thread, not by the answer's receiver.
        w.statements.clear();
        if (w.answer)
            w.answer(std::move(written));
        lock.lock();
        _writing = false;
        _done.notify_all();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

Result<qint64> AsideWriter::perform(sqlite3* db, const Write& w)
{
    const auto failed = [&] { return Error{u"%1：%2"_s.arg(w.what, store_detail::errorText(db))}; };
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    qint64 firstRow = 0;
    bool ok = true;
    for (size_t k = 0; ok && k < w.statements.size(); ++k) {
        const Statement& st = w.statements[k];
        sqlite3_stmt* s = nullptr;
        std::vector<QByteArray> keep;
        ok = sqlite3_prepare_v2(db, st.sql.constData(), int(st.sql.size()), &s, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < st.values.size(); ++i)
            ok = bool(store_detail::bindValue(s, int(i) + 1, st.values[i], keep));
        ok = ok && sqlite3_step(s) == SQLITE_DONE;
        sqlite3_finalize(s);
        if (k == 0)
            firstRow = qint64(sqlite3_last_insert_rowid(db));
    }
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return firstRow;
    Error error = failed();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

} // namespace platform::objectstore
