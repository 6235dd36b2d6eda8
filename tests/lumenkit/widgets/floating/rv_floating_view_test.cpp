/*
 * Checks the arithmetic that keeps a floating window inside its view, first as pure functions over
 * tables, then on real widgets moved by mouse events. In the fixture the title's gesture detector
 * hands its drag callbacks to the delegate, the delegate acts on the view it is attached to, and
 * the view reports positions that the fixture collects. Two limits are at work: layout keeps 50 px
 * of room, while a drag stops with the window flush at the edge. The drag limit needs the window's
 * size, so the view is shown before a drag begins.
 */
#include "lumenkit/widgets/floating/rv_floating_view.h"
#include "lumenkit/widgets/gesture/rv_gesture_detector.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace rv_floating_clamp;
using Opt = std::optional<double>;

TEST(RvFloatingClampTest, PositionsAreKeptInsideTheView)
{
    struct Row {
        const char* what;
        Opt value;
        double extent;
        Opt expected;
    };
    // The upper limit is the extent less 50: 790 in a view of 800 becomes 750. For an extent of 40
    // that limit is -10, and the lower bound of 0 wins.
    const std::vector<Row> atLayoutRows = {
        {"no position stays none", {}, 800, {}},
        {"inside stays", 100.0, 800, 100.0},
        {"beyond the view keeps 50 px of room", 790.0, 800, 750.0},
        {"negative (edited preferences) is raised to 0", -30.0, 800, 0.0},
        {"a view narrower than 50 puts it at 0", 20.0, 40, 0.0},
    };
    for (const Row& row : atLayoutRows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(atLayout(row.value, row.extent), row.expected);
    }

    struct DragRow {
        const char* what;
        double value;
        Opt child;
        double expected;
    };
    // The drag limit is the extent less the child's size, here 800 - 200 = 600. Without a known
    // size there is no upper limit, so 900 passes unchanged.
    const std::vector<DragRow> dragRows = {
        {"past the left edge stops at 0", -5, 200.0, 0},
        {"before the size is known only 0 bounds it", 900, {}, 900},
        {"past the right edge stops flush", 900, 200.0, 600},
        {"inside stays", 300, 200.0, 300},
    };
    for (const DragRow& row : dragRows) {
        SCOPED_TRACE(row.what);
        EXPECT_DOUBLE_EQ(whileDragging(row.value, row.child, 800), row.expected);
    }

    // The centre decides, not the left edge: 100 + 100 / 2 = 150 lies left of 400. With neither
    // position nor size the answer is the left half.
    EXPECT_TRUE(leftHalf(100.0, 100.0, 800));
    EXPECT_FALSE(leftHalf(360.0, 100.0, 800)) << "centre 410 is right of 400";
    EXPECT_TRUE(leftHalf({}, {}, 800));
}

// A view of 800 × 600 with a 200 × 100 floating window whose title row is the drag handle.
struct FloatingFixture {
    // Declared before the view, which holds its address. Members are destroyed in reverse order,
    // so the delegate outlives the view.
    RvFloatingViewDragDelegate delegate;
    std::vector<RvFloatingPosition> reports;
    // A descendant of the view, so the pointer dangles once the view is reset.
    RvGestureDetector* title;
    std::unique_ptr<RvFloatingView> view;

