// The calculator toolbar in the real window: showing and docking it, its
// layout, clicking its keys, its menu, and toolbars of the user's own.
#include "core/settings/app_options.h"
#include "core/settings/toolbar_file.h"
#include "panels/library_panel.h"
#include "panels/toolbar_panel.h"
#include "support_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSplitter>
#include <QTest>

namespace {

// Creates the parent folders first, since the toolbar or snippet folder may not exist yet. The
// ASSERT inside this void helper ends only the helper, not the calling test.
void writeTestFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray readTestFile(const QString& path) {
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing file fails a content check
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts the window with optional settings and replaces its dialogs with stubs. The stubs record
// what was asked in the fields at the bottom and answer from them, so each test sets its answers
// before the action that asks.
class ToolbarTest : public WindowTest {
protected:
    TfrmVexal& start(const QStringList& lines, const QStringList& settings = {}) {
        // Options are loaded before the window starts, so settings such as btnsPnlShow take effect
        // at start. A test may call start again to restart with other settings.
        loadOptions(settings);
        startWithLines(lines);
        // Both the message stub and the cautious-question stub append the shown text to messages
        // and return answer.
        window->dialogs().message = [this](QMessageBox::Icon, const QString&, const QString& text,
                                           QMessageBox::StandardButtons) {
            messages.append(text);
            return answer;
        };
        window->dialogs().cautiousQuestion = [this](const QString&, const QString& text,
                                                    QMessageBox::StandardButtons) {
            messages.append(text);
            return answer;
        };
        // Records the proposed name and the offered names. It reports ok only when saveAs is not
        // empty, so an empty saveAs acts as Cancel.
        window->dialogs().inputItem = [this](const QString&, const QString&, const QString& value,
                                             const QStringList& items, bool& ok) {
            proposed = value;
            offered = items;
            ok = !saveAs.isEmpty();
            return saveAs;
        };
        EXPECT_TRUE(waitUntilIdle());
        return *window;
    }
    ToolbarPanel& toolbar() { return *part<ToolbarPanel>("pButtons"); }
    void show() {
        // Triggers acButtons only when the panel is hidden, so calling show on a shown panel
        // leaves it as it is.
        if (!toolbar().isVisible()) window->action("acButtons")->trigger();
        ASSERT_TRUE(toolbar().isVisible());
    }
    static void writeToolbar(const QString& name, const QString& text) {
        writeTestFile(ToolbarPath(name), text.toUtf8());
    }
    // Clicks a key as the user does and waits for its command to be done.
    void click(const QString& caption) {
        TCalcLabel* key = toolbar().key(caption);
        // A key is found by its caption; a missing key fails with the caption printed.
        ASSERT_NE(key, nullptr) << caption.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
        // A click's command waits on tmrDelayedAny. Waiting until that timer stops, and then for
        // idle, ensures the typed text and its recalculation are done before the next check.
        ASSERT_TRUE(waitFor([this] { return !part<QTimer>("tmrDelayedAny")->isActive(); }));
        ASSERT_TRUE(waitUntilIdle());
    }
    void clickAll(const QStringList& captions) {
        for (const QString& caption : captions)
            click(caption);
    }
    // A line is its input, a tab, then "=" and the result. For example, "12*3\t= 36.00" gives the
    // input "12*3".
    QString input(int line) { return editor().lineText(line).section(u'\t', 0, 0); }
    QString result(int line) {
        // Takes everything after the first "=" in the part after the tab and trims it, so the
        // example above gives "36.00".
        return editor().lineText(line).section(u'\t', 1).section(u'=', 1).trimmed();
    }
    // The caret at the end of the last line's input, before its result.
    void caretToEnd() {
        caretToEndOfLine(editor().lineCount() - 1);
        ASSERT_TRUE(waitUntilIdle());
    }
    // The captions of the toolbar menu's items above its separator, the
    // default one in brackets.
    QStringList toolbarMenu() {
        // aboutToShow lets the menu rebuild its list of toolbars and its default item before they
        // are read.
        emit part<QMenu>("pumButtons")->aboutToShow();
        QStringList captions;
        for (QAction* item : part<QMenu>("pumButtons")->actions()) {
            // Items below miToolbarSeparator are commands rather than toolbars, so the listing
            // stops there.
            if (item == part<QAction>("miToolbarSeparator")) break;
            const bool isDefault = part<QMenu>("pumButtons")->defaultAction() == item;
            captions.append(isDefault ? u'[' + item->text() + u']' : item->text());
        }
        return captions;
    }
    // Returns null when no item has that caption.
    QAction* menuItem(const QString& caption) {
        emit part<QMenu>("pumButtons")->aboutToShow();
        for (QAction* item : part<QMenu>("pumButtons")->actions())
            if (item->text() == caption) return item;
        return nullptr;
    }

    // Every text shown by the stubbed dialogs, in order.
    QStringList messages;
    // Returned by both message stubs; a test changes it before an action whose question must be
    // refused.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // saveAs is the name the input stub returns, and proposed receives the name the window
    // suggested.
    QString saveAs, proposed;
    QStringList offered;
};

TEST_F(ToolbarTest, CommandIconAndCloseKeyShowAndHideIt) {
    start({""});
    EXPECT_FALSE(toolbar().isVisible());
    // F8 shows the panel, and Alt+B hides it again.
    QTest::keyClick(&editor(), Qt::Key_F8);
    ASSERT_TRUE(toolbar().isVisible());
    EXPECT_EQ(toolbar().title()->text(), " Standard");
    EXPECT_NE(toolbar().key("7"), nullptr);
    // The close key lies within the panel's width.
    EXPECT_GT(toolbar().width(), toolbar().closeKey()->geometry().right());
    QTest::keyClick(&editor(), Qt::Key_B, Qt::AltModifier);
    EXPECT_FALSE(toolbar().isVisible());
    // Clicking the toolbar status label with no event shows the panel again.
    part<ClickLabel>("lbToolbarStatus")->onClick(nullptr);
    EXPECT_TRUE(toolbar().isVisible());
    QTest::mouseClick(toolbar().closeKey(), Qt::LeftButton);
    EXPECT_FALSE(toolbar().isVisible());
    // The outer edge hides it too: the last pixel column on the right.
    show();
    // A click in the last pixel column, at x width - 1, hides the panel.
    QTest::mouseClick(&toolbar(), Qt::LeftButton, {}, QPoint(toolbar().width() - 1, 400));
    EXPECT_FALSE(toolbar().isVisible());
    // Docked left, a click at the document's left edge shows and hides it,
    // and its own first two pixel columns hide it.
    part<QAction>("miToolbarPosLeft")->trigger();
    QWidget* page = part("pDocument");
    // Docked left, a click at x 1 of the hidden document shows the panel, and a click at x 2 while
    // it is shown hides it.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(1, 300));
    ASSERT_TRUE(toolbar().isVisible());
    // Docked left, the panel's global left edge lies left of the document's.
    EXPECT_LT(toolbar().mapToGlobal(QPoint()).x(), page->mapToGlobal(QPoint()).x());
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(2, 300));
    EXPECT_FALSE(toolbar().isVisible());
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(1, 300));
    ASSERT_TRUE(toolbar().isVisible());
    QTest::mouseClick(&toolbar(), Qt::LeftButton, {}, QPoint(1, 400));
    EXPECT_FALSE(toolbar().isVisible());
    // Docked right, the document's left edge leaves it alone.
    part<QAction>("miToolbarPosRight")->trigger();
    // Docked right, the same click at x 1 no longer shows the panel.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(1, 300));
    EXPECT_FALSE(toolbar().isVisible());
}

