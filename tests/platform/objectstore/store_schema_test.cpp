// Opening a data folder: the model check and migration, the lock and broken files.
#include "test_records.h"
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <sqlite3.h>

namespace objectstore_test {
namespace {

using SchemaTest = StoreFixture;

QStringList columnsOf(const QString& dbFile, const char* table)
{
    QStringList out;
    sqlite3* db = nullptr;
    sqlite3_open(dbFile.toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QByteArray("SELECT name, type FROM pragma_table_info('") + table + "')";
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + u' '
                   + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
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
