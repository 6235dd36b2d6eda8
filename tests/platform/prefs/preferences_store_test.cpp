/*
 * Checks preferences kept in a JSON file, first through the store alone and then through the
 * opening that falls back on a backup. Tests change values through one store and often open a
 * second one on the same path, which shows what reached the disk and not only what is in memory.
 * The backup tests lay down raw bytes as store and backup file, run the opening once or twice, and
 * compare the reported flags, the values and the files left behind.
 */
#include "platform/prefs/preferences_backup.h"
#include "platform/prefs/preferences_store.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/file_size_limit.h"

using namespace platform::prefs;

namespace {

// Both paths lie in a folder made anew for each test, and neither file exists until the test or
// the store writes it.
class PrefsFiles : public ::testing::Test {
protected:
    QString storePath() const { return dir.filePath("prefs.json"); }
    QString backupPath() const { return dir.filePath("prefs_backup.json"); }
    void write(const QString& path, const QByteArray& bytes)
    {
        // The file is closed when f goes out of scope, so the bytes can be read by others once
        // write() returns.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives the same empty bytes as an empty file, so checks on
        // existence use QFile::exists or a folder listing instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrefsFiles, SetIsSeenAtOnceAndSurvivesReopen)
{
    auto store = PreferencesStore::open(storePath());
    ASSERT_TRUE(store.ok());
    auto& s = *store.value();
    EXPECT_TRUE(s.setInt("count", 42).ok());
    EXPECT_TRUE(s.setDouble("ratio", 2.5).ok());
    EXPECT_TRUE(s.setBool("on", true).ok());
    EXPECT_TRUE(s.setString("name", QString::fromUtf8("笔名")).ok());
    EXPECT_EQ(s.getInt("count"), 42);

    // The first store is still open here, so each setter must have written the file before it
    // returned, without waiting for a close.
    auto again = PreferencesStore::open(storePath());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value()->getInt("count"), 42);
    EXPECT_DOUBLE_EQ(again.value()->getDouble("ratio"), 2.5);
    EXPECT_TRUE(again.value()->getBool("on", false));
    EXPECT_EQ(again.value()->getString("name"), QString::fromUtf8("笔名"));
}

TEST_F(PrefsFiles, TypedGetOfAnotherTypeGivesTheDefault)
{
    auto store = PreferencesStore::open(storePath());
    auto& s = *store.value();
    ASSERT_TRUE(s.setString("k", "text").ok());
    ASSERT_TRUE(s.setDouble("real", 2.5).ok());
    ASSERT_TRUE(s.setInt("int", 3).ok());
    EXPECT_EQ(s.getInt("k", 7), 7);
    // 2.5 is not cut down to 2: a number with a fraction counts as another type for getInt, and
    // the default 7 comes back.
    EXPECT_EQ(s.getInt("real", 7), 7);
    // The integer 3 is not read as true.
    EXPECT_FALSE(s.getBool("int", false));
    EXPECT_TRUE(s.getString("int").isNull());
    EXPECT_DOUBLE_EQ(s.getDouble("int"), 3.0);  // an integer is a number too
    EXPECT_EQ(s.getInt("missing", -1), -1);
}

TEST_F(PrefsFiles, LargeIntegersKeepEveryDigit)
{
    auto store = PreferencesStore::open(storePath());
    // A double holds whole numbers exactly only up to 2^53, about 9.0e15. At this size
    // neighbouring doubles are 256 apart, so a store that passed the value through a double would
    // change its last digits.
    const qint64 big = 1733900000123456789LL;
    ASSERT_TRUE(store.value()->setInt("t", big).ok());
    EXPECT_EQ(PreferencesStore::open(storePath()).value()->getInt("t"), big);
}

TEST_F(PrefsFiles, NullValueAndRemoveDropTheKey)
{
    auto store = PreferencesStore::open(storePath());
    auto& s = *store.value();
    ASSERT_TRUE(s.setString("a", "x").ok());
    ASSERT_TRUE(s.setString("b", "y").ok());
    // Setting a null value removes the key just as remove() does. The first key is then checked in
    // memory and the second one on disk.
    EXPECT_TRUE(s.setValue("a", QJsonValue()).ok());
    EXPECT_TRUE(s.remove("b").ok());
    EXPECT_FALSE(s.contains("a"));
    EXPECT_FALSE(PreferencesStore::open(storePath()).value()->contains("b"));
}

TEST_F(PrefsFiles, FileIsOwnerOnly)
{
    auto store = PreferencesStore::open(storePath());
    ASSERT_TRUE(store.value()->setInt("a", 1).ok());
    const auto perms = QFileInfo(storePath()).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    // The mask joins four permission bits, so a single one of them being set is enough to fail the
    // check.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(PrefsFiles, BrokenOrNonObjectFileFailsToOpenAndIsLeftAlone)
{
    // The first text is cut off, while the other two are valid JSON whose top level is a list or a
    // string. All three must be refused, because the store needs an object.
    for (const QByteArray& bytes : {QByteArray("{\"a\":"), QByteArray("[1,2]"), QByteArray("\"x\"")}) {
        write(storePath(), bytes);
        EXPECT_FALSE(PreferencesStore::open(storePath()).ok()) << bytes.constData();
        EXPECT_EQ(read(storePath()), bytes);
    }
}

TEST_F(PrefsFiles, AFileCutOffWhileFlushingNeverReplacesThePreferencesFile)
{
    auto store = PreferencesStore::open(storePath());
    ASSERT_TRUE(store.ok());
    auto& s = *store.value();
    ASSERT_TRUE(s.setString("name", "old").ok());
    const QByteArray before = read(storePath());

    // Small enough to sit in the file's write buffer, so the refusal only shows when it is flushed.
    const QString large(2000, QLatin1Char('x'));
    // Declared outside the block so that the result outlives the limit and is checked when files
    // can grow again.
    platform::Status written = platform::Status::success();
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied());
        written = s.setString("name", large);
    }
    EXPECT_FALSE(written.ok()) << "a cut-off write must not be reported as saved";
    EXPECT_EQ(read(storePath()), before) << "the old file stays whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"prefs.json"}) << "no temporary file is left";
    auto again = PreferencesStore::open(storePath());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value()->getString("name"), "old");