// Docked right, the toolbar and the library panel take turns at the edge;
// docked left, both show.
TEST_F(ToolbarTest, RightEdgeIsSharedWithTheLibraryPanelNever) {
    start({""});
    show();
    // Showing the library panel hides the right-docked toolbar, and showing the toolbar hides the
    // library panel.
    window->acSuggestExecute(true);
    EXPECT_TRUE(part("pSuggest")->isVisible());
    EXPECT_FALSE(toolbar().isVisible());
    show();
    EXPECT_FALSE(part("pSuggest")->isVisible());
    part<QAction>("miToolbarPosLeft")->trigger();
    EXPECT_FALSE(toolbar().dockedRight());
    // The test polls until the panel sits left of splSuggest, since the move need not be done at
    // once.
    EXPECT_TRUE(waitFor([this] { return toolbar().x() < part("splSuggest")->x(); }));
    // Docked left, the first key is inset by sidePadding; docked right, it sits at x 0.
    EXPECT_EQ(toolbar().keys().front()->x(), ToolbarPanel::sidePadding);
    window->acSuggestExecute(true);
    EXPECT_TRUE(part("pSuggest")->isVisible());
    EXPECT_TRUE(toolbar().isVisible());
    part<QAction>("miToolbarPosRight")->trigger();
    EXPECT_FALSE(part("pSuggest")->isVisible());
    EXPECT_EQ(toolbar().keys().front()->x(), 0);
}

