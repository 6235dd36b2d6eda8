// Opening a data folder: the model check and migration, the lock and broken files.
#include "test_records.h"

#include "platform/objectstore/sql_builder.h"
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <sqlite3.h>

namespace objectstore_test {
namespace {

using SchemaTest = StoreFixture;

// The text of `column` in each row that `sql` gives, read through a connection of its own.
QStringList textsOf(const QString& dbFile, const QByteArray& sql, int column = 0)
{
    // Errors are not reported: if the SQL does not prepare, the statement stays null, stepping it
    // yields no row and the list is empty. Callers should therefore compare with exact, non-empty
    // lists.
    QStringList out;
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
    // The statement goes before the connection, since sqlite3_close refuses to close one that
    // still has statements.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// One "name type" text per column, in the table's own column order. The table name is pasted into
// the SQL, so pass only fixed names.
QStringList columnsOf(const QString& dbFile, const char* table)
{
    return textsOf(dbFile, QByteArray("SELECT name || ' ' || type FROM pragma_table_info('") + table + "')");
}

// The first column of the first row as text. An invalid variant can mean no row, a null cell or
// SQL that did not prepare, so it proves a null only where row and column are known to exist.
QVariant cellOf(const QString& dbFile, const QByteArray& sql)
{
    QVariant out;
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

TEST_F(SchemaTest, tablesAreNamedAfterEntitiesAndColumnsAfterProperties)
{
    store.reset();
    EXPECT_EQ(columnsOf(folder() + QStringLiteral("/data.db"), "Note"),
              QStringList({QStringLiteral("id INTEGER"), QStringLiteral("count INTEGER"), QStringLiteral("link INTEGER"),
                           QStringLiteral("flag INTEGER"), QStringLiteral("rank INTEGER"), QStringLiteral("title TEXT"),
                           QStringLiteral("remark TEXT")}))
        << "texts last, so scans of the integers never walk long texts";
    // The store keeps the model's ids and uids in a table of its own beside the data; entity 1
    // with property 8 must carry the uid from the model.
    EXPECT_EQ(cellOf(folder() + QStringLiteral("/data.db"),
                     "SELECT uid FROM objectstore_property WHERE entityId = 1 AND id = 8").toString(),
              QStringLiteral("1108"));
}

TEST_F(SchemaTest, rowsOfAnOlderModelReadNewPropertiesAsDefaultsAndRetiredIdsAreNeverFilled)
{
    // The fixture's store has to be closed and its folder emptied, so that the old model creates
    // the file itself instead of meeting one made by the current model.
    store.reset();
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    reopen(oldModel());
    OldNote old;
    old.id = 1;
    old.title = QStringLiteral("旧");
    old.count = 9;
    old.oldField = QStringLiteral("legacy");
    ASSERT_TRUE(store->box<OldNote>().put(old).ok());

    // The migration happens in this open: the row written as an OldNote is read below as a Note
    // with the same id.
    reopen(currentModel());
    Note r = **notes().get(1);
    EXPECT_EQ(r.title, QStringLiteral("旧"));
    EXPECT_EQ(r.count, 9);
    EXPECT_FALSE(r.flag) << "absent bool reads false, not the constructor default";
    EXPECT_EQ(r.rank, 0);
    EXPECT_FALSE(r.remark.has_value());
    // The row holds a null for the flag, and only reading it into a plain bool turns that into
    // false. A query for isNull therefore still finds it.
    EXPECT_EQ(*notes().query(Note_::flag.isNull()).count(), 1);
    EXPECT_TRUE(store->box<Tag>().isEmpty().ok()) << "a new entity gets its table";

    // The copy with a new id is an insert, while putting r again overwrites the migrated row, so
    // both ways of writing are tried against the retired column.
    Note fresh = r;
    fresh.id = 2;
    ASSERT_TRUE(notes().put(fresh).ok());
    ASSERT_TRUE(notes().put(r).ok());
    store.reset();
    const QString db = folder() + QStringLiteral("/data.db");
    // Row 1 was first written with "legacy" in this column; after being put again by the current
    // model it must hold nothing there.
    EXPECT_FALSE(cellOf(db, "SELECT oldField FROM Note WHERE id = 1").isValid());
    EXPECT_FALSE(cellOf(db, "SELECT oldField FROM Note WHERE id = 2").isValid());
}

TEST_F(SchemaTest, aStoreOfANewerModelIsRefused)
{
    // Closed first, or the open below would be refused for the lock and not for the model.
    store.reset();
    auto opened = Store::open(folder(), oldModel());
    ASSERT_FALSE(opened.ok());
    // The wording is checked so that a refusal for some other reason does not pass.
    EXPECT_TRUE(opened.error().contains(QStringLiteral("更新版本"))) << opened.error().toStdString();
}

TEST_F(SchemaTest, aStoreWhoseIdsOrUidsDisagreeIsRefusedAndLeftUntouched)
{
    Note n = makeNote(1, QStringLiteral("kept"));
    ASSERT_TRUE(notes().put(n).ok());
    store.reset();

    struct Case {
        const char* name;
        std::function<void(Model&)> change;
    };
    // Each change makes one stored fact about the model disagree: a uid, a name, a type, or which
    // id belongs to which entity. The swap also sets lastEntityUid, as the two ids have changed
    // owners.
    const QList<Case> cases = {
        {"entity uid", [](Model& m) { m.entities[0].uid = 9999; }},
        {"entity name", [](Model& m) { m.entities[0].name = QStringLiteral("Renamed"); }},
        {"property uid", [](Model& m) { m.entities[0].properties[1].uid = 9998; }},
        {"property name", [](Model& m) { m.entities[0].properties[1].name = QStringLiteral("heading"); }},
        {"property type", [](Model& m) { m.entities[0].properties[3].type = PropertyType::String; }},
        {"entity id swap", [](Model& m) { std::swap(m.entities[0].id, m.entities[1].id); m.lastEntityUid = 1001; }},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so that the changes do not add up and each refusal is due
        // to its own.
        Model m = currentModel();
        c.change(m);
        auto opened = Store::open(folder(), m);
        ASSERT_FALSE(opened.ok()) << c.name;
        EXPECT_FALSE(opened.error().isEmpty()) << c.name;
    }
    // Opening with the right model and finding the row shows that none of the refused opens
    // altered the data or kept the folder locked.
    reopen();
    EXPECT_EQ((**notes().get(1)).title, QStringLiteral("kept"));
}

QStringList indexesOf(const QString& dbFile)
{
    // Names beginning with sqlite_ belong to indexes SQLite makes by itself. Sorting by name lets
    // callers compare whole lists, whatever order the indexes were made in.
    return textsOf(dbFile, "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

// The details of SQLite's plan for `sql`.
QString queryPlanOf(const QString& dbFile, const QByteArray& sql)
{
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail; the ones before it are numbers that
    // link the steps.
    return textsOf(dbFile, "EXPLAIN QUERY PLAN " + sql, 3).join(u'\n');
}

// The lookups are property ids, not names, and replace those of the first entity, Note.
Model modelWithLookups(std::initializer_list<quint32> noteLookups)
{
    Model m = currentModel();
    m.entities[0].lookupPropertyIds = noteLookups;
    return m;
}

TEST_F(SchemaTest, lookupPropertiesGetAnIndexThatQueriesUseAndUndeclaredOnesAreDropped)
{
    // Counts run through 0 to 4 and links through 0 to 6, which gives the totals checked below.
    for (int i = 1; i <= 50; ++i) {
        Note n = makeNote(i, QStringLiteral("n"), i % 5);
        n.link = i % 7;
        ASSERT_TRUE(notes().put(n).ok());
    }
    // The rows are already stored, so the indexes must be built over existing data on opening.
    reopen(modelWithLookups({6, 4})); // link, count
    const QString db = folder() + QStringLiteral("/data.db");
    EXPECT_EQ(indexesOf(db), QStringList({QStringLiteral("lookup_Note_count"), QStringLiteral("lookup_Note_link")}));
    EXPECT_TRUE(queryPlanOf(db, "SELECT id FROM Note WHERE link = 3").contains(QStringLiteral("lookup_Note_link")))
        << "a lookup by the property is answered from its index";
    // Link 3 falls on ids 3, 10, 17, 24, 31, 38 and 45.
    EXPECT_EQ(*notes().query(Note_::link.equals(3)).count(), 7);

    // An index somebody made by hand is not ours to drop.
    store.reset();
    {
        sqlite3* raw = nullptr;
        sqlite3_open(db.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "CREATE INDEX handmade ON Note (rank)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    // Count is no longer declared, so its index goes. The handmade one stays: it lacks the lookup_
    // prefix of the store's own names.
    reopen(modelWithLookups({6}));
    EXPECT_EQ(indexesOf(db), QStringList({QStringLiteral("handmade"), QStringLiteral("lookup_Note_link")}));
    EXPECT_EQ(*notes().count(), 50) << "changing the indexes keeps every row";
    // Ids 2, 7 and so on up to 47: without its index the query still finds the same rows.
    EXPECT_EQ(*notes().query(Note_::count.equals(2)).count(), 10);
}

TEST(ModelValidate, aLookupMustNameOneOfTheEntitysOwnPropertiesOtherThanTheIdAndOnlyOnce)
{
    EXPECT_TRUE(modelWithLookups({6}).validate().ok());
    // In turn: the id itself, a number that is no property of the entity, an unknown one, and a
    // valid property named twice.
    for (const QList<quint32>& bad : {QList<quint32>{1}, QList<quint32>{5}, QList<quint32>{99}, QList<quint32>{6, 6}}) {
        Model m = currentModel();
        m.entities[0].lookupPropertyIds = bad;
        EXPECT_FALSE(m.validate().ok()) << bad.value(0);
    }
}

// SQLite's plan for what the store runs for `query`, its parameters bound: a partial index is
// planned for with the values a statement is run with.
QString storePlanOf(const QString& dbFile, const QueryPlan& query)
{
    // Built by the same function and from the same plan object as the query's, so the test does
    // not judge SQL typed by hand.
    const sql::Statement st = sql::select(Note::binding().entity, query, sql::Select::Rows);
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "EXPLAIN QUERY PLAN " + st.sql, -1, &s, nullptr);
    // SQLite numbers parameters from 1, the list from 0. Binding must come before the first step,
    // where SQLite may plan again for the bound values. A value of another kind stays unbound and
    // counts as null.
    for (int i = 0; i < st.params.size(); ++i) {
        const Value& v = st.params[i];
        if (const auto* n = std::get_if<qint64>(&v))
            sqlite3_bind_int64(s, i + 1, *n);
        else if (const auto* b = std::get_if<bool>(&v))
            sqlite3_bind_int64(s, i + 1, *b ? 1 : 0);
        else if (const auto* t = std::get_if<QString>(&v))
            sqlite3_bind_text(s, i + 1, t->toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    QStringList plan;
    while (sqlite3_step(s) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return plan.join(u'\n');
}

// The flagged notes by rank, highest first, with their titles and counts.
Model modelWithFlaggedList()
{
    Model m = currentModel();
    EntityModel::ListIndex index;
    // The order matters: the flag is fixed by the condition, rank gives the sort, and id settles
    // ties. Count and title follow only so that the list can be answered without visiting the
    // table.
    index.columns = {7, 8, 1, 4, 2}; // flag, rank, id, count, title
    index.descending = {8};
    // Only rows whose flag is true enter the index, which keeps it small; the property named here
    // must be a yes or no.
    index.markedBy = 7;
    m.entities[0].listIndexes = {index};
    return m;
}

TEST_F(SchemaTest, aListIndexHoldsTheMarkedRowsAnswersTheirListAloneAndGoesWhenNoLongerAsked)
{
    // Every third note is flagged, 20 of 60, and ranks run from 0 to 6. The remark of 9000 bytes
    // makes each row far larger than its index entry.
    for (int i = 1; i <= 60; ++i) {
        Note n = makeNote(i, QStringLiteral("n%1").arg(i), i * 3);
        n.flag = i % 3 == 0;
        n.rank = i % 7;
        n.remark = QString(3000, QChar(u'长'));
        ASSERT_TRUE(notes().put(n).ok());
    }
    // Read before the index exists, so it can serve as the expected list, ties included.
    const QList<Note> before = *notes().query(Note_::flag.equals(true)).order(Note_::rank, Descending).find();
    reopen(modelWithFlaggedList());
    const QString db = folder() + QStringLiteral("/data.db");
    // The name spells out columns, direction and mark, so an index of another shape gets another
    // name.
    const QString name = QStringLiteral("lookup_Note_list_flag_rank_desc_id_count_title_of_flag");
    EXPECT_TRUE(indexesOf(db).contains(name)) << indexesOf(db).join(u' ').toStdString();

    auto listed
        = notes().query(Note_::flag.equals(true)).only({Note_::title, Note_::count}).order(Note_::rank, Descending);
    const QString plan = storePlanOf(db, listed.plan());
    // COVERING means that SQLite answers from the index alone and never reads the table's rows
    // with their long remarks.
    EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX ") + name)) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << "read in the index's order: " << plan.toStdString();
    const QList<Note> rows = *listed.find();
    ASSERT_EQ(rows.size(), before.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, before[i].id) << i;
        EXPECT_EQ(rows[i].title, before[i].title) << i;
        EXPECT_EQ(rows[i].count, before[i].count) << i;
        EXPECT_FALSE(rows[i].remark.has_value()) << "a property not listed is left unread";
    }

    // Rows not marked are not in it: their list is read as before, and all of them.
    auto unflagged = notes().query(Note_::flag.equals(false)).only({Note_::title});
    // The index lacks unflagged rows, so using it here would lose all 40 of them.
    EXPECT_FALSE(storePlanOf(db, unflagged.plan()).contains(name));
    EXPECT_EQ(unflagged.find()->size(), 40);

    // A row unmarked, marked or changed is followed.
    Note moved = **notes().get(3);
    // Note 3 was flagged and leaves the list; note 4 was not and enters it, so the size stays 20.
    // Its rank of 99 is above the highest other rank, 6, and must put it first.
    moved.flag = false;
    ASSERT_TRUE(notes().put(moved).ok());
    Note marked = **notes().get(4);
    marked.flag = true;
    marked.rank = 99;
    ASSERT_TRUE(notes().put(marked).ok());
    // The same query object is run again and must see the rows as they are now.
    const QList<Note> after = *listed.find();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.first().id, 4);
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const Note& n) { return n.id == 3; }));

    reopen();
    EXPECT_FALSE(indexesOf(db).contains(name)) << "an index the model no longer asks for is dropped";
    EXPECT_EQ(*notes().count(), 60);
}

TEST(ModelValidate, aListIndexNamesOwnPropertiesOnceAndIsMarkedByAYesOrNo)
{
    // The unchanged model has to pass, or the refusals below would prove nothing about the single
    // change in each case.
    EXPECT_TRUE(modelWithFlaggedList().validate().ok());
    struct Case {
        const char* name;
        std::function<void(EntityModel::ListIndex&)> change;
    };
    const QList<Case> cases = {
        {"an unknown property", [](EntityModel::ListIndex& x) { x.columns.append(99); }},
        {"a repeated column", [](EntityModel::ListIndex& x) { x.columns.append(4); }},
        {"no columns",
         [](EntityModel::ListIndex& x) {
             x.columns.clear();
             // The descending list is emptied as well; otherwise property 8 would lie outside the
             // columns, and the model could be refused for that instead.
             x.descending.clear();
         }},
        {"marked by a number", [](EntityModel::ListIndex& x) { x.markedBy = 8; }},
        {"marked by nothing", [](EntityModel::ListIndex& x) { x.markedBy = 0; }},
        {"descending outside its columns", [](EntityModel::ListIndex& x) { x.descending.append(6); }},
    };
    for (const Case& c : cases) {
        Model m = modelWithFlaggedList();
        c.change(m.entities[0].listIndexes[0]);
        EXPECT_FALSE(m.validate().ok()) << c.name;
    }
}

TEST_F(SchemaTest, aSecondOpenOfTheSameFolderIsRefusedUntilTheFirstCloses)
{
    auto second = Store::open(folder(), currentModel());
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(second.error().contains(QStringLiteral("正被另一个"))) << second.error().toStdString();

    // Closing alone must give up the lock, although the Store object still exists.
    store->close();
    auto third = Store::open(folder(), currentModel());
    EXPECT_TRUE(third.ok());
}

TEST_F(SchemaTest, aLockLeftByAProgramThatDiedDoesNotLockTheUserOut)
{
    // The fixture's own lock must be gone before a false one is written in its place.
    store.reset();
    QFile lock(folder() + QStringLiteral("/data.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // No process has this id (beyond the kernel's pid limit).
    lock.write("2147483000\nPennova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing writes the buffered text to disk, so the open below finds the full owner entry. It
    // names this machine, because a process id can only be looked up on the host where it ran.
    lock.close();
    auto opened = Store::open(folder(), currentModel());
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? std::string() : opened.error().toStdString());
}

TEST_F(SchemaTest, anEmptyLockLeftByAProgramKilledWhileTakingItDoesNotLockTheUserOut)
{
    store.reset();
    // A kill (or power cut) between creating the lock file and writing its owner leaves it empty.
    QFile lock(folder() + QStringLiteral("/data.lock"));
    // Opening for writing creates the file, and closing it without a write leaves it at zero
    // bytes: a lock that names no owner.
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    auto opened = Store::open(folder(), currentModel());
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? std::string() : opened.error().toStdString());
}

TEST(StoreOpen, aFileThatIsNotADatabaseGivesAClearErrorAndStaysAsItIs)
{
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/data.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SQLite knows its files by a fixed header, which a run of x does not have. The file is not
    // empty either, as SQLite would take an empty one for a new database.
    const QByteArray junk(4096, 'x');
    file.write(junk);
    file.close();

    auto opened = Store::open(dir.path(), currentModel());
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().contains(QStringLiteral("损坏"))) << opened.error().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte the same: the failed open neither repaired the file nor put a new database in
    // its place.
    EXPECT_EQ(file.readAll(), junk);
    file.close();
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/data.lock"))) << "a failed open releases the lock";
}

TEST(StoreOpen, aFolderThatCannotBeCreatedGivesAClearError)
{
    QTemporaryDir dir;
    // A plain file stands where the path needs a folder, so creating the folder fails whatever
    // rights the user running the test has.
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto opened = Store::open(dir.path() + QStringLiteral("/file/pennova-writer"), currentModel());
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().contains(QStringLiteral("无法创建数据文件夹"))) << opened.error().toStdString();
}

} // namespace
} // namespace objectstore_test