    // With room again the same value is stored.
    ASSERT_TRUE(s.setString("name", large).ok());
    EXPECT_EQ(PreferencesStore::open(storePath()).value()->getString("name"), large);
}

TEST_F(PrefsFiles, SeveralChangesAreWrittenTogetherOrNotAtAll)
{
    auto store = PreferencesStore::open(storePath());
    ASSERT_TRUE(store.ok());
    auto& s = *store.value();
    ASSERT_TRUE(s.setString("keep", "k").ok());
    ASSERT_TRUE(s.setString("gone", "g").ok());
    // One call adds a and b and removes gone through its null value. The key keep is not named, so
    // it must stay as it was.
    ASSERT_TRUE(s.setValues({{"a", QJsonValue(1)}, {"gone", QJsonValue()}, {"b", QJsonValue("two")}}).ok());
    auto again = PreferencesStore::open(storePath());
    EXPECT_EQ(again.value()->getInt("a"), 1);
    EXPECT_EQ(again.value()->getString("b"), "two");
    EXPECT_FALSE(again.value()->contains("gone"));
    EXPECT_EQ(again.value()->getString("keep"), "k");

    const QByteArray before = read(storePath());
    platform::Status written = platform::Status::success();
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.applied());
        // The batch changes a, removes keep and adds big, so the undo has to cover all three kinds
        // of change. The long value is what pushes the file past the limit.
        written = s.setValues({{"a", QJsonValue(2)}, {"keep", QJsonValue()}, {"big", QJsonValue(QString(2000, 'x'))}});
    }
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(read(storePath()), before);
    EXPECT_EQ(s.getInt("a"), 1) << "the values in memory are put back too";
    EXPECT_EQ(s.getString("keep"), "k");
    EXPECT_FALSE(s.contains("big"));
}

TEST(PrefsBackupName, UnderscoreBackupBeforeTheExtension)
{
    EXPECT_EQ(backupPathFor("/x/y/prefs.json"), "/x/y/prefs_backup.json");
    // The dot in the folder name y.d must not be taken for the start of an extension. The file
    // name has none, so the ending goes at the very end.
    EXPECT_EQ(backupPathFor("/x/y.d/prefs"), "/x/y.d/prefs_backup");
}

// The restore cases: each row gives the store file and backup file before the open (null = no
// file), and what must hold afterwards.
struct RestoreCase {
    const char* what;
    const char* store;
    const char* backup;
    bool restored;
    // Expected startedEmpty. A first run without files expects false here, since the flag tells of
    // content that could not be used.
    bool empty;
    const char* valueOfA;  // getString("a") after the open, null = absent
    // When false, the two files are not compared at all; it does not demand that they differ.
    bool backupAfterIsStore;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RestoreCase. Failures then show the row's description instead of its raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.what; }

class PrefsRestore : public PrefsFiles, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(PrefsRestore, OpensWithTheRightContent)
{
    const RestoreCase& c = GetParam();
    // Null and "" differ: null leaves the file out, while "" creates an empty one, which the row
    // with the empty backup needs.
    if (c.store)
        write(storePath(), c.store);
    if (c.backup)
        write(backupPath(), c.backup);