TEST_F(ToolbarTest, SettingsComeBackAtTheNextStart) {
    // Position 3 starts docked left; moving it right is stored as 4 when the window closes.
    start({""}, {"[misc]", "btnsPnlShow=1", "btnsPnlCfg=__prog", "btnsPnlPos=3"});
    ASSERT_TRUE(toolbar().isVisible());
    EXPECT_FALSE(toolbar().dockedRight());
    EXPECT_EQ(toolbar().title()->text(), " Programming");
    part<QAction>("miToolbarPosRight")->trigger();
    // Closing writes the window's state back into AppOptions, which is checked afterwards.
    closeWindow();
    EXPECT_TRUE(AppOptions.ButtonsPnlShow);
    EXPECT_EQ(AppOptions.ButtonsPnlPos, 4);
    EXPECT_EQ(AppOptions.ButtonsPnlCfg, "__prog");
}

// With the library panel shown at start, the toolbar on the right waits.
TEST_F(ToolbarTest, LibraryPanelAtStartKeepsTheRightToolbarHidden) {
    // With both panels saved as visible, the library panel keeps the right edge and the toolbar
    // stays hidden.
    start({""}, {"[misc]", "btnsPnlShow=1", "suggestPnlShow=1"});
    EXPECT_TRUE(part("pSuggest")->isVisible());
    EXPECT_FALSE(toolbar().isVisible());
}

TEST_F(ToolbarTest, TwelveTimesThreeGivesThirtySix) {
    start({""});
    show();
    // The "×" key types "*", so these four keys give "12*3".
    clickAll({"1", "2", "×", "3"});
    EXPECT_EQ(input(0), "12*3");
    click("=");
    EXPECT_EQ(result(0), "36.00");
    // "=" calculates the line and moves the caret to a new line.
    EXPECT_EQ(editor().caretLine(), 1);
    // The "=" key's font is 1.3 times the digit font, rounded: 10 pt gives 13 pt.
    EXPECT_EQ(toolbar().key("=")->font().pointSize(),
              std::lround(toolbar().key("7")->font().pointSize() * 1.3));
}

TEST_F(ToolbarTest, ProgrammingConverts255ToHex) {
    start({""}, {"[misc]", "btnsPnlCfg=__prog"});
    show();
    // The →hex key types intToHex() with the caret inside, so the digits that follow fill in the
    // argument.
    click("→hex");
    EXPECT_EQ(input(0), "intToHex()");
    clickAll({"2", "5", "5"});
    EXPECT_EQ(input(0), "intToHex(255)");
    // Moves the caret past the closing bracket before "=".
    caretToEnd();
    click("=");
    EXPECT_EQ(result(0), "0xFF");
}

