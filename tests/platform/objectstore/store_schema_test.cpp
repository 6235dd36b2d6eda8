// Opening a data folder: the model check and migration, the lock and broken files.
#include "test_records.h"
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
    QStringList out;
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

QStringList columnsOf(const QString& dbFile, const char* table)
{
    return textsOf(dbFile, QByteArray("SELECT name || ' ' || type FROM pragma_table_info('") + table + "')");
}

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
    EXPECT_EQ(cellOf(folder() + QStringLiteral("/data.db"),
                     "SELECT uid FROM objectstore_property WHERE entityId = 1 AND id = 8").toString(),
              QStringLiteral("1108"));
}

TEST_F(SchemaTest, rowsOfAnOlderModelReadNewPropertiesAsDefaultsAndRetiredIdsAreNeverFilled)
{
    store.reset();
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    reopen(oldModel());
    OldNote old;
    old.id = 1;
    old.title = QStringLiteral("旧");
    old.count = 9;
    old.oldField = QStringLiteral("legacy");
    ASSERT_TRUE(store->box<OldNote>().put(old).ok());

    reopen(currentModel());
    Note r = **notes().get(1);
    EXPECT_EQ(r.title, QStringLiteral("旧"));
    EXPECT_EQ(r.count, 9);
    EXPECT_FALSE(r.flag) << "absent bool reads false, not the constructor default";
    EXPECT_EQ(r.rank, 0);
    EXPECT_FALSE(r.remark.has_value());
    EXPECT_EQ(*notes().query(Note_::flag.isNull()).count(), 1);
    EXPECT_TRUE(store->box<Tag>().isEmpty().ok()) << "a new entity gets its table";

    Note fresh = r;
    fresh.id = 2;
    ASSERT_TRUE(notes().put(fresh).ok());
    ASSERT_TRUE(notes().put(r).ok());
    store.reset();
    const QString db = folder() + QStringLiteral("/data.db");
    EXPECT_FALSE(cellOf(db, "SELECT oldField FROM Note WHERE id = 1").isValid());
    EXPECT_FALSE(cellOf(db, "SELECT oldField FROM Note WHERE id = 2").isValid());
}

TEST_F(SchemaTest, aStoreOfANewerModelIsRefused)
{
    store.reset();
    auto opened = Store::open(folder(), oldModel());
    ASSERT_FALSE(opened.ok());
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
    const QList<Case> cases = {
        {"entity uid", [](Model& m) { m.entities[0].uid = 9999; }},
        {"entity name", [](Model& m) { m.entities[0].name = QStringLiteral("Renamed"); }},
        {"property uid", [](Model& m) { m.entities[0].properties[1].uid = 9998; }},
        {"property name", [](Model& m) { m.entities[0].properties[1].name = QStringLiteral("heading"); }},
        {"property type", [](Model& m) { m.entities[0].properties[3].type = PropertyType::String; }},
        {"entity id swap", [](Model& m) { std::swap(m.entities[0].id, m.entities[1].id); m.lastEntityUid = 1001; }},
    };
    for (const Case& c : cases) {
        Model m = currentModel();
        c.change(m);
        auto opened = Store::open(folder(), m);
        ASSERT_FALSE(opened.ok()) << c.name;
        EXPECT_FALSE(opened.error().isEmpty()) << c.name;
    }
    reopen();
    EXPECT_EQ((**notes().get(1)).title, QStringLiteral("kept"));
}

