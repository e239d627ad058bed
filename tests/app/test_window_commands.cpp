/*
 * Tests that drive the real window's editing commands through key clicks and triggered actions,
 * then check the text, caret, selection, clipboard and modified flag. Each test starts a sheet
 * with startWithLines and waits with waitUntilIdle, so every line already carries its tab and
 * result before the command runs. Dialogs are never shown: the go-to-line, clear and font tests
 * replace the hooks in window->dialogs() with lambdas that record the call and return a fixed
 * answer.
 */
#include "support_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

using CommandsTest = WindowTest;

// Reads what a command left selected, for example after Tab or Alt+P.
QString selected(InputEditor& editor) {
    return editor.textCursor().selectedText();
}

TEST_F(CommandsTest, UndoAndRedoAfterTyping) {
    startWithLines({""});
    editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor(), "2+3");
    // Waiting between the two typing runs makes "2+3" and "2+3*2" separate calculated snapshots,
    // so undo can step between them.
    ASSERT_TRUE(waitUntilIdle());
    QTest::keyClicks(&editor(), "*2");
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(editor().lineText(0).startsWith("2+3*2\t= "));
    // Marks "2+3*2" as the saved text, so the check after undo shows that leaving it sets the
    // modified flag.
    window->SetModified(false);

    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("2+3\t= ")) << editor().lineText(0).toStdString();
    // Column 3 is the end of "2+3", just before the tab that starts its result.
    EXPECT_EQ(editor().caretColumn(), 3);
    // The text now differs from the saved one.
    EXPECT_TRUE(window->Modified());
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor().text(), "");
    // The first snapshot of the sheet cannot be undone.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor().text(), "");

    // Ctrl+Shift+Z is redo; two redos climb back through both snapshots.
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("2+3*2\t= "));
    // Putting a snapshot back records no step of its own.
    ASSERT_TRUE(waitUntilIdle());
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("2+3*2\t= "));

    // Typing not yet calculated is what undo takes back.
    caretToEndOfLine(0);
    // The "0" is typed without waiting for the pause, so undo drops that uncalculated typing and
    // returns to the last snapshot.
    QTest::keyClicks(&editor(), "0");
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("2+3*2\t= ")) << editor().lineText(0).toStdString();
}

TEST_F(CommandsTest, CarryOverPutsTheResultOnANewLine) {
    startWithLines({""});
    editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor(), "12 * 3");
    ASSERT_TRUE(waitUntilIdle());
    // Shift+Return carries 36, the result of 12 * 3, onto a new line as its input; that line then
    // gets its own result "= 36.00".
    QTest::keyClick(&editor(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(editor().lineCount(), 2);
    EXPECT_TRUE(editor().lineText(0).startsWith("12 * 3\t= "));
    EXPECT_TRUE(editor().lineText(1).startsWith("36\t= 36.00"));
    EXPECT_EQ(editor().caretLine(), 1);
    EXPECT_TRUE(window->Modified());
}

// Copy without a selection gives the bare number of the caret's line, or of
// the line above: no grouping, a decimal point, no currency.
TEST_F(CommandsTest, CopyWithoutSelectionTakesTheBareResult) {
    // Decimal comma and dot grouping make the shown "2.469,00 EUR" differ from the copied "2469",
    // the bare value of 1234.5 * 2.
    loadOptions({"[viewing]", "decimalSep=,", "thousandsSep=."});
    startWithLines({"1234.5 * 2 EUR", "", "0x1F", "// no result"});
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(editor().lineText(0).contains("2.469,00 EUR"))
        << editor().lineText(0).toStdString();
    struct Case {
        int line;
        const char* copied;
    };
    for (const Case& c : {Case{0, "2469"}, Case{1, "2469"}, Case{2, "31"}, Case{3, "31"}}) {
        // Resetting the clipboard first means a copy that writes nothing fails the check instead
        // of passing on an old value.
        QApplication::clipboard()->setText("before");
        caretToEndOfLine(c.line);
        QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied) << "line " << c.line;
    }
    // From the menu, which has the focus while it is open.
    caretToEndOfLine(0);
    // Without the focus the action must still use the editor's caret line.
    editor().clearFocus();
    QApplication::clipboard()->setText("before");
    window->action("acCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "2469");
    editor().setFocus();

    // With a selection the text goes as it stands.
    editor().setSelection(0, 6);
    // setSelection(0, 6) covers the six characters "1234.5".
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1234.5");
}

// Tab steps over the numbers typed, never those of results, and wraps.
TEST_F(CommandsTest, NextNumberSkipsResultsAndWraps) {
    startWithLines({"a = 5 * -3", "b = a + 10.5", "// 7 in a comment"});
    ASSERT_TRUE(waitUntilIdle());
    editor().setSelection(0, 0);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&editor(), Qt::Key_Tab);
        seen.append(selected(editor()));
    }
    // The names a and b are skipped, the minus stays with its 3, the 7 in the comment and the
    // numbers after each tab are skipped, and the fourth Tab wraps back to 5.
    EXPECT_EQ(seen, QStringList({"5", "-3", "10.5", "5"}));
    QStringList back;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&editor(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.append(selected(editor()));
    }
    // Backtab from 5 wraps backwards to the last number, 10.5.
    EXPECT_EQ(back, QStringList({"10.5", "-3", "5"}));
}