    auto opened = openPreferencesWithBackup(storePath(), backupPath());
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.restoredFromBackup, c.restored);
    EXPECT_EQ(opened.startedEmpty, c.empty);
    const QString a = opened.store->getString("a");
    if (c.valueOfA) {
        EXPECT_EQ(a, QString::fromUtf8(c.valueOfA));
    } else {
        // An absent key must give a null string; an empty one that is not null would fail.
        EXPECT_TRUE(a.isNull());
    }
    if (c.backupAfterIsStore) {
        EXPECT_EQ(read(backupPath()), read(storePath()));
    }
    // A broken store file is never thrown away: it is kept beside, for the user.
    const bool storeWasBroken = c.store && !QJsonDocument::fromJson(c.store).isObject();
    // Compared as equal, so a valid or absent store file must also leave no .corrupt copy. A list
    // such as [1] parses but is no object, so it counts as broken.
    EXPECT_EQ(QFile::exists(storePath() + ".corrupt"), storeWasBroken);
    if (storeWasBroken) {
        EXPECT_EQ(read(storePath() + ".corrupt"), QByteArray(c.store));
    }
}

// Test names may hold only letters, digits and underscores, so they are built from the row index
// and not from the description. In the last row the store [1] is kept as .corrupt, the backup
// {"a":"b"} takes its place, and both files end up with the same bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsRestore,
    ::testing::Values(
        RestoreCase{"first run: no files, no backup made", nullptr, nullptr, false, false, nullptr, false},
        RestoreCase{"normal start refreshes the backup", R"({"a":"new"})", R"({"a":"old"})", false, false, "new", true},
        RestoreCase{"broken store, valid backup: restored", R"({"a":)", R"({"a":"saved"})", true, false, "saved", true},
        RestoreCase{"broken store, no backup: empty", R"(garbage)", nullptr, false, true, nullptr, false},
        RestoreCase{"broken store, empty backup: empty", R"({)", "", false, true, nullptr, false},
        RestoreCase{"broken store, backup that is not an object: not copied", R"({)", R"("_")", false, true, nullptr, false},
        RestoreCase{"broken store, broken backup: empty, keeps running", R"({)", R"({"a":"x)", false, true, nullptr, false},
        RestoreCase{"store holding a list is unusable", R"([1])", R"({"a":"b"})", true, false, "b", true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PrefsFiles, ASecondBrokenStoreFileKeepsTheFirstKeptCopy)
{
    write(storePath(), "{\"first\":");
    // This opening moves the first broken file to .corrupt. The next one finds that name taken and
    // must use .corrupt-2 instead of overwriting it.
    ASSERT_TRUE(openPreferencesWithBackup(storePath(), backupPath()).startedEmpty);
    write(storePath(), "{\"second\":");
    const auto opened = openPreferencesWithBackup(storePath(), backupPath());
    EXPECT_EQ(opened.corruptCopyPath, storePath() + ".corrupt-2");
    EXPECT_EQ(read(storePath() + ".corrupt"), QByteArray("{\"first\":"));
    EXPECT_EQ(read(storePath() + ".corrupt-2"), QByteArray("{\"second\":"));
}

TEST_F(PrefsFiles, AStoreFileThatIsAFolderIsMovedAsideAndTheBackupRestored)
{
    write(backupPath(), "{\"a\":\"saved\"}");
    // The folder is not empty, so its content survives only if it is moved as a whole.
    ASSERT_TRUE(QDir().mkpath(storePath() + "/inside"));
    const auto opened = openPreferencesWithBackup(storePath(), backupPath());
    EXPECT_TRUE(opened.restoredFromBackup);
    EXPECT_EQ(opened.store->getString("a"), "saved");
    EXPECT_TRUE(QFileInfo(storePath() + ".corrupt/inside").isDir());
    // This write succeeds only if the store path is free for a file again.
    EXPECT_TRUE(opened.store->setString("b", "c").ok()) << "later changes are stored again";
}

TEST_F(PrefsFiles, StartingEmptyLeavesAnUnusableBackupUntouched)
{
    write(storePath(), "{");
    write(backupPath(), "{\"a\":");
    auto opened = openPreferencesWithBackup(storePath(), backupPath());
    ASSERT_TRUE(opened.store->setInt("x", 1).ok());
    // The new value goes to the store file only. Refreshing the backup from an empty start would
    // destroy what might still be recovered from it by hand.
    EXPECT_EQ(read(backupPath()), QByteArray("{\"a\":"));
}
