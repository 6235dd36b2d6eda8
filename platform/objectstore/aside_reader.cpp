/*
 * Runs queued queries one at a time on a worker thread that has its own read-only SQLite
 * connection. read() queues under the mutex and wakes run(), which takes the front entry, releases
 * the mutex and only then calls `before`, the query and `answer`. The queue and the stop flag are
 * shared under that mutex, while the connection belongs to run() alone.
 */
#include "platform/objectstore/aside_reader.h"
#include "platform/objectstore/sql_builder.h"
#include "platform/objectstore/store_sqlite.h"

#include <algorithm>
#include <sqlite3.h>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

namespace {

Result<std::vector<Row>> readRows(sqlite3* db, const AsideReader::Read& r)
{
    const QString what = u"查询%1失败"_s.arg(r.entity->name);
    const auto failed = [&] { return Error{u"%1：%2"_s.arg(what, store_detail::errorText(db))}; };
    if (!r.plan.textStarts.isEmpty())
        return Error{u"%1：只读开头的文字不能在另一线程读取"_s.arg(what)};
    const sql::Statement st = sql::select(*r.entity, r.plan, sql::Select::Rows);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, st.sql.constData(), int(st.sql.size()), &s, nullptr) != SQLITE_OK)
        return failed();
    // Declared outside the loop, so what bindValue puts here lives until the stepping is over.
    std::vector<QByteArray> keep;
    for (qsizetype i = 0; i < st.params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] goes to parameter 1. Each early return
        // from here on must finalize the statement first.
        if (Status bound = store_detail::bindValue(s, int(i) + 1, st.params[i], keep); !bound) {
            sqlite3_finalize(s);
            return Error{bound.error()};
        }
    }
    const QList<bool> unread = store_detail::unreadColumns(*r.entity, r.plan);
    std::vector<Row> rows;
    int rc;
    // The loop also ends on an error; the rows gathered so far are then dropped and the error is
    // returned.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto row = store_detail::readRow(s, *r.entity, unread);
        if (!row) {
            sqlite3_finalize(s);
            return Error{row.error()};
        }
        rows.push_back(std::move(row).value());
    }
    // The step's error is taken before finalize, which would report it again as its own.
    Result<std::vector<Row>> result = rc == SQLITE_DONE ? Result<std::vector<Row>>(std::move(rows)) : failed();
    sqlite3_finalize(s);
    return result;
}

} // namespace

AsideReader::AsideReader(QByteArray file) : _file(std::move(file)) { }

AsideReader::~AsideReader()
{
    {
        // The flag is set under the mutex so that run() cannot test it, miss the change and then
        // sleep through the wake-up.
        std::lock_guard lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void AsideReader::read(Read r)
{
    {
        std::lock_guard lock(_mutex);
        // The replacement joins the end: with x and y queued, a new x leaves y, x. A read already
        // taken off the queue is not found here and still gets its answer.
        if (!r.line.isEmpty())
            std::erase_if(_queue, [&r](const Read& queued) { return queued.line == r.line; });
        _queue.push_back(std::move(r));
        // Tested under the mutex, so two first callers cannot both start a thread.
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
    }
    _wake.notify_all();
}

void AsideReader::run()
{
    sqlite3* db = nullptr;
    // A failed open does not end the thread: rc is kept, and each read is answered with its error
    // text. NOMUTEX fits because only this thread uses the connection.
    const int rc = sqlite3_open_v2(_file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // A checkpoint or a recovery of the log under way is waited for, as the store's own reads do.
        sqlite3_busy_timeout(db, 5000);
        store_detail::addFunctions(db);
    }
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return !_queue.empty() || _stop; });
        if (_stop)
            break;
        Read r = std::move(_queue.front());
        _queue.pop_front();
        // With the mutex released, read() can queue during a long query, and the callbacks may
        // call read() without a deadlock.
        lock.unlock();
        if (r.before)
            r.before();
        Result<std::vector<Row>> rows = rc == SQLITE_OK
            ? readRows(db, r)
            : Result<std::vector<Row>>(
                Error{u"查询%1失败：%2"_s.arg(r.entity->name, QString::fromUtf8(sqlite3_errstr(rc)))});
        if (r.answer)
            r.answer(std::move(rows));
        lock.lock();
    }
    lock.unlock();
    // SQLite usually hands out a handle even when opening fails, so it is closed in that case too.
    sqlite3_close_v2(db);
}

} // namespace platform::objectstore
