#include "platform/objectstore/aside_writer.h"
#include "platform/objectstore/store_sqlite.h"
#include "platform/objectstore/wal_checkpointer.h"

#include <sqlite3.h>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

AsideWriter::AsideWriter(QByteArray file, WalCheckpointer* checkpointer)
    : _file(std::move(file)), _checkpointer(checkpointer)
{
}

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
    std::unique_lock lock(_mutex);
    _queue.push_back(std::move(w));
    const quint64 mine = ++_given;
    if (!_thread.joinable())
        _thread = std::thread([this] { run(); });
    _wake.notify_all();
    _begun.wait(lock, [&] { return _locked >= mine; });
}

void AsideWriter::lockTaken()
{
    {
        std::lock_guard lock(_mutex);
        ++_locked;
    }
    _begun.notify_all();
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
        lock.unlock();
        Result<qint64> written = Error{u"保存%1失败：%2"_s.arg(w.entityName, QString::fromUtf8(sqlite3_errstr(rc)))};
        if (rc == SQLITE_OK)
            written = perform(db, w);
        else
            lockTaken();
        // The row's texts are let go here, on this thread, not by the answer's receiver.
        w.row.clear();
        if (w.answer)
            w.answer(std::move(written));
        lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

Result<qint64> AsideWriter::perform(sqlite3* db, const Write& w)
{
    const auto failed = [&] { return Error{u"保存%1失败：%2"_s.arg(w.entityName, store_detail::errorText(db))}; };
    const bool begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    lockTaken();
    if (!begun)
        return failed();
    sqlite3_stmt* s = nullptr;
    std::vector<QByteArray> keep;
    keep.reserve(w.row.size());
    bool ok = sqlite3_prepare_v2(db, w.sql.constData(), int(w.sql.size()), &s, nullptr) == SQLITE_OK;
    const qint64 id = w.row.empty() ? 0 : std::get<qint64>(w.row.front());
    for (size_t i = 0; ok && i < w.row.size(); ++i) {
        const Value& v = (i == 0 && id == 0) ? Value() : w.row[i];
        ok = bool(store_detail::bindValue(s, int(i) + 1, v, keep));
    }
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    const qint64 written = id != 0 ? id : qint64(sqlite3_last_insert_rowid(db));
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return written;
    Error error = failed();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

} // namespace platform::objectstore
