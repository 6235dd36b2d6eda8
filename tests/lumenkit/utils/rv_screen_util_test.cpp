/*
 * Checks how logical sizes are scaled to the screen and snapped to whole physical pixels, and how
 * a widget keeps that scaling current. Media data, a logical size with a pixel ratio, goes through
 * configure() into one shared instance, which the sizing helpers then read. That instance keeps
 * its data from test to test, so tests that read it first set the metrics they need.
 * RvScreenUtilInit drives the same path from a root widget's size changes.
 */
#include "lumenkit/utils/rv_screen_util.h"
#include "support/wait_until.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

RvMediaData mediaOf(double w, double h, double ratio)
{
    RvMediaData data;
    data.size = QSizeF(w, h);
    data.devicePixelRatio = ratio;
    return data;
}

struct ToIntDpCase {
    const char* name;
    double ratio;
    double x;
    double expected;
};

} // namespace

TEST(RvScreenUtilTest, ToIntDpRoundsToWholePhysicalPixels)
{
    // The value is multiplied by the ratio, rounded, and divided again: 38.6 * 1.25 = 48.25,
    // rounded to 48, gives 38.4. A nonzero value never vanishes: 0.2 * 1.25 = 0.25 would round to
    // 0 but is raised to one pixel, 1 / 1.25 = 0.8.
    const ToIntDpCase cases[] = {
        {"zero stays zero", 1.25, 0.0, 0.0},
        {"zero at ratio 2", 2.0, 0.0, 0.0},
        {"below one pixel becomes one pixel", 1.25, 0.2, 0.8},
        {"below one pixel keeps its sign", 1.25, -0.2, -0.8},
        {"half rounds away from zero", 1.0, 2.5, 3.0},
        {"negative half rounds away from zero", 1.0, -2.5, -3.0},
        {"rounds down below half", 1.0, 2.4, 2.0},
        {"whole physical pixels at 1.25", 1.25, 38.6, 38.4},
        {"exactly one pixel", 2.0, 0.5, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RvScreenUtil::toIntDp(c.x, c.ratio), c.expected) << c.name;
}

TEST(RvScreenUtilTest, ScaleAndHelpersFollowTheSmallerSide)
{
    // The smaller screen side is divided by the smaller design side, 800 / 414, about 1.932. Hence
    // r(20) is about 38.65 and snaps to 39 at ratio 1.
    ASSERT_TRUE(RvScreenUtil::configure(mediaOf(1280, 800, 1.0)).ok());
    auto& util = RvScreenUtil::instance();
    EXPECT_DOUBLE_EQ(util.scaleMin(), 800.0 / 414.0);
    EXPECT_DOUBLE_EQ(SizeExtension::r(20), 39.0);
    EXPECT_DOUBLE_EQ(ScreenSizeEx::px(1), 1.0);
    EXPECT_EQ(util.uiSize(), QSizeF(414, 736));

    ASSERT_TRUE(RvScreenUtil::configure(mediaOf(1280, 800, 1.25)).ok());
    // The scale has not changed, only the pixel grid: 38.65 * 1.25 is about 48.3, rounded to 48,
    // and 48 / 1.25 = 38.4.
    EXPECT_DOUBLE_EQ(SizeExtension::r(20), 38.4);
    EXPECT_DOUBLE_EQ(ScreenSizeEx::px(1), 0.8);

    ASSERT_TRUE(RvScreenUtil::configure(mediaOf(400, 900, 2.0)).ok());
    EXPECT_DOUBLE_EQ(util.scaleMin(), 400.0 / 414.0);
    EXPECT_DOUBLE_EQ(ScreenSizeEx::px(1), 0.5);

    // configure without data keeps the stored data.
    ASSERT_TRUE(RvScreenUtil::configure().ok());
    EXPECT_DOUBLE_EQ(util.screenWidth(), 400.0);
}

TEST(RvScreenUtilTest, RebuildTestComparesLogicalSizeOnly)
{
    EXPECT_FALSE(RebuildFactors::size(mediaOf(800, 600, 1), mediaOf(800, 600, 2)));
    EXPECT_TRUE(RebuildFactors::size(mediaOf(800, 600, 1), mediaOf(801, 600, 1)));
    EXPECT_TRUE(RebuildFactors::size(mediaOf(800, 600, 1), mediaOf(800, 601, 1)));
    // NaN never equals itself, so two identical NaN sizes still count as a change.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(RebuildFactors::size(mediaOf(nan, 600, 1), mediaOf(nan, 600, 1)));
}

TEST(RvScreenUtilTest, InitTakesFirstMetricsThenOnlyLogicalSizeChanges)
{
    QWidget root;
    int tests = 0;
    bool answer = true;
    // The wrapper counts its calls, which lets the test prove that the first metrics were accepted
    // without asking it.
    RvScreenUtilInit init(&root, [&](const RvMediaData& a, const RvMediaData& b) {
        ++tests;
        return answer && RebuildFactors::size(a, b);
    });
    QSignalSpy changed(&RvScreenUtil::instance(), &RvScreenUtil::changed);
    QSignalSpy ready(&init, &RvScreenUtilInit::ready);
    EXPECT_FALSE(init.isReady()); // nothing shown before the first metrics

    root.resize(900, 700);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    EXPECT_EQ(tests, 0); // the first notification is taken without a test
    ASSERT_TRUE(init.mediaData().has_value());
    EXPECT_EQ(init.mediaData()->size, QSizeF(900, 700));
    // Metrics are already held once the window is exposed, but readiness may follow in a later
    // event loop pass, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return init.isReady(); })) << "init.isReady()";
    EXPECT_EQ(ready.count(), 1);
    EXPECT_DOUBLE_EQ(RvScreenUtil::instance().screenWidth(), 900.0);
    // Showing a window may announce more than one size, so the later checks compare with this
    // count instead of a fixed number.
    const int changesAfterShow = changed.count();
    EXPECT_GE(changesAfterShow, 1);

    // Same logical size: the held data stays and nothing is announced.
    init.revalidate();
    EXPECT_EQ(changed.count(), changesAfterShow);

    // Qt delivers the resize event of a visible widget within resize(), so the result can be
    // checked without a wait. The height of 700 is still the smaller side and sets the scale.
    root.resize(1000, 700);
    EXPECT_EQ(changed.count(), changesAfterShow + 1);
    EXPECT_DOUBLE_EQ(RvScreenUtil::instance().screenWidth(), 1000.0);
    EXPECT_DOUBLE_EQ(RvScreenUtil::instance().scaleMin(), 700.0 / 414.0);
    EXPECT_EQ(ready.count(), 1);
}
