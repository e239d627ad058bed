/*
 * Checks the main window's status bar in a running window: the caret's row and column, the
 * reference-date selector, the totals menu, where items sit after a resize, and how mixed units
 * and error lines are explained. StatusBarTest adds three helpers to WindowTest. One opens a
 * one-sheet document built from option lines and sheet lines. One clicks the left or right end of
 * the selector with modifier keys. One reads the document's reference date back as a QDate. Each
 * test waits until the window is idle before it reads a label by object name, so recalculation and
 * status updates have finished.
 */
#include "../core/qt_print.h"
#include "core/settings/result_format.h"
#include "engine/date_time.h"
#include "support_dialogs.h"
#include "support_window.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextBlock>

namespace {

class StatusBarTest : public WindowTest {
protected:
    TfrmVexal& startWithOptions(const QString& options, const QString& lines) {
        // Puts the options under the "[~]" header after activeSheet=0 and the lines under "[Sheet
        // 1]". For example, "refDate=2021-01-01" and "1" give a document whose only sheet holds
        // "1".
        return startWindow(writeDocument("status.vxlx", "[~]\nactiveSheet=0\n" + options +
                                                            "\n\n[Sheet 1]\n" + lines + "\n"));
    }
    void clickSelector(bool rightHalf, Qt::KeyboardModifiers mods) {
        ClickLabel* label = part<ClickLabel>("lbRefDateSelector");
        // Clicks 3 pixels in from an edge at half height, so the click lands on the "<" or ">" end
        // of the label. A label 80 wide is clicked at x 3 or x 77.
        const int x = rightHalf ? label->width() - 3 : 3;
        QTest::mouseClick(label, Qt::LeftButton, mods, QPoint(x, label->height() / 2));
    }
    // RefDate holds an encoded date; decodeDate turns it into a QDate so it can be compared.
    QDate refDate() { return decodeDate(window->Document().RefDate()); }
};

TEST_F(StatusBarTest, TheCaretPositionCountsFromOne) {
    startWithLines({"12345", "abc"});
    // Block 1 is the second line, "abc". Two characters past its start puts the caret after "ab",
    // shown as row 2, column 3, since both count from one.
    QTextCursor cursor(editor().document()->findBlockByNumber(1));
    cursor.setPosition(cursor.position() + 2);
    editor().setTextCursor(cursor);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(part<ClickLabel>("lbRowCol")->text(), " 2 : 3 ");
    // With a selection, the column after its end.
    cursor.setPosition(1);
    // The anchor stays in the first line, and the selection ends one character into the second
    // line, so the label shows row 2, column 2.
    cursor.setPosition(editor().document()->findBlockByNumber(1).position() + 1,
                       QTextCursor::KeepAnchor);
    editor().setTextCursor(cursor);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(part<ClickLabel>("lbRowCol")->text(), " 2 : 2 ");
}

// Shift or Ctrl on a half of the selector steps a year; a plain click asks.
TEST_F(StatusBarTest, TheReferenceDateSelectorStepsYearsAndAsks) {
    startWithOptions("refDate=2021-01-01", "1");
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(part<ClickLabel>("lbRefDateSelector")->isVisible());
    EXPECT_EQ(part<ClickLabel>("lbRefDateSelector")->text(), " < 2021 > ");
    // A freshly loaded document is unmodified; the year steps below are expected to set the flag.
    EXPECT_FALSE(window->Modified());
    // Shift on the right half adds a year, so 2021-01-01 becomes 2022-01-01.
    clickSelector(true, Qt::ShiftModifier);
    EXPECT_EQ(refDate(), QDate(2022, 1, 1));
    EXPECT_EQ(part<ClickLabel>("lbRefDateSelector")->text(), " < 2022 > ");
    EXPECT_TRUE(window->Modified()); // recalculated as an edit
    // Two Ctrl clicks on the left half go from 2022 to 2021 and then to 2020.
    clickSelector(false, Qt::ControlModifier);
    clickSelector(false, Qt::ControlModifier);
    EXPECT_EQ(refDate(), QDate(2020, 1, 1));

    // The answer is queued before the plain click so that the stubbed input dialog returns it.
    answerInputDialog("2021-03-15");
    clickSelector(true, Qt::NoModifier);
    EXPECT_EQ(lastDialogPrompt(), "Document reference date:");
    EXPECT_EQ(refDate(), QDate(2021, 3, 15));
    // The year alone was shown for 2021-01-01; 15 March is shown as a full date through
    // FormatDate.
    EXPECT_EQ(part<ClickLabel>("lbRefDateSelector")->text(),
              " < " + FormatDate(encodeDate(QDate(2021, 3, 15))) + " > ");
    // Emitting aboutToShow makes the menu refresh its captions, and the item then carries the date
    // in brackets.
    emit part<QMenu>("pumMain")->aboutToShow();
    EXPECT_TRUE(part<QAction>("miRefDate")->text().startsWith("Document reference date  ["));

    // An empty text removes the reference date and the selector.
    answerInputDialog("");
    // The menu item asks the same question. The empty answer sets RefDate to 0 and hides the
    // selector.
    part<QAction>("miRefDate")->trigger();
    EXPECT_EQ(window->Document().RefDate(), 0);
    EXPECT_FALSE(part<ClickLabel>("lbRefDateSelector")->isVisible());
    emit part<QMenu>("pumMain")->aboutToShow();
    EXPECT_EQ(part<QAction>("miRefDate")->text(), "Document reference date");
}

// A stored kind that is not in the menu ("sum") shows no name and checks
// no item; choosing one stores it in the document.
TEST_F(StatusBarTest, TheTotalsMenuChoosesTheKindOfTotal) {
    startWithOptions("showTotal=sum", "2\n4");
    ASSERT_TRUE(waitUntilIdle());
    // No kind name precedes the colon, so the text begins with " : ". The full text is printed if
    // the check fails.
    EXPECT_TRUE(part<ClickLabel>("lbTotal")->text().startsWith(" : "))
        << part<ClickLabel>("lbTotal")->text().toStdString();
    emit part<QMenu>("pumTotals")->aboutToShow();
    for (const QAction* item : part<QMenu>("pumTotals")->actions())
        EXPECT_FALSE(item->isChecked());
    findMenuItem(part<QMenu>("pumTotals"), "Count")->trigger();
    EXPECT_EQ(window->Document().ShowTotal(), tiCount);
    // Counting the two lines "2" and "4" gives 2, shown with two decimals.
    EXPECT_EQ(part<ClickLabel>("lbTotal")->text(), " Count: 2.00 ");
    EXPECT_TRUE(window->Modified());
    emit part<QMenu>("pumTotals")->aboutToShow();
    EXPECT_TRUE(findMenuItem(part<QMenu>("pumTotals"), "Count")->isChecked());
}

TEST_F(StatusBarTest, ItemsKeepTheirPlacesWhenTheWindowIsResized) {
    startWithOptions("refDate=2021-01-01", "1");
    window->resize(900, 500);
    ASSERT_TRUE(waitUntilIdle());
    const QWidget* bar = part("pStatus");
    // The right-hand items sit edge to edge, 2 pixels in from the bar's right side: next status,
    // then library status, toolbar status and the date selector to its left.
    EXPECT_EQ(part<ClickLabel>("lbNextStatus")->geometry().right(), bar->width() - 2);
    EXPECT_EQ(part<ClickLabel>("lbLibraryStatus")->geometry().right() + 1,
              part<ClickLabel>("lbNextStatus")->x());
    EXPECT_EQ(part<ClickLabel>("lbToolbarStatus")->geometry().right() + 1,
              part<ClickLabel>("lbLibraryStatus")->x());
    EXPECT_EQ(part<ClickLabel>("lbRefDateSelector")->geometry().right() + 1,
              part<ClickLabel>("lbToolbarStatus")->x());
    const QRect total = part<ClickLabel>("lbTotal")->geometry();
    // The total is centred and as tall as the bar. A bar 900 wide with a total 200 wide puts it at
    // x 350.
    EXPECT_EQ(total.x(), (bar->width() - total.width()) / 2);
    EXPECT_EQ(total.height(), bar->height());
}

// A total over lines in units that do not add up says so, with the reason
// in its hint; an error line explains itself in the status bar and in its
// result's tooltip, and a long note never runs into the total.
TEST_F(StatusBarTest, MixedUnitsAndErrorsAreExplained) {
    startWithOptions("showTotal=total", "5 km\n3 kg\n2 km");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(part<ClickLabel>("lbTotal")->text(), " Total: mixed units ");
    EXPECT_TRUE(
        part<ClickLabel>("lbTotal")->toolTip().contains("cannot be added up (Units mismatch)"))
        << part<ClickLabel>("lbTotal")->toolTip().toStdString();

    editor().setText("1 km\n2\nsqrt(16\nx + 1");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(part<ClickLabel>("lbTotal")->text(), " Total: ? ");
    EXPECT_EQ(part<ClickLabel>("lbTotal")->toolTip(), "Line 3 has an error");

    const struct {
        int line;
        const char* note;
    } cases[] = {{2, "A closing bracket \")\" is missing"}, {3, "\"x\" is not defined"}, {0, ""}};
    for (const auto& c : cases) {
        caretToEndOfLine(c.line);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(editor().errorNote(c.line), c.note);
        EXPECT_EQ(part<ClickLabel>("lbRowCol")->toolTip(), c.note);
        // The note follows the row and column in the label, with a trailing space.
        EXPECT_TRUE(part<ClickLabel>("lbRowCol")->text().endsWith(QString(c.note) + u' '))
            << part<ClickLabel>("lbRowCol")->text().toStdString();
    }

    // In a narrow window, the note must still end before the total, and the total must end before
    // the next right-hand item.
    window->resize(520, 400);
    caretToEndOfLine(2);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_LE(part<ClickLabel>("lbRowCol")->geometry().right(), part<ClickLabel>("lbTotal")->x());
    EXPECT_LE(part<ClickLabel>("lbTotal")->geometry().right(),
              part<ClickLabel>("lbRefDateSelector")->isVisible()
                  ? part<ClickLabel>("lbRefDateSelector")->x()
                  : part<ClickLabel>("lbToolbarStatus")->x());
}

} // namespace
