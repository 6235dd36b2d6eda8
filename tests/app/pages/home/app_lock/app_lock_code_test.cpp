/*
 * Checks how a lock code is stored, compared and migrated, against a preferences store in a
 * temporary folder. Some checks go through AppLockCode and others read the raw store and backup
 * files, so a code left on disk in the clear is noticed even when the calls answer correctly. A
 * stored value is either a hashed form with four parts or, from earlier versions, the code itself,
 * and the tests fix how each is told apart and matched. The migration test writes both files
 * itself, so it depends on its order: close, write the store, open, write the backup, migrate.
 */
#include "app/pages/home/app_lock/app_lock_code.h"

#include "app/utils/write_sp_util.h"
#include "app_lock_fixture.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "support/file_bytes.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Written straight into the JSON files below, so it has to equal the key that
// WriteSpUtil::getAppLockPwd reads; with another key the migration rows would plant codes nobody
// looks at.
const QString kKey = QStringLiteral("sp_key_of_app_lock");

class AppLockCodeTest : public AppLockFixture {
protected:
    // Goes round RvSpUtil to plant file contents. The assertion needs a void function and returns
    // only from this helper, so after a failed write the calling test still runs on with a
    // recorded failure.
    static void writeJson(const QString& path, const QJsonObject& values)
    {
        ASSERT_TRUE(writeFileBytes(path, QJsonDocument(values).toJson()));
    }
};

TEST_F(AppLockCodeTest, OnlyASaltedKeyIsStoredAndOnlyTheCodeMatchesIt)
{
    ASSERT_TRUE(AppLockCode::set(QStringLiteral("014725")).ok());
    const QString stored = WriteSpUtil::getAppLockPwd();
    EXPECT_FALSE(stored.isEmpty()) << "a set lock is still a non-empty key";
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));
    EXPECT_TRUE(AppLockCode::isHashed(stored));
    EXPECT_FALSE(stored.contains("014725"));
    EXPECT_FALSE(fileBytes(storeFile()).contains("014725")) << "the file at rest holds no code";
    // Because equal codes give different stored values, two hashes can't be compared as text; a
    // check has to derive the key again with the stored salt.
    EXPECT_NE(AppLockCode::hash("014725"), AppLockCode::hash("014725")) << "each code gets its own salt";

    struct Row {
        const char* typed;
        bool matches;
    };
    // The near misses are the code without its last digit, with one digit more, nothing at all,
    // and the same digits reversed.
    const Row rows[] = {{"014725", true}, {"01472", false}, {"0147250", false}, {"", false}, {"527410", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(AppLockCode::verify(row.typed), row.matches);
    }
    EXPECT_TRUE(AppLockCode::isSet());
    ASSERT_TRUE(AppLockCode::clear().ok());
    EXPECT_FALSE(AppLockCode::isSet());
    EXPECT_FALSE(RvSpUtil::contains(kKey)) << "no code is an absent key";
    // With no lock stored, an empty entry must not count as equal to the missing code.
    EXPECT_FALSE(AppLockCode::verify(""));
}

