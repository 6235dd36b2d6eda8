#include "platform/objectstore/wal_checkpointer.h"

#include <sqlite3.h>

namespace platform::objectstore {

WalCheckpointer::WalCheckpointer(QByteArray file) : _file(std::move(file)) {}

WalCheckpointer::~WalCheckpointer()
{
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        // A checkpoint under way stops at its next page; the log keeps what it did not copy.
        if (_db)
            sqlite3_interrupt(_db);
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

bool WalCheckpointer::available()
{
    return sqlite3_threadsafe() != 0;
}

void WalCheckpointer::watch(sqlite3* db)
{
    sqlite3_wal_hook(db, &WalCheckpointer::onCommit, this);
}

int WalCheckpointer::onCommit(void* self, sqlite3*, const char*, int pages)
{
    if (pages >= kPages)
        static_cast<WalCheckpointer*>(self)->request();
    return SQLITE_OK;
}

void WalCheckpointer::request()
{
    {
        std::lock_guard lock(_mutex);
        if (_stop)
            return;
        _pending = true;
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
    }
    _wake.notify_all();
}

void WalCheckpointer::run()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(_file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // Nothing is lost: the log stays and the store's next open (or close) copies it.
        sqlite3_close_v2(db);
        return;
    }
    // The copy into data.db is synced as the store's own commits are.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::unique_lock lock(_mutex);
    _db = db;
    for (;;) {
        _wake.wait(lock, [this] { return _pending || _stop; });
        if (_stop)
            break;
        _pending = false;
        lock.unlock();
        // Passive: copies what no reader still needs and leaves the rest for the next request;
        // a busy or interrupted checkpoint loses nothing.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    _db = nullptr;
    lock.unlock();
    sqlite3_close_v2(db);
}

} // namespace platform::objectstore
