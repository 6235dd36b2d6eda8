#pragma once
// Moves the store's log (data.db-wal) into data.db on a thread of its own, with a connection of
// its own, so that a commit of megabytes (a long chapter) returns once its log is on disk instead
// of also copying the log into the file and syncing that on the caller's thread.
//
// The store's connection reports each commit through SQLite's WAL hook; past SQLite's usual limit
// (1000 pages) it asks for a checkpoint, and this thread runs a passive one: it copies what the
// readers let it copy, never waits on a writer and never makes one wait. What is committed is safe
// in the synced log whatever happens to the copy: a program killed mid-way finds its log again on
// the next open. Destroying the checkpointer stops a checkpoint under way and joins the thread.
#include <QByteArray>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace platform::objectstore {

class WalCheckpointer {
public:
    // The log's size, in pages, from which a commit asks for a checkpoint (SQLite's own default).
    static constexpr int kPages = 1000;

    // Checkpoints `file` (UTF-8 path of data.db) from now on; the thread starts on the first request.
    explicit WalCheckpointer(QByteArray file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Whether this SQLite may be used from a second thread at all; without it the store keeps
    // SQLite's checkpoint on commit.
    static bool available();

    // Installs itself as the WAL hook of the store's connection `db`.
    void watch(sqlite3* db);

    // Asks for a checkpoint soon; several requests before it runs make one checkpoint.
    void request();

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    void run();

    const QByteArray _file;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _pending = false;
    bool _stop = false;
    sqlite3* _db = nullptr; // the thread's connection, open while the thread runs
    std::thread _thread;
};

} // namespace platform::objectstore
