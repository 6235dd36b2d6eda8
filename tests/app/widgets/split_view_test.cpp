// The split view's widths and collapsed states: what opens from the preferences file, what a bar
// drag, a toggle, the window correction and the picture ratios make of them, and what reaches the
// file (read back from a real preferences file in a temporary folder).
#include "app/widgets/split_view.h"
#include "support/overlay_fixture.h"
#include "platform/prefs/preferences_store.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::prefs::PreferencesStore;

namespace {

// The prefix is put straight in front of a suffix, so leftWidth is stored as
// edit_chapterleftWidth. makeState and the helpers use the same constant and so meet at the same
// keys.
const QString kPrefix = QStringLiteral("edit_chapter");

// Tests the state without widgets. The window width and the pixel ratio are plain members that the
// metrics lambdas read at each call, so a test can set them before or after it makes the state.
class SplitViewStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("prefs.json"));
        store = PreferencesStore::empty(path);
    }

    std::unique_ptr<SplitViewState> makeState()
    {
        SplitViewConfig config;
        config.keyPrefix = kPrefix;
        // The state gets a raw pointer to the store and lambdas that capture the fixture, so it
        // must not be used after either is gone. A test that replaces the store has to make a new
        // state as well.
        return std::make_unique<SplitViewState>(store.get(), config,
                                                SplitViewMetrics{[this] { return window; }, [this] { return ratio; }});
    }

    // The value as the file holds it, read by a store of its own.
    QJsonValue stored(const QString& suffix) const
    {
        auto reread = PreferencesStore::open(path);
        EXPECT_TRUE(reread.ok());
        // An absent key gives an undefined value, whereas a failed open gives a null one. The
        // tests for isUndefined() therefore can't mistake an unreadable file for a key that was
        // never written.
        return reread.ok() ? (*reread)->value(kPrefix + suffix) : QJsonValue();
    }

    // A failed assertion returns from this helper only; the calling test goes on.
    void put(const QString& suffix, const QJsonValue& value) { ASSERT_TRUE(store->setValue(kPrefix + suffix, value)); }

    // The folder is declared before the store, so the store is destroyed first, while its folder
    // still exists.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<PreferencesStore> store;
    double window = 1280;
    double ratio = 1;
};

TEST_F(SplitViewStateTest, FirstRunShowsBothPanesAtTheirDefaultWidths)
{
    auto state = makeState();
    EXPECT_EQ(state->leftWidth(), 200);
    EXPECT_EQ(state->rightWidth(), 270);
    EXPECT_FALSE(state->isLeftCollapsed());
    EXPECT_FALSE(state->isRightCollapsed());
    // The file is read only after the state was made and asked for its widths, so neither step may
    // store the defaults.
    EXPECT_TRUE(stored(QStringLiteral("leftWidth")).isUndefined()) << "opening writes nothing";
}