TEST_F(AppLockCodeTest, DamagedStoredFormsMatchNoCode)
{
    const QString good = AppLockCode::hash("1234");
    // The four parts are algorithm, iteration count, salt and key. Each row below spoils one of
    // them and keeps the rest, so a refusal can be traced to that part.
    QStringList parts = good.split('$');
    struct Row {
        const char* what;
        QString stored;
    };
    const Row rows[] = {
        {"other algorithm", QString(good).replace("pbkdf2-sha256", "pbkdf2-sha1")},
        {"no iterations", QStringList{parts[0], "0", parts[2], parts[3]}.join('$')},
        {"salt not Base64", QStringList{parts[0], parts[1], "***", parts[3]}.join('$')},
        {"key cut short", QStringList{parts[0], parts[1], parts[2], parts[3].left(8)}.join('$')},
        {"a part missing", QStringList{parts[0], parts[1], parts[3]}.join('$')},
        // Would hold the window for minutes at every unlock (AnEditedIterationCountIsRefused).
        {"an iteration count beyond the bound", QStringList{parts[0], "2147483647", parts[2], parts[3]}.join('$')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(AppLockCode::isHashed(row.stored));
        EXPECT_FALSE(AppLockCode::matches(row.stored, "1234"));
        // A value of our own form that cannot be read is damage, never a code in the clear; one of
        // another form is an earlier version's clear code, which opens with its own text.
        const bool ours = row.stored.startsWith("pbkdf2-sha256$");
        // Only the first row has another prefix, pbkdf2-sha1, so ours is false there and the whole
        // text opens as a clear code. The other five must refuse even their own text, or the
        // stored value itself would work as the code.
        EXPECT_EQ(AppLockCode::isDamaged(row.stored), ours);
        EXPECT_EQ(AppLockCode::matches(row.stored, row.stored), !ours);
    }
    EXPECT_FALSE(AppLockCode::isDamaged("1234")) << "a code in the clear is an earlier version's, not damage";
    EXPECT_TRUE(AppLockCode::matches(good, "1234"));
    EXPECT_TRUE(AppLockCode::matches("1234", "1234")) << "a code still in the clear opens (its rewrite failed)";
    EXPECT_FALSE(AppLockCode::matches("1234", "12345"));
    EXPECT_FALSE(AppLockCode::matches("", ""));
}

TEST_F(AppLockCodeTest, ACodeInTheClearIsHashedAtStartAndGoneFromTheStoreAndItsBackup)
{
    struct Row {
        const char* what;
        QJsonValue inStore;
        QJsonValue inBackup;
        QString code; // the code that then opens, empty when no lock is left
    };
    // Hashed once for all rows. A second hash of 2580 would carry another salt, so finding this
    // exact text later proves the value was left alone.
    const QString older = AppLockCode::hash("2580");
    const Row rows[] = {
        {"both in the clear", "0125", "0125", "0125"},
        {"the backup's older code in the clear", QJsonValue(older), "3698", "2580"},
        {"only the backup holds one", QJsonValue(), "147258", ""},
        {"no lock anywhere", QJsonValue(), QJsonValue(), ""},
        {"already hashed stays as it is", QJsonValue(older), QJsonValue(older), "2580"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The store is still open from SetUp or from the previous row's restart. It is closed
        // before the files are replaced, so that init reads the new contents.
        RvGlobal::reset();
        QJsonObject store{{"other", 1}};
        // A default QJsonValue is null, and inserting it would leave the key present with a null
        // value. Skipping it makes the key truly absent.
        if (!row.inStore.isUndefined() && !row.inStore.isNull())
            store.insert(kKey, row.inStore);
        QJsonObject backup{{"other", 2}};
        if (!row.inBackup.isUndefined() && !row.inBackup.isNull())
            backup.insert(kKey, row.inBackup);
        writeJson(storeFile(), store);
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        // The open refreshed the backup from the store; an older copy is put back, as when the
        // backup was taken by an earlier start.
        writeJson(backupFile(), backup);

        ASSERT_TRUE(AppLockCode::migratePlainCodes().ok());
        for (const QString& path : {storeFile(), backupFile()}) {
            const QByteArray bytes = fileBytes(path);
            for (const char* plain : {"0125", "3698", "147258"})
                EXPECT_FALSE(bytes.contains(plain)) << qPrintable(path) << " still holds " << plain;
        }
        const QJsonValue kept = RvSpUtil::getInBackup(kKey);
        // Migration neither adds a code to the backup nor drops one: the key is there afterwards
        // exactly when the row put it there.
        EXPECT_EQ(kept.isString(), !row.inBackup.isUndefined() && !row.inBackup.isNull());
        if (kept.isString())
            EXPECT_TRUE(AppLockCode::isHashed(kept.toString()));
        if (row.inStore == QJsonValue(older))
            EXPECT_EQ(WriteSpUtil::getAppLockPwd(), older) << "a hashed code is not rewritten";
        // In the third row the backup still holds 147258, hashed, yet no lock is set: a code found
        // only in the backup is not brought into the store.
        EXPECT_EQ(AppLockCode::isSet(), !row.code.isEmpty());
        if (!row.code.isEmpty())
            EXPECT_TRUE(AppLockCode::verify(row.code));

        if (row.inBackup == QJsonValue("3698"))
            EXPECT_TRUE(AppLockCode::matches(kept.toString(), "3698")) << "the backup keeps its own code, hashed";

        // The store read again from its file opens with the same code.
        restart();
        EXPECT_EQ(AppLockCode::isSet(), !row.code.isEmpty());
        if (!row.code.isEmpty())
            EXPECT_TRUE(AppLockCode::verify(row.code));
    }
}

} // namespace
