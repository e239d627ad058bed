/*
 * Tests TVSheetUndoHistory, a list of sheet snapshots with a CurrentIndex cursor. AddStep stores
 * text split into lines along with selection and scroll state. Undo and Redo keep the cursor
 * within -1 to Count()-1. A step added after an undo cuts off the steps past the cursor, and
 * MaxSteps and MaxChars trim the oldest snapshots.
 */
#include "core/calc/undo_history.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace {

QString currentText(const TVSheetUndoHistory& history) {
    const TVSheet* step = history.CurrentStep();
    return step ? step->lines().join('|') : QStringLiteral("<none>");
}

TEST(UndoHistory, RecordsSnapshotsWithTheEditorState) {
    TVSheetUndoHistory history;
    EXPECT_EQ(history.CurrentIndex, -1);
    EXPECT_FALSE(history.Paused);
    // CRLF, LF and a lone CR each end a line, and the trailing CR adds no empty fourth line.
    history.AddStep("a = 1\r\nb\t= 2\nc\r", 4, 2, 1);
    ASSERT_EQ(history.CurrentIndex, 0);
    const TVSheet* step = history.CurrentStep();
    EXPECT_EQ(step->lines(), QStringList({"a = 1", "b\t= 2", "c"}));
    EXPECT_EQ(step->SelStart, 4);
    EXPECT_EQ(step->SelLength, 2);
    EXPECT_EQ(step->FirstVisibleLine, 1);
}

TEST(UndoHistory, NewStepAfterUndoDropsTheRedoTail) {
    TVSheetUndoHistory history;
    history.AddStep("one", 0, 0, 0);
    history.AddStep("two", 0, 0, 0);
    history.AddStep("three", 0, 0, 0);
    history.Undo();
    history.Undo();
    EXPECT_EQ(currentText(history), "one");
    history.AddStep("new", 0, 0, 0);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.CurrentIndex, 1);
    EXPECT_EQ(history.step(0)->lines().join('|'), "one");
    EXPECT_EQ(currentText(history), "new");
}

TEST(UndoHistory, UndoAndRedoStopAtTheEnds) {
    TVSheetUndoHistory history;
    history.Undo();
    EXPECT_EQ(history.CurrentIndex, -1);
    EXPECT_EQ(currentText(history), "<none>");
    history.Redo();
    EXPECT_EQ(history.CurrentIndex, -1);

    history.AddStep("one", 0, 0, 0);
    history.AddStep("two", 0, 0, 0);
    history.Redo();
    EXPECT_EQ(history.CurrentIndex, 1);
    // Three undos from index 1 pass 0 and stop at -1; the redo that follows returns to step 0.
    history.Undo();
    history.Undo();
    history.Undo();
    EXPECT_EQ(history.CurrentIndex, -1);
    history.Redo();
    EXPECT_EQ(currentText(history), "one");

    history.Clear();
    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.CurrentIndex, -1);
    EXPECT_EQ(history.CurrentStep(), nullptr);
}

TEST(UndoHistory, AnOutOfRangeIndexSetFromOutsideIsHarmless) {
    TVSheetUndoHistory history;
    history.AddStep("one", 0, 0, 0);
    // Past the end there is no current step, yet AddStep still appends without cutting any step.
    history.CurrentIndex = 9;
    EXPECT_EQ(history.CurrentStep(), nullptr);
    history.AddStep("two", 0, 0, 0);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(currentText(history), "two");
}

} // namespace

namespace {

// Beyond the step count or the size limit the oldest snapshots go; the
// newest two stay even when one alone is over the size limit.
TEST(UndoHistory, OldestSnapshotsGoBeyondTheLimits) {
    TVSheetUndoHistory history;
    history.MaxSteps = 3;
    for (const char* text : {"one", "two", "three", "four"})
        history.AddStep(text, 0, 0, 0);
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(history.CurrentIndex, 2);
    EXPECT_EQ(history.step(0)->lines().join('|'), "two");
    // Each line costs its length plus one: 4 + 6 + 5 = 15.
    EXPECT_EQ(history.totalChars(), 3 + 1 + 5 + 1 + 4 + 1);

    history.MaxSteps = 1000;
    history.MaxChars = 10;
    // This snapshot costs 23 against MaxChars 10, so "two" and "three" go, but trimming stops once
    // two steps remain.
    history.AddStep("a much longer snapshot", 0, 0, 0);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(history.step(0)->lines().join('|'), "four");
    EXPECT_EQ(currentText(history), "a much longer snapshot");
    history.Undo();
    EXPECT_EQ(currentText(history), "four");

    // A new step after an undo frees the redo tail's share of the size.
    history.MaxChars = 1000;
    // The cut drops the long snapshot at index 1, leaving "four" (5) and "x" (2).
    history.AddStep("x", 0, 0, 0);
    EXPECT_EQ(history.totalChars(), 5 + 2);
}

} // namespace
