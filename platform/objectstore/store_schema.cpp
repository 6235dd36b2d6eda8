// Checking and migrating the stored model when a store is opened.
#include "platform/objectstore/sql_builder.h"
#include "platform/objectstore/store.h"
#include <QSet>
#include <sqlite3.h>

namespace platform::objectstore {

using namespace Qt::StringLiterals;

namespace store_schema_detail {

// The part of a property's record that migrate() compares with the model. The flags column is
// written with the record but not read back here.
struct StoredProperty {
    quint32 id = 0;
    quint64 uid = 0;
    QString name;
    int type = 0;
};

// One entity as the data file records it, with its property records attached. lastPropertyId marks
// how far property ids had been given out, which later tells a new property from one whose id was
// retired.
struct StoredEntity {
    quint32 id = 0;
    quint64 uid = 0;
    QString name;
    quint32 lastPropertyId = 0;
    QList<StoredProperty> properties;
};

// Takes the length from SQLite instead of stopping at a zero byte. A NULL column has a null
// pointer and length 0, so it reads as an empty string.
QString text(sqlite3_stmt* s, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

// Uids are unsigned 64-bit while SQLite's integers are signed, so they are kept as decimal text
// and read back with toULongLong(); a value above 9223372036854775807 survives the round trip.
QString uidText(quint64 uid)
{
    return QString::number(uid);
}

const QString kReadModel = u"读取数据模型失败"_s;
const QString kWriteModel = u"更新数据模型失败"_s;

QString mismatch(const QString& detail)
{
    return u"数据文件的结构与本程序不符（%1），为免损坏数据，已停止打开。"_s.arg(detail);
}

QString newer()
{
    return u"数据文件由更新版本的 Pennova 写入，请使用新版本打开。"_s;
}

} // namespace store_schema_detail

using namespace store_schema_detail;

// Reads the recorded model into memory, compares it with _model, then creates or extends the
// tables and records the new state. All steps run in one transaction() callback, and the first
// failed Status ends it. Identity conflicts between entities and properties are looked for before
// any entity table is touched; reuse of retired property ids is checked per entity, just before
// that entity's table is handled.
Status Store::migrate()
{
    return transaction([this]() -> Status {
        // On a new file these tables start out empty, so the reads below find nothing and the
        // comparisons pass without a special case.
        Status st = exec("CREATE TABLE IF NOT EXISTS objectstore_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                         "CREATE TABLE IF NOT EXISTS objectstore_entity (id INTEGER PRIMARY KEY, uid TEXT NOT NULL,"
                         " name TEXT NOT NULL, lastPropertyId INTEGER NOT NULL, lastPropertyUid TEXT NOT NULL);"
                         "CREATE TABLE IF NOT EXISTS objectstore_property (entityId INTEGER NOT NULL,"
                         " id INTEGER NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,"
                         " flags INTEGER NOT NULL, PRIMARY KEY (entityId, id));");
        if (!st)
            return st;

        QHash<quint32, StoredEntity> stored;
        st = run("SELECT id, uid, name, lastPropertyId FROM objectstore_entity", {}, kReadModel, [&](sqlite3_stmt* s) {
            StoredEntity e;
            e.id = quint32(sqlite3_column_int64(s, 0));
            e.uid = text(s, 1).toULongLong();
            e.name = text(s, 2);
            e.lastPropertyId = quint32(sqlite3_column_int64(s, 3));
            stored.insert(e.id, e);
            return Status::success();
        });
        if (st)
            st = run("SELECT entityId, id, uid, name, type FROM objectstore_property", {}, kReadModel, [&](sqlite3_stmt* s) {
                StoredProperty p;
                p.id = quint32(sqlite3_column_int64(s, 1));
                p.uid = text(s, 2).toULongLong();
                p.name = text(s, 3);
                p.type = int(sqlite3_column_int64(s, 4));
                // Entities have to be read before properties: the insert() above replaces a whole
                // entry and would drop properties already attached to it.
                stored[quint32(sqlite3_column_int64(s, 0))].properties.append(p);
                return Status::success();
            });
        if (!st)
            return st;
        QString storedLastEntity;
        st = run("SELECT value FROM objectstore_meta WHERE key = 'lastEntityId'", {}, kReadModel, [&](sqlite3_stmt* s) {
            storedLastEntity = text(s, 0);
            return Status::success();
        });
        if (!st)
            return st;
        // The value is empty until a first migration has recorded it. With 7 stored and a model
        // that ends at 5, the file knows entities this program does not, so it is refused before
        // being changed.
        if (!storedLastEntity.isEmpty() && storedLastEntity.toUInt() > _model.lastEntityId)
            return Status::failure(newer());

        // Entities the store knows: same id means same uid and name; unknown ones must be retired.
        for (const StoredEntity& se : std::as_const(stored)) {
            const EntityModel* me = _model.entity(se.id);
            if (!me) {
                if (se.id > _model.lastEntityId)
                    return Status::failure(newer());
                continue; // a retired entity: its table is left as it is
            }
            // The id finds the entity, and uid and name must then agree: the name is also the
            // table's name, so a renamed entity would otherwise get a second table.
            if (se.uid != me->uid || se.name != me->name)
                return Status::failure(mismatch(u"实体 %1"_s.arg(me->name)));
            if (se.lastPropertyId > me->lastPropertyId)
                return Status::failure(newer());
            for (const StoredProperty& sp : se.properties) {
                // A stored property that the model no longer has is passed over, and its column
                // stays in the table.
                const PropertyModel* mp = me->property(sp.id);
                if (mp && (mp->uid != sp.uid || mp->name != sp.name || int(mp->type) != sp.type))
                    return Status::failure(mismatch(u"%1.%2"_s.arg(me->name, mp->name)));
            }
        }
        // The reverse look: a name or uid recorded under another id is refused, even if that other
        // entity is retired, because its table still exists under that name.
        for (const EntityModel& me : _model.entities) {
            for (const StoredEntity& se : std::as_const(stored)) {
                if (se.id != me.id && (se.name == me.name || se.uid == me.uid))
                    return Status::failure(mismatch(u"实体 %1"_s.arg(me.name)));
            }
        }

        for (const EntityModel& me : _model.entities) {
            const auto it = stored.constFind(me.id);
            QSet<quint32> known;
            if (it != stored.constEnd()) {
                for (const StoredProperty& sp : it->properties)
                    known.insert(sp.id);
            }
            // A property id at or below the stored last id that the store does not list was retired.
            for (const PropertyModel& p : me.properties) {
                // If the store lists 1, 2, 4 and 5 with last id 5, a model property with id 3 is
                // refused, while id 6 is new and goes on. An entity not yet stored skips this
                // test.
                if (it != stored.constEnd() && !known.contains(p.id) && p.id <= it->lastPropertyId)
                    return Status::failure(mismatch(u"%1.%2 使用了已停用的属性编号"_s.arg(me.name, p.name)));
            }
            if (st = exec(sql::createTable(me)); !st)
                return st;
            // Read after the table is created, so a new table already shows its columns and only
            // an older one needs ALTER TABLE.
            QSet<QString> columns;
            st = run("SELECT name FROM pragma_table_info(?)", {Value(me.name)}, kReadModel, [&](sqlite3_stmt* s) {
                columns.insert(text(s, 0));
                return Status::success();
            });
            if (!st)
                return st;
            for (const PropertyModel& p : me.properties) {
                if (!columns.contains(p.name)) {
                    st = exec("ALTER TABLE " + sql::quoted(me.name) + " ADD COLUMN " + sql::quoted(p.name) + ' '
                              + sql::columnType(p.type));
                    if (!st)
                        return st;
                }
                // Tested apart from the column: in a newly created table the columns exist, but
                // the properties still have to be recorded.
                if (!known.contains(p.id)) {
                    st = run("INSERT INTO objectstore_property VALUES (?, ?, ?, ?, ?, ?)",
                             {Value(qint64(me.id)), Value(qint64(p.id)), Value(uidText(p.uid)), Value(p.name),
                              Value(qint64(p.type)), Value(qint64(p.flags))},
                             kWriteModel);
                    if (!st)
                        return st;
                }
            }
            // Comes after the columns are added, since an index may cover one of them.
            if (st = syncLookupIndexes(me); !st)
                return st;
            // Replaces the row by its id and moves the last property id forward, so the next open
            // measures against this model. Rows of retired entities are not touched.
            st = run("INSERT OR REPLACE INTO objectstore_entity VALUES (?, ?, ?, ?, ?)",
                     {Value(qint64(me.id)), Value(uidText(me.uid)), Value(me.name), Value(qint64(me.lastPropertyId)),
                      Value(uidText(me.lastPropertyUid))},
                     kWriteModel);
            if (!st)
                return st;
        }
        // Of these values, migrate() reads back only lastEntityId.
        const QList<std::pair<QString, QString>> meta = {
            {u"format"_s, u"1"_s},
            {u"lastEntityId"_s, QString::number(_model.lastEntityId)},
            {u"lastEntityUid"_s, uidText(_model.lastEntityUid)},
            {u"lastIndexId"_s, QString::number(_model.lastIndexId)},
            {u"lastIndexUid"_s, uidText(_model.lastIndexUid)},
            {u"lastRelationId"_s, QString::number(_model.lastRelationId)},
            {u"lastRelationUid"_s, uidText(_model.lastRelationUid)},
        };
        for (const auto& [key, value] : meta) {
            if (st = run("INSERT OR REPLACE INTO objectstore_meta VALUES (?, ?)", {Value(key), Value(value)}, kWriteModel); !st)
                return st;
        }
        return Status::success();
    });
}

// Creates the indexes the model asks for, collecting their names, then drops the leftover ones.
// Each id in lookupPropertyIds must belong to a property of the entity, as the pointer is used
// without a test.
Status Store::syncLookupIndexes(const EntityModel& entity)
{
    QSet<QString> wanted;
    for (quint32 id : entity.lookupPropertyIds) {
        const PropertyModel* p = entity.property(id);
        wanted.insert(sql::lookupIndexName(entity, *p));
        if (Status st = exec(sql::createLookupIndex(entity, *p)); !st)
            return st;
    }
    for (const EntityModel::ListIndex& index : entity.listIndexes) {
        wanted.insert(sql::listIndexName(entity, index));
        if (Status st = exec(sql::createListIndex(entity, index)); !st)
            return st;
    }
    // Our own indexes that the model no longer asks for only slow the writes down.
    QStringList stale;
    // Compares the start of the name exactly, with no LIKE wildcards, so indexes without the
    // prefix are never candidates for dropping.
    Status st = run("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND substr(name, 1, ?) = ?",
                    {Value(entity.name), Value(qint64(qstrlen(sql::kLookupIndexPrefix))),
                     Value(QString::fromLatin1(sql::kLookupIndexPrefix))},
                    kReadModel, [&](sqlite3_stmt* s) {
                        if (const QString name = text(s, 0); !wanted.contains(name))
                            stale.append(name);
                        return Status::success();
                    });
    // The names are gathered first because SQLite refuses to drop an index while a select on the
    // same connection is still running. If that select failed, nothing is dropped.
    for (const QString& name : std::as_const(stale)) {
        if (!st)
            break;
        st = exec("DROP INDEX IF EXISTS " + sql::quoted(name));
    }
    return st;
}

} // namespace platform::objectstore
