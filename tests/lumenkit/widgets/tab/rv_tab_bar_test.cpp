/*
 * Checks the styled tab bar and the plain bar inside it: layout, clicks, badges, colours,
 * scrolling and painting. BarFixture ties a bar to its own controller, and the tests act through
 * clicks or the controller, then read geometry and colours back from the inner bar. Scrolling is
 * awaited because it does not finish at once, and the fading of a cut label is judged from pixels
 * of a grabbed picture.
 */
#include "lumenkit/widgets/tab/rv_number_tab.h"
#include "lumenkit/widgets/tab/rv_number_tag_view.h"
#include "lumenkit/widgets/tab/rv_tab_bar.h"
#include "support/wait_until.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets only the title; the other fields of each entry keep their defaults.
QList<TabDataEntity> tabsNamed(const QStringList& titles)
{
    QList<TabDataEntity> tabs;
    for (const QString& t : titles)
        tabs.append(TabDataEntity{t});
    return tabs;
}

// A styled bar over its own controller, shown off screen at the given width.
struct BarFixture {
    // Declared before the bar, so it is destroyed after it and the pointer in the bar's options
    // stays valid.
    TabController controller;
    std::unique_ptr<RvTabBar> bar;

    // The caller's tabs and controller are overwritten below. Options passed in only matter for
    // the rest, such as callbacks, colours or scrolling.
    BarFixture(const QStringList& titles, int width, RvTabBarOptions options = {})
        : controller(int(titles.size()))
    {
        options.tabs = tabsNamed(titles);
        options.controller = &controller;
        bar = std::make_unique<RvTabBar>(options);
        // The height comes from the bar's own size hint; only the width is the test's choice.
        bar->resize(width, bar->sizeHint().height());
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    }
    TabBar* tabs() const { return bar->tabBar(); }
    QWidget* tab(int i) const { return tabs()->options().tabs.at(i); }
    // The cell is the tab's whole share of the strip and takes the clicks, while tab(i) is only
    // the widget inside it.
    QWidget* cell(int i) const { return tab(i)->parentWidget(); }
};

TEST(TabBarTest, ZeroTabsGiveAnEmptyStrip48High)
{
    TabController controller(0);
    TabBarOptions options;
    options.controller = &controller;
    TabBar bar(options);
    bar.resize(300, 48);
    EXPECT_EQ(bar.sizeHint().height(), 48);
    // With no tabs there is no edge to place an underline between, so the rectangle must be empty
    // and not fail on a lookup.
    EXPECT_TRUE(bar.indicatorRect().isEmpty());
}

TEST(TabBarTest, UnscrollableTabsShareTheWidthEqually)
{
    BarFixture f({QStringLiteral("大纲"), QStringLiteral("设定"), QStringLiteral("时间线")}, 300);
    // 300 pixels over three tabs is 100 each. The list has one entry more than there are tabs,
    // since it holds both outer edges.
    EXPECT_EQ(f.tabs()->tabEdges(), (QList<double>{0, 100, 200, 300}));
    EXPECT_EQ(f.bar->height(), RvTabBar::kStripHeight + 1) << "strip and the divider under it";
}

TEST(TabBarTest, ASecondaryTapReportsTheTabAndSelectsNothing)
{
    std::vector<int> reported;
    QPointF local;
    RvTabBarOptions options;
    // The lambda writes to locals by reference, so they are declared before the bar and outlive
    // it.
    options.onTabSecondaryTap = [&](int index, const TabSecondaryTapDetails& d) {
        reported.push_back(index);
        local = d.localPosition;
    };
    BarFixture f({QStringLiteral("目录"), QStringLiteral("大纲"), QStringLiteral("设定")}, 300, options);
    // The point is in the cell's coordinates, and the callback must report the same (30, 20), not
    // a position within the whole strip.
    QTest::mouseClick(f.cell(2), Qt::RightButton, {}, QPoint(30, 20));
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_EQ(local, QPointF(30, 20));
    EXPECT_EQ(f.controller.index(), 0);

    // The same right click on a bar with no secondary callback; the left click afterwards proves
    // that the cell does react to input.
    BarFixture quiet({QStringLiteral("目录"), QStringLiteral("大纲")}, 300);
    QTest::mouseClick(quiet.cell(1), Qt::RightButton);
    EXPECT_EQ(quiet.controller.index(), 0) << "without the callback a right click does nothing";
    QTest::mouseClick(quiet.cell(1), Qt::LeftButton);
    EXPECT_EQ(quiet.controller.index(), 1) << "a left click selects";
}

TEST(TabBarTest, BadgesStayHiddenAndNeverWidenATab)
{
    RvTabBarOptions options;
    options.tabs = tabsNamed({QStringLiteral("章节"), QStringLiteral("大纲")});
    options.tabs[1].hideNumber = true;
    TabController controller(2);
    options.controller = &controller;
    RvTabBar bar(options);
    auto* first = static_cast<RvNumberTab*>(bar.tabBar()->options().tabs.at(0));
    auto* second = static_cast<RvNumberTab*>(bar.tabBar()->options().tabs.at(1));
    ASSERT_NE(first->badge(), nullptr);
    // The bar is never shown here, so isVisible() would be false for any child. isVisibleTo asks
    // whether the badge would appear if its tab did.
    EXPECT_FALSE(first->badge()->isVisibleTo(first)) << "every tab carries the count 0";
    EXPECT_EQ(second->badge(), nullptr) << "hideNumber leaves the slot empty";
    // A badge that is hidden must take no room, so the tab is exactly as wide as its label.
    EXPECT_EQ(first->sizeHint().width(), first->labelWidth());

    RvNumberTagOptions many;
    many.number = 120;
    // Counts are cut off for display: 120 becomes 99+.
    EXPECT_EQ(RvNumberTagView(many).text(), "99+");
}

