#pragma once
// Reads rows on a thread and a read-only connection of the store's own, so that the UI thread goes
// on while SQLite searches megabytes of text (a search through every trashed chapter).
//
// Reads run one after another in the order given; each sees what was committed when it begins, so
// a read given after a write of the store's own connection returned sees that write (and, through
// `before`, a write aside given before it). A read given
// with a `line` replaces the read of that line not begun yet: when the author types on, only the
// newest search is run, and the replaced one is never answered. Destroying the reader drops the
// reads not begun, waits for the one under way and joins the thread.
#include "platform/core/result.h"
#include "platform/objectstore/store.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::objectstore {

class AsideReader {
public:
    struct Read {
        const EntityModel* entity = nullptr;
        QueryPlan plan; // without text starts (Query::startOf): those are read by the store itself
        QByteArray line; // empty: replaces nothing
        std::function<void()> before; // run on the reader's thread first (waits for writes aside)
        // Called on the reader's thread with the rows or the error.
        std::function<void(Result<std::vector<Row>>)> answer;
    };

    // Reads `file` (UTF-8 path of data.db); the thread starts with the first read.
    explicit AsideReader(QByteArray file);
    ~AsideReader();
    AsideReader(const AsideReader&) = delete;
    AsideReader& operator=(const AsideReader&) = delete;

    void read(Read r);

private:
    void run();

    const QByteArray _file;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Read> _queue;
    bool _stop = false;
    std::thread _thread;
};

} // namespace platform::objectstore
