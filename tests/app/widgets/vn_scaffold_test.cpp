/*
 * Builds the parts of a window's frame, from pictures, spaced rows and head buttons to the page
 * scaffold and its head bar, and checks them by geometry, pixels and simulated clicks. The theme
 * id and the multi-click clock are shared by the whole process, so a test that changes one puts it
 * back at its end. Positions in the head bar are read after the bar is exposed and pending events
 * have run, since its layout settles there.
 */
#include "app/widgets/close_dialog_button.h"
#include "app/widgets/spaced_row.h"
#include "app/widgets/vn_card_view.h"
#include "app/widgets/vn_head_bar.h"
#include "app/widgets/vn_head_button.h"
#include "app/widgets/vn_scaffold.h"
#include "app/widgets/vn_svg_image.h"
#include "app/widgets/vn_switch_button.h"
#include "lumenkit/theme/default/rv_default_config_utils.h"
#include "lumenkit/theme/rv_theme_manager.h"
#include "lumenkit/utils/rv_multi_click_util.h"
#include "lumenkit/widgets/appbar/rv_window_caption.h"
#include "lumenkit/widgets/button/rv_ink_well.h"
#include "support/wait_until.h"
#include "support/see_through_pixels.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VnSvgImageTest, SizeIsMadeEvenWhenWholeAndOdd)
{
    EXPECT_EQ(DoubleEvenExt::toEvenIfOdd(23), 24);
    EXPECT_EQ(DoubleEvenExt::toEvenIfOdd(24), 24);
    // Only a whole odd number moves, up by one; a fraction passes unchanged. The widget applies
    // the same rule to its size, so 15 becomes 16.
    EXPECT_EQ(DoubleEvenExt::toEvenIfOdd(22.5), 22.5);
    EXPECT_EQ(VnSvgImage(QStringLiteral("assets/images/svg/logo.svg"), std::nullopt, 15).size(), QSize(16, 16));
    EXPECT_EQ(VnSvgImage(QStringLiteral("assets/images/svg/logo.svg")).size(), QSize(24, 24));
}

TEST(VnSvgImageTest, TintReplacesTheColoursAndKeepsTheShape)
{
    const QImage plain = VnSvgImage(QStringLiteral("assets/images/svg/iv_svg_count.svg")).render();
    const QImage red = VnSvgImage(QStringLiteral("assets/images/svg/iv_svg_count.svg"), QColor(Qt::red)).render();
    ASSERT_FALSE(plain.isNull());
    int covered = 0;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            // The shape is compared as painted or unpainted per pixel. Colour is checked on fully
            // opaque pixels alone, because rounding can shift the colour of partly covered edge
            // pixels.
            EXPECT_EQ(qAlpha(red.pixel(x, y)) > 0, qAlpha(plain.pixel(x, y)) > 0);
            if (qAlpha(red.pixel(x, y)) == 255) {
                ++covered;
                EXPECT_EQ(QColor(red.pixel(x, y)), QColor(Qt::red));
            }
        }
    // Without an opaque pixel the colour check above would never run and the test would pass
    // without testing anything.
    EXPECT_GT(covered, 0);
}

// The widget keeps its rendered picture between paints, and draws it again in a new colour.
TEST(VnSvgImageTest, APaintedPictureFollowsItsColour)
{
    VnSvgImage image(QStringLiteral("assets/images/svg/iv_svg_count.svg"), QColor(Qt::red));
    // The grab also holds the ground behind the picture, so the picture itself serves as a mask:
    // the first fully opaque pixel tells where to read the grab. The two share coordinates at a
    // pixel ratio of 1. If nothing is opaque the invalid colour returned equals neither red nor
    // blue, and the test fails.
    const auto coveredColour = [&] {
        const QImage shown = image.grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qAlpha(image.picture(1.0).pixel(x, y)) == 255)
                    return QColor(shown.pixel(x, y));
        return QColor();
    };
    EXPECT_EQ(coveredColour(), QColor(Qt::red));
    EXPECT_EQ(coveredColour(), QColor(Qt::red)) << "painted again from the kept picture";
    // The kept picture is red, so the new colour has to make the widget render again.
    image.setColor(QColor(Qt::blue));
    EXPECT_EQ(coveredColour(), QColor(Qt::blue));
}