// "=" finishes the line as written, wherever a function key left the
// caret, and closes what the keys left open; a function key or "( )" after a
// number takes the number as its argument.
TEST_F(ToolbarTest, EqualsFinishesTheLineAsWritten) {
    start({""}, {"[misc]", "btnsPnlCfg=__scient"});
    show();
    struct Keys {
        QStringList keys;
        const char* input;
        const char* result;
    };
    // A function key after a number wraps it, so "1","6","√" also gives sqrt(16). With n! first,
    // "+1" stays inside the brackets: factorial(4+1) is 120. After "3", n! closes at once, so "×2"
    // goes outside: factorial(3)*2 is 12.
    const Keys cases[] = {
        {{"√", "1", "6", "="}, "sqrt(16)", "4.00"},
        {{"1", "6", "√", "="}, "sqrt(16)", "4.00"},
        {{"8", "ʸ√", "3", "="}, "8^(1/3)", "2.00"},
        {{"round", "2", ".", "5", "="}, "round(2.5)", "3.00"},
        {{"n!", "4", "+", "1", "="}, "factorial(4+1)", "120.00"},
        {{"3", "n!", "×", "2", "="}, "factorial(3)*2", "12.00"},
    };
    for (const Keys& c : cases) {
        // Each case starts from one empty line. After "=", there are two lines with the caret on
        // the second.
        editor().setText("");
        clickAll(c.keys);
        EXPECT_EQ(input(0), c.input) << c.keys.join(' ').toStdString();
        EXPECT_EQ(result(0), c.result) << c.keys.join(' ').toStdString();
        EXPECT_EQ(editor().lineCount(), 2);
        EXPECT_EQ(editor().caretLine(), 1);
    }
    // The "( )" key belongs to the Standard board, so the window is restarted with it.
    start({""}, {"[misc]", "btnsPnlCfg=__default"});
    show();
    // "( )" after 2.5 wraps it as (2.5), and times 2 gives 5.
    clickAll({"2", ".", "5", "( )", "×", "2", "="});
    EXPECT_EQ(input(0), "(2.5)*2");
    EXPECT_EQ(result(0), "5.00");
    // After "=" an operator goes on from the result, as on a calculator; a
    // number starts anew.
    clickAll({"×", "4", "="});
    // "×" starts the next line from the previous result, 5, giving 5*4 = 20.
    EXPECT_EQ(input(1), "5*4");
    EXPECT_EQ(result(1), "20.00");
    clickAll({"7", "+", "1", "="});
    EXPECT_EQ(input(2), "7+1");
}

// Keys clicked faster than they are carried out are all carried out, in
// order, and no result text gets into a line's input.
TEST_F(ToolbarTest, QuickClicksLoseNoKey) {
    // For each board, its keys are clicked back to back without waiting, so several clicks queue
    // behind the delay timer.
    const std::pair<const char*, QStringList> boards[] = {
        {"__prog", {"1", "2", "and", "1", "0", "="}},
        {"__exchng", {"1", "0", "0", "USD", "in", "EUR", "="}},
    };
    // The "and" key types " band " and the exchange keys add spaces, as these expected inputs
    // show.
    const char* inputs[] = {"12 band 10", "100 USD in EUR"};
    for (int i = 0; i < 2; ++i) {
        start({""}, {"[misc]", QString("btnsPnlCfg=") + boards[i].first});
        show();
        for (const QString& caption : boards[i].second) {
            TCalcLabel* key = toolbar().key(caption);
            ASSERT_NE(key, nullptr) << caption.toStdString();
            QTest::mouseClick(key, Qt::LeftButton);
        }
        // Waits only after the last click, for the delay timer and then for idle.
        ASSERT_TRUE(waitFor([this] { return !part<QTimer>("tmrDelayedAny")->isActive(); }));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(input(0), inputs[i]);
        EXPECT_FALSE(result(0).startsWith('!')) << result(0).toStdString();
        // "=" must leave exactly one new, empty line.
        EXPECT_EQ(editor().lineCount(), 2);
        EXPECT_EQ(input(1), "");
    }
}

