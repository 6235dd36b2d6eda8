/*
 * Starts and stops the process-wide preferences against a temporary folder, and checks what is
 * stored, backed up, restored and told to the user. Each start goes through RvGlobal::init, and
 * RvGlobal::reset stands in for the program ending, so a reset followed by init reads the files
 * again as a new run would. RvSpUtil works on whatever init opened, and before that it only hands
 * out defaults. The last test covers the values RvGlobal passes on from the theme manager and the
 * root navigator.
 */
#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A new folder for each test, so files never carry over between tests. The two file names are
// asked of RvGlobal, so the tests damage the very files init will read.
class RvGlobalPrefs : public ::testing::Test {
protected:
    // The preferences are static state that outlives the fixture; without the reset the next test
    // would start with a store whose folder is gone.
    void TearDown() override { RvGlobal::reset(); }
    QString store() const { return dir.filePath(RvGlobal::storeFileName()); }
    QString backup() const { return dir.filePath(RvGlobal::backupFileName()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RvGlobalPrefs, SpUtilBeforeInitGivesDefaultsAndRefusesWrites)
{
    // Other suites in the same process may have called init, so the state before init is made here
    // and not assumed.
    RvGlobal::reset();
    EXPECT_EQ(RvSpUtil::getInt("k", 5), 5);
    EXPECT_TRUE(RvSpUtil::getString("k").isNull());
    EXPECT_FALSE(RvSpUtil::setInt("k", 1).ok());
}

TEST_F(RvGlobalPrefs, SettersGettersAndNullRemoves)
{
    ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    ASSERT_NE(RvGlobal::preferences(), nullptr);
    EXPECT_TRUE(RvSpUtil::setString("name", "a").ok());
    EXPECT_EQ(RvSpUtil::getString("name"), "a");
    // Writing a null string removes the key: the plain read is null again, and the read with a
    // default gives "def", not an empty text.
    EXPECT_TRUE(RvSpUtil::setString("name", QString()).ok());
    EXPECT_TRUE(RvSpUtil::getString("name").isNull());
    EXPECT_EQ(RvSpUtil::getString("name", "def"), "def");

    ASSERT_TRUE(RvSpUtil::setInt("n", 3).ok());
    ASSERT_TRUE(RvSpUtil::setInt("n", 4).ok());  // two quick writes: the later one stays
    EXPECT_EQ(RvSpUtil::getInt("n"), 4);
    // An empty optional removes the number as well. The next read passes no default and gives 0,
    // not the earlier 4.
    ASSERT_TRUE(RvSpUtil::setInt("n", std::nullopt).ok());
    EXPECT_EQ(RvSpUtil::getInt("n"), 0);

    ASSERT_TRUE(RvSpUtil::setDouble("d", 1.5).ok());
    ASSERT_TRUE(RvSpUtil::setBool("b", true).ok());
    ASSERT_TRUE(RvSpUtil::setString("s", "text").ok());
    EXPECT_DOUBLE_EQ(RvSpUtil::getDouble("d"), 1.5);
    EXPECT_TRUE(RvSpUtil::getBool("b", false));
    EXPECT_EQ(RvSpUtil::getInt("s", 9), 9);  // a text read as an integer gives the default
    ASSERT_TRUE(RvSpUtil::remove("b").ok());
    EXPECT_FALSE(RvSpUtil::getBool("b", false));
}

TEST_F(RvGlobalPrefs, SecondStartRefreshesTheBackupAndABrokenThirdRestoresIt)
{
    ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    EXPECT_FALSE(QFile::exists(backup()));  // first run: nothing to copy
    ASSERT_TRUE(RvSpUtil::setString("theme", "dark").ok());

    // Only the files are left after this, so the second init finds a store holding "dark" and
    // copies it to the backup. The third start depends on that copy.
    RvGlobal::reset();
    ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    EXPECT_TRUE(QFile::exists(backup()));

    RvGlobal::reset();
    {
        // The inner scope closes the file, so the broken text is on disk before init reads it.
        QFile f(store());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"theme\":");  // cut off mid-write by a crash
    }
    EXPECT_FALSE(RvGlobal::init(dir.path()).ok());  // reported, but running
    ASSERT_NE(RvGlobal::preferences(), nullptr);
    EXPECT_EQ(RvSpUtil::getString("theme"), "dark");
}

TEST_F(RvGlobalPrefs, TellsTheUserWhatWasRepairedAndWhereTheUnusableFileWasKept)
{
    struct Row {
        const char* what;
        const char* store;  // null: none
        const char* backup; // null: none
        bool backupIsAFolder;
        const char* told;   // null: init succeeds
    };
    // The rows differ in what init can fall back on: the backup, the defaults, or nothing needed.
    // In the last one a folder occupies the backup's path, so the copy fails, yet the store itself
    // was read and init succeeds.
    const Row rows[] = {
        {"broken file, good backup", "{\"theme\":", "{\"theme\":\"dark\"}", false, "已从备份恢复"},
        {"broken file, no backup", "not json", nullptr, false, "本次使用默认设置"},
        {"good file, backup cannot be refreshed", "{\"theme\":\"dark\"}", nullptr, true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RvGlobal::reset();
        // The rows share one folder. The kept ".corrupt" file or the backup folder of one row
        // would change the next, and a folder needs removeRecursively because QFile::remove
        // deletes only files.
        for (const QString& name : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (QFileInfo(dir.filePath(name)).isDir())
                QDir(dir.filePath(name)).removeRecursively();
            else
                QFile::remove(dir.filePath(name));
        }
        // ASSERT_TRUE returns from the lambda alone and needs it to return void: a failed open is
        // recorded, but the row carries on.
        auto write = [](const QString& path, const char* bytes) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        if (row.store)
            write(store(), row.store);
        if (row.backup)
            write(backup(), row.backup);
        if (row.backupIsAFolder) {
            ASSERT_TRUE(QDir().mkpath(backup()));
        }

        const platform::Status opened = RvGlobal::init(dir.path());
        // Holds for every row: a failed init still leaves preferences to work with.
        ASSERT_NE(RvGlobal::preferences(), nullptr);
        if (!row.told) {
            EXPECT_TRUE(opened.ok()) << opened.error().toStdString();
            continue;
        }
        ASSERT_FALSE(opened.ok());
        // The message has three parts: what went wrong, what is used instead, and the path of the
        // kept file in the platform's own separators.
        EXPECT_TRUE(opened.error().startsWith(QStringLiteral("设置文件无法读取"))) << opened.error().toStdString();
        EXPECT_TRUE(opened.error().contains(QString::fromUtf8(row.told))) << opened.error().toStdString();
        EXPECT_TRUE(opened.error().contains(QDir::toNativeSeparators(store() + ".corrupt")))
            << opened.error().toStdString();
    }
}

TEST_F(RvGlobalPrefs, APreferencesFolderThatCannotBeMadeIsNotReportedAsSuccess)
{
    // A file stands where the preferences folder should go: nothing can ever be saved there.
    {
        QFile blocker(dir.filePath("blocked"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // The parent of "prefs" is a regular file, so no folder can be created under it on any
    // platform.
    const auto opened = RvGlobal::init(dir.filePath("blocked/prefs"));
    ASSERT_FALSE(opened.ok());
    EXPECT_TRUE(opened.error().contains("prefs")) << opened.error().toStdString();
    EXPECT_TRUE(opened.error().contains(QStringLiteral("不会被保存"))) << opened.error().toStdString();
    ASSERT_NE(RvGlobal::preferences(), nullptr);  // still running on defaults
    EXPECT_EQ(RvSpUtil::getInt("n", 7), 7);
}

#include "lumenkit/theme/rv_theme_manager.h"
#include "platform/state/navigator.h"

// These values do not need init, so the test runs without the fixture and its folder.
TEST(RvGlobalValues, ThemeIdIsTheThemeManagersAndTheContextIsTheRootNavigatorsWindow)
{
    EXPECT_EQ(RvGlobal::themeConfigId(), RV_THEME_CONFIG_ID);
    RvGlobal::setThemeConfigId("night");
    EXPECT_EQ(RvThemeManager::themeConfigId(), "night");
    // The theme id is static too; "night" would otherwise stay set for the tests that follow.
    RvGlobal::setThemeConfigId(RV_THEME_CONFIG_ID);

    EXPECT_EQ(RvGlobal::globalContext(), nullptr);
    QWidget window;
    auto* nav = new platform::state::Navigator(nullptr, &window);
    platform::state::Navigator::setRoot(nav);
    EXPECT_EQ(RvGlobal::navigator(), nav);
    EXPECT_EQ(RvGlobal::globalContext(), &window);
    // The window is a local variable. Clearing the root keeps later tests from finding a navigator
    // whose window has been destroyed.
    platform::state::Navigator::setRoot(nullptr);
}
