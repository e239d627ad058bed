#include "panels/find_bar.h"
#include "support_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A document of three sheets, the middle one hidden, with the caret at the
// start of the first.
const QString threeSheets = QStringLiteral("[~]\nactiveSheet=0\nsheet2.hidden=1\n\n"
                                           "[One]\nalpha = 1\nbeta = 2\n\n"
                                           "[Secret]\nsecret = 3\n\n"
                                           "[Three]\nalpha * 2\n");

// The bar is driven with the keys a user presses; the questions of
// replacing are answered in place of the user.
class FindTest : public WindowTest {
protected:
    void startWith(const QString& document) {
        startWindow(writeDocument("find.vxlx", document));
        window->dialogs().message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                           QMessageBox::StandardButtons) {
            messages.append(text);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        };
        editor().setSelection(0, 0);
    }

    FindBar& bar() { return *window->findChild<FindBar*>("pFindBar"); }
    QComboBox* field(const char* name) { return bar().findChild<QComboBox*>(name); }
    std::string note() { return bar().note().toStdString(); }
    QString selected() { return editor().textCursor().selectedText(); }

    // Types over the field's text, as a user does after clicking into it
    // and selecting it.
    void typeInto(const char* name, const QString& text) {
        field(name)->setFocus();
        field(name)->lineEdit()->selectAll();
        QTest::keyClicks(field(name), text);
    }
    void press(const char* name, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(field(name), Qt::Key(key), mods);
    }

    QStringList messages;
    QList<QMessageBox::StandardButton> answers;
};

