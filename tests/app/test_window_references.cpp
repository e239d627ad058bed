// Line references that follow their lines in the window, and the marks of
// what a line uses.
#include "core/settings/app_options.h"
#include "panels/skin_colors.h"
#include "support_window.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

namespace {

using ReferencesTest = WindowTest;

// Keeps the trimmed text after the first tab; on a line with no tab indexOf gives -1, so the whole
// line is kept.
QString resultOf(const QString& line) {
    return line.mid(line.indexOf(u'\t') + 1).trimmed();
}

// Puts the caret at the start of the given zero-based line.
void caretToLineStart(InputEditor& editor, int line) {
    editor.setTextCursor(QTextCursor(editor.document()->findBlockByNumber(line)));
}

TEST_F(ReferencesTest, InsertingAboveKeepsEveryResultAndUndoRestoresTheText) {
    startWithLines({"100", "200", "~2 * 2", "~~1 + 1"});
    ASSERT_TRUE(waitUntilIdle());
    const QString before = editor().text();
    caretToLineStart(editor(), 1);
    QTest::keyClick(&editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    // Return at the start of "200" moves it one line down, so the absolute reference "~2" is
    // rewritten to "~3" and still gives 200 × 2 = 400, while "~~1" is left as written and still
    // gives 400 + 1.
    EXPECT_EQ(inputs(), QStringList({"100", "", "200", "~3 * 2", "~~1 + 1"}));
    EXPECT_EQ(resultOf(editor().lineText(3)), "= 400.00");
    EXPECT_EQ(resultOf(editor().lineText(4)), "= 401.00");

    // A pasted block above moves them again, as one more edit.
    QApplication::clipboard()->setText(QStringLiteral("1\n2\n"));
    caretToLineStart(editor(), 0);
    editor().paste();
    ASSERT_TRUE(waitUntilIdle());
    // The two pasted lines push "200" down two more lines, so "~3" becomes "~5".
    EXPECT_EQ(inputs(), QStringList({"1", "2", "100", "", "200", "~5 * 2", "~~1 + 1"}));
    EXPECT_EQ(resultOf(editor().lineText(5)), "= 400.00");

    // Two undos, one for the paste and one for the Return, bring back the starting text, so each
    // rewrite of references belongs to the edit that caused it.
    window->action("acUndo")->trigger();
    window->action("acUndo")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(editor().text(), before);
}

TEST_F(ReferencesTest, ADeletedTargetShowsItsErrorAndKeepsTheLine) {
    startWithLines({"100", "200", "~2 * 2"});
    ASSERT_TRUE(waitUntilIdle());
    // The selection runs from the start of "200" to the start of the next line, so Delete removes
    // that line together with its line break.
    QTextCursor line(editor().document()->findBlockByNumber(1));
    line.setPosition(editor().document()->findBlockByNumber(2).position(), QTextCursor::KeepAnchor);
    editor().setTextCursor(line);
    QTest::keyClick(&editor(), Qt::Key_Delete);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(inputs(), QStringList({"100", "~!2 * 2"}));
    // The reference is kept with a "!" mark instead of being dropped, and its line shows why it
    // fails.
    EXPECT_EQ(resultOf(editor().lineText(1)), "= !ERR: Line 2 was deleted");
}

// The pixel of the margin beside a line, as painted.
QColor marginColour(InputEditor& editor, int line) {
    const QImage image = editor.viewport()->grab().toImage();
    const QRect caret = editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(line)));
    // x = 2 lies in the margin at the left edge of the viewport; y is the middle of the line's
    // caret rectangle.
    return image.pixelColor(2, caret.center().y());
}

TEST_F(ReferencesTest, TheMarginMarksWhatTheCaretsLineUsesAndWhatUsesIt) {
    startWithLines({"rent = 900", "food = 300", "rent + food", "~3 / 2", "7"});
    ASSERT_TRUE(waitUntilIdle());
    const QColor inputs = toQColor(AppOptions.Skin.variable);
    const QColor dependents = toQColor(AppOptions.Skin.title);
    caretToLineStart(editor(), 2);
    // With the caret on "rent + food", the two lines it uses take the variable colour, and "~3 /
    // 2", which names that line, takes the title colour. waitFor is needed because the margin is
    // repainted only after the caret moves.
    EXPECT_TRUE(waitFor([&] { return marginColour(editor(), 0) == inputs; }));
    EXPECT_EQ(marginColour(editor(), 1), inputs);
    EXPECT_EQ(marginColour(editor(), 3), dependents);
    EXPECT_NE(marginColour(editor(), 4), inputs);
    EXPECT_NE(marginColour(editor(), 4), dependents);
    // The marks follow the caret.
    caretToLineStart(editor(), 0);
    // From the first line, "rent + food" uses rent and becomes a dependent, and the food line
    // loses its mark.
    EXPECT_TRUE(waitFor([&] { return marginColour(editor(), 2) == dependents; }));
    EXPECT_NE(marginColour(editor(), 1), inputs);
    // And the setting turns them off.
    window->findChild<QAction*>("miShowLineDependencies")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(AppOptions.ShowLineDependencies);
    EXPECT_NE(marginColour(editor(), 2), dependents);
}

} // namespace
