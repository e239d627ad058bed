// Line references that follow their lines while the user edits the sheet,
// on a plain editor of their own.
#include "app/reference_follower.h"
#include "support_window.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

namespace {

class FollowerTest : public WindowTest {
protected:
    void SetUp() override {
        editor.setPlainText(QStringLiteral("5\n6\n7\n~2 * 2\t= 12\n~~1 + ~3"));
    }
    void TearDown() override {}

    QStringList lines() {
        QCoreApplication::processEvents();
        return editor.toPlainText().split(u'\n');
    }
    // The caret at the start of a line (from 0), with the lines up to
    // another one selected when given.
    void select(int line, int throughLine = -1) {
        QTextCursor cursor(editor.document()->findBlockByNumber(line));
        if (throughLine >= 0)
            cursor.setPosition(editor.document()->findBlockByNumber(throughLine + 1).position(),
                               QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }

    QPlainTextEdit editor;
    bool userEditing = true;
    LineReferenceFollower follower{&editor, [this] { return userEditing; }, u'\t'};
};

TEST_F(FollowerTest, InsertingAboveMovesTheReferencesAndKeepsDistances) {
    select(1);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList({"5", "", "6", "7", "~3 * 2\t= 12", "~~1 + ~4"}));
    // Below the referenced lines nothing moves.
    select(5);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList({"5", "", "6", "7", "~3 * 2\t= 12", "", "~~1 + ~4"}));
}

TEST_F(FollowerTest, ADeletedTargetIsMarkedAndCutLinesPastedBackReviveIt) {
    select(1, 1);
    editor.cut();
    EXPECT_EQ(lines(), QStringList({"5", "7", "~!2 * 2\t= 12", "~~1 + ~2"}));
    // Pasted below line "7", the cut line takes its references along.
    select(2);
    editor.paste();
    EXPECT_EQ(lines(), QStringList({"5", "7", "6", "~3 * 2\t= 12", "~~1 + ~2"}));
}

// A drag puts the line in its new place first, then takes it out of the old.
TEST_F(FollowerTest, ADraggedLineTakesItsReferencesAlong) {
    QTextCursor(editor.document()->findBlockByNumber(3)).insertText(QStringLiteral("6\n"));
    EXPECT_EQ(lines(), QStringList({"5", "6", "7", "6", "~2 * 2\t= 12", "~~1 + ~3"}));
    select(1, 1);
    editor.textCursor().removeSelectedText();
    EXPECT_EQ(lines(), QStringList({"5", "7", "6", "~3 * 2\t= 12", "~~1 + ~2"}));
}

TEST_F(FollowerTest, APastedBlockMovesTheLinesBelowItAndStaysAsWritten) {
    QApplication::clipboard()->setText(QStringLiteral("~1\n~2\n"));
    select(0);
    editor.paste();
    EXPECT_EQ(lines(), QStringList({"~1", "~2", "5", "6", "7", "~4 * 2\t= 12", "~~1 + ~5"}));
}

TEST_F(FollowerTest, ProgramChangesAreNeverRewritten) {
    userEditing = false;
    select(0);
    QTextCursor(editor.document()->findBlockByNumber(0)).insertText(QStringLiteral("1\n"));
    editor.setPlainText(editor.toPlainText());
    QCoreApplication::processEvents();
    userEditing = true;
    EXPECT_EQ(lines(), QStringList({"1", "5", "6", "7", "~2 * 2\t= 12", "~~1 + ~3"}));
    // Then the user's next edit is followed from what the program left.
    select(0, 0);
    editor.cut();
    EXPECT_EQ(lines(), QStringList({"5", "6", "7", "~1 * 2\t= 12", "~~1 + ~2"}));
}

} // namespace