    FloatingFixture(Opt x, Opt y)
    {
        auto* window = new QWidget;
        window->setFixedSize(200, 100);
        auto* column = new QVBoxLayout(window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral("第一章"));
        title = new RvGestureDetector(label);
        title->setFixedHeight(30);
        // These callbacks capture this, so a fixture has to stay where it was constructed.
        title->onDragStart = [this](const RvDragStartDetails& d) { delegate.onDragStart(d); };
        title->onDragUpdate = [this](const RvDragUpdateDetails& d) { delegate.onDragUpdate(d); };
        title->onDragEnd = [this](const RvDragEndDetails& d) { delegate.onDragEnd(d); };
        title->onDragCancel = [this] { delegate.onDragCancel(); };
        column->addWidget(title);
        column->addStretch(1);
        view = std::make_unique<RvFloatingView>(new QLabel(QStringLiteral("正文")), window, x, y, &delegate,
                                                [this](const RvFloatingPosition& p) { reports.push_back(p); });
        view->resize(800, 600);
        view->show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The parent of the floating widget is what moves inside the view, so its position is the one
    // to read.
    QPoint floatingPos() const { return view->floatingWidget()->parentWidget()->pos(); }
    // Press on the title, move the pointer by `by` in steps (positions fixed in the view, as the
    // title moves under the pointer), release.
    void dragTitleBy(QPoint by)
    {
        const QPoint start = title->mapTo(view.get(), QPoint(20, 15));
        QTest::mousePress(title, Qt::LeftButton, {}, QPoint(20, 15));
        const auto moveTo = [&](QPoint inView) { QTest::mouseMove(title, title->mapFrom(view.get(), inView)); };
        // The drag is recognised 2 px along and starts there: the widget trails the pointer by that.
        moveTo(start + QPoint(2, 0));
        // The last step is by * 5 / 5, so the pointer ends exactly at the wanted offset before the
        // release.
        for (int step = 1; step <= 5; ++step)
            moveTo(start + by * step / 5);
        QTest::mouseRelease(title, Qt::LeftButton, {}, title->mapFrom(view.get(), start + by));
    }
};

// The missing top becomes half the view's height, 600 / 2 = 300, and the missing left becomes 0.
TEST(RvFloatingViewTest, WithoutATopTheWidgetStartsHalfWayDown)
{
    FloatingFixture f(Opt{}, Opt{});
    EXPECT_EQ(f.floatingPos(), QPoint(0, 300));
}

TEST(RvFloatingViewTest, DragsStopAtTheEdgesOnceTheSizeIsKnown)
{
    struct Row {
        const char* what;
        QPoint by;
        QPoint expected;
    };
    // From (100, 100) the limits are 800 - 200 = 600 across and 600 - 100 = 500 down. In the last
    // row x is 100 + 50 - 2 = 148, while y loses nothing because the recognising move is
    // horizontal.
    const std::vector<Row> rows = {
        {"past the left and top edges", {-500, -500}, {0, 0}},
        {"past the right and bottom edges", {900, 900}, {600, 500}},
        {"inside (less the 2 px before recognition)", {50, 40}, {148, 140}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FloatingFixture f(100.0, 100.0);
        ASSERT_TRUE(f.view->childSize().has_value());
        f.dragTitleBy(row.by);
        EXPECT_EQ(f.floatingPos(), row.expected);
        ASSERT_FALSE(f.reports.empty());
        EXPECT_FALSE(f.reports.back().dragging) << "the owner hears the end of the drag and stores once";
        EXPECT_EQ(f.reports.back().left, double(row.expected.x()));
    }
}

// At 300 × 200 the layout limits are 300 - 50 = 250 and 200 - 50 = 150. Growing the view again
// does not bring 700 back: the drag by -200 starts from 250, otherwise the centre would still be
// right of 400.
TEST(RvFloatingViewTest, AShrinkingViewPullsTheWidgetBackAndTheLeftHalfFlagFollows)
{
    FloatingFixture f(700.0, 550.0);
    EXPECT_FALSE(f.view->position().leftHalf);
    f.view->resize(300, 200);
    EXPECT_EQ(f.view->position().left, 250.0);
    EXPECT_EQ(f.view->position().top, 150.0);
    f.view->resize(800, 600);
    f.dragTitleBy({-200, 0});
    EXPECT_TRUE(f.view->position().leftHalf) << "centre 150 left of 400";
}

TEST(RvFloatingViewTest, ANegativeStoredPositionIsRaisedToTheEdge)
{
    FloatingFixture f(-120.0, -40.0);
    EXPECT_EQ(f.floatingPos(), QPoint(0, 0));
}

// Covers a delegate that never had a view and one whose view was destroyed. Building the view sets
// attached and destroying it clears the pointer, so a late drag call finds null.
TEST(RvFloatingViewTest, DragCallsWithoutAnAttachedViewAreDropped)
{
    RvFloatingViewDragDelegate delegate;
    delegate.onDragStart({});
    delegate.onDragUpdate({});
    delegate.onDragEnd({});
    delegate.onDragCancel();
    {
        FloatingFixture f(10.0, 10.0);
        EXPECT_EQ(f.delegate.attached, f.view.get());
        f.view.reset();
        EXPECT_EQ(f.delegate.attached, nullptr);
        f.delegate.onDragUpdate({});
    }
}

} // namespace