TEST(TabBarTest, ColoursComeFromTheThemeOrTheColourFunction)
{
    struct Row {
        const char* what;
        bool withBuilder;
        QColor selected, unselected, underline;
    };
    const std::vector<Row> rows = {
        {"theme", false, QColor(0xFF3A559B), QColor(0xFF262626), QColor(0xFF3A559B)},
        {"colour function", true, QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Without a colour function the options stay at their defaults, and the colours then come
        // from the theme.
        RvTabBarOptions options;
        if (row.withBuilder)
            options.textColorBuilder = [](IndicatorType, bool selected) {
                return selected ? QColor(Qt::red) : QColor(Qt::green);
            };
        BarFixture f({QStringLiteral("一"), QStringLiteral("二")}, 200, options);
        // Tab 0 is the controller's starting index, so it shows the selected colour and tab 1 the
        // unselected one.
        EXPECT_EQ(f.tabs()->labelColorOf(0), row.selected);
        EXPECT_EQ(f.tabs()->labelColorOf(1), row.unselected);
        // The underline and badge use (underline, selected): the selected colour of the function.
        EXPECT_EQ(f.bar->underlineColor(), row.withBuilder ? QColor(Qt::red) : row.underline);
    }
}

TEST(TabBarTest, AFarTabOfAScrollingStripIsScrolledToTheMiddle)
{
    QStringList titles;
    for (int i = 0; i < 12; ++i)
        titles << QStringLiteral("姓氏%1").arg(i);
    RvTabBarOptions options;
    options.isScrollable = true;
    BarFixture f(titles, 300, options);
    // Guards the test itself: if the twelve tabs fitted into 300 pixels, nothing could scroll.
    ASSERT_GT(f.tabs()->maxScrollOffset(), 0);
    EXPECT_EQ(f.tabs()->scrollOffset(), 0);
    f.controller.animateTo(6);
    const QList<double>& e = f.tabs()->tabEdges();
    // The tab's centre minus half the visible width. With edges 600 and 700 and 300 visible pixels
    // this would be 650 - 150 = 500. The visible width is that of the strip's parent, the window
    // the strip slides under.
    const int expected = int(std::lround((e.at(6) + e.at(7)) / 2 - f.tabs()->strip()->parentWidget()->width() / 2.0));
    EXPECT_TRUE(waitUntil([&] { return f.tabs()->scrollOffset() == expected; }))
        << f.tabs()->scrollOffset() << " vs " << expected;
    // Centring the last tab would scroll past the end, so the offset stops at the maximum.
    f.controller.animateTo(11);
    EXPECT_TRUE(waitUntil([&] { return f.tabs()->scrollOffset() == f.tabs()->maxScrollOffset(); }));
}

// Whether any pixel of `columns` above the underline is ink rather than the bar's white.
bool inkIn(const QImage& picture, int fromColumn, int toColumn, int height)
{
    // Both column bounds are included, while height is excluded. White has the grey value 255, so
    // anything under 200 counts as ink and faint smoothing at glyph edges does not.
    for (int x = fromColumn; x <= toColumn; ++x)
        for (int y = 0; y < height; ++y)
            if (qGray(picture.pixel(x, y)) < 200)
                return true;
    return false;
}

// The editor's side bar is narrower than its tabs: the strip's edge cut a label through its glyphs,
// which showed as a broken character. The cut label now fades out towards that edge.
TEST(TabBarTest, ALabelCutByTheStripsEdgeFadesOutThere)
{
    RvTabBarOptions options;
    options.isScrollable = true;
    BarFixture f({QStringLiteral("目录"), QStringLiteral("大纲"), QStringLiteral("卡片"), QStringLiteral("时间轴"),
                  QStringLiteral("导图"), QStringLiteral("关系图")},
                 200, options);
    // Cut the fourth label in its middle.
    QWidget* cut = f.tab(3);
    // Adds the cell's place in the strip, the label's place in the cell and half the label. With
    // 150, 10 and 40 the bar would end at 180, in the middle of the label.
    const int width = f.cell(3)->x() + cut->x() + cut->width() / 2;
    f.bar->resize(width, f.bar->height());
    // The cut falls inside the fourth label only if the strip overflows and has not scrolled, so
    // both are required before looking at pixels.
    ASSERT_GT(f.tabs()->maxScrollOffset(), 0);
    ASSERT_EQ(f.tabs()->scrollOffset(), 0);
    const QImage picture = f.bar->grab().toImage();
    // Stops at the label's lower edge, which keeps the underline from being counted as ink.
    const int labelsHeight = cut->y() + cut->height();
    EXPECT_TRUE(inkIn(picture, f.cell(0)->x() + f.tab(0)->x(), f.cell(0)->x() + f.tab(0)->x() + f.tab(0)->width() - 1,
                      labelsHeight))
        << "a label away from the edge shows whole";
    // Looks at the last three columns, where a label cut without fading would still show dark
    // strokes.
    EXPECT_FALSE(inkIn(picture, width - 3, width - 1, labelsHeight)) << "the cut label has faded out at the edge";
}

TEST(TabBarTest, ALongLabelStaysOnOneLine)
{
    BarFixture f({QStringLiteral("一个非常非常非常非常长的标签名字"), QStringLiteral("短")}, 200);
    auto* tab = static_cast<RvNumberTab*>(f.tab(0));
    // Two tabs share 200 pixels, so the long title gets at most 100 and may not push its neighbour
    // aside.
    EXPECT_LE(tab->width(), 100);
    EXPECT_LE(tab->height(), RvNumberTab::kHeight) << "no second line";
    // Grabbing makes the bar paint itself, so the drawing of the shortened label runs too.
    const QImage picture = f.bar->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

} // namespace
