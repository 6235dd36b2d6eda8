/*
 * Drives the touch logic of the gesture pad without a widget: a stroke goes in as a start, moves
 * and an end, and comes out as a string of dot digits. Dots are numbered 0 to 8 row by row in a
 * square of side 320. The end of a stroke returns the code but keeps the drawing, which lasts
 * until the next start or a reset.
 */
#include "app/pages/home/app_lock/gesture_touch_rule.h"

#include <gtest/gtest.h>

namespace {

TEST(GestureTouchRuleTest, DotsSitInTheMiddleOfTheNineCells)
{
    const GestureTouchRule rule;
    // A cell is 106.667 wide, so dot 5, in column 2 and row 1, has its centre at (266.667, 160).
    const double third = 320.0 / 3;
    for (int dot = 0; dot < 9; ++dot) {
        SCOPED_TRACE(dot);
        EXPECT_NEAR(rule.dotCenter(dot).x(), ((dot % 3) + 0.5) * third, 1e-9);
        EXPECT_NEAR(rule.dotCenter(dot).y(), ((dot / 3) + 0.5) * third, 1e-9);
    }
    EXPECT_NEAR(rule.dotCenter(0).x(), 53.333, 1e-3);
    EXPECT_NEAR(rule.dotCenter(4).y(), 160, 1e-9);
    EXPECT_NEAR(rule.dotCenter(8).x(), 266.667, 1e-3);
}

TEST(GestureTouchRuleTest, AStrokeSpellsTheDotsItTouchesInOrder)
{
    const GestureTouchRule at;
    auto c = [&](int dot) { return at.dotCenter(dot); };
    struct Row {
        const char* what;
        QList<QPointF> stroke; // start, then each move
        QString code;
    };
    // Only the reported points are tested, not the line between them: 0 to 2 crosses dot 1 without
    // adding it. The touch distance is exclusive, so 24.9 counts and 25 does not.
    const Row rows[] = {
        {"nominal: the top row, then the right dot of the middle row", {c(0), c(1), c(2), c(5)}, "0125"},
        {"nominal: the order is the touch order", {c(8), c(4), c(0), c(3), c(6)}, "84036"},
        {"a dot touched again is not repeated", {c(0), c(1), c(0), c(1), c(4), c(1)}, "014"},
        {"a dot passed over between two touched dots is not added", {c(0), c(2), c(8), c(6)}, "0286"},
        {"the start alone touches", {c(4)}, "4"},
        {"edge: 24.9 away touches", {c(0) + QPointF(24.9, 0)}, "0"},
        {"edge: 25 away touches nothing", {c(0) + QPointF(25, 0), c(4) + QPointF(0, -25)}, ""},
        {"far from every centre touches nothing", {QPointF(0, 0), QPointF(106.7, 106.7), QPointF(319, 1)}, ""},
        {"all nine", {c(0), c(1), c(2), c(5), c(4), c(3), c(6), c(7), c(8)}, "012543678"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GestureTouchRule rule;
        rule.panStart(row.stroke.first());
        for (qsizetype i = 1; i < row.stroke.size(); ++i)
            rule.panUpdate(row.stroke[i]);
        // A stroke of a single point has no move, and what currentPoint holds after the start
        // alone is left open here.
        if (row.stroke.size() > 1)
            EXPECT_EQ(rule.currentPoint(), row.stroke.last()) << "the finger is followed while drawing";
        EXPECT_EQ(rule.panEnd(), row.code);
        EXPECT_FALSE(rule.currentPoint().has_value());
        // Each dot gives one digit, so the code's length is also the number of points kept.
        EXPECT_EQ(rule.points().size(), row.code.size()) << "the drawing stays after the end";
        for (qsizetype i = 0; i < rule.points().size(); ++i)
            EXPECT_EQ(rule.points()[i], at.dotCenter(rule.selected()[i]));
    }
}

TEST(GestureTouchRuleTest, ANewStrokeForgetsTheLastDrawing)
{
    GestureTouchRule rule;
    rule.panStart(rule.dotCenter(0));
    rule.panUpdate(rule.dotCenter(1));
    EXPECT_EQ(rule.panEnd(), "01");
    // Starts on a dot the last stroke had already taken. If panStart kept the old selection, dot 1
    // would count as a repeat and the code would still be 01.
    rule.panStart(rule.dotCenter(1));
    EXPECT_EQ(rule.selected(), QList<int>{1});
    EXPECT_EQ(rule.panEnd(), "1");
    rule.reset();
    EXPECT_TRUE(rule.selected().isEmpty());
    EXPECT_TRUE(rule.points().isEmpty());
}

} // namespace
