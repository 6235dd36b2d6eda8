/*
 * Feeds hand-built pointer events to a drag recogniser and checks which callbacks come out, in
 * what order and with what data. A gesture takes one path: callbacks are attached, addPointer
 * takes the down event, then handleEvent takes the moves and the release, with timestamps that
 * never go back. Log turns the callbacks into lines, so a whole gesture is compared as one list,
 * and the state has to be ready again once it is over.
 */
#include "lumenkit/widgets/gesture/rv_drag_gesture_recognizer.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Phase = RvPointerEvent::Phase;

// The two positions lie (1000, 500) apart, so a recogniser that handed out the global point as the
// local one would fail the start position check. The defaults make a left-button mouse event; a
// release has to pass Qt::NoButton itself.
RvPointerEvent record(Phase phase, QPointF at, qint64 ms, Qt::MouseButtons buttons = Qt::LeftButton,
                      RvPointerKind kind = RvPointerKind::mouse)
{
    RvPointerEvent e;
    e.phase = phase;
    e.kind = kind;
    e.buttons = buttons;
    e.position = at + QPointF(1000, 500); // global = local moved by the window's place
    e.localPosition = at;
    e.timeStampMs = ms;
    return e;
}

// Records what a recogniser reports, as one line per callback.
struct Log {
    std::vector<std::string> lines;
    QPointF startLocal;
    QPointF endVelocity;

    // The callbacks capture this, so the Log has to stay at its address for as long as the
    // recogniser can report.
    void attach(DragGestureRecognizer& r)
    {
        r.onStart = [this](const RvDragStartDetails& d) {
            lines.push_back("start");
            startLocal = d.localPosition;
        };
        r.onUpdate = [this](const RvDragUpdateDetails&) { lines.push_back("update"); };
        r.onEnd = [this](const RvDragEndDetails& d) {
            lines.push_back("end");
            endVelocity = d.velocity;
        };
        r.onCancel = [this] { lines.push_back("cancel"); };
    }
};

using Lines = std::vector<std::string>;