// C empties the line, CE takes the last entry back; emptying the whole sheet
// is asked first and undone with Undo.
TEST_F(ToolbarTest, ClearKeysClearTheLineTheEntryOrTheAskedSheet) {
    // The caret starts on the empty second line, with "1 + 1" above it.
    start({"1 + 1", ""});
    show();
    caretToEnd();
    clickAll({"1", "2", "+", "3", "4"});
    // CE takes back the last entry, "34", leaving "12+".
    click("CE");
    EXPECT_EQ(input(1), "12+");
    // C empties only the current line; the first line keeps its input.
    click("C");
    EXPECT_EQ(input(1), "");
    EXPECT_TRUE(input(0).startsWith("1 + 1"));

    // A user toolbar named Keys has one key, "all", bound to {clear}. forceRebuild comes before
    // BuildToolbar, as everywhere in this file that rebuilds from a changed option.
    writeToolbar("Keys", "[all]\nall = {clear}\n");
    AppOptions.ButtonsPnlCfg = "Keys";
    toolbar().forceRebuild();
    toolbar().BuildToolbar();
    // Answering No leaves the sheet untouched.
    answer = QMessageBox::No;
    click("all");
    EXPECT_EQ(messages.last(), "Do you want to clear the whole sheet? Undo brings it back.");
    EXPECT_TRUE(input(0).startsWith("1 + 1"));
    answer = QMessageBox::Yes;
    click("all");
    EXPECT_EQ(editor().text(), "");
    // Undo brings back the cleared sheet.
    window->action("acUndo")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(input(0).startsWith("1 + 1")) << editor().text().toStdString();
}

// The layout rows of the file, in units of the font height H.
TEST_F(ToolbarTest, BlankKeyLengthensAndLeadingBlankShifts) {
    start({""});
    // Row 1 holds 7, 8, 9 and +. Row 2 holds 4, 5 and 6, followed by a blank "[ ]" under "+". Row
    // 3 has a leading space before "[4]".
    writeToolbar("Keys", "[7] [8] [9] [+]\n[4] [5] [6] [ ]\n [4]\n");
    AppOptions.ButtonsPnlCfg = "Keys";
    show();
    // The metrics are computed from the pixel size of the 7 key's font.
    const TToolbarMetrics m(QFontInfo(toolbar().key("7")->font()).pixelSize());
    // The blank "[ ]" under "+" makes "+" taller by 2 * H than a plain key such as "9".
    EXPECT_EQ(toolbar().key("+")->height(), m.R + 2 * m.H);
    EXPECT_EQ(toolbar().key("9")->height(), m.R);
    // The blank makes no key of its own: 4 keys in the first row, 3 in the second and 1 in the
    // third give 8.
    ASSERT_EQ(toolbar().keys().size(), 8u);
    // The leading space shifts the third row's "[4]" right of the 7 key's column by S.
    EXPECT_EQ(toolbar().keys().back()->x(), toolbar().key("7")->x() + m.S);
    EXPECT_EQ(toolbar().title()->text(), " Keys");
}

// A function key is small and leaves the caret inside its parentheses; an
// operator waits for its operand without calculating.
TEST_F(ToolbarTest, FunctionKeysAndOperators) {
    start({""});
    // "sqrt" is defined as sqrt() and "str" as hex(''); "+" and "9" type their captions.
    writeToolbar("Keys", "[sqrt] [+] [9] [str]\nsqrt = sqrt()\nstr=hex('')\n");
    AppOptions.ButtonsPnlCfg = "Keys";
    show();
    EXPECT_TRUE(toolbar().key("sqrt")->small);
    EXPECT_LT(toolbar().key("sqrt")->font().pointSize(), toolbar().key("9")->font().pointSize());
    EXPECT_FALSE(toolbar().key("+")->small);
    click("sqrt");
    EXPECT_EQ(input(0), "sqrt()");
    // Column 5 lies between the brackets of "sqrt()".
    EXPECT_EQ(editor().caretColumn(), 5);
    click("9");
    caretToEnd();
    // Once the caret moves to the end, the line is recalculated: sqrt(9) is 3.
    EXPECT_EQ(result(0), "3.00");
    click("+");
    EXPECT_EQ(input(0), "sqrt(9)+");
    // An operator key types "+" without scheduling a recalculation.
    EXPECT_FALSE(window->Recalc().isPending());
    click("str");
    EXPECT_EQ(input(0), "sqrt(9)+hex('')");
    // Column 13 lies between the quotes: "sqrt(9)+hex('" is 13 characters long.
    EXPECT_EQ(editor().caretColumn(), 13);
}

