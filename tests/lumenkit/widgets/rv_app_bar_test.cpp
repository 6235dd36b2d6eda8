/*
 * Checks the sizes, optional parts and clicks of the title bars, and also a switch and a
 * reorderable list. The bar tests run under a theme that the fixture registers with a chosen
 * title-bar height and selects through the global theme manager, so the height has to be set
 * before a bar is built. TearDown selects the default theme again, because that manager outlives
 * each test. Clicks on the window buttons end up in the log of the fake desktop, while the back
 * button acts on a navigator local to its test.
 */
#include "lumenkit/theme/default/rv_default_config_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/appbar/rv_app_bar.h"
#include "lumenkit/widgets/appbar/rv_head_bar.h"
#include "lumenkit/widgets/appbar/rv_head_button.h"
#include "lumenkit/widgets/appbar/rv_window_caption.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "lumenkit/widgets/button/rv_switch_button.h"
#include "lumenkit/widgets/list/rv_drag_list_view.h"
#include "platform/state/navigator.h"
#include "support/fake_desktop.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Bars under a theme whose extra title-bar height is chosen by the test.
class RvAppBarTest : public ::testing::Test {
protected:
    // Clears the shared multi-click guard so that a click accepted in an earlier test cannot block
    // the first one here.
    void SetUp() override
    {
        RvMultiClickUtil::reset();
        useTitleBarHeight(34);
        fakes.install();
    }
    void TearDown() override
    {
        RvThemeManager::instance().registerConfig(RvDefaultConfigUtils::defaultAllConfig(), RV_THEME_CONFIG_ID);
        RvThemeManager::themeConfigId() = RV_THEME_CONFIG_ID;
    }
    // Copies the default theme, replaces only the title-bar height and selects the result. Calling
    // it again within a test registers the new height under the same id, so bars built afterwards
    // use it.
    static void useTitleBarHeight(double height)
    {
        RvThemeConfig config = RvDefaultConfigUtils::defaultAllConfig();
        // The common part is optional, so an empty one is filled in before the height is written
        // to it.
        RvCommonThemeConfig common = config.commonConfig.value_or(RvCommonThemeConfig{});
        common.titleBarHeight = height;
        config.commonConfig = common;
        RvThemeManager::instance().registerConfig(config, QStringLiteral("bar-test"));
        RvThemeManager::themeConfigId() = QStringLiteral("bar-test");
    }
    static RvHeadButton* button(const QString& text) { return new RvHeadButton(RvHeadButtonType::text, new QLabel(text)); }

    fakes::FakeDesktop fakes;
};

TEST_F(RvAppBarTest, HeightFollowsTheThemesTitleBarHeight)
{
    // The full height is a fixed 40 plus the theme's title-bar height: 40 + 34 = 74.
    EXPECT_EQ(RvAppBar::appBarHeight(), 74);
    RvAppBar bar(RvAppBarOptions{});
    EXPECT_EQ(bar.height(), 74);
    ASSERT_NE(bar.caption(), nullptr);
    EXPECT_EQ(bar.caption()->height(), 34);
    EXPECT_EQ(bar.caption()->closeButton()->height(), 34);

    RvAppBarOptions hidden;
    // Hiding the caption removes its object altogether and leaves the 40 of the bar itself, so
    // callers have to expect a null caption().
    hidden.hideCaption = true;
    RvAppBar embedded(hidden);
    EXPECT_EQ(embedded.height(), 40);
    EXPECT_EQ(embedded.caption(), nullptr) << "no window buttons";
    EXPECT_EQ(embedded.sizeHint().height(), 74) << "the preferred size still reports the full height";

    // A height of 0 differs from a hidden caption: the caption object still exists, only with no
    // height, and the bar shrinks to 40 + 0.
    useTitleBarHeight(0);
    RvAppBar flat(RvAppBarOptions{});
    EXPECT_EQ(flat.caption()->height(), 0);
    EXPECT_EQ(flat.height(), 40);
}

TEST_F(RvAppBarTest, TitlePaddingLeadingAndActions)
{
    RvAppBarOptions left;
    left.titleText = QStringLiteral("标题");
    // A left-aligned title gets no side padding, while the default alignment used below gets 20.
    left.titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    RvAppBar leftBar(left);
    EXPECT_EQ(static_cast<RvAppBarTitle*>(leftBar.titleWidget())->horizontalPadding(), 0);

    RvAppBarOptions centred;
    centred.titleText = QStringLiteral("标题");
    RvAppBar centredBar(centred);
    EXPECT_EQ(static_cast<RvAppBarTitle*>(centredBar.titleWidget())->horizontalPadding(), 20);

    RvAppBarOptions orphan;
    orphan.secondLeading = button("second");
    RvAppBar orphanBar(orphan);
    EXPECT_EQ(orphanBar.leadingRow(), nullptr) << "a second leading button alone is not shown";

    RvAppBarOptions empty;
    // An empty action list still creates the action row, so only the margin tells the two cases
    // apart: 0 with no action, 20 after the last one.
    empty.actions = QList<QWidget*>{};
    RvAppBar emptyBar(empty);
    EXPECT_EQ(emptyBar.actionRow()->layout()->contentsMargins().right(), 0) << "no trailing gap";
    RvAppBarOptions one;
    one.actions = QList<QWidget*>{button("a")};
    RvAppBar oneBar(one);
    EXPECT_EQ(oneBar.actionRow()->layout()->contentsMargins().right(), 20);
}

