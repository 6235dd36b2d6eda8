/*
 * Drives a switch with hand-made mouse events and key presses and checks what it asks for, which
 * value it holds and where its thumb stands. User input does not change the value directly: it
 * calls the callback, and the value changes when the parent answers with setValue. The fixture
 * plays that parent, recording each request and answering it or not. The thumb is animated, so its
 * resting place is waited for, while its position during a drag is read at once.
 */
#include "lumenkit/widgets/button/rv_switch_button.h"

#include "support/overlay_fixture.h"
#include "support/wait_until.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A parent that answers every request (or ignores it) and counts the mouse presses that reach it.
class SwitchHost : public QWidget {
public:
    int pressesReceived = 0;

protected:
    // Qt passes a mouse event on to the parent when the child ignores it, so a press on the switch
    // is counted here when the switch lets it through.
    void mousePressEvent(QMouseEvent*) override { ++pressesReceived; }
};

class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<SwitchHost>();
        host->resize(200, 100);
    }

    // Builds a switch owned by the host. With answer set to false the request is recorded but
    // setValue is not called, like a parent that refuses. The callback reads the toggle member
    // when it runs, so it acts on the switch made last.
    RvSwitchButton* make(bool value, bool answer, bool disabled = false, bool withCallback = true)
    {
        std::function<void(bool)> onChanged;
        if (withCallback)
            onChanged = [this, answer](bool v) {
                asked.push_back(v);
                if (answer)
                    toggle->setValue(v);
            };
        toggle = new RvSwitchButton(value, onChanged, disabled, std::nullopt, host.get());
        toggle->move(20, 20);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        return toggle;
    }

    // Delivers one event directly and returns once it is handled. Height 13 is the middle of the
    // 26 px control; buttons is the state after the event, so it is empty for a release.
    void send(QEvent::Type type, double x, Qt::MouseButtons buttons)
    {
        const QPointF local(x, 13);
        QMouseEvent event(type, local, toggle->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(toggle, &event);
    }
    // Presses at x, moves through each point, releases at the last.
    void drag(double from, const std::vector<double>& through)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        double last = from;
        for (double x : through) {
            send(QEvent::MouseMove, x, Qt::LeftButton);
            last = x;
        }
        send(QEvent::MouseButtonRelease, last, Qt::NoButton);
    }
    // The comparison is exact, so it holds once the animation has landed on its end value.
    bool settlesAt(double position) { return waitUntil([&] { return toggle->position() == position; }, 2000); }

    std::unique_ptr<SwitchHost> host;
    RvSwitchButton* toggle = nullptr;
    std::vector<bool> asked;
};