// Enter and F3 go on from hit to hit through the sheets, into a hidden one
// and around; the shifted keys go back. The bar stays, with the focus in
// its field, and says where the search went; Esc closes it.
TEST_F(FindTest, TheBarGoesFromHitToHitAcrossSheetsAndKeepsTheFocus) {
    startWith(threeSheets);
    AppOptions.ShowHiddenPages = false;
    QTest::keyClick(&editor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar().isVisible());
    EXPECT_FALSE(field("cbReplace")->isVisible());
    EXPECT_FALSE(bar().cbAsk->isVisible());
    EXPECT_TRUE(field("cbFind")->hasFocus());

    typeInto("cbFind", "SECRET");
    press("cbFind", Qt::Key_Return);
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_TRUE(AppOptions.ShowHiddenPages);
    EXPECT_EQ(selected(), "secret");
    EXPECT_EQ(note(), "Continued in sheet \"Secret\"");
    EXPECT_EQ(field("cbFind")->itemText(0), "SECRET");

    typeInto("cbFind", "alpha");
    EXPECT_EQ(note(), "");
    press("cbFind", Qt::Key_Enter);
    EXPECT_EQ(window->CurrentPage(), 2);
    EXPECT_EQ(selected(), "alpha");
    press("cbFind", Qt::Key_F3);
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(editor().selStart(), 0);
    EXPECT_EQ(note(), "Search wrapped around to sheet \"One\"");

    press("cbFind", Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->CurrentPage(), 2);
    EXPECT_EQ(note(), "Search wrapped around to sheet \"Three\"");
    press("cbFind", Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(selected(), "alpha");
    EXPECT_EQ(note(), "Continued in sheet \"One\"");

    // Nothing of it was typed into a sheet, and the focus never left the bar.
    EXPECT_FALSE(window->Modified());
    EXPECT_TRUE(field("cbFind")->hasFocus());
    EXPECT_TRUE(messages.isEmpty());

    press("cbFind", Qt::Key_Escape);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_TRUE(editor().hasFocus());
    EXPECT_TRUE(window->isVisible());
}

// Within one sheet the note says the search went around the end or the
// top; a text found nowhere is said in the bar, not in a message box.
TEST_F(FindTest, TheNoteTellsOfWrappingAndOfNothingFound) {
    startWith("[~]\nactiveSheet=0\n\n[One]\nrent = 1\nrent * 2\n");
    caretToEndOfLine(1);
    window->action("acFindText")->trigger();
    typeInto("cbFind", "RENT");
    press("cbFind", Qt::Key_Return);
    EXPECT_EQ(editor().selStart(), 0);
    EXPECT_EQ(note(), "Reached the end, continued from the top");
    press("cbFind", Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor().selStart(), editor().lineStart(1));
    EXPECT_EQ(note(), "Reached the top, continued from the bottom");

    editor().setSelection(0, 0);
    typeInto("cbFind", "gamma");
    press("cbFind", Qt::Key_Return);
    EXPECT_EQ(note(), "\"gamma\" not found");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(bar().isVisible());
}

// F3 in the editor goes on with the bar's text and leaves the focus there;
// with no text yet it opens the bar.
TEST_F(FindTest, F3FromTheEditorGoesOnWithTheBarsText) {
    startWith(threeSheets);
    QTest::keyClick(&editor(), Qt::Key_F3);
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(field("cbFind")->hasFocus());
    typeInto("cbFind", "beta");
    press("cbFind", Qt::Key_Escape);
    QTest::keyClick(&editor(), Qt::Key_F3);
    EXPECT_EQ(selected(), "beta");
    EXPECT_TRUE(editor().hasFocus());
    EXPECT_TRUE(bar().isVisible());
}

TEST_F(FindTest, ReplaceAllWithoutAsking) {
    startWith(threeSheets);
    QTest::keyClick(&editor(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(field("cbReplace")->isVisible());
    typeInto("cbFind", "alpha");
    typeInto("cbReplace", "omega");
    bar().cbAsk->setChecked(false);
    QTest::mouseClick(bar().sbReplaceAll, Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle());
    window->StoreEditorToSheet();
    TVDocument& doc = window->Document();
    EXPECT_EQ(doc.GetSheet(0)->lines().value(0), "omega = 1");
    EXPECT_EQ(doc.GetSheet(2)->lines().value(0), "omega * 2");
    EXPECT_EQ(note(), "Replaced: 2");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(window->Modified());
}

// A replacement holding the text to find is replaced once, not again.
TEST_F(FindTest, AReplacementHoldingTheTextEndsAfterOnePass) {
    startWith("[~]\nactiveSheet=0\n\n[One]\n// ab\n// x\n// ab\n\n[Two]\n// ab\n");
    editor().setSelection(editor().lineStart(1), 0);
    window->action("acReplaceText")->trigger();
    typeInto("cbFind", "ab");
    typeInto("cbReplace", "abab");
    bar().cbAsk->setChecked(false);
    bar().sbReplaceAll->click();
    window->StoreEditorToSheet();
    TVDocument& doc = window->Document();
    EXPECT_EQ(doc.GetSheet(0)->lines().mid(0, 3), QStringList({"// abab", "// x", "// abab"}));
    EXPECT_EQ(doc.GetSheet(1)->lines().value(0), "// abab");
}

// Yes, No, then Yes to All replaces the rest without asking; the one
// declined stays.
TEST_F(FindTest, AskingWithYesToAll) {
    startWith("[~]\nactiveSheet=0\n\n[One]\n// ab 1\n// ab 2\n// ab 3\n// ab 4\n");
    window->action("acReplaceText")->trigger();
    typeInto("cbFind", "ab");
    typeInto("cbReplace", "cd");
    bar().cbAsk->setChecked(true);
    answers = {QMessageBox::Yes, QMessageBox::No, QMessageBox::YesToAll};
    bar().sbReplaceAll->click();
    EXPECT_EQ(messages, QStringList(3, "Replace found text?\n\n\"ab\" -> \"cd\""));
    EXPECT_EQ(inputs().mid(0, 4), QStringList({"// cd 1", "// ab 2", "// cd 3", "// cd 4"}));
    EXPECT_EQ(note(), "Replaced: 3");
    EXPECT_TRUE(AppOptions.AskForReplace);
}

// Only the letter case changes: every occurrence is confirmed, without Yes
// to All, even with asking off. Enter in the replacement replaces the hit
// found and goes on to the next, without asking.
TEST_F(FindTest, ACaseOnlyReplacementAsksEachTimeAndEnterReplacesOne) {
    startWith("[~]\nactiveSheet=0\n\n[One]\nrent = 1\nrent * 2\nrent * 3\n");
    window->action("acReplaceText")->trigger();
    typeInto("cbFind", "rent");
    typeInto("cbReplace", "Rent");
    bar().cbAsk->setChecked(false);
    answers = {QMessageBox::Yes, QMessageBox::Cancel};
    bar().sbReplaceAll->click();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(inputs().mid(0, 3), QStringList({"Rent = 1", "rent * 2", "rent * 3"}));

    messages.clear();
    typeInto("cbFind", "* ");
    typeInto("cbReplace", "/ ");
    press("cbReplace", Qt::Key_Return); // finds the first hit only
    EXPECT_EQ(editor().caretLine(), 1);
    press("cbReplace", Qt::Key_Return);
    EXPECT_EQ(inputs().mid(0, 3), QStringList({"Rent = 1", "rent / 2", "rent * 3"}));
    EXPECT_EQ(editor().caretLine(), 2);
    EXPECT_EQ(selected(), "* ");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(field("cbReplace")->hasFocus());
}

} // namespace
