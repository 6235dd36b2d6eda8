/*
 * Checks how the stored theme choice and night mode become the active theme, and which colours,
 * names and web addresses follow from it. The fixture opens preferences in a temporary directory
 * and sets up the themes; a test then stores a choice through AccountUtils, calls
 * ThemeUtils::updateThemeConfigId, and reads the outcome from ThemeUtils, RvGlobal or
 * RvThemeManager. The active theme id is global state, so the fixture puts it back after each
 * test.
 */
#include "app/utils/theme_utils.h"

#include "app/config/global.h"
#include "app/utils/account_util.h"
#include "app/utils/tessel_style_util.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/theme/rv_theme_manager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture object for each test, so each one starts with its own empty
// preferences directory.
class ThemeUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        Global::titleBarHeight = 34;
        // Called for its effect; the result is not used. The argument is the pixel ratio: one
        // physical pixel at 2.0 is the divider thickness of 0.5 expected below.
        TesselStyleUtil::themeData(2.0);
    }
    void TearDown() override
    {
        // The id is global and would otherwise reach the next test with whatever theme this one
        // chose last.
        RvGlobal::setThemeConfigId(RV_THEME_CONFIG_ID);
        RvGlobal::reset();
    }
    // As a member the directory outlives TearDown, so it still exists while RvGlobal is reset, and
    // is removed with the fixture.
    QTemporaryDir prefs;
};

TEST_F(ThemeUtilsTest, RegistersTwelveLightThemesAndTheDarkOne)
{
    // Must stop the test on failure: with an empty list the loop below would check nothing and
    // still pass.
    ASSERT_EQ(TesselStyleUtil::lightThemes().size(), 12u);
    for (const auto& theme : TesselStyleUtil::lightThemes()) {
        SCOPED_TRACE(theme.id.toStdString());
        // The manager's getters answer for the active id, so it has to be set before any of them
        // is read.
        RvGlobal::setThemeConfigId(theme.id);
        const auto common = RvThemeManager::getCommonConfig();
        EXPECT_EQ(common.primaryColor, theme.primary);
        EXPECT_EQ(common.accentColor, theme.accent);
        EXPECT_EQ(common.pageBgColor, 0xFFF5F6F9u);
        EXPECT_EQ(common.dividerThickness, 0.5) << "one physical pixel at ratio 2";
        EXPECT_EQ(common.titleBarHeight, 34);
        EXPECT_FALSE(common.cardBgColor.has_value());
        EXPECT_EQ(RvThemeManager::getDialogConfig().rightBtnTextColor, theme.accent);
        // The form config is optional, so its presence is asserted before the next line
        // dereferences it.
        ASSERT_TRUE(RvThemeManager::getFormConfig().has_value());
        EXPECT_EQ(RvThemeManager::getFormConfig()->verticalPadding, 16);
    }
    RvGlobal::setThemeConfigId(TesselStyleUtil::themeDark);
    const auto dark = RvThemeManager::getCommonConfig();
    EXPECT_EQ(dark.primaryColor, 0xFF111111u);
    EXPECT_EQ(dark.dividerColor, 0x33DDDDDDu);
    EXPECT_EQ(dark.hintTextColor, 0x66AAAAAAu);
    EXPECT_EQ(RvThemeManager::getDialogConfig().backgroundColor, 0xFF3E3E3Eu);
    EXPECT_EQ(RvThemeManager::getButtonConfig().smallBtnTextColor, 0xFF111111u);
    EXPECT_EQ(RvThemeManager::getFormConfig()->backgroundColor, 0x663E3E3Eu);
}

TEST_F(ThemeUtilsTest, NightModeAndSystemBrightnessChooseTheTheme)
{
    // Orange differs from the sky blue fallback, so a light result shows that the stored choice
    // was used and not the default.
    ASSERT_TRUE(AccountUtils::setThemeId(TesselStyleUtil::themeOrange).ok());
    struct Row {
        const char* name;
        qint64 nightMode;
        std::optional<bool> systemDark;
        bool dark;
    };
    // Only 1 forces dark and only 0 asks the system, with an unknown brightness counting as light.
    // Other values, such as 2 and 7, give light even on a dark system.
    const Row rows[] = {
        {"night mode 1 on a light system", 1, false, true},
        {"night mode 0 follows a dark system", 0, true, true},
        {"night mode 0 follows a light system", 0, false, false},
        {"night mode 0 without a known brightness is light", 0, std::nullopt, false},
        {"night mode 2 on a dark system is light", 2, true, false},
        {"any other night mode is light", 7, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(AccountUtils::setNightMode(row.nightMode).ok());
        // Works out the id from the mode stored just before and the brightness passed in. The rows
        // share one fixture, so each needs its own call to replace the theme of the row before.
        ThemeUtils::updateThemeConfigId(row.systemDark);
        EXPECT_EQ(ThemeUtils::isDarkMode(), row.dark);
        EXPECT_EQ(RvGlobal::themeConfigId(), row.dark ? TesselStyleUtil::themeDark : TesselStyleUtil::themeOrange);
    }
}

TEST_F(ThemeUtilsTest, AccentAndNameFollowTheChosenLightThemeEvenWhileDark)
{
    ASSERT_TRUE(AccountUtils::setThemeId(TesselStyleUtil::themeGuTongZong).ok());
    ASSERT_TRUE(AccountUtils::setNightMode(1).ok());
    ThemeUtils::updateThemeConfigId(std::nullopt);
    ASSERT_TRUE(ThemeUtils::isDarkMode());
    // The active id is now the dark theme's, so this colour and the name must come from the stored
    // light theme.
    EXPECT_EQ(ThemeUtils::getLightColor(), 0xFFD05651u);
    EXPECT_EQ(ThemeUtils::getThemeName(), "古铜棕");
}

TEST_F(ThemeUtilsTest, AThemeIdThatNoLongerExistsFallsBackToSkyBlue)
{
    // Storing accepts an unknown id; the fallback happens when the theme is looked up, both in
    // ThemeUtils and in the manager.
    ASSERT_TRUE(AccountUtils::setThemeId("themeRetired").ok());
    ASSERT_TRUE(AccountUtils::setNightMode(2).ok());
    ThemeUtils::updateThemeConfigId(std::nullopt);
    EXPECT_EQ(ThemeUtils::getLightColor(), 0xFF40A9FFu);
    EXPECT_EQ(ThemeUtils::getThemeName(), "天空蓝");
    EXPECT_EQ(RvThemeManager::getCommonConfig().accentColor, 0xFF40A9FFu) << "the manager falls back as well";
}

TEST_F(ThemeUtilsTest, WrapsAddressesWithTheDarkModeParameter)
{
    struct Row {
        qint64 nightMode;
        QString url;
        QString expected;
    };
    // The joining character depends on whether the address already has a question mark: & if so,
    // even after a bare "?x", otherwise ?. The value is the current dark state, true for mode 1
    // and false for mode 2.
    const Row rows[] = {
        {2, "https://example.invalid/privacy", "https://example.invalid/privacy?darkmode=false"},
        {1, "https://example.invalid/help?id=3", "https://example.invalid/help?id=3&darkmode=true"},
        {1, "https://example.invalid/a", "https://example.invalid/a?darkmode=true"},
        {2, "https://example.invalid/b?x", "https://example.invalid/b?x&darkmode=false"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url.toStdString());
        ASSERT_TRUE(AccountUtils::setNightMode(row.nightMode).ok());
        ThemeUtils::updateThemeConfigId(std::nullopt);
        EXPECT_EQ(ThemeUtils::wrapUrlWithDarkMode(row.url), row.expected);
    }
}

} // namespace