TEST_F(ToolbarTest, SpecialCommands) {
    start({"1+1", "2+2"});
    // Each key is bound to a braced command, and "new" chains two of them, {clear} and then
    // {crlf}.
    writeToolbar("Keys", "[new] [clr] [row] [bs] [del] [if] [copy] [paste]\n"
                         "new={clear}{crlf}\nclr = {clear}\nrow={clear-row}\n"
                         "bs={bkspc}\ndel={del}\nif={crlf-ifne}\n"
                         "copy={copy}\npaste = {paste}\n");
    AppOptions.ButtonsPnlCfg = "Keys";
    show();
    click("new");
    // {clear} followed by {crlf} leaves a single line break.
    EXPECT_EQ(editor().text(), "\n");
    click("clr");
    EXPECT_EQ(editor().text(), "");
    editor().setText("12\n34");
    caretToEnd();
    click("bs");
    // At the end of "34", {bkspc} leaves "3".
    EXPECT_EQ(input(1), "3");
    editor().moveCursor(QTextCursor::StartOfBlock);
    // At the start of "3", {del} removes it.
    click("del");
    EXPECT_EQ(input(1), "");
    click("if");
    // On the now empty line, {crlf-ifne} adds no line, so there are still two.
    EXPECT_EQ(editor().lineCount(), 2);
    editor().moveCursor(QTextCursor::Start);
    // {clear-row} empties the first line, "12", but keeps the line itself.
    click("row");
    EXPECT_EQ(input(0), "");
    EXPECT_EQ(editor().lineCount(), 2);
    editor().setText("5*5");
    caretToEnd();
    click("copy");
    // {copy} puts the result of 5*5 on the clipboard, not the input.
    EXPECT_EQ(QApplication::clipboard()->text(), "25");
    click("paste");
    // {paste} inserts at the caret, which is at the end of the input, giving 5*525.
    EXPECT_EQ(input(0), "5*525");
}

// Definitions with blanks around "=", and a key naming a snippet document.
TEST_F(ToolbarTest, DefinitionsAndDocumentKeys) {
    start({""});
    // A snippet document with one line, "price = 40", is placed in the snippets folder.
    writeTestFile(AppOptions.FolderSnippets + "toolbar-test.vxlx",
                  "[~]\nactiveSheet=0\n\n[Sheet 1]\nprice = 40\n");
    // "7 = 7" has blanks around "=", {toolbar-test} names the snippet, and {missing} names no
    // document.
    writeToolbar("Keys", "[7] [doc] [none]\n7 = 7\ndoc={toolbar-test}\nnone={missing}\n");
    AppOptions.ButtonsPnlCfg = "Keys";
    show();
    // The blanks around "=" are dropped, so the stored command is just "7".
    EXPECT_EQ(toolbar().key("7")->command, "7");
    click("7");
    EXPECT_EQ(input(0), "7");
    click("doc");
    // The snippet's line goes onto a new line and is calculated.
    EXPECT_EQ(input(1), "price = 40");
    EXPECT_EQ(result(1), "40.00");
    const QString before = editor().text();
    click("none");
    // A key naming a missing document changes nothing.
    EXPECT_EQ(editor().text(), before);
}

TEST_F(ToolbarTest, KeysFromTheHomePageGoToTheSheet) {
    start({"5"});
    show();
    window->action("acHomePage")->trigger();
    ASSERT_FALSE(window->SheetPageShown());
    // The click switches back to the sheet page and types the key there, taking the sheet from one
    // line to two.
    click("2");
    EXPECT_TRUE(window->SheetPageShown());
    EXPECT_EQ(editor().lineCount(), 2);
}

TEST_F(ToolbarTest, MenuListsTheToolbarsWithTheCurrentOne) {
    start({""});
    show();
    // The shipped toolbars are listed by their display names, with the current one in brackets.
    EXPECT_EQ(toolbarMenu(),
              QStringList({"[Standard]", "Exchange rates", "Programming", "Scientific"}));
    menuItem("Scientific")->trigger();
    // Choosing Scientific stores the internal name "__scient" and shows the display name as the
    // title.
    EXPECT_EQ(AppOptions.ButtonsPnlCfg, "__scient");
    EXPECT_EQ(toolbar().title()->text(), " Scientific");
    EXPECT_EQ(toolbarMenu().at(3), "[Scientific]");
}

