#pragma once
// Writes rows on a thread and a connection of the store's own, so that the UI thread goes on while
// SQLite copies a text of megabytes (a long chapter the author leaves) into the log and syncs it.
//
// Each write is a transaction of its own; writes run one after another in the order given. `write`
// returns once the write holds the file's write lock (or has failed to take it), so a write the
// store's own connection starts after it lands after it: an older text written aside can never
// replace a newer one saved meanwhile. Until a write has committed the store's connection reads
// the old row; a caller continues from the answer before it reads the row again. Destroying the
// writer first finishes the writes already handed over, then joins the thread: a write once given
// is never dropped.
#include "platform/core/result.h"
#include "platform/objectstore/field.h"
#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;

namespace platform::objectstore {

class WalCheckpointer;

class AsideWriter {
public:
    struct Write {
        QByteArray sql;          // the entity's insert-or-replace statement, one parameter per column
        std::vector<Value> row;  // the row in the entity's property order; id 0 asks for a new id
        QString entityName;      // for the error text
        // Called on the writer's thread with the id written or the error.
        std::function<void(Result<qint64>)> answer;
    };

    // Writes into `file` (UTF-8 path of data.db); the thread starts with the first write. Its
    // commits ask `checkpointer` (when given) to copy the log, as the store's own commits do.
    AsideWriter(QByteArray file, WalCheckpointer* checkpointer);
    ~AsideWriter();
    AsideWriter(const AsideWriter&) = delete;
    AsideWriter& operator=(const AsideWriter&) = delete;

    void write(Write w);

private:
    void run();
    Result<qint64> perform(sqlite3* db, const Write& w);
    void lockTaken();

    const QByteArray _file;
    WalCheckpointer* const _checkpointer;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Write> _queue;
    std::condition_variable _begun;
    quint64 _given = 0; // writes handed over
    quint64 _locked = 0; // writes that took the write lock or gave up on it
    bool _stop = false;
    std::thread _thread;
};

} // namespace platform::objectstore
