#pragma once
// The object store: records kept in one SQLite file ("data.db") in a data folder.
//
//   auto opened = Store::open(folder, model);           // Result<std::unique_ptr<Store>>
//   Box<WriteChapterBox> chapters = store.box<WriteChapterBox>();   (platform/objectstore/box.h)
//   chapters.put(chapter);  chapters.get(id);  chapters.query(condition).order(...).find();
//   store.transaction([&] { ...several puts...; return Status::success(); });
//
// Layout, readable with any SQLite tool: one table per entity, named as the entity; one column per
// property, named as the property (INTEGER for Long and Bool, TEXT for String); `id` is the
// INTEGER PRIMARY KEY. NULL means "absent": 0, false and "" are stored values. The model (entity
// and property ids, uids, types, flags and the last ids) is kept in the tables objectstore_meta,
// objectstore_entity and objectstore_property. Opening checks it against the program's model:
// new entities get a table, new properties a column (older rows then read them as absent), retired
// property ids keep their column but are never read or written again, and a store whose ids, uids,
// names or types disagree with the model, or that was written by a newer model, is refused.
//
// The folder is locked ("data.lock") while a store is open, so a second program (or a second open
// in this process) on the same folder is refused instead of two writers sharing one file. A lock
// left behind by a program that has died does not count.
//
// Every operation but writeAside and readAside runs on the calling (UI) thread and returns a
// Result: a failed write, a broken file or a stored text that is not valid UTF-8 comes back as an
// error text, never as success.
// A single put, remove or query runs in its own transaction; putMany and transaction() group
// writes so that they land together or not at all. WAL journal, synchronous=FULL; the log is
// copied into data.db on a thread of the store's own (wal_checkpointer.h), not by the commit.
#include "platform/core/result.h"
#include "platform/objectstore/condition.h"
#include "platform/objectstore/model.h"
#include <QHash>
#include <QLockFile>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QObject;

namespace platform::objectstore {

template <class R>
class Box;
class WalCheckpointer;
class AsideWriter;
class AsideReader;
namespace sql {
struct Statement;
}

// Order flags of Query::order.
enum OrderFlag : unsigned {
    Ascending = 0,
    Descending = 1,
    // Texts order by their case folding unless this is given.
    CaseSensitive = 2,
};

// One stored row in the entity's property order (EntityModel::properties).
using Row = std::vector<Value>;

// A text of a row already in UTF-8, made where it holds nothing up (an import's reader on its
// worker thread) or where the bytes served already (a history version compared): the store
// binds these bytes instead of converting the row's text again. They must be the UTF-8 of that
// very text.
struct Utf8Text {
    quint32 propertyId = 0;
    QByteArray bytes;
};

// Rows written on the store's own thread (Store::writeAside).
struct AsideChanges {
    struct Put {
        const EntityModel* entity = nullptr;
        Row row;
    };
    // Sets `properties` of the stored row `id` to `values` (in that order) and adds one to each of
    // `steppedUp` (absent counting as 0): the row as stored when the write runs is changed, and
    // a row no longer stored is left alone, never made again.
    struct Update {
        const EntityModel* entity = nullptr;
        qint64 id = 0;
        QList<quint32> properties;
        QList<Value> values;
        QList<quint32> steppedUp;
    };
    struct Removal {
        const EntityModel* entity = nullptr;
        QList<qint64> ids;
    };
    // Written in this order: the puts, the updates, the removals.
    std::vector<Put> puts;
    std::vector<Update> updates;
    std::vector<Removal> removals;
};

struct OrderSpec {
    quint32 propertyId = 0;
    unsigned flags = Ascending;
};

struct QueryPlan {
    std::shared_ptr<const ConditionNode> condition; // null: every row
    QList<OrderSpec> orders;                         // none: the store's order (by id)
    qint64 offset = 0;
    qint64 limit = 0; // 0: no limit
    // Properties not read: the rows hold them absent (a list that never shows a long text need not
    // read it). Such records are for showing, not for writing back.
    QList<quint32> unread;
    // Text properties read only up to a number of characters (a list that previews the start of a
    // long text). Such records are for showing, not for writing back either.
    struct TextStart {
        quint32 propertyId = 0;
        qint64 characters = 0;
    };
    QList<TextStart> textStarts;
};

class Store {
public:
    // Creates `directory` when missing, takes its lock, opens or creates data.db and checks or
    // migrates the schema against `model`. The error texts are meant for the user.
    static Result<std::unique_ptr<Store>> open(const QString& directory, const Model& model);

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Closes the file and releases the folder's lock; later calls fail. Also done by the destructor.
    void close();
    bool isOpen() const { return _db != nullptr; }
    const QString& directory() const { return _directory; }
    const Model& model() const { return _model; }

