// The typing-time tracker on a clock moved by hand, its timers fired instead of waited for.
#include "app/utils/typing_time_tracker.h"

#include "support/fake_data_access_context.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TypingTimeTrackerTest : public ::testing::Test {
protected:
    // Both callbacks append their totals, so the lists show how often the tracker reported as well
    // as what.
    void SetUp() override
    {
        tracker.onActiveTimeUpdate = [this](qint64 t) { active.append(t); };
        tracker.onIdleTimeUpdate = [this](qint64 t) { idle.append(t); };
    }
    // QTimer::timeout is a private signal that outside code cannot emit, so it is invoked by name.
    // This runs the connected handlers but does not stop the timer or touch its remaining time.
    static void fire(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }
    // Moves the clock by one tick and fires the running periodic timer, as the event loop would.
    void tick()
    {
        // The clock has to move before the timer fires, or the handler would measure no elapsed
        // time.
        ctx.advanceMillis(1000);
        if (tracker.typingTimer()->isActive())
            fire(tracker.typingTimer());
        if (tracker.idleTimer()->isActive())
            fire(tracker.idleTimer());
    }

    FakeDataAccessContext ctx;
    TypingTimeTracker tracker;
    QList<qint64> active;
    QList<qint64> idle;
};

TEST_F(TypingTimeTrackerTest, OneKeystrokeThenSilenceIsThreeSecondsActiveThenIdleTicks)
{
    tracker.onTextChanged();
    EXPECT_TRUE(tracker.isTyping());
    tick();
    tick();
    // The third second passes without a tick, so just the switch timer's handler can bring the
    // active total from 2000 to 3000.
    ctx.advanceMillis(1000);
    ASSERT_TRUE(tracker.switchTimer()->isActive());
    EXPECT_EQ(tracker.switchTimer()->interval(), 3000);
    fire(tracker.switchTimer());
    EXPECT_FALSE(tracker.isTyping());
    EXPECT_TRUE(tracker.isIdle());
    EXPECT_EQ(active.last(), 3000);
    tick();
    tick();
    // Idle time starts from zero at the switch and reports from its first second.
    EXPECT_EQ(idle, (QList<qint64>{1000, 2000}));
}

TEST_F(TypingTimeTrackerTest, KeystrokesEveryTwoSecondsStayTypingAndReportEverySecondPastOne)
{
    tracker.onTextChanged();
    for (int i = 0; i < 30; ++i) {
        tick();
        tick();
        // Two seconds stay under the 3000 ms of the switch timer, which tick() never fires.
        tracker.onTextChanged();
    }
    EXPECT_TRUE(tracker.isTyping());
    EXPECT_FALSE(tracker.isIdle());
    EXPECT_TRUE(idle.isEmpty());
    EXPECT_EQ(active.first(), 2000) << "the first tick (1000) is not above 1000 ms";
    // Thirty rounds of two ticks make 60 ticks, and the first is not reported.
    EXPECT_EQ(active.size(), 59);
    EXPECT_EQ(active.last(), 60000);
}

TEST_F(TypingTimeTrackerTest, AKeystrokeWhileIdleReportsTheIdleTotalOnceMoreAndTypesAtOnce)
{
    tracker.onTextChanged();
    ctx.advanceMillis(3000);
    fire(tracker.switchTimer());
    tick();
    ctx.advanceMillis(400);
    tracker.onTextChanged();
    // The tick gave 1000; the keystroke adds the 400 ms since then and reports 1400.
    EXPECT_EQ(idle, (QList<qint64>{1000, 1400}));
    EXPECT_TRUE(tracker.isTyping());
    EXPECT_FALSE(tracker.isIdle());
    EXPECT_FALSE(tracker.idleTimer()->isActive());
    EXPECT_TRUE(tracker.typingTimer()->isActive());
}

TEST_F(TypingTimeTrackerTest, StopAllDuringTypingLeavesThePartialSecondUncountedAndReportsNothingMore)
{
    tracker.onTextChanged();
    tick();
    tick();
    const QList<qint64> before = active;
    ctx.advanceMillis(500);
    tracker.stopAll();
    EXPECT_FALSE(tracker.typingTimer()->isActive());
    EXPECT_FALSE(tracker.idleTimer()->isActive());
    EXPECT_FALSE(tracker.switchTimer()->isActive());
    EXPECT_EQ(active, before);
    // The 500 ms after the second tick are dropped, so the total stays at 2000.
    EXPECT_EQ(tracker.activeTime(), 2000);
    EXPECT_TRUE(tracker.isTyping()) << "the flags stay as they are";
}

} // namespace