TEST(SpacedRowTest, GapsOnlyBetweenChildren)
{
    auto* a = new QLabel("a");
    a->setFixedWidth(10);
    auto* b = new QLabel("b");
    b->setFixedWidth(10);
    SpacedRow two({a, b}, 14, Qt::AlignLeft, true);
    two.adjustSize();
    // 10 + 14 + 10 = 34; a gap behind the last child as well would give 48. A single child gets no
    // gap, and an empty column takes no height.
    EXPECT_EQ(two.sizeHint().width(), 34);
    auto* c = new QLabel("c");
    c->setFixedWidth(10);
    SpacedRow one({c}, 14, Qt::AlignLeft, true);
    EXPECT_EQ(one.sizeHint().width(), 10);
    SpacedColumn none({}, 8);
    EXPECT_EQ(none.sizeHint().height(), 0);
}

TEST(VnHeadButtonTest, GuardedButtonsShareOneGuard)
{
    // Counted in microseconds: a step of 300'000 is 300 ms.
    qint64 now = 1'000'000'000;
    RvMultiClickUtil::setClock([&] { return now; });
    RvMultiClickUtil::reset();
    int first = 0, second = 0;
    VnHeadButtonOptions a;
    a.guard = true;
    a.onTap = [&] { ++first; };
    a.size = QSize(32, 32);
    // The copy takes over the guard flag and the size; only the callback is replaced.
    VnHeadButtonOptions b = a;
    b.onTap = [&] { ++second; };
    VnHeadButton one(new QLabel("1"), a);
    VnHeadButton two(new QLabel("2"), b);
    QTest::mouseClick(one.button()->inkWell(), Qt::LeftButton);
    now += 300'000;
    QTest::mouseClick(two.button()->inkWell(), Qt::LeftButton);
    EXPECT_EQ(second, 0) << "within 500 ms of the last guarded click, even on another button";
    // This makes 600 ms since the accepted click but just 300 ms since the refused one. The third
    // click goes through, so a refused click does not restart the 500 ms.
    now += 300'000;
    QTest::mouseClick(two.button()->inkWell(), Qt::LeftButton);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "600 ms after the first click";
    EXPECT_EQ(one.size(), QSize(32, 32));
    EXPECT_EQ(one.button()->inkWell()->radius(), 16);
    // The clock refers to this test's local variable and must be removed before that goes out of
    // scope.
    RvMultiClickUtil::setClock({});
    RvMultiClickUtil::reset();
}

TEST(VnHeadButtonTest, SecondaryTapNeedsItsCallback)
{
    int secondary = 0;
    VnHeadButtonOptions options;
    options.onSecondaryTap = [&] { ++secondary; };
    VnHeadButton button(new QLabel("x"), options);
    QTest::mouseClick(button.button()->inkWell(), Qt::RightButton);
    EXPECT_EQ(secondary, 1);
}

