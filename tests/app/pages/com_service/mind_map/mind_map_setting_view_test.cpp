// The default-style panel of mind maps: rows per level, each change stored under the theme in
// force with the settings-change time stamped, the cache reloaded and the host told; a picture.
#include "app/pages/com_service/mind_map/mind_map_setting_view.h"
#include "mind_map_test_support.h"

#include "app/utils/account_util.h"
#include "app/utils/theme_utils.h"
#include "app/utils/write_sp_util.h"
#include "app/widgets/vn_seek_bar.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/utils/rv_sp_util.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "support/wait_until.h"

namespace {

// The view gets two callbacks, one for closing and one for a changed style, and the tests count
// the calls to each.
class MindMapSettingViewTest : public MindMapStoreTest {
protected:
    void SetUp() override
    {
        MindMapStoreTest::SetUp();
        // Puts the light theme in force before the view is built, so changes go to the keys ending
        // in _light.
        ThemeUtils::updateThemeConfigId(false);
        view = std::make_unique<MindMapSettingView>([this] { ++closes; }, [this] {
            ++changes;
            // The level-5 size is read inside the callback, so the list shows what the host finds
            // in the cache at the moment it is told.
            versionsSeen.append(MindMapStyleConfig::instance().getDefFontSize(5));
        });
    }
    void TearDown() override
    {
        // The view goes before the base fixture takes down the store it works on.
        view.reset();
        MindMapStoreTest::TearDown();
    }
    // Rows are recognised by their object names, which hold the titles.
    static QStringList titles(const QList<RvInkWell*>& rows)
    {
        QStringList out;
        for (RvInkWell* row : rows)
            out << row->objectName();
        return out;
    }

    std::unique_ptr<MindMapSettingView> view;
    int closes = 0;
    int changes = 0;
    QList<int> versionsSeen;
};

TEST_F(MindMapSettingViewTest, TheRootsTabHasNoConnectorRow)
{
    EXPECT_EQ(titles(view->rows(1)), (QStringList{u"文字大小"_s, u"文字加粗"_s, u"文字颜色"_s, u"边框颜色"_s, u"背景颜色"_s}));
    // Levels 2 to 5 have the connector colour as an extra row, just before the background.
    for (int level = 2; level <= 5; ++level)
        EXPECT_EQ(titles(view->rows(level)), (QStringList{u"文字大小"_s, u"文字加粗"_s, u"文字颜色"_s, u"边框颜色"_s,
                                                          u"连接线颜色"_s, u"背景颜色"_s}));
    EXPECT_EQ(view->tabs()->tabController() != nullptr, true);
    EXPECT_EQ(view->sizeBar(2)->shownValue(), 18);
    EXPECT_EQ(view->swatchColor(1, MindMapSettings::kBgColor).rgba(), 0xFF3042A7u);
    EXPECT_EQ(view->width(), 600);
}

TEST_F(MindMapSettingViewTest, TheClosingCrossCallsBack)
{
    view->resize(600, 800);
    view->show();
    // The tap goes to the ink well inside the button, the part that takes clicks.
    tap(view->closeButton()->findChild<RvInkWell*>());
    EXPECT_EQ(closes, 1);
}

TEST_F(MindMapSettingViewTest, AColourIsStoredUnderTheLightKeyStampedAndShown)
{
    // Moving the test clock on first gives this change a time of its own, so an older stamp cannot
    // pass the check.
    ctx.advanceMillis(1000);
    view->applyColor(3, MindMapSettings::kTextColor, qRgb(0x12, 0x34, 0x56));
    // The colour is stored with its alpha in front, so an opaque 12 34 56 becomes #FF123456.
    EXPECT_EQ(RvSpUtil::getString(u"mind3_text_color_light"_s), u"#FF123456"_s);
    EXPECT_FALSE(RvSpUtil::contains(u"mind3_text_color_dark"_s));
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), ctx.currentTimeMillis());
    EXPECT_EQ(MindMapStyleConfig::instance().getDefTextColor(3).rgba(), 0xFF123456u);
    EXPECT_EQ(view->swatchColor(3, MindMapSettings::kTextColor).rgba(), 0xFF123456u);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view->previewVersion(), 1) << "a colour only repaints the preview";

    // A long press takes the colour back to the built-in one.
    ctx.advanceMillis(1000);
    view->resetColorOf(3, MindMapSettings::kTextColor);
    // A reset removes the key and does not store the built-in colour, so the level follows the
    // built-in value again.
    EXPECT_FALSE(RvSpUtil::contains(u"mind3_text_color_light"_s));
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), ctx.currentTimeMillis());
    EXPECT_EQ(view->swatchColor(3, MindMapSettings::kTextColor).rgba(), 0xFF46497Cu);

    // Resetting a colour never set only stamps and reloads.
    ctx.advanceMillis(1000);
    view->resetColorOf(2, MindMapSettings::kLineColor);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), ctx.currentTimeMillis());
    // One change from the colour set and one from each reset; the reset with nothing to remove
    // tells the host too.
    EXPECT_EQ(changes, 3);
}