TEST_F(SplitViewStateTest, StoredWidthsOpenAsStoredUnlessNegativeOrNoNumber)
{
    struct Row {
        const char* name;
        QJsonValue left;
        QJsonValue right;
        double expectLeft;
        double expectRight;
    };
    // No minimum or maximum applies on opening: 900 is above the 600 a drag allows and 0 is below
    // both minimums, and both are kept. Text is not converted, so "300" gives the default 270
    // rather than 300.
    const Row rows[] = {
        {"robustness: -5 gives the default", -5.0, -0.5, 200, 270},
        {"nominal: 900 stays 900 until a drag or a correction", 900.0, 300.0, 900, 300},
        {"robustness: text gives the default", QStringLiteral("wide"), QStringLiteral("300"), 200, 270},
        {"edge: 0 is kept", 0.0, 0.0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        put(QStringLiteral("leftWidth"), row.left);
        put(QStringLiteral("rightWidth"), row.right);
        auto state = makeState();
        EXPECT_EQ(state->leftWidth(), row.expectLeft);
        EXPECT_EQ(state->rightWidth(), row.expectRight);
    }
}

TEST_F(SplitViewStateTest, AStored900BecomesTheMaximumAtTheFirstDragStep)
{
    put(QStringLiteral("leftWidth"), 900.0);
    auto state = makeState();
    // 900 - 1 = 899 is cut to 600. With 2000 available the room would be 2000 - 270 - 70 = 1660,
    // so it is the fixed maximum that limits here and not the centre.
    state->onLeftDrag(-1, 2000);
    EXPECT_EQ(state->leftWidth(), 600);
}

TEST_F(SplitViewStateTest, BarDragsKeepTheCentreAtLeast70Wide)
{
    struct Row {
        const char* name;
        bool left;
        double start;
        double dx;
        double available;
        bool otherCollapsed;
        double expect;
    };
    // The upper limit is the smaller of 600 and the available width less the other pane's shown
    // width less 70. The two narrow left rows show which rule wins: 400 - 270 = 130 is below the
    // minimum of 200 and is taken whole, while 520 - 270 = 250 is not, so the minimum of 200 holds
    // although 250 - 70 = 180 is less. A collapsed right pane counts as 0: 800 - 70 = 730, so 600
    // limits.
    const Row rows[] = {
        {"left: plain step", true, 200, 37, 1280, false, 237},
        {"left: stops at 600", true, 200, 900, 2000, false, 600},
        {"left: never below 200", true, 300, -500, 1280, false, 200},
        {"left: centre keeps 70 (800 - 270 - 70)", true, 200, 500, 800, false, 460},
        {"left: room below 200 takes the whole room", true, 200, 10, 400, false, 130},
        {"left: room just above the minimum keeps 200", true, 200, 10, 520, false, 200},
        {"left: collapsed right pane leaves its room", true, 200, 500, 800, true, 600},
        {"right: moving left widens, up to 600", false, 270, -900, 2000, false, 600},
        {"right: moving right narrows, down to 270", false, 400, 300, 2000, false, 270},
        {"right: centre keeps 70 (800 - 200 - 70)", false, 270, -300, 800, false, 530},
        {"right: room below 270 takes the whole room", false, 270, -10, 400, false, 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The pane that is not dragged stands at its default, 200 or 270, and these are the
        // numbers subtracted in the row names.
        put(QStringLiteral("leftWidth"), row.left ? row.start : 200.0);
        put(QStringLiteral("rightWidth"), row.left ? 270.0 : row.start);
        put(row.left ? QStringLiteral("isRightCollapsed") : QStringLiteral("isLeftCollapsed"), row.otherCollapsed);
        auto state = makeState();
        // The same direction has opposite effects on the two panes. A positive dx widens the left
        // one and narrows the right one: 400 with a dx of 300 would be 100, and is raised to 270.
        if (row.left)
            state->onLeftDrag(row.dx, row.available);
        else
            state->onRightDrag(row.dx, row.available);
        EXPECT_EQ(row.left ? state->leftWidth() : state->rightWidth(), row.expect);
    }
}

TEST_F(SplitViewStateTest, ADragRoundsToWholePhysicalPixelsAndStoresOnceAtItsEnd)
{
    // The ratio differs from 1 so that whole logical pixels and whole physical pixels are not the
    // same thing.
    ratio = 1.5;
    auto state = makeState();
    for (int i = 0; i < 20; ++i)
        state->onLeftDrag(0.5, 1280);
    // A width is aligned when its product with the ratio is whole: 200 × 1.5 = 300 is, 200.5 × 1.5
    // = 300.75 is not. The test checks this rule and leaves the exact width open, since it depends
    // on how the half-pixel steps are rounded.
    EXPECT_DOUBLE_EQ(state->leftWidth() * 1.5, std::round(state->leftWidth() * 1.5));
    EXPECT_TRUE(stored(QStringLiteral("leftWidth")).isUndefined()) << "no write during the drag";
    state->endLeftDrag();
    EXPECT_EQ(stored(QStringLiteral("leftWidth")).toDouble(), state->leftWidth());
}

TEST_F(SplitViewStateTest, ACollapsedPaneKeepsAndStoresTheWidthItsBarIsDraggedTo)
{
    put(QStringLiteral("isLeftCollapsed"), true);
    auto state = makeState();
    // The kept width follows the bar even while the pane is collapsed: 200 + 50 = 250.
    // shownLeftWidth stays 0 until the pane is expanded, so the two getters must not be exchanged.
    state->onLeftDrag(50, 1280);
    state->endLeftDrag();
    EXPECT_TRUE(state->isLeftCollapsed());
    EXPECT_EQ(state->shownLeftWidth(), 0);
    EXPECT_EQ(stored(QStringLiteral("leftWidth")).toDouble(), 250);
    // Expanding needs no correction here, as 250 + 270 + 70 = 590 fits in the window of 1280, and
    // the width comes back as dragged.
    state->toggleLeft();
    EXPECT_EQ(state->shownLeftWidth(), 250);
    EXPECT_EQ(stored(QStringLiteral("isLeftCollapsed")), QJsonValue(false));
}

TEST_F(SplitViewStateTest, ExpandingA600PaneIn800NarrowsTheRightPaneFirstThenTheLeft)
{
    window = 800;
    put(QStringLiteral("leftWidth"), 600.0);
    put(QStringLiteral("isLeftCollapsed"), true);
    auto state = makeState();
    // The toggle also runs the correction. With the right pane at 270 the sum is still 600 + 270 +
    // 70 = 940, so the left pane has to give way too, and 460 + 270 + 70 fills the 800 exactly.
    state->toggleLeft();
    EXPECT_FALSE(state->isLeftCollapsed());
    EXPECT_EQ(state->rightWidth(), 270) << "800 - 600 - 70 = 130 is raised to 270";
    EXPECT_EQ(state->leftWidth(), 460) << "800 - 270 - 70";
    // 270 was only the default until now. An absent key would read as 0 here, so this proves that
    // the correction stored the right width although the number stayed the same.
    EXPECT_EQ(stored(QStringLiteral("rightWidth")).toDouble(), 270);
    EXPECT_EQ(stored(QStringLiteral("leftWidth")).toDouble(), 460);
    EXPECT_EQ(stored(QStringLiteral("isLeftCollapsed")), QJsonValue(false));
}

TEST_F(SplitViewStateTest, TheCorrectionWritesOnlyAWidthItChanged)
{
    struct Row {
        const char* name;
        bool leftCollapsed;
        bool rightCollapsed;
        double expectLeft;
        double expectRight;
        bool leftWritten;
        bool rightWritten;
    };
    // Window 700, stored 500 and 400.
    const Row rows[] = {
        {"both shown: right gives way, then left", false, false, 360, 270, true, true},
        {"only right shown: fits, nothing written", true, false, 500, 400, false, false},
        {"only left shown: fits, nothing written", false, true, 500, 400, false, false},
        {"both collapsed: nothing", true, true, 500, 400, false, false},
    };
    window = 700;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new store comes before the flags and the state: the first put then writes a file
        // without the widths that the row before may have stored, and the state gets a pointer to
        // the new store.
        store = PreferencesStore::empty(path);
        put(QStringLiteral("isLeftCollapsed"), row.leftCollapsed);
        put(QStringLiteral("isRightCollapsed"), row.rightCollapsed);
        auto state = makeState();
        // Widths set without storing them, as a drag in progress would.
        state->onLeftDrag(300, 5000);
        // Moving left widens the right pane, 270 + 130 = 400, as 200 + 300 = 500 does on the left.
        // The 5000 passed as available keeps the window of 700 from limiting these drags.
        state->onRightDrag(-130, 5000);
        ASSERT_EQ(state->leftWidth(), 500);
        ASSERT_EQ(state->rightWidth(), 400);
        state->judgeOverWidth();
        EXPECT_EQ(state->leftWidth(), row.expectLeft);
        EXPECT_EQ(state->rightWidth(), row.expectRight);
        // The drags were not ended and so stored nothing. A width found in the file can only come
        // from judgeOverWidth.
        EXPECT_EQ(!stored(QStringLiteral("leftWidth")).isUndefined(), row.leftWritten);
        EXPECT_EQ(!stored(QStringLiteral("rightWidth")).isUndefined(), row.rightWritten);
    }
}

TEST_F(SplitViewStateTest, OnlyTheRightPaneShownIsNarrowedTo630InA700Window)
{
    window = 700;
    put(QStringLiteral("rightWidth"), 900.0);
    put(QStringLiteral("isLeftCollapsed"), true);
    auto state = makeState();
    state->judgeOverWidth();
    // 700 - 70 = 630 is more than the 600 at which a drag stops: the correction goes by the room
    // in the window and not by the drag's maximum.
    EXPECT_EQ(state->rightWidth(), 630);
    EXPECT_EQ(stored(QStringLiteral("rightWidth")).toDouble(), 630);
}

TEST_F(SplitViewStateTest, RatiosOfAPictureAt1280ShowBothPanesAt240Unclamped)
{
    // Both panes start collapsed, so that the call itself is seen to expand them and to store both
    // flags.
    put(QStringLiteral("isLeftCollapsed"), true);
    put(QStringLiteral("isRightCollapsed"), true);
    auto state = makeState();
    int changes = 0;
    QObject::connect(state.get(), &SplitViewState::changed, [&] { ++changes; });
    // The ratios are taken of the window width, 0.1875 × 1280 = 240. Unlike a drag, the call
    // stores its widths at once and needs no closing call.
    state->adjustLeftAndRightRatio(0.1875, 0.1875);
    EXPECT_EQ(state->leftWidth(), 240);
    EXPECT_EQ(state->rightWidth(), 240) << "stays below the right minimum of 270";
    EXPECT_FALSE(state->isLeftCollapsed());
    EXPECT_FALSE(state->isRightCollapsed());
    EXPECT_EQ(changes, 0) << "shown at the next layout";
    EXPECT_EQ(stored(QStringLiteral("leftWidth")).toDouble(), 240);
    EXPECT_EQ(stored(QStringLiteral("rightWidth")).toDouble(), 240);
    EXPECT_EQ(stored(QStringLiteral("isLeftCollapsed")), QJsonValue(false));
    EXPECT_EQ(stored(QStringLiteral("isRightCollapsed")), QJsonValue(false));
}

TEST_F(SplitViewStateTest, AFailedWriteIsReportedAndTheValueStaysInEffect)
{
    auto state = makeState();
    QStringList failures;
    QObject::connect(state.get(), &SplitViewState::storeFailed, [&](const QString& m) { failures << m; });
    // A folder where the file should be: every write fails.
    ASSERT_TRUE(QDir().mkpath(path));
    // Collapsing a pane changes one key and needs no width correction, hence exactly one report.
    // The new state holds in memory even though it did not reach the file.
    state->toggleRight();
    EXPECT_TRUE(state->isRightCollapsed());
    EXPECT_EQ(failures.size(), 1);
}

// A controller can exist before its view. Until a view is built with it state() is null, and each
// call has to cope with that.
TEST(SplitViewControllerTest, CallsBeforeAViewWasBuiltAreIgnored)
{
    SplitViewController controller;
    controller.toggleLeft();
    controller.toggleRight();
    controller.adjustLeftAndRightRatio(0.2, 0.2);
    EXPECT_EQ(controller.state(), nullptr);
}

// Adds a real view to the state fixture and reuses its store, its file helpers and its window
// width. The view is declared after the controller, and the base class holds the store, so the
// view is destroyed before both.
class SplitViewWidgetTest : public SplitViewStateTest {
protected:
    void makeView(int width = 1000)
    {
        // The width the state calculates with is kept equal to the view's real width; otherwise
        // the limits and the laid out geometry would not belong together. The ratio is fixed at 1,
        // which keeps the expected edges whole.
        window = width;
        SplitViewConfig config;
        config.keyPrefix = kPrefix;
        left = new QLabel(QStringLiteral("章节目录"));
        center = new QLabel(QStringLiteral("正文"));
        right = new QLabel(QStringLiteral("大纲"));
        view = std::make_unique<SplitView>(left, center, right, &controller, store.get(), config,
                                           SplitViewStyle{QColor::fromRgba(0x10000000), QColor(Qt::black)},
                                           SplitViewMetrics{[this] { return window; }, [] { return 1.0; }});
        view->resize(width, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    SplitViewController controller;
    QLabel* left = nullptr;
    QLabel* center = nullptr;
    QLabel* right = nullptr;
    std::unique_ptr<SplitView> view;
};

TEST_F(SplitViewWidgetTest, PanesBarsAndButtonsStandAtThePaneEdges)
{
    makeView();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 200, 600));
    // The centre gets what the panes leave, 1000 - 200 - 270 = 530. Bars and buttons take no room
    // of their own but lie over the centre at its edges: the right bar starts at 730 - 3 = 727 and
    // the right button at 730 - 16 = 714. The buttons end at 535 + 25 = 560, which is 40 above the
    // bottom.
    EXPECT_EQ(center->geometry(), QRect(200, 0, 530, 600));
    EXPECT_EQ(right->geometry(), QRect(730, 0, 270, 600));
    EXPECT_EQ(view->leftBar()->geometry(), QRect(200, 0, 3, 600));
    EXPECT_EQ(view->rightBar()->geometry(), QRect(727, 0, 3, 600));
    EXPECT_EQ(view->leftButton()->geometry(), QRect(200, 535, 16, 25));
    EXPECT_EQ(view->rightButton()->geometry(), QRect(714, 535, 16, 25));
    EXPECT_EQ(view->leftButton()->toolTip(), QStringLiteral("关闭左边栏\n快捷键：Alt+方向左"));
    EXPECT_EQ(view->rightButton()->toolTip(), QStringLiteral("关闭右边栏\n快捷键：Alt+方向右"));
    EXPECT_EQ(view->leftBar()->cursor().shape(), Qt::SizeHorCursor);
    saveScreenshot(view.get(), QStringLiteral("split_view"));
}

TEST_F(SplitViewWidgetTest, DraggingTheLeftBarWidensThePaneAndStoresTheWidthOnRelease)
{
    makeView();
    QWidget* bar = view->leftBar();
    // The bar follows the pointer, so each event is placed at a point of the view (as the
    // pointer grabbed by the bar would be) and given in the bar's coordinates at that moment.
    const auto send = [&](QEvent::Type type, int viewX, Qt::MouseButtons held) {
        const QPointF global = view->mapToGlobal(QPointF(viewX, 300));
        QMouseEvent event(type, bar->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, {});
        QApplication::sendEvent(bar, &event);
    };
    // The press at 201 hits the bar, which covers 200 to 202. Forty moves of 1 px then bring the
    // pane from 200 to 240, and the centre starts where the pane ends.
    send(QEvent::MouseButtonPress, 201, Qt::LeftButton);
    for (int step = 1; step <= 40; ++step)
        send(QEvent::MouseMove, 201 + step, Qt::LeftButton);
    EXPECT_EQ(left->width(), 240);
    EXPECT_TRUE(stored(QStringLiteral("leftWidth")).isUndefined());
    send(QEvent::MouseButtonRelease, 241, Qt::NoButton);
    EXPECT_EQ(stored(QStringLiteral("leftWidth")).toDouble(), 240);
    EXPECT_EQ(center->x(), 240);
}

// A button keeps its drawn arrow between paints (it is repainted with what lies under it, the
// status bar's counts on every key) and draws it again when its pane is collapsed or expanded.
TEST_F(SplitViewWidgetTest, AToggleButtonsArrowTurnsWithItsPane)
{
    makeView();
    // The right button serves as the reference picture: while its pane is shown its arrow points
    // the way the left one must point once the left pane is collapsed. No stored image is needed.
    const QImage pointingRight = view->rightButton()->grab().toImage();
    const QImage leftShown = view->leftButton()->grab().toImage();
    ASSERT_NE(leftShown, pointingRight) << "the two buttons point apart";
    EXPECT_EQ(view->leftButton()->grab().toImage(), leftShown) << "a repaint draws the same";

    controller.toggleLeft();
    EXPECT_EQ(view->leftButton()->grab().toImage(), pointingRight);
    controller.toggleLeft();
    EXPECT_EQ(view->leftButton()->grab().toImage(), leftShown);
}

TEST_F(SplitViewWidgetTest, TheButtonAndTheControllerCollapseAndExpandAPane)
{
    makeView();
    QTest::mouseClick(view->leftButton(), Qt::LeftButton);
    EXPECT_FALSE(left->isVisible());
    // The centre takes over the 200 px of the collapsed pane, 1000 - 270 = 730, and the button
    // moves to the new edge at 0, where it can still be clicked to expand the pane.
    EXPECT_EQ(center->geometry(), QRect(0, 0, 730, 600));
    EXPECT_EQ(view->leftButton()->x(), 0);
    EXPECT_EQ(view->leftButton()->toolTip(), QStringLiteral("打开左边栏\n快捷键：Alt+方向左"));
    EXPECT_EQ(view->leftBar()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(stored(QStringLiteral("isLeftCollapsed")), QJsonValue(true));

    // The right pane goes through the controller and the left one went through its button; both
    // ways must lead to the same layout.
    controller.toggleRight();
    EXPECT_FALSE(right->isVisible());
    EXPECT_EQ(center->geometry(), QRect(0, 0, 1000, 600));
    saveScreenshot(view.get(), QStringLiteral("split_view_collapsed"));

    controller.toggleLeft();
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(left->width(), 200) << "expands at the kept width";
}

TEST_F(SplitViewWidgetTest, TheLastViewBuiltWithAControllerIsTheOneItToggles)
{
    makeView();
    SplitViewState* first = view->state();
    SplitViewConfig config;
    config.keyPrefix = QStringLiteral("other");
    // A controller holds one state at a time, and building this view takes it over from the first.
    // The second view has a prefix of its own, so the two don't share keys in the common store.
    SplitView second(new QLabel, new QLabel, new QLabel, &controller, store.get(), config);
    EXPECT_EQ(controller.state(), second.state());
    // Reconfiguring the first view with the same controller binds it again, so the last call
    // decides and not the age of the view.
    view->reconfigure(&controller);
    EXPECT_EQ(controller.state(), first);
}

} // namespace
