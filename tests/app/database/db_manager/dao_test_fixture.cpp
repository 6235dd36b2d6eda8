/*
 * Gives each test a store of its own in a temporary folder, installed through setObjectBox and
 * taken out again at the end. Write failures are made inside SQLite: a second connection to the
 * store's database file adds triggers that abort matching statements, so the data-access code
 * under test runs unchanged. The helpers need SetUp to have succeeded first.
 */
#include "dao_test_fixture.h"

#include "app/database/object_box.h"
#include "app/database/tables/local_delete_record_box.h"
#include "app/objectbox_model.h"

#include <sqlite3.h>

void DaoTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    auto opened = openStore(dir.path());
    ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
    setObjectBox(std::make_shared<ObjectBox>(std::move(opened).value()));
}

void DaoTest::TearDown()
{
    setObjectBox(nullptr);
}

int DaoTest::deleteRecordsFor(qint64 relativeId)
{
    return int(must(dao::box<LocalDeleteRecordBox>().query(LocalDeleteRecordBox_::relativeId.equals(relativeId)).count()));
}

namespace dao_test_fixture_cpp {

// Adds triggers that abort every insert, update and delete of the table for which `when` holds.
void addFailingTriggers(const QString& folder, const char* table, const QByteArray& name, const QByteArray& when)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(folder).filePath(QStringLiteral("data.db")).toUtf8().constData(), &db), SQLITE_OK);
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        // SQLite offers no NEW row to a DELETE trigger. For an update NEW is used, so a condition
        // tests the values being written.
        const QByteArray row = QByteArray(event) == "DELETE" ? "OLD" : "NEW";
        QByteArray condition = when;
        condition.replace("$ROW", row);
        // For the name "all" and an insert this creates fail_all_INSERT; without a condition the
        // WHEN part is left out and every row matches.
        const QByteArray sql = "CREATE TRIGGER fail_" + name + "_" + event + " BEFORE " + event + " ON " + table
            + (condition.isEmpty() ? QByteArray() : " WHEN " + condition)
            + " BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
}

} // namespace dao_test_fixture_cpp

void DaoTest::failWritesTo(const char* table)
{
    dao_test_fixture_cpp::addFailingTriggers(dir.path(), table, "all", {});
}

void DaoTest::failWritesWhere(const char* table, const QByteArray& condition)
{
    // Trigger names must be unique within a database, so a second call gets where2 after where1.
    static int serial = 0;
    dao_test_fixture_cpp::addFailingTriggers(dir.path(), table, "where" + QByteArray::number(++serial), condition);
}