TEST_F(CommandsTest, ToggleCommentOnLines) {
    startWithLines({"//a", "b", "//c", "d"});
    ASSERT_TRUE(waitUntilIdle());
    // A selection ending at a line's start leaves that line out.
    editor().setSelection(editor().lineStart(0), editor().lineStart(3));
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The regex strips each line's tab and result before the lines are compared. All three
    // selected lines come out without comment marks and the unselected "d" is unchanged.
    EXPECT_EQ(editor().lines().mid(0, 4).join('|').remove(QRegularExpression("\t[^|]*")),
              "a|b|c|d");
    EXPECT_EQ(editor().selStart(), 0);
    EXPECT_EQ(editor().selLength(), editor().lineStart(3)) << editor().text().toStdString();

    // One line: the caret moves with its text.
    editor().setSelection(editor().lineStart(3) + 1, 0);
    QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(editor().lineText(3).startsWith("//d"));
    EXPECT_EQ(editor().caretColumn(), 3);
    EXPECT_TRUE(window->Modified());
}

TEST_F(CommandsTest, SurroundWithParenthesesAddsAndRemoves) {
    startWithLines({"2*(1+2)"});
    ASSERT_TRUE(waitUntilIdle());
    // Start 2 with length 5 selects "(1+2)". The first Alt+P removes the parentheses and selects
    // "1+2"; the second puts them back and selects them too.
    editor().setSelection(2, 5);
    QTest::keyClick(&editor(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("2*1+2"));
    EXPECT_EQ(selected(editor()), "1+2");
    QTest::keyClick(&editor(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("2*(1+2)"));
    EXPECT_EQ(selected(editor()), "(1+2)");
    editor().setSelection(0, 0);
    // With an empty selection at column 0, Alt+P inserts an empty pair at the caret.
    QTest::keyClick(&editor(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("()2*(1+2)"));
}

TEST_F(CommandsTest, SeparatorLines) {
    startWithLines({"1", "", "2"});
    ASSERT_TRUE(waitUntilIdle());
    // On a blank line the line itself becomes the separator...
    editor().setSelection(editor().lineStart(1), 0);
    window->action("acSingleLine")->trigger();
    // The line count stays 3 because the blank line itself was converted.
    EXPECT_EQ(editor().lineCount(), 3);
    EXPECT_EQ(editor().caretLine(), 1);
    // ...on a line with text a new one goes above it.
    editor().setSelection(editor().lineStart(2) + 1, 0);
    window->action("acDoubleLine")->trigger();
    EXPECT_EQ(editor().lineCount(), 4);
    EXPECT_EQ(editor().caretLine(), 2);
    EXPECT_EQ(editor().caretColumn(), 1);
    EXPECT_TRUE(editor().lineText(3).startsWith("2"));
    // The calculation draws both as lines.
    EXPECT_TRUE(editor().lineText(1).startsWith(QString(2, QChar(0x2014))))
        << editor().lineText(1).toStdString();
    EXPECT_TRUE(editor().lineText(2).startsWith(QString(2, QChar(0x2550))))
        << editor().lineText(2).toStdString();
}

// End goes to the end of the input, then to the line's end, then back.
TEST_F(CommandsTest, SmartEndStopsBeforeTheResult) {
    startWithLines({"12  // note", "7"});
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(editor().lineText(0).contains('\t'));
    const int lineEnd = int(editor().lineText(0).size());
    editor().setSelection(0, 0);
    QTest::keyClick(&editor(), Qt::Key_End);
    // Column 2 is the end of "12", before the spaces, the comment and the result.
    EXPECT_EQ(editor().caretColumn(), 2);
    QTest::keyClick(&editor(), Qt::Key_End);
    // lineEnd counts the whole block, including the tab and the result.
    EXPECT_EQ(editor().caretColumn(), lineEnd);
    QTest::keyClick(&editor(), Qt::Key_End);
    EXPECT_EQ(editor().caretColumn(), 2);

    editor().setSelection(editor().lineStart(1), 0);
    QTest::keyClick(&editor(), Qt::Key_End, Qt::ShiftModifier);
    // Shift+End selects only the input "7", not its result.
    EXPECT_EQ(selected(editor()), "7");
}

TEST_F(CommandsTest, GoToLineAsksForTheNumber) {
    startWithLines({"1", "2", "3", "4"});
    QString prompt;
    QString answer = "3";
    // Records the prompt and the offered value, then answers as if OK were pressed.
    window->dialogs().input = [&](const QString&, const QString& p, const QString& value,
                                  bool& ok) {
        prompt = p + " [" + value + "]";
        ok = true;
        return answer;
    };
    editor().setSelection(editor().lineStart(1), 0);
    QTest::keyClick(&editor(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(prompt, "Go to line: [2]");
    EXPECT_EQ(editor().caretLine(), 2);
    EXPECT_EQ(editor().caretColumn(), 0);
    answer = "line";
    window->action("acGoToLine")->trigger();
    EXPECT_EQ(editor().caretLine(), 0);
}

TEST_F(CommandsTest, ClearEmptiesTheSheetWhenAskedAndUndoBringsItBack) {
    startWithLines({"1+1"});
    ASSERT_TRUE(waitUntilIdle());
    // The first reply, No, must leave the sheet as it was.
    QMessageBox::StandardButton reply = QMessageBox::No;
    int asked = 0;
    window->dialogs().message = [&](QMessageBox::Icon, const QString&, const QString&,
                                    QMessageBox::StandardButtons) {
        ++asked;
        return reply;
    };
    window->action("acClear")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(editor().lineText(0).startsWith("1+1\t= "));
    reply = QMessageBox::Yes;
    window->action("acClear")->trigger();
    EXPECT_EQ(editor().text(), "");
    // Waiting records the cleared sheet as a snapshot, so the undo that follows brings back "1+1".
    ASSERT_TRUE(waitUntilIdle());
    window->action("acUndo")->trigger();
    EXPECT_TRUE(editor().lineText(0).startsWith("1+1\t= "));
}

TEST_F(CommandsTest, TheFontItemStoresTheChosenFont) {
    startWithLines({"1"});
    // Stands in for the font dialog: sets 17 points and returns true, as if the choice were
    // accepted.
    window->dialogs().font = [](QFont& font, const QString&) {
        font.setPointSize(17);
        return true;
    };
    part<QAction>("miFont")->trigger();
    EXPECT_EQ(AppOptions.FontSize, 17);
    EXPECT_EQ(editor().baseFont().pointSize(), 17);
}

} // namespace