QStringList indexesOf(const QString& dbFile)
{
    return textsOf(dbFile, "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

// The details of SQLite's plan for `sql`.
QString queryPlanOf(const QString& dbFile, const QByteArray& sql)
{
    return textsOf(dbFile, "EXPLAIN QUERY PLAN " + sql, 3).join(u'\n');
}

Model modelWithLookups(std::initializer_list<quint32> noteLookups)
{
    Model m = currentModel();
    m.entities[0].lookupPropertyIds = noteLookups;
    return m;
}

TEST_F(SchemaTest, lookupPropertiesGetAnIndexThatQueriesUseAndUndeclaredOnesAreDropped)
{
    for (int i = 1; i <= 50; ++i) {
        Note n = makeNote(i, QStringLiteral("n"), i % 5);
        n.link = i % 7;
        ASSERT_TRUE(notes().put(n).ok());
    }
    reopen(modelWithLookups({6, 4})); // link, count
    const QString db = folder() + QStringLiteral("/data.db");
    EXPECT_EQ(indexesOf(db), QStringList({QStringLiteral("lookup_Note_count"), QStringLiteral("lookup_Note_link")}));
    EXPECT_TRUE(queryPlanOf(db, "SELECT id FROM Note WHERE link = 3").contains(QStringLiteral("lookup_Note_link")))
        << "a lookup by the property is answered from its index";
    EXPECT_EQ(*notes().query(Note_::link.equals(3)).count(), 7);

    // An index somebody made by hand is not ours to drop.
    store.reset();
    {
        sqlite3* raw = nullptr;
        sqlite3_open(db.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "CREATE INDEX handmade ON Note (rank)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    reopen(modelWithLookups({6}));
    EXPECT_EQ(indexesOf(db), QStringList({QStringLiteral("handmade"), QStringLiteral("lookup_Note_link")}));
    EXPECT_EQ(*notes().count(), 50) << "changing the indexes keeps every row";
    EXPECT_EQ(*notes().query(Note_::count.equals(2)).count(), 10);
}

TEST(ModelValidate, aLookupMustNameOneOfTheEntitysOwnPropertiesOtherThanTheIdAndOnlyOnce)
{
    EXPECT_TRUE(modelWithLookups({6}).validate().ok());
    for (const QList<quint32>& bad : {QList<quint32>{1}, QList<quint32>{5}, QList<quint32>{99}, QList<quint32>{6, 6}}) {
        Model m = currentModel();
        m.entities[0].lookupPropertyIds = bad;
        EXPECT_FALSE(m.validate().ok()) << bad.value(0);
    }
}

TEST_F(SchemaTest, aSecondOpenOfTheSameFolderIsRefusedUntilTheFirstCloses)
{
    auto second = Store::open(folder(), currentModel());
    ASSERT_FALSE(second.ok());
    EXPECT_TRUE(second.error().contains(QStringLiteral("正被另一个"))) << second.error().toStdString();

    store->close();
    auto third = Store::open(folder(), currentModel());
    EXPECT_TRUE(third.ok());
}

TEST_F(SchemaTest, aLockLeftByAProgramThatDiedDoesNotLockTheUserOut)
{
    store.reset();
    QFile lock(folder() + QStringLiteral("/data.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // No process has this id (beyond the kernel's pid limit).
    lock.write("2147483000\nPennova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    auto opened = Store::open(folder(), currentModel());
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? std::string() : opened.error().toStdString());
}

TEST_F(SchemaTest, anEmptyLockLeftByAProgramKilledWhileTakingItDoesNotLockTheUserOut)
{
    store.reset();
    // A kill (or power cut) between creating the lock file and writing its owner leaves it empty.
    QFile lock(folder() + QStringLiteral("/data.lock"));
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
    const QByteArray junk(4096, 'x');
    file.write(junk);
    file.close();

    auto opened = Store::open(dir.path(), currentModel());
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().contains(QStringLiteral("损坏"))) << opened.error().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);
    file.close();
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/data.lock"))) << "a failed open releases the lock";
}

TEST(StoreOpen, aFolderThatCannotBeCreatedGivesAClearError)
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto opened = Store::open(dir.path() + QStringLiteral("/file/pennova-writer"), currentModel());
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().contains(QStringLiteral("无法创建数据文件夹"))) << opened.error().toStdString();
}

} // namespace
} // namespace objectstore_test