TEST_F(ToolbarTest, DeletedCurrentToolbarFallsBackToStandard) {
    start({""}, {"[misc]", "btnsPnlCfg=Gone"});
    show();
    // An unknown stored name shows Standard, yet no item is marked current.
    EXPECT_EQ(toolbar().title()->text(), " Standard");
    EXPECT_FALSE(toolbarMenu().join(u' ').contains(u'['));
}

TEST_F(ToolbarTest, PredefinedToolbarsCannotBeDeleted) {
    start({""}, {"[misc]", "btnsPnlCfg=__prog"});
    show();
    part<QAction>("miDeleteToolbar")->trigger();
    // A shipped toolbar is refused with this message, and its file stays.
    EXPECT_EQ(messages, QStringList({"This system defined panel cannot be deleted"}));
    EXPECT_TRUE(QFile::exists(ToolbarPath("Programming")));
    // An empty name, which stands for Standard, is refused too: a second message appears and the
    // file stays.
    AppOptions.ButtonsPnlCfg.clear();
    part<QAction>("miDeleteToolbar")->trigger();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(QFile::exists(ToolbarPath("")));
}

// Edit a toolbar as a sheet, save it under a name of one's own, pick it,
// and delete it again.
TEST_F(ToolbarTest, OwnToolbarIsSavedChosenAndDeleted) {
    start({"1"});
    show();
    // Opens the current toolbar's layout as a plain-text sheet named after it.
    part<QAction>("miEditToolbar")->trigger();
    const TVSheet* sheet = window->Document().GetSheet(window->Document().ActiveSheetIndex());
    ASSERT_TRUE(sheet && sheet->PlainText);
    EXPECT_EQ(window->Document().sheetName(window->Document().ActiveSheetIndex()), "Standard");
    EXPECT_TRUE(editor().text().startsWith("[ C ]"));
    editor().setText("[ 1 ] [ 2 ]\n[ ten ]\nten = 10\n");
    saveAs = "Mine";
    // Saving that sheet asks whether to save it as a toolbar. The input stub then answers "Mine".
    window->action("acSave")->trigger();
    EXPECT_EQ(messages, QStringList({"Do you want to save the current sheet as a toolbar?"}));
    // The suggested name is the current toolbar's name plus " (2)"; the existing names are offered
    // as choices.
    EXPECT_EQ(proposed, "Standard (2)");
    EXPECT_TRUE(offered.contains("Scientific"));
    EXPECT_TRUE(readTestFile(ToolbarPath("Mine")).startsWith("\xEF\xBB\xBF[ 1 ] [ 2 ]"));
    // After saving, the edit sheet is gone and the document has one sheet again.
    EXPECT_EQ(window->Document().SheetsCount(), 1);
    EXPECT_TRUE(toolbarMenu().contains("Mine"));

    menuItem("Mine")->trigger();
    EXPECT_EQ(toolbar().title()->text(), " Mine");
    ASSERT_EQ(toolbar().keys().size(), 3u);
    caretToEnd();
    click("ten");
    // "ten" inserts 10 after the "1", giving "110".
    EXPECT_EQ(input(0), "110");

    // Answering No to the delete question keeps the file.
    answer = QMessageBox::No;
    part<QAction>("miDeleteToolbar")->trigger();
    EXPECT_TRUE(QFile::exists(ToolbarPath("Mine")));
    answer = QMessageBox::Yes;
    part<QAction>("miDeleteToolbar")->trigger();
    EXPECT_EQ(messages.last(), "Do you really want to delete the toolbar \"Mine\"?");
    EXPECT_FALSE(QFile::exists(ToolbarPath("Mine")));
    // Deleting the current toolbar clears the option and falls back to Standard.
    EXPECT_EQ(AppOptions.ButtonsPnlCfg, "");
    EXPECT_EQ(toolbar().title()->text(), " Standard");
}

