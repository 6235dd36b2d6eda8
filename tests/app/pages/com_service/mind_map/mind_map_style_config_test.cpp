// Default node styles of mind maps: built-in values, cached preferences per theme.
#include "app/pages/com_service/mind_map/mind_map_style_config.h"

#include "lumenkit/config/rv_global.h"
#include "lumenkit/utils/rv_sp_util.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MindMapStyleConfigTest : public ::testing::Test {
protected:
    MindMapStyleConfig config; // a fresh cache, not the process-wide one
    QHash<QString, QVariant> prefs;
    // A missing key gives an invalid QVariant, which the config takes as not set. The reader looks
    // into prefs when it is called, so a later change to prefs counts at the next load.
    MindMapStyleConfig::PreferenceReader reader()
    {
        return [this](const QString& key) { return prefs.value(key); };
    }
};

// Nothing is cached yet, so each value comes from the built-in table. Level 7 shows the values
// shared by the deep levels.
TEST_F(MindMapStyleConfigTest, BuiltInDefaultsBeforeTheFirstLoad)
{
    EXPECT_EQ(config.getDefTextColor(1).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(config.getDefBgColor(1).rgba(), 0xFF3042A7u);
    EXPECT_EQ(config.getDefBorderColor(1).rgba(), 0xFF3042A7u);
    EXPECT_EQ(config.getDefLineColor(1).rgba(), 0xFF727ECBu);
    EXPECT_EQ(config.getDefFontSize(1), 20);
    EXPECT_FALSE(config.getDefBold(1));

    EXPECT_EQ(config.getDefBgColor(2).rgba(), 0xFF8690E3u);
    EXPECT_EQ(config.getDefFontSize(2), 18);
    EXPECT_EQ(config.getDefFontSize(3), 17);
    EXPECT_EQ(config.getDefFontSize(4), 16);

    EXPECT_EQ(config.getDefTextColor(7).rgba(), 0xFF46497Cu);
    EXPECT_EQ(config.getDefBgColor(7).rgba(), 0xFFEEF0FEu);
    EXPECT_EQ(config.getDefFontSize(7), 15);
}

TEST_F(MindMapStyleConfigTest, LoadsTheThemeInForceAndFallsBackPerKey)
{
    // Both themes have a value for this key, so the two loads below must each pick their own.
    prefs.insert("mind1_text_color_light", "#FF112233");
    prefs.insert("mind1_text_color_dark", "#FF445566");
    prefs.insert("mind5_bg_color_light", "#80ABCDEF");
    prefs.insert("mind2_bold_light", true);
    prefs.insert("mind3_font_size_light", 30);
    prefs.insert("mind4_border_color_light", "#12345");  // five digits: built-in
    prefs.insert("mind4_line_color_light", "#FFGGHHII"); // no hexadecimal digits: built-in

    // The second argument chooses the theme: false reads the keys ending in _light, true those
    // ending in _dark.
    config.load(reader(), false);
    EXPECT_EQ(config.getDefTextColor(1).rgba(), 0xFF112233u);
    EXPECT_EQ(config.getDefBgColor(9).rgba(), 0x80ABCDEFu) << "deep levels use the level-5 keys";
    EXPECT_TRUE(config.getDefBold(2));
    EXPECT_EQ(config.getDefFontSize(3), 30);
    EXPECT_EQ(config.getDefBorderColor(4).rgba(), 0xFFEEF0FEu);
    EXPECT_EQ(config.getDefLineColor(4).rgba(), 0xFF727ECBu);
    // Five levels with six settings each: four colours, the font size and bold. A load fills in
    // every one of them, also where no preference is stored.
    EXPECT_EQ(config.values.size(), 30);

    // The second load replaces what the first one cached. Bold for level 2 and size 30 for level 3
    // exist only under light keys, so they must not linger.
    config.load(reader(), true);
    EXPECT_EQ(config.getDefTextColor(1).rgba(), 0xFF445566u);
    EXPECT_FALSE(config.getDefBold(2)) << "the dark theme has its own defaults";
    EXPECT_EQ(config.getDefFontSize(3), 17);
    EXPECT_EQ(config.getDefBgColor(9).rgba(), 0xFFEEF0FEu);
}

TEST_F(MindMapStyleConfigTest, ARemovedPreferenceFallsBackAfterTheNextLoad)
{
    prefs.insert("mind1_bg_color_light", "#FF000000");
    config.load(reader(), false);
    EXPECT_EQ(config.getDefBgColor(1).rgba(), 0xFF000000u);
    prefs.clear();
    // The cache holds copies, so the cleared preference shows only after this load, which must
    // also overwrite the old black.
    config.load(reader(), false);
    EXPECT_EQ(config.getDefBgColor(1).rgba(), 0xFF3042A7u);
}

TEST_F(MindMapStyleConfigTest, FontSizeZeroMeansBuiltIn)
{
    prefs.insert("mind1_font_size_light", 0);
    config.load(reader(), false);
    EXPECT_EQ(config.getDefFontSize(1), 20);
    // The cache keeps the stored 0 as it is; turning it into the built-in 20 is the getter's work.
    // Its keys carry no theme suffix.
    EXPECT_EQ(config.getValue("mind1_font_size"), QVariant(qint64(0)));
    // The second argument is returned for a key that the cache does not hold.
    EXPECT_EQ(config.getValue("nothing", 5), QVariant(5));
}

TEST_F(MindMapStyleConfigTest, LoadsFromThePreferencesStore)
{
    QTemporaryDir folder;
    // The preferences need this store before the first write; the temporary folder keeps it apart
    // from other tests.
    ASSERT_TRUE(RvGlobal::init(folder.path()).ok());
    ASSERT_TRUE(RvSpUtil::setString(QStringLiteral("mind2_line_color_dark"), QStringLiteral("#FF010203")).ok());
    ASSERT_TRUE(RvSpUtil::setInt(QStringLiteral("mind2_font_size_dark"), 22).ok());
    ASSERT_TRUE(RvSpUtil::setBool(QStringLiteral("mind2_bold_dark"), true).ok());
    // This overload takes no reader and goes to the preferences store itself.
    config.load(true);
    EXPECT_EQ(config.getDefLineColor(2).rgba(), 0xFF010203u);
    EXPECT_EQ(config.getDefFontSize(2), 22);
    EXPECT_TRUE(config.getDefBold(2));
    // Only dark keys were written, so the light theme shows the built-in values again.
    config.load(false);
    EXPECT_EQ(config.getDefLineColor(2).rgba(), 0xFF727ECBu);
    EXPECT_EQ(config.getDefFontSize(2), 18);
    // The store is shut before the temporary folder is deleted at the end of the test, and the
    // next test starts without it.
    RvGlobal::reset();
}

} // namespace