TEST(VnScaffoldTest, BackgroundFollowsTheThemeUnlessGiven)
{
    VnScaffold page({nullptr, new QWidget, nullptr, nullptr, std::nullopt});
    RvThemeConfig dark = RvDefaultConfigUtils::defaultAllConfig();
    // The common part may be absent from a configuration, in which case an empty one is filled in;
    // other values of the default theme stay as they are.
    RvCommonThemeConfig common = dark.commonConfig.value_or(RvCommonThemeConfig{});
    common.pageBgColor = 0xFF101010;
    dark.commonConfig = common;
    RvThemeManager::instance().registerConfig(dark, QStringLiteral("scaffold-dark"));
    RvThemeManager::themeConfigId() = QStringLiteral("scaffold-dark");
    // The page was built before the switch, so the colour has to be looked up when asked for
    // rather than stored at construction.
    EXPECT_EQ(page.backgroundColor(), QColor(0xFF101010));
    RvThemeManager::themeConfigId() = RV_THEME_CONFIG_ID;
    EXPECT_NE(page.backgroundColor(), QColor(0xFF101010));

    VnScaffold fixed({nullptr, new QWidget, nullptr, nullptr, QColor(Qt::red)});
    EXPECT_EQ(fixed.backgroundColor(), QColor(Qt::red));
}

TEST(VnScaffoldTest, AFixedSizeFloatingButtonWithoutSizeHintIsNotCutOffAtTheCorner)
{
    auto* button = new QWidget;
    button->setFixedSize(52, 52);
    // A plain widget without a layout has an invalid size hint. Placing the button by its hint
    // instead of its fixed size would go wrong, and this keeps the test on that case.
    ASSERT_FALSE(button->sizeHint().isValid());
    VnScaffold page({nullptr, new QWidget, button, nullptr, std::nullopt});
    page.resize(800, 600);
    page.show();
    // A margin of 16 stays at the right and at the bottom: x is 800 - 52 - 16 = 732 and y is 600 -
    // 52 - 16 = 532.
    EXPECT_EQ(button->geometry(), QRect(800 - 52 - 16, 600 - 52 - 16, 52, 52));
    EXPECT_TRUE(page.rect().contains(button->geometry()));
}

TEST(VnScaffoldTest, TheEndDrawerOpensAndATapBesideItClosesIt)
{
    auto* drawer = new QLabel("drawer");
    drawer->setFixedWidth(200);
    VnScaffold page({nullptr, new QWidget, nullptr, drawer, std::nullopt});
    page.resize(800, 600);
    page.show();
    page.openEndDrawer();
    EXPECT_TRUE(page.isEndDrawerOpen());
    // QRect::right() is the last pixel inside, so 799 means flush with the edge of a page 800
    // wide; the drawer covers 600 to 799.
    EXPECT_EQ(drawer->geometry().right(), 799);
    // The point lies well left of the drawer, where the topmost child is the barrier that takes
    // the closing tap.
    QWidget* barrier = page.childAt(QPoint(10, 10));
    ASSERT_NE(barrier, nullptr);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(page.isEndDrawerOpen());
}

TEST(VnHeadBarTest, WindowButtonsCanBeHiddenAndActionsTakeTheRest)
{
    VnHeadBarOptions options;
    options.hideWindowButtons = true;
    options.title = new QLabel("t");
    // An empty list is not the same as no list: it still creates the actions area, while the bar
    // below, whose list is never set, has none.
    options.actions = QList<QWidget*>{};
    VnHeadBar bar(options);
    ASSERT_NE(bar.strip(), nullptr);
    EXPECT_EQ(bar.strip()->closeButton(), nullptr);
    ASSERT_NE(bar.actionsArea(), nullptr) << "an empty list still takes the remaining width";
    EXPECT_NE(bar.leadingGroup(), nullptr);

    VnHeadBarOptions plain;
    plain.title = nullptr;
    VnHeadBar noActions(plain);
    EXPECT_EQ(noActions.actionsArea(), nullptr);
}

// A bar's options with a title and `count` actions of 32 × 32, which `actions` receives.
VnHeadBarOptions withActions(int count, bool reversed, QList<QWidget*>& actions)
{
    actions.clear();
    for (int i = 0; i < count; ++i) {
        auto* action = new QWidget;
        action->setFixedSize(32, 32);
        actions.append(action);
    }
    VnHeadBarOptions options;
    options.title = new QLabel("t");
    // The bar receives the same widgets the caller's list points to, so a test can measure them
    // where the bar has placed them.
    options.actions = actions;
    options.actionsReversed = reversed;
    return options;
}

