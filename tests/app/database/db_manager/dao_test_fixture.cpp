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

void DaoTest::failWritesTo(const char* table)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(QStringLiteral("data.db")).toUtf8().constData(), &db), SQLITE_OK);
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        const QByteArray sql = QByteArray("CREATE TRIGGER fail_") + event + " BEFORE " + event + " ON " + table
            + " BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
}
