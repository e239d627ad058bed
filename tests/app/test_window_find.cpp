#include "panels/find_dialog.h"
#include "support_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

// A document of three sheets, the middle one hidden, with the caret at the
// start of the first.
const QString threeSheets = QStringLiteral("[~]\nactiveSheet=0\nsheet2.hidden=1\n\n"
                                           "[One]\nalpha = 1\nbeta = 2\n\n"
                                           "[Secret]\nsecret = 3\n\n"
                                           "[Three]\nalpha * 2\n");

// The dialog and the questions are answered in place of the user.
class FindTest : public WindowTest {
protected:
    void startWith(const QString& document) {
        startWindow(writeDocument("find.vxlx", document));
        window->Dialogs.run = [this](QDialog& dialog) {
            auto& find = static_cast<TfrmFindText&>(dialog);
            find.cbFind->setEditText(findText);
            if (find.cbReplace->isEnabled()) find.cbReplace->setEditText(replaceText);
            find.cbAsk->setChecked(ask);
            find.sbOKClick();
            return dialog.result();
        };
        window->Dialogs.message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                         QMessageBox::StandardButtons) {
            messages.append(text);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        };
        editor().setSelection(0, 0);
    }

    QString selected() { return editor().textCursor().selectedText(); }

    QString findText;
    QString replaceText;
    bool ask = false;
    QStringList messages;
    QList<QMessageBox::StandardButton> answers;
};

TEST_F(FindTest, FindGoesAcrossSheetsIntoAHiddenSheet) {
    startWith(threeSheets);
    AppOptions.ShowHiddenPages = false;
    findText = "SECRET";
    QTest::keyClick(&editor(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_TRUE(AppOptions.ShowHiddenPages);
    EXPECT_EQ(selected(), "secret");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(window->FindDialog()->cbFind->itemText(0), "SECRET");

    // F3 goes on to the last sheet and around to the first.
    window->FindDialog()->cbFind->setEditText("alpha");
    QTest::keyClick(&editor(), Qt::Key_F3);
    EXPECT_EQ(window->CurrentPage(), 2);
    EXPECT_EQ(selected(), "alpha");
    QTest::keyClick(&editor(), Qt::Key_F3);
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(editor().selStart(), 0);
}

// From the start of the first sheet nothing wraps: the message comes once.
TEST_F(FindTest, NothingFoundShowsTheMessage) {
    startWith(threeSheets);
    findText = "gamma";
    window->action("acFindText")->trigger();
    EXPECT_EQ(messages, QStringList({"No other occurrence of \"gamma\" found."}));
    EXPECT_EQ(window->CurrentPage(), 0);
}

TEST_F(FindTest, ReplaceAllWithoutAsking) {
    startWith(threeSheets);
    findText = "alpha";
    replaceText = "omega";
    QTest::keyClick(&editor(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitUntilIdle());
    window->StoreEditorToSheet();
    TVDocument& doc = window->Document();
    EXPECT_EQ(doc.GetSheet(0)->lines().value(0), "omega = 1");
    EXPECT_EQ(doc.GetSheet(2)->lines().value(0), "omega * 2");
    EXPECT_EQ(messages, QStringList({"No other occurrence of \"alpha\" found."}));
    EXPECT_TRUE(window->Modified());
}

// A replacement holding the text to find is replaced once, not again.
TEST_F(FindTest, AReplacementHoldingTheTextEndsAfterOnePass) {
    startWith("[~]\nactiveSheet=0\n\n[One]\n// ab\n// x\n// ab\n\n[Two]\n// ab\n");
    editor().setSelection(editor().lineStart(1), 0);
    findText = "ab";
    replaceText = "abab";
    window->action("acReplaceText")->trigger();
    window->StoreEditorToSheet();
    TVDocument& doc = window->Document();
    EXPECT_EQ(doc.GetSheet(0)->lines().mid(0, 3), QStringList({"// abab", "// x", "// abab"}));
    EXPECT_EQ(doc.GetSheet(1)->lines().value(0), "// abab");
}

// Yes, No, then Yes to All replaces the rest without asking; the one
// declined stays.
TEST_F(FindTest, AskingWithYesToAll) {
    startWith("[~]\nactiveSheet=0\n\n[One]\n// ab 1\n// ab 2\n// ab 3\n// ab 4\n");
    findText = "ab";
    replaceText = "cd";
    ask = true;
    answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::YesToAll};
    window->action("acReplaceText")->trigger();
    EXPECT_EQ(messages.size(), 4);
    EXPECT_EQ(messages.value(0), "Replace found text?\n\n\"ab\" -> \"cd\"");
    EXPECT_EQ(messages.value(3), "No other occurrence of \"ab\" found.");
    QStringList inputs;
    for (const QString& line : editor().lines())
        inputs.append(line.section('\t', 0, 0));
    EXPECT_EQ(inputs.mid(0, 4), QStringList({"// cd 1", "// ab 2", "// cd 3", "// cd 4"}));
}

// Only the letter case changes: every occurrence is confirmed, without Yes
// to All, even with asking off; F3 after a replace asks too.
TEST_F(FindTest, ACaseOnlyReplacementAsksEachTime) {
    startWith("[~]\nactiveSheet=0\n\n[One]\nrent = 1\nrent * 2\n");
    findText = "rent";
    replaceText = "Rent";
    answers = {QMessageBox::Yes, QMessageBox::Cancel};
    window->action("acReplaceText")->trigger();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(editor().lineText(0).startsWith("Rent = 1"));
    EXPECT_TRUE(editor().lineText(1).startsWith("rent * 2"));

    window->FindDialog()->cbFind->setEditText("* 2");
    window->FindDialog()->cbReplace->setEditText("* 3");
    window->FindDialog()->cbAsk->setChecked(false);
    messages.clear();
    answers = {QMessageBox::Yes};
    QTest::keyClick(&editor(), Qt::Key_F3);
    EXPECT_TRUE(window->FindDialog()->cbAsk->isChecked());
    EXPECT_EQ(messages.value(0), "Replace found text?\n\n\"* 2\" -> \"* 3\"");
    EXPECT_TRUE(editor().lineText(1).startsWith("rent * 3"));
}

} // namespace
