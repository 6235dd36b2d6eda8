/*
 * Checks the pure arithmetic behind the tab bar, without any widget. The functions take tab edges
 * and a fractional animation value, where 1.25 means a quarter of the way from tab 1 to tab 2, and
 * give the underline, label colours and scroll offset for it. Each test walks a table of cases
 * worked out by hand.
 */
#include "lumenkit/widgets/tab/tab_bar_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace tab_bar_geometry;

// Four edges describe three tabs; tab i lies between entries i and i + 1.
const QList<double> kThreeTabs{0, 100, 200, 300};

TEST(TabBarGeometryTest, TheUnderlineLiesBetweenTheTabsOfTheAnimationValue)
{
    struct Row {
        const char* what;
        int index;
        double value;
        QList<double> labelWidths;
        double left, right;
    };
    // The value alone places the underline: 1.25 lies a quarter past tab 1, so its left is 100 +
    // 0.25 * 100 = 125, although index is already 2. Empty label widths mean full tabs. A 40 wide
    // label in a 100 wide tab leaves 30 on each side, hence 130 to 170.
    const std::vector<Row> rows = {
        {"at rest under the selected tab", 1, 1.0, {}, 100, 200},
        {"pages dragged half way to the next tab", 0, 0.5, {}, 50, 150},
        {"animating from the first to the third tab", 2, 1.25, {}, 125, 225},
        {"pages dragged back towards the previous tab", 1, 0.75, {}, 75, 175},
        {"label-wide underline is centred on the label", 1, 1.0, {40, 40, 40}, 130, 170},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QRectF r = indicatorRect(kThreeTabs, row.labelWidths, row.index, row.value, 44);
        EXPECT_DOUBLE_EQ(r.left(), row.left);
        EXPECT_DOUBLE_EQ(r.right(), row.right);
        EXPECT_DOUBLE_EQ(r.height(), 44);
    }
    EXPECT_TRUE(indicatorRect({}, {}, 0, 0, 44).isEmpty()) << "no tabs, no underline";
}

TEST(TabBarGeometryTest, LabelsFadeBetweenSelectedAndUnselected)
{
    struct Row {
        const char* what;
        int index, previous;
        double value;
        bool changing;
        std::vector<double> expected; // selectedness of tabs 0..3
    };
    // In a drag the selected tab and its neighbour share the colour: value 0.3 gives 0.7 and 0.3.
    // In a tap only the old and new tab mix. From 0 to 3 at 1.5 half the way is done, so both are
    // at 0.5 and the tabs passed over stay at 0.
    const std::vector<Row> rows = {
        {"at rest", 1, 1, 1.0, false, {0, 1, 0, 0}},
        {"pages dragged 30% towards the second tab", 0, 0, 0.3, false, {0.7, 0.3, 0, 0}},
        {"pages dragged 40% back towards the first tab", 1, 1, 0.6, false, {0.4, 0.6, 0, 0}},
        {"tap from the first to the fourth tab, half way", 3, 0, 1.5, true, {0.5, 0, 0, 0.5}},
        {"tap animation ended", 3, 0, 3.0, true, {0, 0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int tab = 0; tab < 4; ++tab)
            EXPECT_NEAR(labelSelectedness(tab, row.index, row.previous, row.value, row.changing, 4),
                        row.expected.at(tab), 1e-9)
                << "tab " << tab;
    }
}

TEST(TabBarGeometryTest, ColoursMixChannelByChannel)
{
    // Half of 255 is 127.5, which must round up to 128. Alpha is mixed like the other channels: a
    // quarter of 200 is 50.
    EXPECT_EQ(lerpColor(QColor(0, 0, 0), QColor(255, 255, 255), 0.5), QColor(128, 128, 128));
    EXPECT_EQ(lerpColor(QColor(0xFF262626), QColor(0xFF3A559B), 1.0), QColor(0xFF3A559B));
    EXPECT_EQ(lerpColor(QColor(10, 20, 30, 0), QColor(10, 20, 30, 200), 0.25).alpha(), 50);
}

TEST(TabBarGeometryTest, AScrollingStripCentresATabAsNearAsItsEndsAllow)
{
    QList<double> tenTabs;
    for (int i = 0; i <= 10; ++i)
        tenTabs.append(i * 100.0);
    struct Row {
        const char* what;
        int tab;
        double expected;
    };
    // Ten tabs are 1000 wide and 300 are visible, so offsets run from 0 to 700. Tab 5 gives 550 -
    // 150 = 400. Tab 0 would give -100 and tab 9 would give 800, and both are held at the ends.
    const std::vector<Row> rows = {
        {"first tab stays at the start", 0, 0},
        {"middle tab centred", 5, 400},
        {"last tab stops at the end", 9, 700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_DOUBLE_EQ(centredOffset(tenTabs, row.tab, 300, 700), row.expected);
    }
    // Tabs 5 and 6 centre at 400 and 500, so value 5.5 gives 450; value 4.0 is the centred offset
    // of tab 4.
    EXPECT_DOUBLE_EQ(dragScrollOffset(tenTabs, 5, 5.5, 300, 700), 450) << "half way to the next tab";
    EXPECT_DOUBLE_EQ(dragScrollOffset(tenTabs, 5, 4.0, 300, 700), 300) << "at the previous tab";
}

} // namespace