// Two moves split the travel in halves, and in each accepted row the first half stays within the
// slop: 19 touch pixels arrive as 9.5 and then 19, against a slop of 18. Acceptance therefore
// falls on the second move, which reports the start alone, so no update line is expected. The slop
// must be exceeded, not just reached: a mouse at exactly 1 pixel gets a cancel.
TEST(RvDragGestureRecognizerTest, AcceptsBeyondTheHitSlopOfEachPointerKind)
{
    struct Row {
        const char* what;
        RvPointerKind kind;
        std::optional<double> touchSlop;
        double travel;
        Lines expected;
    };
    const std::vector<Row> rows = {
        {"mouse moving 1 pixel is no drag", RvPointerKind::mouse, {}, 1.0, {"cancel"}},
        {"mouse moving 1.5 pixels is a drag", RvPointerKind::mouse, {}, 1.5, {"start", "end"}},
        {"touch moving 17 is below the default slop of 18", RvPointerKind::touch, {}, 17, {"cancel"}},
        {"touch moving 19 is a drag", RvPointerKind::touch, {}, 19, {"start", "end"}},
        {"stylus uses the device's own slop", RvPointerKind::stylus, 5.0, 6, {"start", "end"}},
        {"mouse ignores the device's touch slop", RvPointerKind::mouse, 30.0, 1.5, {"start", "end"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RvDragGestureRecognizer r;
        r.touchSlop = row.touchSlop;
        Log log;
        log.attach(r);
        ASSERT_TRUE(r.addPointer(record(Phase::down, {10, 10}, 0, Qt::LeftButton, row.kind)));
        r.handleEvent(record(Phase::move, {10 + row.travel * 0.5, 10}, 200, Qt::LeftButton, row.kind));
        r.handleEvent(record(Phase::move, {10 + row.travel, 10}, 400, Qt::LeftButton, row.kind));
        r.handleEvent(record(Phase::up, {10 + row.travel, 10}, 600, Qt::NoButton, row.kind));
        EXPECT_EQ(log.lines, row.expected);
        EXPECT_EQ(r.state(), DragGestureRecognizer::State::ready);
    }
}

TEST(RvDragGestureRecognizerTest, AMouseDragStartsWhereItWasRecognised)
{
    RvDragGestureRecognizer r;
    Log log;
    log.attach(r);
    r.addPointer(record(Phase::down, {10, 10}, 0));
    r.handleEvent(record(Phase::move, {11.5, 10}, 10));
    EXPECT_EQ(log.lines, (Lines{"start"})) << "no update follows the start with drag start behaviour start";
    // The press was at (10, 10); the start names the point of the move that passed the slop.
    EXPECT_EQ(log.startLocal, QPointF(11.5, 10));
    r.handleEvent(record(Phase::move, {14, 12}, 20));
    EXPECT_EQ(log.lines, (Lines{"start", "update"}));
}

TEST(RvDragGestureRecognizerTest, ButtonsDecideWhetherAPointerIsFollowed)
{
    struct Row {
        const char* what;
        Qt::MouseButtons down;
        double travelBeforeChange; // the buttons change after this much travel
        Lines expected;
    };
    const std::vector<Row> rows = {
        {"secondary button alone never starts", Qt::RightButton, 10, {}},
        {"buttons changed before acceptance cancel", Qt::LeftButton, 0.5, {"cancel"}},
        {"buttons changed during a drag end it", Qt::LeftButton, 5, {"start", "end"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RvDragGestureRecognizer r;
        Log log;
        log.attach(r);
        if (!r.addPointer(record(Phase::down, {0, 0}, 0, row.down))) {
            EXPECT_EQ(log.lines, row.expected);
            continue;
        }
        r.handleEvent(record(Phase::move, {row.travelBeforeChange, 0}, 10));
        // In the 0.5 row this move brings the travel to 1.5 pixels, enough for a mouse drag by
        // distance alone. The expected cancel shows that the changed buttons outweigh the
        // distance.
        r.handleEvent(record(Phase::move, {row.travelBeforeChange + 1, 0}, 20, Qt::LeftButton | Qt::RightButton));
        EXPECT_EQ(log.lines, row.expected);
        EXPECT_EQ(r.state(), DragGestureRecognizer::State::ready);
    }
}

// With no callback set, addPointer refuses even a plain left press, which is why callbacks have to
// be attached before the down event.
TEST(RvDragGestureRecognizerTest, NoCallbackMeansNoPointer)
{
    RvDragGestureRecognizer r;
    EXPECT_FALSE(r.addPointer(record(Phase::down, {0, 0}, 0)));
}

// Eight moves 10 ms apart go straight along y, so the speed is pixelsPerStep * 100 per second and
// x has to stay 0. The slow row still covers 8 * 0.2 = 1.6 pixels, beyond the mouse slop of 1, so
// it is a real drag that ends, only with no velocity.
TEST(RvDragGestureRecognizerTest, AFlingEndsWithItsVelocityClampedAndASlowReleaseWithNone)
{
    struct Row {
        const char* what;
        double pixelsPerStep; // one move each 10 ms
        double expectedSpeed;
    };
    const std::vector<Row> rows = {
        {"a flick of 200 px per 10 ms (20000 px/s) is clamped to 8000", 200, 8000},
        {"a flick of 10 px per 10 ms keeps its 1000 px/s", 10, 1000},
        {"a slow move of 0.2 px per 10 ms (20 px/s) ends still", 0.2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RvDragGestureRecognizer r;
        Log log;
        log.attach(r);
        r.addPointer(record(Phase::down, {0, 0}, 1000));
        for (int step = 1; step <= 8; ++step)
            r.handleEvent(record(Phase::move, {0, step * row.pixelsPerStep}, 1000 + step * 10));
        r.handleEvent(record(Phase::up, {0, 8 * row.pixelsPerStep}, 1080, Qt::NoButton));
        ASSERT_EQ(log.lines.back(), "end");
        EXPECT_NEAR(std::hypot(log.endVelocity.x(), log.endVelocity.y()), row.expectedSpeed, 0.5);
        EXPECT_NEAR(log.endVelocity.x(), 0, 1e-6) << "the clamp keeps the direction";
    }
}

// The moves run at 50 px per 10 ms, or 5000 px/s, up to 50 ms. The event at 300 ms repeats the
// last place, and the earlier speed must not survive that gap.
TEST(RvDragGestureRecognizerTest, APauseBeforeTheReleaseIsNoFling)
{
    RvDragGestureRecognizer r;
    Log log;
    log.attach(r);
    r.addPointer(record(Phase::down, {0, 0}, 0));
    for (int step = 1; step <= 5; ++step)
        r.handleEvent(record(Phase::move, {step * 50.0, 0}, step * 10));
    r.handleEvent(record(Phase::move, {250, 0}, 300)); // held still 250 ms, then released
    r.handleEvent(record(Phase::up, {250, 0}, 300, Qt::NoButton));
    EXPECT_EQ(log.endVelocity, QPointF());
}

// The exception has to stay inside handleEvent, or the test would fail at the first move. The drag
// still counts as started: the move to 9 reports an update and the release an end.
TEST(RvDragGestureRecognizerTest, AThrowingCallbackDoesNotBreakTheDrag)
{
    RvDragGestureRecognizer r;
    Lines lines;
    r.onStart = [](const RvDragStartDetails&) { throw std::runtime_error("owner failed"); };
    r.onUpdate = [&](const RvDragUpdateDetails&) { lines.push_back("update"); };
    r.onEnd = [&](const RvDragEndDetails&) { lines.push_back("end"); };
    r.addPointer(record(Phase::down, {0, 0}, 0));
    r.handleEvent(record(Phase::move, {5, 0}, 10));
    r.handleEvent(record(Phase::move, {9, 0}, 20));
    r.handleEvent(record(Phase::up, {9, 0}, 30, Qt::NoButton));
    EXPECT_EQ(lines, (Lines{"update", "end"}));
    EXPECT_EQ(r.state(), DragGestureRecognizer::State::ready);
}

} // namespace