// The actions area fills the row up to the bar's right end: reversed actions stand at that end
// (before the 20-wide tail), the others right after the title.
TEST(VnHeadBarTest, TheActionsAreaTakesTheRestOfTheRowAndReversedActionsEndAtTheRight)
{
    struct Row {
        const char* name;
        bool reversed;
    };
    const Row rows[] = {{"nominal: right-aligned", true}, {"nominal: left-aligned", false}};
    constexpr int kWidth = 900;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<QWidget*> actions;
        VnHeadBar bar(withActions(3, row.reversed, actions));
        bar.resize(kWidth, bar.height());
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        QCoreApplication::processEvents();
        QScrollArea* area = bar.actionsArea();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->mapTo(&bar, QPoint(area->width(), 0)).x(), kWidth) << "the area reaches the right end";
        // Mapping the point at x = width gives the edge just past the last pixel, which compares
        // directly with widths. With 900 the expected edge is 880 less the gap.
        const int lastRight = actions.last()->mapTo(&bar, QPoint(actions.last()->width(), 0)).x();
        const int firstLeft = actions.first()->mapTo(&bar, QPoint()).x();
        if (row.reversed)
            EXPECT_EQ(lastRight, kWidth - VnAppBar::kGap - 20);
        else
            EXPECT_EQ(firstLeft, area->mapTo(&bar, QPoint()).x());
    }
}

// Reversed actions wider than the bar show their right end (the "more" button stands last), also
// after the bar is made narrower.
TEST(VnHeadBarTest, ReversedActionsThatOverflowStayAnchoredAtTheRightEnd)
{
    QList<QWidget*> actions;
    // Thirty actions of 32 px need at least 960 px, more than either width tried. The first pass
    // keeps the 700 already set and checks the initial position; the second narrows the bar, which
    // must move the scroll position again.
    VnHeadBar bar(withActions(30, true, actions));
    bar.resize(700, bar.height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    for (const int width : {700, 500}) {
        SCOPED_TRACE(width);
        bar.resize(width, bar.height());
        QCoreApplication::processEvents();
        const int lastRight = actions.last()->mapTo(&bar, QPoint(actions.last()->width(), 0)).x();
        EXPECT_EQ(lastRight, width - VnAppBar::kGap - 20);
    }
}

// A tooltip is a child window of its widget, so the actions area's see-through ground must not reach
// it: on a display that does not compose windows it showed as an empty black box.
TEST(VnHeadBarTest, TheTooltipOfAnActionIsOpaque)
{
    QList<QWidget*> actions;
    VnHeadBar bar(withActions(3, true, actions));
    bar.resize(600, bar.height());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QWidget* action = actions.first();
    QToolTip::showText(action->mapToGlobal(action->rect().center()), QStringLiteral("全局搜索"), action);
    QWidget* tip = nullptr;
    // The tooltip is a top-level window of its own, so it is searched for there, and polled
    // because it need not be visible at once.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::ToolTip && w->isVisible())
                tip = w;
        return tip != nullptr;
    }));
    EXPECT_FALSE(tip->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(seeThroughPixels(tip->grab().toImage()), 0) << "of " << tip->width() << "x" << tip->height();
    // The tooltip belongs to the whole application and would otherwise linger into the tests that
    // follow.
    QToolTip::hideText();
}

TEST(VnSwitchButtonTest, WithoutACallbackItOnlyShowsItsValue)
{
    VnSwitchButton toggle(false);
    // Having no callback makes the switch non-interactive, so the click leaves the value at false.
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.value());
    EXPECT_FALSE(toggle.isInteractive());
}

TEST(CloseDialogButtonTest, RunsItsCallback)
{
    int closed = 0;
    CloseDialogButton close([&] { ++closed; });
    QTest::mouseClick(close.inkWell(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

} // namespace
