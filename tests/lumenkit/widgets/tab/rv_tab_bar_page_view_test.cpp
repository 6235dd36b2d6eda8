/*
 * Drives a tab strip and its pages through simulated mouse input and checks the index, the
 * reported changes and what is on screen. PaneFixture builds a 400 by 300 pane with one label per
 * tab, collects reported indexes in changes and lets ShowWatcher record page shows. A test acts
 * with a click, a drag or a jump, waits until the movement ends, and only then compares results.
 * Controllers passed to the fixture are declared before it, so they outlive the pane that points
 * to them.
 */
#include "lumenkit/widgets/tab/rv_tab_bar_page_view.h"
#include "lumenkit/widgets/tab/rv_tab_bar_view.h"
#include "support/wait_until.h"

#include <QEvent>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Remembers which pages were ever shown.
struct ShowWatcher : QObject {
    // Holds addresses only for lookup; a page that is shown twice still counts once.
    QSet<QObject*> shown;
    // Returning false lets the event carry on to the page, so watching does not change how it is
    // shown.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown.insert(watched);
        return false;
    }
};

struct PaneFixture {
    ShowWatcher watcher;
    QList<QWidget*> pages;
    // Indexes in the order they were reported. A test that compares the whole vector therefore
    // also catches a duplicate report.
    std::vector<int> changes;
    // Declared last and so destroyed first: the watcher and the changes vector that the pane's
    // callback writes to are still alive while the pane goes away.
    std::unique_ptr<RvTabBarPageView> pane;

    explicit PaneFixture(int count, RvTabBarPageViewController* controller = nullptr, bool swipe = true)
    {
        RvTabBarPageViewOptions options;
        for (int i = 0; i < count; ++i) {
            options.tabs.append(TabDataEntity{QStringLiteral("标签%1").arg(i)});
            auto* page = new QLabel(QStringLiteral("第%1页").arg(i));
            page->installEventFilter(&watcher);
            pages.append(page);
        }
        options.pages = pages;
        options.controller = controller;
        options.swipeEnabled = swipe;
        options.indicatorSize = TabBarIndicatorSize::label;
        options.onTabChanged = [this](int index, const TabDataEntity&) { changes.push_back(index); };
        pane = std::make_unique<RvTabBarPageView>(options);
        pane->resize(400, 300);
        pane->show();
        // The drags and edge checks need a real layout, so the constructor waits until the window
        // is on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        // Opening the pane already shows a page. Clearing here leaves only the shows caused by the
        // test's own action.
        watcher.shown.clear();
    }
    RvTabBarView* view() const { return pane->tabBarView(); }
    TabBar* bar() const { return pane->tabBar()->tabBar(); }
    // Both halves must be idle, the page view's own movement and the controller's index change. It
    // is also true before a movement begins, so wait on it only after the action that starts one.
    bool settled() const { return !view()->isDriving() && !pane->tabController()->indexIsChanging(); }
    // A left-button drag across the shown page, in steps; positions are fixed in the pane as the
    // page moves under the pointer.
    void swipe(int dx, bool release = true)
    {
        QWidget* page = pages.at(pane->tabController()->index());
        const QPoint start = page->mapTo(pane.get(), QPoint(200, 100));
        // Maps anew at each call, because the page's own coordinates shift as soon as the drag
        // moves it. A point computed once would drift away from the pointer's path.
        const auto at = [&](int x) { return page->mapFrom(pane.get(), start + QPoint(x, 0)); };
        QTest::mousePress(page, Qt::LeftButton, {}, at(0));
        // Multiplying before dividing keeps the integer steps exact: dx = -300 gives -30, -60 and
        // so on down to -300.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(page, at(dx * step / 10));
        // With release false the button stays down, and the test has to send the release itself.
        if (release)
            QTest::mouseRelease(page, Qt::LeftButton, {}, at(dx));
    }
};

