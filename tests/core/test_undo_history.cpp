#include "core/undo_history.h"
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
    history.CurrentIndex = 9;
    EXPECT_EQ(history.CurrentStep(), nullptr);
    history.AddStep("two", 0, 0, 0);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_EQ(currentText(history), "two");
}

} // namespace
