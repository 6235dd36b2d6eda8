// Dragging a person: slow steps snap the main coordinate to a person in line (ring and axis on
// that person), quick steps and switched-off snapping never do, diagonal steps snap the top
// edge, ties go to the nearest then the earliest, and positions are whole numbers after each step.
#include "app/pages/com_service/person_graph/draggable_person_widget.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Sets only the id and the position; the other fields keep their defaults.
RelationNodeBox person(qint64 id, qint64 dx, qint64 dy) { return RelationNodeBox{.id = id, .dx = dx, .dy = dy}; }

struct Step {
    QPointF delta;
    // Checked twice in each step: in the list and in the value that the step returns.
    qint64 dx, dy;       // A's position after the step
    // An index into the list, not a person's id: 1 stands for the second person.
    int ringOn;          // index of the marked person, -1 for none
    const char* axis;    // its axis
};

// Takes the list by reference because the widget moves the person and sets the marks in the
// caller's own rows, which are read back after each step.
void run(QList<RelationNodeBox>& persons, const QList<Step>& steps, bool snap = true)
{
    // The 0 is the index of the dragged person, so the expected positions all belong to the first
    // one in the list.
    DraggablePersonWidget drag(persons, 0, snap);
    for (int i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        const QPointF at = drag.dragUpdate(step.delta);
        EXPECT_EQ(persons[0].dx, step.dx);
        EXPECT_EQ(persons[0].dy, step.dy);
        EXPECT_EQ(at, QPointF(step.dx, step.dy));
        // Goes through the whole list, so a ring or axis left on a person from an earlier step
        // fails as well as a missing one.
        for (int p = 0; p < persons.size(); ++p) {
            EXPECT_EQ(persons[p].isSnapTarget, p == step.ringOn) << "person " << p;
            if (p == step.ringOn)
                EXPECT_EQ(persons[p].snapAxis.value_or(QString()), QString::fromLatin1(step.axis));
            else
                EXPECT_FALSE(persons[p].snapAxis.has_value());
        }
    }
    drag.dragEnd();
    for (const RelationNodeBox& p : persons)
        EXPECT_FALSE(p.isSnapTarget || p.snapAxis.has_value()) << "the drag's end clears every mark";
}

TEST(DraggablePersonTest, SlowSidewaysStepsSnapWithinTwoAndLetGoAtThree)
{
    // Each step counts from where the person stands, not from the pointer's own path. After the
    // snap to 100 a step of 1 gives 101 and one of 2 gives 102, both pulled back to 100, and one
    // of 3 gives 103. Adding the raw steps to 95 would end at 104.
    QList<RelationNodeBox> persons{person(1, 95, 0), person(2, 100, 300)};
    run(persons, {
                     {{1, 0}, 96, 0, -1, ""},
                     {{1, 0}, 97, 0, -1, ""},  // a difference of 3 is not below the tolerance
                     {{1, 0}, 100, 0, 1, "x"}, // 98: within 2, takes B's dx
                     {{1, 0}, 100, 0, 1, "x"}, // 101
                     {{2, 0}, 100, 0, 1, "x"}, // 102
                     {{3, 0}, 103, 0, -1, ""}, // 103: the snap ends
                 });
}

TEST(DraggablePersonTest, StepsPastFiveSwitchedOffSnappingAndSubUnitStepsNeverMove)
{
    // In the first two rows the step size decides: 94 + 6 is exactly 100 but gets no ring, while
    // 94 + 5 is 99 and is pulled to 100. In the row with 0.25 each step is rounded by itself and
    // the rest is dropped: 10.25 becomes 10 twice, where a kept rest would reach 10.5 and so 11.
    struct Row {
        const char* what;
        QList<RelationNodeBox> persons;
        QList<Step> steps;
        bool snap;
    } rows[] = {
        {"a quick step of 6 lands in line but does not snap", {person(1, 94, 0), person(2, 100, 300)},
         {{{6, 0}, 100, 0, -1, ""}}, true},
        {"a step of exactly 5 still snaps", {person(1, 94, 0), person(2, 100, 300)}, {{{5, 0}, 100, 0, 1, "x"}}, true},
        {"snapping off: no ring", {person(1, 97, 0), person(2, 100, 300)}, {{{1, 0}, 98, 0, -1, ""}}, false},
        {"a diagonal step snaps only the top edge", {person(1, 0, 97), person(2, 300, 100)},
         {{{1, 1}, 1, 100, 1, "y"}}, true},
        {"a vertical step keeps the pointer's x", {person(1, 2, 97), person(2, 300, 100)},
         {{{0.4, 1}, 2, 100, 1, "y"}}, true},
        {"0.25 units per step (1 pixel at 4×) leaves the person where it is", {person(1, 10, 10)},
         {{{0.25, 0}, 10, 10, -1, ""}, {{0.25, 0}, 10, 10, -1, ""}, {{0, -0.25}, 10, 10, -1, ""}}, true},
        {"a half rounds away from zero", {person(1, 10, -10)}, {{{0.5, -0.5}, 11, -11, -1, ""}}, true},
        {"persons 10⁹ out move by whole steps", {person(1, 1'000'000'000, -1'000'000'000)},
         {{{7, -7}, 1'000'000'007, -1'000'000'007, -1, ""}}, true},
    };
    // Not const, since the run moves the persons held in the row.
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        run(row.persons, row.steps, row.snap);
    }
}

TEST(DraggablePersonTest, TheNearestPersonInLineWinsAndTheEarliestOnATie)
{
    // All rows ask for the place 51. In the first, 53 is 2 away and 52 is 1 away, so index 2 wins
    // although it comes later. In the second, 53, 49 and 53 are all 2 away, so index 1 wins.
    struct Row {
        const char* what;
        QList<RelationNodeBox> persons;
        int winner;
        qint64 dx;
    } rows[] = {
        {"nearest", {person(1, 50, 0), person(2, 53, 100), person(3, 52, 200)}, 2, 52},
        {"tie: the earliest", {person(1, 50, 0), person(2, 53, 100), person(3, 49, 200), person(4, 53, 300)}, 1, 53},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        DraggablePersonWidget drag(row.persons, 0, true);
        // Asks the snap search directly, with a step of 1 to the right that takes the person from
        // 50 to 51, so no drag state plays a part.
        const auto snap = drag.snapToNearestNodeByAxis(1, 0, 51, 0);
        ASSERT_TRUE(snap.has_value());
        EXPECT_EQ(snap->target, row.winner);
        EXPECT_EQ(snap->snapX, double(row.dx));
        // A sideways step fixes x alone; y stays empty so that the caller keeps its own value.
        EXPECT_FALSE(snap->snapY.has_value());
        EXPECT_EQ(snap->axis, u"x"_s);
    }
}

} // namespace
