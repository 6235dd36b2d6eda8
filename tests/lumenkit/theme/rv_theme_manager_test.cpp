/*
 * Checks which theme values the process-wide manager serves for the currently selected id. A test
 * registers a config under an id, selects that id through RvGlobal and then reads the parts
 * through the static getters, so the selection has to come before the read. Look-up falls back in
 * two steps: an id that was not registered gets the config stored under RV_THEME_CONFIG_ID, and a
 * common or dialog part missing from the config gets the library default.
 */
#include "lumenkit/config/rv_global.h"
#include "lumenkit/theme/default/rv_default_config_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <gtest/gtest.h>

namespace {

// The manager is process-wide: each test restores the fallback theme and the current id.
class ThemeManagerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        RvGlobal::setThemeConfigId(RV_THEME_CONFIG_ID);
        RvThemeManager::instance().registerConfig(RvDefaultConfigUtils::defaultAllConfig(), RV_THEME_CONFIG_ID);
    }

    // Fills only the accent of the common part, adds a form part with no values set, and leaves
    // the dialog part unset, which is the gap the dialog tests rely on.
    static RvThemeConfig withAccent(QRgb accent)
    {
        RvThemeConfig config;
        RvCommonThemeConfig common;
        common.accentColor = accent;
        config.commonConfig = common;
        config.formConfig = RvFormThemeConfig{};
        return config;
    }
};

} // namespace

TEST_F(ThemeManagerTest, SeededWithLibraryDefaults)
{
    auto& manager = RvThemeManager::instance();
    EXPECT_TRUE(manager.isRvThemeConfig());
    EXPECT_EQ(RvThemeManager::getCommonConfig().primaryColor, 0xFF3A559Bu);
    EXPECT_EQ(RvThemeManager::getCommonConfig().pageBgColor, 0xFFD8D8D8u);
    EXPECT_FALSE(RvThemeManager::getCommonConfig().dividerThickness.has_value());
    EXPECT_EQ(RvThemeManager::getDialogConfig().rightBtnTextColor, 0xFF0A84FFu);
    EXPECT_EQ(RvThemeManager::getDialogConfig().radius, 8.0);
    ASSERT_TRUE(RvThemeManager::getFormConfig().has_value());
    EXPECT_EQ(RvThemeManager::getFormConfig()->titleMaxWidth, 200.0);
    EXPECT_FALSE(RvThemeManager::getButtonConfig().smallBtnBgColor.has_value());
    EXPECT_EQ(RvThemeManager::getButtonConfig().menuTextDisabledColor, 0xFFBFBFBFu);
}

TEST_F(ThemeManagerTest, UnknownIdServesTheFallback)
{
    RvThemeManager::instance().registerConfig(withAccent(0xFF112233), QStringLiteral("green"));
    RvGlobal::setThemeConfigId(QStringLiteral("never-registered"));
    EXPECT_EQ(RvThemeManager::getCommonConfig().accentColor, 0xFF0A84FFu);

    RvGlobal::setThemeConfigId(QStringLiteral("green"));
    EXPECT_EQ(RvThemeManager::getCommonConfig().accentColor, 0xFF112233u);
}

TEST_F(ThemeManagerTest, RegisteringUnderTheFallbackIdReplacesIt)
{
    // The fallback is an ordinary entry that registering can overwrite, so the unknown id below
    // now gets 0xFF445566.
    RvThemeManager::instance().registerConfig(withAccent(0xFF445566), RV_THEME_CONFIG_ID);
    RvGlobal::setThemeConfigId(QStringLiteral("missing"));
    EXPECT_EQ(RvThemeManager::getCommonConfig().accentColor, 0xFF445566u);
}

TEST_F(ThemeManagerTest, UnsetDialogPartServesDefaultNotRegisteredAccent)
{
    RvThemeManager::instance().registerConfig(withAccent(0xFF445566), QStringLiteral("t"));
    RvGlobal::setThemeConfigId(QStringLiteral("t"));
    // The default dialog colours are fixed values, not derived from the accent in use: 0xFF445566
    // does not reach the button.
    EXPECT_EQ(RvThemeManager::getDialogConfig().rightBtnTextColor, 0xFF0A84FFu);
    EXPECT_EQ(RvThemeManager::getDialogConfig().titleColor, 0xFF262626u);
}

TEST_F(ThemeManagerTest, PartlySetDialogPartLeavesOthersUnset)
{
    RvThemeConfig config = withAccent(0xFF445566);
    RvDialogThemeConfig dialog;
    dialog.rightBtnTextColor = 0xFFFF0000;
    config.dialogConfig = dialog;
    RvThemeManager::instance().registerConfig(config, QStringLiteral("t"));
    RvGlobal::setThemeConfigId(QStringLiteral("t"));
    EXPECT_EQ(RvThemeManager::getDialogConfig().rightBtnTextColor, 0xFFFF0000u);
    // Defaults stand in for a whole missing part, not for single fields. Once a dialog part
    // exists, its unset fields stay empty and the reader has to cope with that.
    EXPECT_FALSE(RvThemeManager::getDialogConfig().titleColor.has_value());
    EXPECT_FALSE(RvThemeManager::getDialogConfig().radius.has_value());
}

TEST_F(ThemeManagerTest, ConfigWithoutFormPartYieldsNoFormConfig)
{
    RvThemeConfig config;
    RvThemeManager::instance().registerConfig(config, QStringLiteral("bare"));
    RvGlobal::setThemeConfigId(QStringLiteral("bare"));
    // The form part has no default to step in, unlike the common part read next.
    EXPECT_FALSE(RvThemeManager::getFormConfig().has_value());
    EXPECT_EQ(RvThemeManager::getCommonConfig().mainTextColor, 0xFF262626u);
}