    // The typed access to the records of R (defined in box.h). R must be part of the model.
    template <class R>
    Box<R> box();

    // Writes a compact copy of the whole store as "data.db" into `directory` (created when missing;
    // it must hold no "data.db" yet) with SQLite's VACUUM INTO, then opens the copy on its own and
    // checks it: SQLite's integrity check must find nothing and every entity must have as many rows
    // as here. The copy is closed again (its folder unlocked) before this returns; on any failure
    // the copy's files are removed and the error says what went wrong. Not inside a transaction.
    Status vacuumInto(const QString& directory);

    // Runs `work` in one transaction: its writes are committed when it returns success and rolled
    // back when it returns an error (which is then returned). Transactions nest (savepoints).
    Status transaction(const std::function<Status()>& work);

    // The untyped row layer under Box and Query. `entity` must be one of the model's entities.
    // Returns the id (new when 0). The texts in `prepared` are bound as they are.
    Result<qint64> putRow(const EntityModel& entity, const Row& row, std::span<const Utf8Text> prepared = {});
    // Stores `changes.puts` as putRow does, then the updates, then removes `changes.removals` as
    // removeIds does, but on a thread and a connection of the store's own (aside_writer.h), in one
    // transaction of their own: for rows of megabytes, or thousands of rows, whose write would
    // hold this thread up. `done` gets the first put's id (0 without puts), or the error, on this
    // thread once the write has ended, unless `context` is gone by then. Meanwhile this
    // connection's reads of the entities written, its writes (and vacuumInto) wait for it first,
    // so they see it and land after it. Inside a transaction nothing is written and the answer is
    // an error: the write would not be part of it.
    void writeAside(AsideChanges changes, QObject* context, std::function<void(Result<qint64>)> done);
    // Reads the rows of `query` as findRows does (text starts excepted), but on a thread and a
    // read-only connection of the store's own (aside_reader.h): for a search through megabytes of
    // text that would hold this thread up. `done` gets the rows, or the error, on this thread,
    // unless `context` is gone by then. The read sees every write of this connection, and every
    // write aside of the entity, given before the call. A read of the same non-empty `line`
    // not begun yet is replaced by this one, and never answered. Inside a transaction the rows are
    // read here, so that they hold its writes, and answered later all the same.
    void readAside(const EntityModel& entity, QueryPlan query, QByteArray line, QObject* context,
                   std::function<void(Result<std::vector<Row>>)> done);
    // Writes only `propertyIds` of the stored row `id` (values in that order); false when no row
    // has that id, and nothing is written then.
    Result<bool> updateRow(const EntityModel& entity, qint64 id, const QList<quint32>& propertyIds,
                           const QList<Value>& values);
    Result<std::optional<Row>> getRow(const EntityModel& entity, qint64 id);
    // Reads no column: a chapter of megabytes is not read to learn that it is there.
    Result<bool> hasRow(const EntityModel& entity, qint64 id);
    // Whether text property `propertyId` of row `id` is stored as exactly the bytes `utf8`. The
    // stored bytes are compared a stretch at a time, never decoded or held whole, and a stored
    // text of another size answers from the row's header alone: a text of megabytes is compared
    // at little cost. None when no row has that id or it holds no text there.
    Result<std::optional<bool>> textEquals(const EntityModel& entity, qint64 id, quint32 propertyId,
                                           QByteArrayView utf8);
    // The same for a text not yet in UTF-8: it is converted only when the stored text has the size
    // its UTF-8 would have, and then a stretch at a time.
    Result<std::optional<bool>> textEquals(const EntityModel& entity, qint64 id, quint32 propertyId, QStringView text);
    Result<std::vector<Row>> findRows(const EntityModel& entity, const QueryPlan& query);
    Result<std::vector<qint64>> findIds(const EntityModel& entity, const QueryPlan& query);
    Result<qint64> countRows(const EntityModel& entity, const QueryPlan& query);
    // The sums of the properties over the matches, in their order, in one statement.
    Result<QList<qint64>> sumRows(const EntityModel& entity, const QueryPlan& query, const QList<quint32>& propertyIds);
    Result<qint64> removeRows(const EntityModel& entity, const QueryPlan& query);
    Result<qint64> removeIds(const EntityModel& entity, const QList<qint64>& ids);

private:
    Store(QString directory, Model model);
    Status migrate();
    // A write of this connection (or a copy) waits for the writes aside given before it, so that
    // it lands after them.
    void waitForAsideWrites();
    // A read of `entity` waits for the writes aside of it given before: it reads what they wrote.
    void waitForAsideWritesOf(const EntityModel& entity);
    Status syncLookupIndexes(const EntityModel& entity);
    Status exec(const QByteArray& sql);
    Result<sqlite3_stmt*> prepare(const QByteArray& sql);
    // Runs a cached statement with bound values, handing each result row to `onRow`.
    Status run(const QByteArray& sql, const QList<Value>& params, const QString& what,
               const std::function<Status(sqlite3_stmt*)>& onRow = {});
    // The first `columns` integers of the statement's one result row (an aggregate).
    Result<QList<qint64>> scalars(const sql::Statement& st, const QString& what, qsizetype columns);
    // Fills the rows' text of `start` with its first characters, read through a blob handle: SQLite
    // would load every page of a long text to cut it.
    Status readTextStarts(const EntityModel& entity, const QueryPlan::TextStart& start, std::vector<Row>& rows);
    // Compares the stored text with UTF-8 of `utf8Size` bytes handed over a stretch at a time by
    // `nextStretch`, asked for at most the given number of bytes (and at least one).
    Result<std::optional<bool>> compareStoredText(const EntityModel& entity, qint64 id, quint32 propertyId,
                                                  qint64 utf8Size,
                                                  const std::function<QByteArrayView(qsizetype bytes)>& nextStretch);
    QString lastError() const;
    Status failure(const QString& what) const;

