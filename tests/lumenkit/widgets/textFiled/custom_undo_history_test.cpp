// The undo rhythm: one step per 500 ms of changes, started by the first change after a pause.
#include "lumenkit/widgets/textFiled/editor/custom_undo_history.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

class UndoRhythmTest : public ::testing::Test {
protected:
    void type(qint64 at, const QString& text)
    {
        // The clock is set first because the rhythm reads it through its callback. Tests move time
        // by hand and never sleep.
        now = at;
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        // begin and end enclose the insertion, so the rhythm can decide whether this change joins
        // the step before it.
        rhythm.begin(c);
        c.insertText(text);
        rhythm.end(c);
    }

    qint64 now = 0;
    QTextDocument doc;
    MyUndoRhythm rhythm{[this] { return now; }};
};

TEST_F(UndoRhythmTest, StepsFollowTheFirstChangeOfEachBurst)
{
    struct {
        const char* name;
        std::vector<qint64> times;
        // The 500 ms count from the first change of a step, not from the last key. Changes at 0 to
        // 499 share a step, and one at exactly 500 opens the next. Typing up to 1100 therefore
        // splits at 500 and 1000.
        int steps;
    } rows[] = {
        {"three keys within 200 ms of each other", {0, 200, 400}, 1},
        {"the first change after 500 ms opens a step", {0, 200, 499, 500}, 2},
        {"continuous typing: a step every 500 ms", {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}, 3},
        {"keys a second apart", {0, 1000, 2000}, 3},
    };
    for (const auto& row : rows) {
        doc.clear();
        doc.clearUndoRedoStacks();
        // Each row starts again at time 0, so a rhythm left from the row before would hold a later
        // start time.
        rhythm = MyUndoRhythm([this] { return now; });
        for (qint64 t : row.times)
            type(t, QStringLiteral("字"));
        EXPECT_EQ(doc.availableUndoSteps(), row.steps) << row.name;
    }
}

TEST_F(UndoRhythmTest, UndoEndsTheOpenStep)
{
    type(0, QStringLiteral("甲"));
    type(600, QStringLiteral("乙"));
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("甲"));
    // Only 100 ms after the key at 600, so without the undo it would still fall within that step's
    // time.
    type(700, QStringLiteral("丙"));
    EXPECT_EQ(doc.availableRedoSteps(), 0) << "typing after undo drops the redo steps";
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("甲")) << "the key after the undo is a step of its own";
}

TEST_F(UndoRhythmTest, ClearedHistoryStartsAfresh)
{
    type(0, QStringLiteral("甲"));
    doc.clearUndoRedoStacks();
    // Also within 500 ms of the first key, but the cleared stack leaves no step to join.
    type(100, QStringLiteral("乙"));
    EXPECT_EQ(doc.availableUndoSteps(), 1);
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("甲")) << "undo never reaches behind a clear";
}

TEST(MyUndoHistoryValue, Text)
{
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((MyUndoHistoryValue{true, false}.toString()), QStringLiteral("MyUndoHistoryValue(canUndo: true, canRedo: false)"));
}

} // namespace
