#include "support_window.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

using EditingTest = WindowTest;

// A typed line gets its result after the pause; the results of all lines
// end in one column.
TEST_F(EditingTest, TypingAndPausingShowsTheResultAligned) {
    startWithLines({"1000*2", ""});
    ASSERT_TRUE(waitUntilIdle());
    editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor(), "2+3");
    EXPECT_EQ(editor().lineText(1), "2+3");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(editor().lineText(0), "1000*2\t= 2 000.00    ");
    EXPECT_EQ(editor().lineText(1), "2+3\t=     5.00    ");
}

TEST_F(EditingTest, ACaretMoveBeforeThePauseCancelsTheCalculation) {
    startWithLines({"", "1"});
    ASSERT_TRUE(waitUntilIdle());
    editor().moveCursor(QTextCursor::Start);
    QTest::keyClicks(&editor(), "2+3");
    QTest::keyClick(&editor(), Qt::Key_Down);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(editor().lineText(0), "2+3");
    // The next edit calculates again.
    QTest::keyClicks(&editor(), "1");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(editor().lineText(0).startsWith("2+3\t= "));
}

// Enter inside a line with a following line keeps the line whole: the new
// line goes between it and the following one, the caret at the start of the
// following line.
TEST_F(EditingTest, EnterInsideADeclarationNeverSplitsIt) {
    startWithLines({"rent = 800", "food = 300"});
    ASSERT_TRUE(waitUntilIdle());
    QTextCursor cursor(editor().document()->findBlockByNumber(0));
    cursor.setPosition(3);
    editor().setTextCursor(cursor);
    QTest::keyClick(&editor(), Qt::Key_Return);
    ASSERT_EQ(editor().lineCount(), 3);
    EXPECT_TRUE(editor().lineText(0).startsWith("rent = 800\t= "));
    EXPECT_EQ(editor().lineText(1), "");
    EXPECT_TRUE(editor().lineText(2).startsWith("food = 300"));
    EXPECT_EQ(editor().caretLine(), 2);
    EXPECT_EQ(editor().caretColumn(), 0);
}

// On the last line Enter breaks at the caret; at the end of the input the
// result stays on its line.
TEST_F(EditingTest, EnterOnTheLastLineKeepsTheResultWithItsLine) {
    startWithLines({"12"});
    ASSERT_TRUE(waitUntilIdle());
    caretToEndOfLine(0);
    QTest::keyClick(&editor(), Qt::Key_Return);
    ASSERT_EQ(editor().lineCount(), 2);
    EXPECT_TRUE(editor().lineText(0).startsWith("12\t= 12.00"));
    EXPECT_EQ(editor().lineText(1), "");
    EXPECT_EQ(editor().caretLine(), 1);
}

TEST_F(EditingTest, ATabIsNeverTyped) {
    startWithLines({"1"});
    caretToEndOfLine(0);
    const QString before = editor().text();
    QTest::keyClick(&editor(), Qt::Key_Tab);
    QTest::keyClick(&editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor().text(), before);
}

TEST_F(EditingTest, ASheetHeaderLineBecomesASheet) {
    startWithLines({"1+1", ""});
    ASSERT_TRUE(waitUntilIdle());
    editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor(), "[Costs]");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(window->Document().SheetsCount(), 2);
    EXPECT_EQ(window->Document().sheetName(1), "Costs");
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_FALSE(editor().text().contains("[Costs]"));
    EXPECT_TRUE(window->Modified());
}

// Pasted amounts go through the typographic, currency and number steps.
TEST_F(EditingTest, PasteOfADecimalCommaAmountWithEuro) {
    startWithLines({""});
    QApplication::clipboard()->setText(QString::fromUtf16(u"12,5 \u20AC"));
    QTest::keyClick(&editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor().lineText(0), "12,5 EUR");

    AppOptions.CheckPastedCurrSymb = false;
    editor().selectAll();
    QTest::keyClick(&editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor().lineText(0), "12.5  ");
}

TEST_F(EditingTest, ASelectedExpressionShowsItsValueInPlaceOfTheTotal) {
    startWithLines({"x = 2*3 + 1"});
    ASSERT_TRUE(waitUntilIdle());
    const QString total = part<ClickLabel>("lbTotal")->text();
    QTextCursor cursor(editor().document());
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor().setTextCursor(cursor);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(part<ClickLabel>("lbTotal")->text(), " Selection: 6.00 ");
    cursor.clearSelection();
    editor().setTextCursor(cursor);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(part<ClickLabel>("lbTotal")->text(), total);
}

// Typing over a selection reports the edit and two caret moves; the pause
// still runs.
TEST_F(EditingTest, TypingOverASelectionKeepsThePause) {
    startWithLines({"5"});
    editor().selectAll();
    QTest::keyClicks(&editor(), "4*2");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(editor().lineText(0).startsWith("4*2\t= "));
}

TEST_F(EditingTest, BackspaceWaitsLongerOnce) {
    startWithLines({"12"});
    caretToEndOfLine(0);
    QTest::keyClick(&editor(), Qt::Key_Backspace);
    EXPECT_EQ(window->Recalc().currentDelay(), 351);
    EXPECT_TRUE(window->Recalc().isPending());
    EXPECT_TRUE(editor().lineText(0).startsWith("1\t= 12.00"));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(editor().lineText(0).startsWith("1\t= 1.00"));
    EXPECT_EQ(window->Recalc().currentDelay(), AppOptions.AutoCalcInterval);
}

} // namespace