TEST_F(MindMapSettingViewTest, SizeAndBoldChangesStampTheSettingsTimeAsColoursDo)
{
    ctx.advanceMillis(1000);
    view->changeSize(5, 12);
    EXPECT_EQ(RvSpUtil::getInt(u"mind5_font_size_light"_s), 12);
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), ctx.currentTimeMillis()) << "a settings backup must carry it";
    EXPECT_EQ(versionsSeen, QList<int>{12}) << "the host hears after the cache was reloaded";
    // Levels below the fifth use the level-5 style, so the size 12 set above holds for level 7 as
    // well.
    MindMapNodeBox deep{.level = 7};
    EXPECT_EQ(MindMapStyleConfig::instance().getDefFontSize(int(deep.level)), 12);
    // A fresh view is at version 1, and a size change raises it by one.
    EXPECT_EQ(view->previewVersion(), 2) << "the preview lays out and centres again";

    ctx.advanceMillis(1000);
    view->toggleBold(2);
    EXPECT_TRUE(RvSpUtil::getBool(u"mind2_bold_light"_s, false));
    // The switch has to follow a change made in code, not only a tap on it.
    EXPECT_TRUE(view->boldSwitch(2)->value());
    EXPECT_EQ(WriteSpUtil::getSettingUpdateTime(), ctx.currentTimeMillis());
    view->toggleBold(2);
    EXPECT_FALSE(MindMapStyleConfig::instance().getDefBold(2));
    EXPECT_FALSE(view->boldSwitch(2)->value());
    // Two toggles add two more to the 2 left by the size change, since bold also alters the size
    // of the text.
    EXPECT_EQ(view->previewVersion(), 4);
}

TEST_F(MindMapSettingViewTest, ATapOnTheBoldRowTogglesIt)
{
    view->resize(600, 900);
    view->show();
    // The tap needs a window that is on screen, with its rows laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Index 1 is the bold row, second in the list of titles checked above.
    tap(view->rows(1)[1]);
    EXPECT_TRUE(MindMapStyleConfig::instance().getDefBold(1));
}

TEST_F(MindMapSettingViewTest, ThePreviewTreeHasTwoNodesOnEachLevelDownToTheFifth)
{
    const auto root = MindMapSettings::initChild();
    EXPECT_EQ(root->content, u"一级节点"_s);
    auto branch = root;
    // Only the first child is followed downwards, but both children are checked at each level.
    for (const QString& name : {u"二级节点"_s, u"三级节点"_s, u"四级节点"_s, u"五级节点"_s}) {
        ASSERT_EQ(branch->children.size(), 2);
        for (const auto& child : branch->children) {
            EXPECT_EQ(child->content, name);
            EXPECT_EQ(child->direction, u"right"_s);
            EXPECT_EQ(child->pid, branch->id);
            // With no background of its own a node shows the default of its level, which is what
            // the preview is for.
            EXPECT_FALSE(child->bgColor);
        }
        branch = branch->children.first();
    }
    EXPECT_TRUE(branch->children.isEmpty());
}

} // namespace