TEST_F(RvAppBarTest, WindowButtonsDriveTheWindowService)
{
    RvAppBar bar(RvAppBarOptions{});
    bar.resize(800, 74);
    bar.show();
    QTest::mouseClick(bar.caption()->maximizeButton(), Qt::LeftButton);
    // The same button undoes the first click: the log has to show unmaximize here, not a second
    // maximize.
    QTest::mouseClick(bar.caption()->maximizeButton(), Qt::LeftButton);
    QTest::mouseClick(bar.caption()->minimizeButton(), Qt::LeftButton);
    QTest::mouseClick(bar.caption()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(*fakes.log, (QStringList{"window.maximize", "window.unmaximize", "window.minimize", "window.close"}));
    EXPECT_EQ(bar.caption()->closeButton()->toolTip(), "关闭窗口");
}

TEST_F(RvAppBarTest, TheBackButtonPopsThePageItStandsOn)
{
    platform::state::Navigator navigator;
    // The navigator is a local object, and the back button has to reach it through this global
    // root.
    platform::state::Navigator::setRoot(&navigator);
    // A page underneath gives the back button somewhere to return to; the depth goes from 2 to 1.
    navigator.pushPage(new QWidget, QStringLiteral("/A"));
    auto* page = new QWidget;
    // The bar is built as a child of its page before that page is pushed, so the button can only
    // find its page and navigator later, at the click.
    auto* head = new RvHeadBar(RvHeadBarOptions{}, page);
    navigator.pushPage(page, QStringLiteral("/B"));
    ASSERT_NE(head->backButton(), nullptr);
    EXPECT_EQ(head->backButton()->inkWell()->toolTip(), "返回");
    QTest::mouseClick(head->backButton()->inkWell(), Qt::LeftButton);
    EXPECT_EQ(navigator.depth(), 1);
    // Drops the global pointer to the local navigator before that object goes out of scope.
    platform::state::Navigator::setRoot(nullptr);

    RvHeadBarOptions noBack;
    noBack.showBack = false;
    EXPECT_EQ(RvHeadBar(noBack).backButton(), nullptr);
}

TEST(RvSwitchButtonTest, ReportsTheRequestAndShowsWhatTheParentSets)
{
    std::vector<bool> asked;
    // The callback receives the value the user asks for, here true, while value() stays false
    // until the parent answers with setValue.
    RvSwitchButton toggle(false, [&](bool v) { asked.push_back(v); });
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<bool>{true}));
    EXPECT_FALSE(toggle.value()) << "the switch never changes its own value";
    toggle.setValue(true);
    EXPECT_TRUE(toggle.value());

    // With no callback there is nobody to ask, so a click leaves the shown value as it is.
    RvSwitchButton display(true);
    QTest::mouseClick(&display, Qt::LeftButton);
    EXPECT_TRUE(display.value());
    EXPECT_EQ(display.size(), QSize(45, 26));
}

TEST(RvDragListViewTest, ReportsTheFinalPositionAndHidesHandles)
{
    std::vector<std::pair<int, int>> moves;
    QList<QWidget*> rows;
    for (const char* t : {"A", "B", "C", "D"})
        rows << new QLabel(QString::fromLatin1(t));
    RvDragListOptions options;
    // The predicate is asked by row index, so the last of the four rows loses its handle.
    options.hideDragIcon = [](int i) { return i == 3; };
    RvDragListView list(rows, Qt::black, {}, [&](int from, int to) { moves.emplace_back(from, to); }, options);
    list.resize(300, 200);
    list.show();
    // A, B, C, D becomes B, C, A, D. The reported target is the index at which A ends up, 2, and
    // not the gap before D, which would be 3 while A is still counted in its old place.
    list.moveRow(0, 2);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(static_cast<QLabel*>(list.childAt(2))->text(), "A");
    EXPECT_EQ(static_cast<QLabel*>(list.childAt(0))->text(), "B");
    EXPECT_FALSE(list.isHandleShown(3));
    EXPECT_TRUE(list.isHandleShown(2));
}

} // namespace
