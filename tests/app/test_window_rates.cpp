// The window and the exchange rates of its results: the mark of another
// day's rates and the rates kept with the document.
#include "../core/qt_print.h"
#include "core/money/exchange_rates.h"
#include "support_window.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

namespace {

// Offline: the rates of a day come from the shipped files, or else the
// default rates of 2026-09-29.
class RatesWindowTest : public WindowTest {
protected:
    // The base set-up runs first, then rates go offline and the cache is emptied, so no rates
    // cached by an earlier test can take the place of the shipped files.
    void SetUp() override {
        WindowTest::SetUp();
        setRatesOffline(true);
        ClearRatesCache();
    }
    // Going back online and emptying the cache again keeps rates loaded offline here out of the
    // tests that follow.
    void TearDown() override {
        WindowTest::TearDown();
        setRatesOffline(false);
        ClearRatesCache();
    }
    // Builds an options section that selects the first sheet and carries the given option lines,
    // then one sheet section with the given lines, writes it as rates.vxlx and opens it in the
    // window.
    TfrmVexal& startDated(const QString& options, const QString& lines) {
        return startWindow(writeDocument("rates.vxlx", "[~]\nactiveSheet=0\n" + options +
                                                           "\n\n[Sheet 1]\n" + lines + "\n"));
    }
    // The tooltip shown over a point just after the end of a line.
    QString tooltipAfterLine(int line) {
        // Painting first lays out the viewport, so the caret rectangle below matches what is on
        // screen.
        editor().viewport()->repaint();
        QTextCursor end(editor().document()->findBlockByNumber(line));
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect caret = editor().cursorRect(end);
        // A third of the line height to the right of the end caret, at the line's middle height,
        // is past the last character but still on the line.
        const QPoint at(caret.right() + caret.height() / 3, caret.center().y());
        QHelpEvent help(QEvent::ToolTip, at, editor().viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor().viewport(), &help);
        // An empty string means no tooltip appeared, which is how the tests recognise an unmarked
        // line.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(RatesWindowTest, AResultOfAnotherDaysRatesIsMarked) {
    startDated("refDate=2025-01-01",
               "50 USD in EUR\n2 + 2\ncfg.ref-date=2025-06-30\n50 USD in EUR");
    ASSERT_TRUE(waitUntilIdle());
    const QString note = "rates of 2026-09-29; none available for 2025-01-01";
    // The first day has no rates file, so the conversion on the first line carries the note. The
    // plain sum has no currency and no note. The option line switches the reference day for the
    // line after it to a day with a rates file, so the fourth line has no note.
    EXPECT_EQ(editor().ratesNote(0), note);
    EXPECT_EQ(editor().ratesNote(1), "");
    EXPECT_EQ(editor().ratesNote(3), ""); // a day with its own rates file
    EXPECT_EQ(tooltipAfterLine(3), "");
    EXPECT_EQ(tooltipAfterLine(0), note);

    // The status bar says it while the caret is on the line.
    caretToEndOfLine(0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(part<ClickLabel>("lbRowCol")->text().contains(note))
        << part<ClickLabel>("lbRowCol")->text().toStdString();
    caretToEndOfLine(1);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(part<ClickLabel>("lbRowCol")->text().contains("rates of"));
}

TEST_F(RatesWindowTest, RefreshingStoredRatesTakesTheCurrentOnesAndSaysHowManyChanged) {
    startDated("refDate=2025-06-30\nrate.2025-06-30.EUR=0.5", "50 USD in EUR\n10 EUR\ntotal");
    ASSERT_TRUE(waitUntilIdle());
    // The stored rate of 0.5 gives 50 × 0.5 = 25.00 EUR.
    EXPECT_TRUE(editor().lineText(0).endsWith("25.00 EUR")) << editor().lineText(0).toStdString();
    QString said;
    // The message dialog is replaced by a capture that answers Ok, so the refresh reports its
    // count here instead of waiting on a modal box.
    window->dialogs().message = [&said](QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons) {
        said = text;
        return QMessageBox::Ok;
    };
    window->action("acRefreshRates")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(said, "Stored rates refreshed: 2 amounts changed.");
    // The refreshed rate gives 50 × 0.85319449 = 42.6597, shown as 42.66 EUR; the refresh also
    // marks the document modified and writes the new rate into its options section.
    EXPECT_TRUE(editor().lineText(0).endsWith("42.66 EUR")) << editor().lineText(0).toStdString();
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->Document().fileText().contains("rate.2025-06-30.EUR=0.85319449"));
}

TEST_F(RatesWindowTest, AHostileStoredRatesSectionIsRefusedWithAMessage) {
    QString said;
    // A first window is opened so the Open command has a window to run from; the open-file hook
    // then hands it a document whose stored rate is negative.
    startWithLines({"1"});
    window->dialogs().message = [&said](QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons) {
        said = text;
        return QMessageBox::Ok;
    };
    window->dialogs().openFileName = [this](const QString&, const QString&, const QString&) {
        return writeDocument("hostile.vxlx", "[~]\nrefDate=2025-06-30\nrate.2025-06-30.EUR=-1\n"
                                             "\n[Sheet 1]\n50 USD in EUR\n");
    };
    window->action("acOpen")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(said, "The stored exchange rates were not used: -1 is not a rate.");
    // With the stored rate refused, the conversion uses the day's shipped rate, the same 42.66 EUR
    // that a refresh produces.
    EXPECT_TRUE(editor().lineText(0).endsWith("42.66 EUR")) << editor().lineText(0).toStdString();
}

} // namespace