// Saving the current toolbar again builds it anew.
TEST_F(ToolbarTest, SavingTheCurrentToolbarRebuildsIt) {
    start({""});
    writeToolbar("Mine", "[1]\n");
    AppOptions.ButtonsPnlCfg = "Mine";
    show();
    part<QAction>("miEditToolbar")->trigger();
    editor().setText("[1] [2]\n");
    saveAs = "Mine";
    window->action("acSave")->trigger();
    // When the toolbar being edited is the user's own, its own name is suggested.
    EXPECT_EQ(proposed, "Mine");
    // Saving under the current name rebuilds the panel, which now has 2 keys.
    EXPECT_EQ(toolbar().keys().size(), 2u);
    // Cancel keeps the sheet; No saves the document as usual.
    part<QAction>("miEditToolbar")->trigger();
    answer = QMessageBox::Cancel;
    // The sheet count is recorded so that a canceled save can be shown to keep it.
    const int sheets = window->Document().SheetsCount();
    window->action("acSave")->trigger();
    EXPECT_EQ(window->Document().SheetsCount(), sheets);
}

TEST_F(ToolbarTest, AppearanceChangesTheKeyColours) {
    start({""});
    show();
    const TColor normal = toolbar().key("7")->BgColor;
    AppOptions.ButtonsPnlClr = 0;
    for (QAction* item : part<QMenu>("miButtonsAppearance")->actions())
        if (item->data().toInt() == -1) item->trigger();
    // The key colour becomes AdjustToolbarColor of the former colour with -1, and it differs from
    // that former colour.
    EXPECT_EQ(toolbar().key("7")->BgColor, AdjustToolbarColor(normal, -1));
    EXPECT_NE(toolbar().key("7")->BgColor, normal);
}

// Every key of every shipped toolbar types text that calculates: clicked in
// a fresh sheet between the operands it needs (the first of a few contexts
// that suits it), no line shows an error. The window's pauses are cut to
// nothing, since the test calculates each try itself.
class ShippedToolbarTest : public ToolbarTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedToolbarTest, EveryKeyCalculates) {
    start({""});
    show();
    window->Recalc().setDelay(0);
    part<QTimer>("tmrSelection")->setInterval(0);
    part<QTimer>("tmrDelayedChange")->setInterval(0);
    // Each pair is text before the caret and text typed after the key. For example, "3" and "2"
    // around an operator key give 3+2.
    const std::pair<const char*, const char*> contexts[] = {
        {"", ""},    {"3", ""},         {"3", "2"}, {"", "2"},         {"", "2)"}, {"(3", ""},
        {"3", "2)"}, {"round(3", "2)"}, {"0x", ""}, {"3 USD", " EUR"}, {"", "11"},
    };
    const char* name = GetParam();
    AppOptions.ButtonsPnlCfg = name;
    toolbar().forceRebuild();
    toolbar().BuildToolbar();
    // Each shipped toolbar must have more than 12 keys.
    ASSERT_GT(toolbar().keys().size(), 12u) << name;
    for (TCalcLabel* key : toolbar().keys()) {
        QStringList tried;
        bool calculates = false;
        for (const auto& [before, after] : contexts) {
            editor().setText(QString::fromUtf8(before));
            caretToEnd();
            // Calls ToolbarButtonClick directly, with the key's command or its caption when there
            // is no command, instead of clicking the key.
            window->ToolbarButtonClick(key->command.isEmpty() ? key->text() : key->command);
            // The text after the key is typed as key presses at the caret.
            QTest::keyClicks(&editor(), QString::fromUtf8(after));
            window->action("acRecalc")->trigger();
            ASSERT_TRUE(waitUntilIdle());
            // The first context whose text has no "!ERR" passes the key. Every try is kept so a
            // failure can print them all.
            calculates = !editor().text().contains(QStringLiteral("!ERR"));
            tried.append(editor().text());
            if (calculates) break;
        }
        EXPECT_TRUE(calculates) << name << " key " << key->text().toStdString() << ":\n"
                                << tried.join(QStringLiteral("\n")).toStdString();
    }
}

// The test names drop the first two characters, so "__scient" becomes "scient".
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedToolbarTest,
                         ::testing::Values("__default", "__scient", "__prog", "__exchng"),
                         [](const auto& info) { return std::string(info.param + 2); });

} // namespace
