#include "core/money/exchange_rates.h"
#include "engine/work_budget.h"
#include "panels/status_bar_controller.h"
#include "support_window.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

// Faults a new user met in the window, each pinned by the way the user met it.
namespace {

using FaultsTest = WindowTest;

// The right click in the editor opens the window's own menu with every
// command, not the editor's stock one.
TEST_F(FaultsTest, RightClickInTheEditorOpensTheMainMenu) {
    startWithLines({"1 + 2"});
    QWidget* viewport = editor().viewport();
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "pumMain");
    EXPECT_TRUE(menu->actions().contains(window->action("acAddSheet")));
    menu->close();
}

// Ctrl with the keypad's "+" adds a sheet; no "+" is typed, also when the
// key reaches the editor (a platform's key map may not match the shortcut).
TEST_F(FaultsTest, CtrlKeypadPlusAddsASheet) {
    startWithLines({"1"});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier,
                    QStringLiteral("+"));
    QApplication::sendEvent(&editor(), &press);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(window->Document().SheetsCount(), 2);
    EXPECT_EQ(window->CurrentPage(), 1);
    window->ShowPage(0);
    EXPECT_FALSE(editor().lineText(0).contains('+')) << editor().lineText(0).toStdString();
}

// Undo puts the caret where the undone change was, and undoing back to the
// saved text takes the modified mark away; redoing the change brings it back.
TEST_F(FaultsTest, UndoReturnsToTheChangeAndToTheSavedState) {
    startWithLines({"1 + 1", "2 + 2", "3 + 3"});
    ASSERT_TRUE(waitUntilIdle());
    window->SetModified(false);
    // The caret ends the document, the edit is on the first line.
    editor().moveCursor(QTextCursor::End);
    QTextCursor cursor(editor().document()->findBlockByNumber(0));
    cursor.setPosition(cursor.position() + 5);
    editor().setTextCursor(cursor);
    QTest::keyClicks(&editor(), "0");
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(editor().lineText(0).startsWith("1 + 10\t")) << editor().lineText(0).toStdString();
    ASSERT_TRUE(window->Modified());
    editor().moveCursor(QTextCursor::End);

    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("1 + 1\t")) << editor().lineText(0).toStdString();
    EXPECT_EQ(editor().caretLine(), 0);
    EXPECT_EQ(editor().caretColumn(), 5);
    EXPECT_FALSE(window->Modified());
    EXPECT_FALSE(window->windowTitle().contains('*'));

    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("1 + 10\t"));
    EXPECT_EQ(editor().caretLine(), 0);
    EXPECT_EQ(editor().caretColumn(), 6);
    EXPECT_TRUE(window->Modified());
}

// A change that is not in the text (a sheet added) keeps the document
// modified when the text is undone back to the saved one.
TEST_F(FaultsTest, UndoingTheTextKeepsOtherChangesMarked) {
    startWithLines({"1"});
    ASSERT_TRUE(waitUntilIdle());
    window->SetModified(false);
    editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor(), "2");
    ASSERT_TRUE(waitUntilIdle());
    window->AddSheet("B");
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor().lineText(0).startsWith("1\t")) << editor().lineText(0).toStdString();
    EXPECT_TRUE(window->Modified());
}

// Stepping the reference date's year recalculates with that year's rates,
// whose loading shows in the status bar; the caret's place comes back.
TEST_F(FaultsTest, SteppingTheYearKeepsTheCaretPlaceShown) {
    setRatesOffline(true);
    startWindow(writeDocument("dated.vxlx", "[~]\nactiveSheet=0\nrefDate=2021-01-01\n\n"
                                            "[Sheet 1]\n10 EUR in USD\n2\n"));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(part<ClickLabel>("lbRefDateSelector")->isVisible());
    // The place leads; the note on the rates of the line follows it.
    const QString shown = caretStatusText(editor().textCursor());
    ASSERT_FALSE(shown.trimmed().isEmpty());
    ASSERT_TRUE(part<ClickLabel>("lbRowCol")->text().startsWith(shown));
    ClickLabel* label = part<ClickLabel>("lbRefDateSelector");
    QTest::mouseClick(label, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, label->height() / 2));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(part<ClickLabel>("lbRowCol")->text(),
              shown + "rates of 2026-09-29; none available for 2020-01-01 ")
        << part<ClickLabel>("lbRowCol")->text().toStdString();
    setRatesOffline(false);
}

// In a narrow window a long line leaves the other lines' results reachable:
// the horizontal scroll bar appears and scrolls them into sight.
TEST_F(FaultsTest, ANarrowWindowScrollsToTheResults) {
    startWithLines({"1 + 1", QString(120, 'x') + " = 5", "2 + 2"});
    window->resize(500, 500);
    ASSERT_TRUE(waitUntilIdle());
    QScrollBar* bar = editor().horizontalScrollBar();
    ASSERT_TRUE(waitFor([bar] { return bar->isVisible() && bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    const QTextBlock first = editor().document()->findBlockByNumber(0);
    const int tab = int(first.text().indexOf('\t'));
    ASSERT_GT(tab, 0) << first.text().toStdString();
    QTextCursor result(first);
    result.setPosition(first.position() + tab + 1);
    const QRect place = editor().cursorRect(result);
    EXPECT_GE(place.left(), 0);
    EXPECT_LT(place.left(), editor().viewport()->width());
}

} // namespace

namespace {

// A document of slow lines keeps the window alive: a key typed while it is
// calculated stops the calculation at once (without the stop, a hundred
// endless loops with a budget of an hour would outlast the test's time
// limit), the key stays in the text, and the next calculation follows.
TEST_F(FaultsTest, AKeyTypedDuringALongCalculationStopsItAndIsKept) {
    QStringList lines{"1 + 2"};
    for (int i = 0; i < 100; ++i)
        lines << "loop(1, 1)";
    AppOptions.CalcTimeLimit = 1;
    startWithLines(lines);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(editor().lineText(100), "loop(1, 1)\t= " + kCalculationStoppedText);

    AppOptions.CalcTimeLimit = 3600;
    caretToEndOfLine(0);
    bool typedWhileCalculating = false;
    QTimer::singleShot(300, window.get(), [&] {
        typedWhileCalculating = window->Recalc().loading();
        AppOptions.CalcTimeLimit = 1;
        QTest::keyClicks(&editor(), "0");
    });
    window->Recalc().runNow(true);
    EXPECT_TRUE(typedWhileCalculating);
    EXPECT_TRUE(editor().lineText(0).startsWith("1 + 20")) << editor().lineText(0).toStdString();
    ASSERT_TRUE(waitFor([this] { return editor().lineText(0).simplified() == "1 + 20 = 21.00"; }))
        << editor().lineText(0).toStdString();
    EXPECT_EQ(editor().lineText(100), "loop(1, 1)\t= " + kCalculationStoppedText);
}

} // namespace
