/*
 * Injects a write failure through a second SQLite connection to the test's database file.
 */
#include "sync_merge_test_fixture.h"

#include <QDir>
#include <sqlite3.h>

void SyncMergeTest::failStoringId(const char* table, qint64 id)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(QStringLiteral("data.db")).toUtf8().constData(), &db), SQLITE_OK);
    // The trigger is not TEMP, so it stays in the file and acts on other connections after this
    // one closes.
    const QByteArray sql = QByteArray("CREATE TRIGGER fail_id_") + QByteArray::number(id) + " BEFORE INSERT ON " + table
        + " WHEN NEW.id = " + QByteArray::number(id) + " BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}
