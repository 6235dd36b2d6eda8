#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RvGlobalPrefs : public ::testing::Test {
protected:
    void TearDown() override { RvGlobal::reset(); }
    QString store() const { return dir.filePath(RvGlobal::storeFileName()); }
    QString backup() const { return dir.filePath(RvGlobal::backupFileName()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RvGlobalPrefs, SpUtilBeforeInitGivesDefaultsAndRefusesWrites)
{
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
    EXPECT_TRUE(RvSpUtil::setString("name", QString()).ok());
    EXPECT_TRUE(RvSpUtil::getString("name").isNull());
    EXPECT_EQ(RvSpUtil::getString("name", "def"), "def");

    RvSpUtil::setInt("n", 3);
    RvSpUtil::setInt("n", 4);  // two quick writes: the later one stays
    EXPECT_EQ(RvSpUtil::getInt("n"), 4);
    RvSpUtil::setInt("n", std::nullopt);
    EXPECT_EQ(RvSpUtil::getInt("n"), 0);

    RvSpUtil::setDouble("d", 1.5);
    RvSpUtil::setBool("b", true);
    RvSpUtil::setString("s", "text");
    EXPECT_DOUBLE_EQ(RvSpUtil::getDouble("d"), 1.5);
    EXPECT_TRUE(RvSpUtil::getBool("b", false));
    EXPECT_EQ(RvSpUtil::getInt("s", 9), 9);  // a text read as an integer gives the default
    RvSpUtil::remove("b");
    EXPECT_FALSE(RvSpUtil::getBool("b", false));
}

TEST_F(RvGlobalPrefs, SecondStartRefreshesTheBackupAndABrokenThirdRestoresIt)
{
    ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    EXPECT_FALSE(QFile::exists(backup()));  // first run: nothing to copy
    RvSpUtil::setString("theme", "dark");

    RvGlobal::reset();
    ASSERT_TRUE(RvGlobal::init(dir.path()).ok());
    EXPECT_TRUE(QFile::exists(backup()));

    RvGlobal::reset();
    {
        QFile f(store());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"theme\":");  // cut off mid-write by a crash
    }
    EXPECT_FALSE(RvGlobal::init(dir.path()).ok());  // reported, but running
    ASSERT_NE(RvGlobal::preferences(), nullptr);
    EXPECT_EQ(RvSpUtil::getString("theme"), "dark");
}

#include "lumenkit/theme/rv_theme_manager.h"
#include "platform/state/navigator.h"

TEST(RvGlobalValues, ThemeIdIsTheThemeManagersAndTheContextIsTheRootNavigatorsWindow)
{
    EXPECT_EQ(RvGlobal::themeConfigId(), RV_THEME_CONFIG_ID);
    RvGlobal::setThemeConfigId("night");
    EXPECT_EQ(RvThemeManager::themeConfigId(), "night");
    RvGlobal::setThemeConfigId(RV_THEME_CONFIG_ID);

    EXPECT_EQ(RvGlobal::globalContext(), nullptr);
    QWidget window;
    auto* nav = new platform::state::Navigator(nullptr, &window);
    platform::state::Navigator::setRoot(nav);
    EXPECT_EQ(RvGlobal::navigator(), nav);
    EXPECT_EQ(RvGlobal::globalContext(), &window);
    platform::state::Navigator::setRoot(nullptr);
}
