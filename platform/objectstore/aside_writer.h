#pragma once
// Writes rows on a thread and a connection of the store's own, so that the UI thread goes on while
// SQLite copies a text of megabytes (a long chapter the author leaves) into the log and syncs it.
//
// Each write is a transaction of its own; writes run one after another in the order given. Until
// a write has committed the store's own connection reads the old rows; a caller continues from
// the answer before it reads them again. The store's own writes wait for the writes handed over
// before them (waitUntilDone), so an older text written aside never replaces a newer one saved
// meanwhile. Destroying the writer first finishes the writes already handed over, then joins the
// thread: a write once given is never dropped.
#include "platform/core/result.h"
#include "platform/objectstore/field.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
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
    // One statement of a write with its parameters; texts are converted to UTF-8 here.
    struct Statement {
        QByteArray sql;
        std::vector<Value> values;
    };
    struct Write {
        std::vector<Statement> statements; // run in this order, in one transaction
        QString what; // the error's opening, as "保存WriteChapterBox失败"
        // Called on the writer's thread with the row id the first statement inserted (0 when it
        // inserts none) or the error.
        std::function<void(Result<qint64>)> answer;
        bool firstInserts = false;
        QStringList entities; // the tables written, whose reads wait for this write
    };

    // Writes into `file` (UTF-8 path of data.db); the thread starts with the first write. Its
    // commits ask `checkpointer` (when given) to copy the log, as the store's own commits do.
    AsideWriter(QByteArray file, WalCheckpointer* checkpointer);
    ~AsideWriter();
    AsideWriter(const AsideWriter&) = delete;
    AsideWriter& operator=(const AsideWriter&) = delete;

    void write(Write w);
    // Returns once every write handed over has ended.
    void waitUntilDone();
    // Returns once every write handed over that writes `entity` has ended.
    void waitUntilDoneWith(const QString& entity);

private:
    void run();
    Result<qint64> perform(sqlite3* db, const Write& w);

    const QByteArray _file;
    WalCheckpointer* const _checkpointer;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Write> _queue;
    std::condition_variable _done;
    bool _writing = false; // a write taken off the queue has not ended yet
    QHash<QString, int> _pending; // by table: the writes handed over that have not ended
    bool _stop = false;
    std::thread _thread;
};

} // namespace platform::objectstore