TEST_F(SwitchTest, ThumbGeometryFollowsPositionPressAndDirection)
{
    using namespace rv_switch_geometry;
    // The 37 px track is centred, so it starts at (45 - 37) / 2 = 4. The thumb is 15 px wide:
    // around centre 13 it spans 5.5 to 20.5. A full press adds 7 px towards the middle while the
    // outer edge stays, so off grows to 27.5 and on begins at 17.5.
    const QSizeF control(45, 26);
    struct Row {
        const char* name;
        double v, r;
        bool rtl;
        QRectF expected;
    };
    // The track starts at x = 4; the thumb's centre runs from 13 to 32.
    const Row rows[] = {
        {"off", 0, 0, false, QRectF(QPointF(5.5, 5.5), QPointF(20.5, 20.5))},
        {"on", 1, 0, false, QRectF(QPointF(24.5, 5.5), QPointF(39.5, 20.5))},
        {"off pressed stretches to the right", 0, 1, false, QRectF(QPointF(5.5, 5.5), QPointF(27.5, 20.5))},
        {"on pressed stretches to the left", 1, 1, false, QRectF(QPointF(17.5, 5.5), QPointF(39.5, 20.5))},
        {"right-to-left off stands at the right", 0, 0, true, QRectF(QPointF(24.5, 5.5), QPointF(39.5, 20.5))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(thumbRect(control, row.v, row.r, row.rtl), row.expected);
    }
    EXPECT_EQ(trackRect(QSizeF(100, 60)), QRectF(31.5, 21, 37, 18)) << "the track is centred";
}

TEST_F(SwitchTest, DragsReportBySideOfTheMiddle)
{
    // The move that leaves the slop starts the drag without shifting the thumb; later moves count
    // from there. From 12 to 21.5 is 9.5 / 19 = 0.5, which is on. Ending at 20 gives 8 / 19, about
    // 0.42, still off. From on, 28 to 10 takes away 18 / 19 and leaves about 0.05.
    struct Row {
        const char* name;
        bool start;
        double from;
        std::vector<double> through;
        std::vector<bool> expectedAsk;
        double settledAt;
    };
    // 1 px of slop, then 19 px cover the whole way.
    const Row rows[] = {
        {"released exactly at 0.5 counts as on", false, 10, {12, 21.5}, {true}, 1.0},
        {"dragged past the middle and back stays off", false, 10, {12, 28, 20}, {}, 0.0},
        {"dragged from on to off", true, 30, {28, 10}, {false}, 0.0},
        {"a move within the slop is still a click", false, 10, {11}, {true}, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        make(row.start, true);
        drag(row.from, row.through);
        EXPECT_EQ(asked, row.expectedAsk);
        EXPECT_TRUE(settlesAt(row.settledAt)) << toggle->position();
        EXPECT_TRUE(waitUntil([&] { return toggle->reaction() == 0; }, 2000)) << "the stretch goes back after release";
        delete toggle;
    }
}

TEST_F(SwitchTest, ADragBackToTheCurrentSideReturnsTheThumbWithoutACallback)
{
    make(false, true);
    send(QEvent::MouseButtonPress, 10, Qt::LeftButton);
    send(QEvent::MouseMove, 12, Qt::LeftButton);
    send(QEvent::MouseMove, 19, Qt::LeftButton);
    // The drag started at 12, so the thumb has gone 19 - 12 = 7 of its 19 px. That is less than
    // half, so the release asks for nothing.
    EXPECT_NEAR(toggle->position(), 7.0 / 19, 1e-9) << "the thumb follows the pointer while dragged";
    send(QEvent::MouseButtonRelease, 19, Qt::NoButton);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(settlesAt(0.0));
}

TEST_F(SwitchTest, RightToLeftMirrorsTheDrag)
{
    host->setLayoutDirection(Qt::RightToLeft);
    make(false, true);
    // The drag counts from 33 and ends 13 px to the left; mirrored, that is 13 / 19, about 0.68,
    // towards on.
    drag(35, {33, 20});
    EXPECT_EQ(asked, std::vector<bool>{true}) << "dragging leftwards turns a mirrored switch on";
    EXPECT_TRUE(settlesAt(1.0));
}

TEST_F(SwitchTest, AClickThatTheParentIgnoresLeavesTheThumb)
{
    make(false, false);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(toggle->value());
    QTest::qWait(0);
    EXPECT_EQ(toggle->position(), 0.0);
}

TEST_F(SwitchTest, AnsweredClickEasesToTheNewSideAndSignalsToggled)
{
    make(false, true);
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_TRUE(toggle->value());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    // Read right after the click: the value is already new while the thumb is still on its way.
    EXPECT_LT(toggle->position(), 1.0) << "the thumb moves over, it does not jump";
    EXPECT_TRUE(settlesAt(1.0));
}

TEST_F(SwitchTest, KeyboardFocusAndSpaceRequestTheOtherValue)
{
    make(true, true);
    EXPECT_EQ(toggle->focusPolicy(), Qt::StrongFocus);
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_FALSE(toggle->value());

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(access, nullptr);
    EXPECT_TRUE(access->state().checkable);
    EXPECT_FALSE(access->state().checked);
    EXPECT_FALSE(access->state().disabled);
}

TEST_F(SwitchTest, ADisplayOnlySwitchPassesItsMouseToTheParent)
{
    struct Row {
        const char* name;
        bool disabled;
        bool withCallback;
    };
    const Row rows[] = {
        {"without a callback", false, false},
        {"disabled", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        host->pressesReceived = 0;
        make(true, true, row.disabled, row.withCallback);
        EXPECT_FALSE(toggle->isInteractive());
        QTest::mouseClick(toggle, Qt::LeftButton);
        drag(30, {28, 5});
        EXPECT_TRUE(asked.empty());
        EXPECT_TRUE(toggle->value());
        EXPECT_EQ(toggle->position(), 1.0);
        // One press comes from the click and one from the start of the drag; moves and releases
        // are not counted.
        EXPECT_EQ(host->pressesReceived, 2) << "the row under the switch gets the clicks";
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(toggle);
        ASSERT_NE(access, nullptr);
        // This holds in the first row too, where the disabled flag is false: a switch without a
        // callback presents itself as disabled.
        EXPECT_TRUE(access->state().disabled);
        delete toggle;
    }
}

TEST_F(SwitchTest, StaysItsOwnSizeInALargerBox)
{
    make(false, true);
    auto* layout = new QHBoxLayout(host.get());
    layout->addWidget(toggle);
    layout->addWidget(new RvSwitchButton(true, [](bool) {}));
    host->resize(400, 200);
    // Lets the layout apply its new geometry before the size is read.
    QTest::qWait(0);
    EXPECT_EQ(toggle->size(), QSize(45, 26));
    saveScreenshot(host.get(), QStringLiteral("switch_off"));
}

} // namespace