TEST(RvTabBarPageViewTest, OpensOnTheControllersIndexOrTheFirstTab)
{
    struct Row {
        const char* what;
        int stored;
        int opened;
    };
    // Six tabs have the indexes 0 to 5, so a stored 3 is used as it is, while a stored 9 opens
    // index 0 and not the last tab.
    const std::vector<Row> rows = {{"fourth tab", 3, 3}, {"beyond six tabs opens the first", 9, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RvTabBarPageViewController controller;
        // Set before the pane exists, so it acts as the opening index and not as a jump.
        controller.currentIndex = row.stored;
        PaneFixture f(6, &controller);
        EXPECT_EQ(f.pane->tabController()->index(), row.opened);
        EXPECT_TRUE(f.pages.at(row.opened)->isVisible());
        EXPECT_EQ(controller.attachedState, f.pane.get());
    }
}

TEST(RvTabBarPageViewTest, AFarTapShowsOnlyTheNeighbourAndReportsOnceAfterTheAnimation)
{
    PaneFixture f(6);
    // The entry in tabs is the label widget; the click goes to its parent, the cell around it.
    QTest::mouseClick(f.bar()->options().tabs.at(3)->parentWidget(), Qt::LeftButton);
    EXPECT_TRUE(f.changes.empty()) << "nothing before the 200 ms animation ends";
    ASSERT_TRUE(waitUntil([&] { return f.settled(); }));
    EXPECT_EQ(f.changes, std::vector<int>{3});
    // Page 1 lies between 0 and 3 but must never get a show event. Only page 2, the target's
    // neighbour, may appear during the move.
    EXPECT_FALSE(f.watcher.shown.contains(f.pages.at(1)));
    EXPECT_TRUE(f.pages.at(3)->isVisible());
    EXPECT_FALSE(f.pages.at(2)->isVisible()) << "the neighbour went back after the move";
    EXPECT_FALSE(f.pages.at(0)->isVisible());
    EXPECT_EQ(f.pane->currentIndex(), 3);
    // The underline is only as wide as the label here, so its centre is compared with the middle
    // of the fourth tab, between edges 3 and 4.
    EXPECT_DOUBLE_EQ(f.bar()->indicatorRect().center().x(),
                     (f.bar()->tabEdges().at(3) + f.bar()->tabEdges().at(4)) / 2);
}

TEST(RvTabBarPageViewTest, DraggedPagesMoveTheUnderlineAndLabelColours)
{
    PaneFixture f(3);
    const QColor selected = f.bar()->labelColorOf(0);
    const QColor unselected = f.bar()->labelColorOf(1);
    f.swipe(-200, false); // half a page to the left, still held
    const double value = f.pane->tabController()->animationValue();
    // 200 of 400 pixels would be a value near 0.5. The wide bounds only ask that the pages are
    // clearly between two tabs.
    EXPECT_GT(value, 0.2);
    EXPECT_LT(value, 0.8);
    const QRectF under = f.bar()->indicatorRect();
    const double first = (f.bar()->tabEdges().at(0) + f.bar()->tabEdges().at(1)) / 2;
    const double second = (f.bar()->tabEdges().at(1) + f.bar()->tabEdges().at(2)) / 2;
    EXPECT_GT(under.center().x(), first);
    EXPECT_LT(under.center().x(), second);
    const QColor mid = f.bar()->labelColorOf(0);
    EXPECT_NE(mid, selected);
    EXPECT_NE(mid, unselected);
    // Ends the press that swipe left open, so that the drag does not outlast the test.
    QTest::mouseRelease(f.pages.at(0), Qt::LeftButton, {}, f.pages.at(0)->mapFrom(f.pane.get(), QPoint(0, 100)));
}

TEST(RvTabBarPageViewTest, SwipesReportOnceWhenThePagesRestOnAnotherPage)
{
    struct Row {
        const char* what;
        int dx;
        std::vector<int> expected;
        int index;
    };
    // On a 400 wide pane, -300 is three quarters of a page and turns it, while -120 is less than a
    // third and falls back. Dragging right by 300 on page 0 has no page to reach.
    const std::vector<Row> rows = {
        {"a swipe to the next page", -300, {1}, 1},
        {"a short swipe snaps back and reports nothing", -120, {}, 0},
        {"a swipe beyond the first page stays there", 300, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PaneFixture f(3);
        f.swipe(row.dx);
        // The position is fractional while pages are between tabs, so a whole number means they
        // have come to rest.
        ASSERT_TRUE(waitUntil([&] { return f.view()->position() == std::round(f.view()->position()); }));
        EXPECT_EQ(f.changes, row.expected);
        EXPECT_EQ(f.pane->tabController()->index(), row.index);
        EXPECT_DOUBLE_EQ(f.pane->tabController()->offset(), 0);
    }
}

TEST(RvTabBarPageViewTest, WithoutSwipingOnlyTheTabsChangeThePage)
{
    PaneFixture f(3, nullptr, false);
    f.swipe(-300);
    // Checked without a wait: the drag must not have moved anything in the first place.
    EXPECT_EQ(f.pane->tabController()->index(), 0);
    EXPECT_DOUBLE_EQ(f.view()->position(), 0);
    QTest::mouseClick(f.bar()->options().tabs.at(1)->parentWidget(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return f.settled(); }));
    EXPECT_EQ(f.changes, std::vector<int>{1});
}

TEST(RvTabBarPageViewTest, NewTabsKeepTheSelectionWhenItStillExists)
{
    struct Row {
        const char* what;
        int newCount;
        int expected;
    };
    // Index 2 exists among five tabs and stays. Two tabs end at index 1, so the selection goes to
    // 0 and not to the nearest remaining tab.
    const std::vector<Row> rows = {{"more tabs keep the third", 5, 2}, {"two tabs fall back to the first", 2, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RvTabBarPageViewController controller;
        controller.currentIndex = 2;
        PaneFixture f(4, &controller);
        QList<TabDataEntity> tabs;
        QList<QWidget*> pages;
        for (int i = 0; i < row.newCount; ++i) {
            tabs.append(TabDataEntity{QString::number(i)});
            pages.append(new QLabel(QString::number(i)));
        }
        // The fixture's own pages list still names the first four pages after this call, so the
        // checks below read only the controller.
        f.pane->setTabs(tabs, pages);
        EXPECT_EQ(f.pane->tabController()->index(), row.expected);
        EXPECT_EQ(f.pane->tabController()->length(), row.newCount);
    }
}

TEST(RvTabBarPageViewTest, SwitchingTheStripToScrollingKeepsThePagesTheSelectionAndTheTaps)
{
    PaneFixture f(8);
    f.pane->jumpToPage(5);
    ASSERT_TRUE(waitUntil([&] { return f.settled(); }));
    QWidget* shown = f.pages.at(5);
    // Going there, back and there again covers both directions of the switch.
    for (bool scrollable : {true, false, true}) {
        SCOPED_TRACE(scrollable);
        f.pane->setScrollable(scrollable);
        // bar() is asked again after each switch, because a pointer kept from before could belong
        // to the replaced strip.
        EXPECT_EQ(f.bar()->options().isScrollable, scrollable);
        EXPECT_EQ(f.pane->layout()->indexOf(f.pane->tabBarView()), 1) << "the strip stays above the pages";
        EXPECT_EQ(f.pages.at(5), shown);
        ASSERT_TRUE(waitUntil([&] { return shown->isVisible(); })) << "the page is not made again";
        EXPECT_EQ(f.pane->currentIndex(), 5);
    }
    // The new strip drives the same pages.
    QTest::mouseClick(f.bar()->options().tabs.at(6)->parentWidget(), Qt::LeftButton);
    // The index is part of the condition because settled() alone could hold before the tap has
    // taken effect.
    ASSERT_TRUE(waitUntil([&] { return f.settled() && f.pane->currentIndex() == 6; }));
    // The list was not cleared after the jump to page 5, so only its last entry is compared.
    EXPECT_EQ(f.changes.back(), 6);
}

TEST(RvTabBarPageViewTest, AControllerWithoutAPaneOnlyStoresTheIndex)
{
    RvTabBarPageViewController controller;
    {
        PaneFixture f(4, &controller);
        controller.jumpToPage(2);
        ASSERT_TRUE(waitUntil([&] { return f.settled() && f.pane->tabController()->index() == 2; }));
    }
    // Leaving the block destroyed the pane, which must have detached itself; otherwise the next
    // jump would go through a dangling pointer.
    EXPECT_EQ(controller.attachedState, nullptr);
    controller.jumpToPage(3);
    EXPECT_EQ(controller.currentIndex, 3);
    // A second pane on the same controller opens at the index stored while none was attached.
    PaneFixture again(4, &controller);
    EXPECT_EQ(again.pane->tabController()->index(), 3);
}

} // namespace
