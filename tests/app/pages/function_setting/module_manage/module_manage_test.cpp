/*
 * Checks the page on which the home modules are reordered and switched on or off, from the entity
 * through the controller to the widgets. Each change is stored at once as two comma-separated id
 * lists, one with all modules in order and one with only the open ones, and the tests mostly read
 * these texts back. The controller also reloads a HomeController that it finds in the global
 * Registry. Registry and preferences are shared state, so the fixture clears both after each test.
 */
#include "app/config/app_context.h"
#include "app/pages/function_setting/module_manage/module_manage_controller.h"
#include "app/pages/function_setting/module_manage/module_manage_page.h"
#include "app/pages/home/home_controller.h"
#include "app/utils/account_util.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/config/rv_global.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "platform/state/registry.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ModuleManageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        ASSERT_TRUE(RvGlobal::init(prefs.path()).ok());
        context.neighbours = HomeNeighbours{};
    }
    void TearDown() override
    {
        // The registry goes first: the home controller put there by a test would otherwise outlive
        // the preferences and still be found by the next test.
        platform::state::Registry::instance().clear();
        RvGlobal::reset();
    }
    // Both helpers read the stored text and not the controller's state, so a change that was never
    // saved shows up as a failure.
    static QString all() { return AccountUtils::getString(MoldManageEntity::kAllTabIds); }
    static QString opened() { return AccountUtils::getString(MoldManageEntity::kOpenedTabIds); }

    QTemporaryDir prefs;
    AppContext context;
};

// An unknown id such as "9" takes the name and icon of module 0. Only "4" cannot be switched.
TEST(MoldManageEntityTest, NamesIconsAndSwitchesFollowTheId)
{
    struct Row {
        QString id, name, icon;
        bool canSwitch;
    };
    const std::vector<Row> rows = {
        {"0", "我的作品", "assets/images/svg/ic_svg_my_book.svg", true},
        {"1", "最近编辑", "assets/images/svg/ic_svg_recent.svg", true},
        {"2", "综合服务", "assets/images/svg/iv_svg_service.svg", true},
        {"3", "数据统计", "assets/images/svg/iv_svg_count.svg", true},
        {"4", "功能设置", "assets/images/svg/iv_svg_setting.svg", false},
        {"9", "我的作品", "assets/images/svg/ic_svg_my_book.svg", true},
    };
    for (const auto& r : rows) {
        MoldManageEntity m{r.id, true};
        EXPECT_EQ(m.getName(), r.name) << r.id.toStdString();
        EXPECT_EQ(m.getIcon(), r.icon) << r.id.toStdString();
        EXPECT_EQ(m.canSwitch(), r.canSwitch) << r.id.toStdString();
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + r.icon)) << "packaged: " << r.icon.toStdString();
    }
}

// swap() moves a row and does not exchange two: taking index 0 to index 2 turns 0,1,2 into 1,2,0,
// where an exchange would give 2,1,0.
TEST_F(ModuleManageTest, DraggingTheFirstRowToTheThirdFromTheDefaultsStoresOneTwoZeroThreeFour)
{
    ModuleManageController c;
    c.start();
    ASSERT_EQ(c.state.modules.size(), 5);
    c.swap(0, 2);
    EXPECT_EQ(all(), "1,2,0,3,4");
    EXPECT_EQ(opened(), "1,2,0,3,4");
}

// The list of all ids keeps the place of a closed module, so opening it again needs no other
// record of where it was.
TEST_F(ModuleManageTest, AClosedModuleKeepsItsPlaceAndComesBackThere)
{
    ModuleManageController c;
    c.start();
    c.setOpen(1, false);
    EXPECT_EQ(all(), "0,1,2,3,4");
    EXPECT_EQ(opened(), "0,2,3,4");
    c.swap(0, 2);
    EXPECT_EQ(all(), "1,2,0,3,4");
    EXPECT_EQ(opened(), "2,0,3,4") << "the open text leaves out closed ids, in the same order";
    // The argument is a position and not an id: after the move, module 1 stands at index 0.
    c.setOpen(0, true);
    EXPECT_EQ(opened(), "1,2,0,3,4");

    // A second controller starts from the stored texts alone, which shows that order and open
    // state survive a restart of the page.
    ModuleManageController again;
    again.start();
    EXPECT_TRUE(again.state.modules.at(0).isOpen);
    EXPECT_EQ(again.state.modules.at(0).id, "1");
}

TEST_F(ModuleManageTest, TheSettingsModuleStaysOnAndAloneWhenAllOthersAreOff)
{
    ModuleManageController c;
    c.start();
    // The loop also tries to close index 4, the settings module, and that call must have no
    // effect.
    for (int i = 0; i < 5; ++i)
        c.setOpen(i, false);
    EXPECT_EQ(opened(), "4");
    EXPECT_TRUE(c.state.modules.at(4).isOpen);
}

TEST_F(ModuleManageTest, SavingReloadsTheHomeBarAndKeepsItsPosition)
{
    auto* home = platform::state::Registry::instance().put(new HomeController(context));
    // The position is kept, not the module: index 3 is module 3 before the change and module 4
    // once module 2 has left the bar.
    home->state.currentIndex = 3;
    ModuleManageController c;
    c.start();
    c.setOpen(2, false);
    QStringList ids;
    for (const auto& m : home->state.modules)
        ids << m.id;
    EXPECT_EQ(ids, (QStringList{"0", "1", "3", "4"}));
    EXPECT_EQ(home->state.currentIndex, 3);
}

TEST_F(ModuleManageTest, ThePageShowsTheHintAndASwitchForAllButSettings)
{
    ModuleManagePage page;
    page.resize(800, 600);
    ASSERT_NE(page.list(), nullptr);
    EXPECT_EQ(page.list()->count(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(page.switchAt(i), nullptr) << i;
    EXPECT_EQ(page.switchAt(4), nullptr) << "module 4 has no switch";
    EXPECT_NE(page.findChild<QLabel*>(), nullptr);
    QLabel* hint = nullptr;
    // The rows may have labels of their own, so the hint is picked out by its text.
    for (auto* label : page.findChildren<QLabel*>()) {
        if (label->text() == ModuleManagePage::kHint)
            hint = label;
    }
    ASSERT_NE(hint, nullptr);
    // The hint sits in the list's viewport: it drew in the palette's Text colour (black in the
    // dark theme) instead of its grey.
    EXPECT_EQ(hint->palette().color(hint->foregroundRole()), QColor(0xFF999999));

    // Clicking a switch asks for the new value; the page shows what the controller confirms.
    QTest::mouseClick(page.switchAt(1), Qt::LeftButton);
    // Index 1 is still module 1 here, so its id leaves the open list while the switch turns off.
    EXPECT_EQ(opened(), "0,2,3,4");
    EXPECT_FALSE(page.switchAt(1)->value());

    // A finished drag reorders and stores.
    page.list()->moveRow(0, 2);
    // Module 1 is closed by now but still moves with the others in the list of all ids.
    EXPECT_EQ(all(), "1,2,0,3,4");
}

} // namespace