    // The statements of an entity whose text hangs on nothing but its name and its properties'
    // names, in order: built once per entity of the model instead of on every put or read (a
    // long import puts thousands of rows).
    struct EntitySql {
        QString name;          // what the texts were built from
        QStringList columns;
        QByteArray insert;
        QByteArray selectById;
        QByteArray selectIdExists;
    };
    static EntitySql makeEntitySql(const EntityModel& entity);
    // `statement` of `entity`: the cached text when the entity is one of the model's and has the
    // name and property names the text was built from, else a text built for it now.
    QByteArray entitySql(const EntityModel& entity, QByteArray EntitySql::*statement);

    QString _directory;
    Model _model;
    sqlite3* _db = nullptr;
    std::unique_ptr<QLockFile> _lock;
    std::unique_ptr<WalCheckpointer> _checkpointer;
    std::unique_ptr<AsideWriter> _aside; // made by the first writeAside
    std::unique_ptr<AsideReader> _reader; // made by the first readAside
    // Lives on the thread that writes and reads aside: the answers are delivered through it.
    std::unique_ptr<QObject> _answers;
    QHash<QByteArray, sqlite3_stmt*> _statements;
    QList<EntitySql> _entitySql; // by the entity's place in the model
    int _transactionDepth = 0;
};

} // namespace platform::objectstore
