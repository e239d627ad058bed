/*
 * Drives a window holding several sheets through its sheet commands, keys, tabs, page dots and
 * home page, and checks the document's sheet list against what the window shows. SheetsTest writes
 * a document from a list of SheetText entries and opens it. It then reads sheet names from the
 * document, and reads tabs and dots by scanning the bars' child widgets and sorting them left to
 * right. A page index below zero stands for the home page, which shownPage reports as "home".
 * Tests that type into the editor wait for the window to be idle before looking at sheets, since a
 * pending calculation can put off a sheet switch.
 */
#include "../core/qt_print.h"
#include "core/base/core_info.h"
#include "core/settings/app_options.h"
#include "panels/skin_colors.h"
#include "support_dialogs.h"
#include "support_window.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

namespace {

// One sheet of a written document: its section name, its lines joined by newlines, and whether it
// starts hidden.
struct SheetText {
    QString name;
    QString lines;
    bool hidden = false;
};

class SheetsTest : public WindowTest {
protected:
    // Opens a document of the given sheets with the first one shown.
    TfrmVexal& startWithSheets(const std::vector<SheetText>& sheets) {
        // For {{"A","1"},{"B","2",true}} the text is
        // "[~]\nactiveSheet=0\nsheet2.hidden=1\n\n[A]\n1\n\n[B]\n2\n"; hidden flags are numbered
        // from 1 and all go into the options section, ahead of the sheets.
        QString options = QStringLiteral("[~]\nactiveSheet=0\n");
        QString body;
        for (size_t i = 0; i < sheets.size(); ++i) {
            if (sheets[i].hidden) options += QStringLiteral("sheet%1.hidden=1\n").arg(i + 1);
            body += QStringLiteral("\n[%1]\n%2\n").arg(sheets[i].name, sheets[i].lines);
        }
        return startWindow(writeDocument(QStringLiteral("sheets.vxlx"), options + body));
    }

    // Names come from the document, so hidden sheets are listed as well.
    QStringList sheetNames() {
        QStringList names;
        for (int i = 0; i < window->Document().SheetsCount(); ++i)
            names << window->Document().sheetName(i);
        return names;
    }

    // The shown sheet's name, or "home".
    QString shownPage() {
        const int page = window->CurrentPage();
        return page < 0 ? QStringLiteral("home") : window->Document().sheetName(page);
    }

    void ctrlTab(bool back = false) {
        if (back)
            QTest::keyClick(&editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(&editor(), Qt::Key_Tab, Qt::ControlModifier);
        // A switch put off by a pending calculation stays put off.
        QCoreApplication::sendPostedEvents();
    }

    // isHidden drops the tabs of hidden sheets but keeps tabs scrolled out of the bar's view;
    // sorting by x gives the left-to-right order that the tests index by.
    std::vector<SheetTab*> visibleTabs() {
        std::vector<SheetTab*> tabs;
        // Tabs and dots are plain widgets: found by their class, not by Qt's.
        for (QWidget* child : part("pTabs")->findChildren<QWidget*>())
            if (auto* tab = dynamic_cast<SheetTab*>(child); tab && !tab->isHidden())
                tabs.push_back(tab);
        std::sort(tabs.begin(), tabs.end(),
                  [](const SheetTab* a, const SheetTab* b) { return a->x() < b->x(); });
        return tabs;
    }

    QStringList tabCaptions() {
        QStringList captions;
        for (const SheetTab* tab : visibleTabs())
            captions << tab->Label->text();
        return captions;
    }

    // Includes the home dot, which sorts first.
    std::vector<PageDot*> dots() {
        std::vector<PageDot*> found;
        for (QWidget* child : part("pPageDots")->findChildren<QWidget*>())
            if (auto* dot = dynamic_cast<PageDot*>(child); dot && !dot->isHidden())
                found.push_back(dot);
        std::sort(found.begin(), found.end(),
                  [](const PageDot* a, const PageDot* b) { return a->x() < b->x(); });
        return found;
    }

    // Counts only the sheets' dots, leaving out the home dot, so two shown sheets give 2.
    int visibleDots() {
        int count = 0;
        for (QWidget* child : part("pPageDots")->findChildren<QWidget*>())
            if (auto* dot = dynamic_cast<PageDot*>(child);
                dot && !dot->isHidden() && dot != part<PageDot>("shpHomeDot"))
                ++count;
        return count;
    }
};

TEST_F(SheetsTest, CtrlTAddsASheetAndShowsIt) {
    startWithSheets({{"Costs", "1+1"}});
    EXPECT_FALSE(part("pTabBar")->isVisible()); // a single sheet shows no tabs
    QTest::keyClick(&editor(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(waitUntilIdle());
    // Ctrl+T appends a sheet named after its position and shows it empty, and with a second sheet
    // the tab bar appears.
    EXPECT_EQ(sheetNames(), QStringList({"Costs", "Sheet 2"}));
    EXPECT_EQ(shownPage(), "Sheet 2");
    EXPECT_EQ(editor().text(), "");
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(part("pTabBar")->isVisible());
    EXPECT_EQ(tabCaptions(), QStringList({"Costs", "Sheet 2"}));
    EXPECT_EQ(visibleDots(), 2);
    // The active tab is recognised by its filled underline.
    EXPECT_TRUE(visibleTabs()[1]->Underline->autoFillBackground()); // the active tab
}

TEST_F(SheetsTest, RenamingChangesTabNameAndDotHint) {
    startWithSheets({{"A", "1"}, {"B", "2"}});
    answerInputDialog("Costs and more");
    window->action("acRenameSheet")->trigger();
    EXPECT_EQ(lastDialogPrompt(), "Rename current sheet:");
    EXPECT_EQ(sheetNames(), QStringList({"Costs and more", "B"}));
    EXPECT_EQ(tabCaptions(), QStringList({"Costs and more", "B"}));
    // The tab widens to fit the longer name.
    EXPECT_GT(visibleTabs()[0]->width(), visibleTabs()[1]->width());
    EXPECT_TRUE(window->Modified());

    // A cancelled dialog changes nothing; an empty name stays empty until
    // the tabs are made anew.
    answerInputDialog("X", false);
    window->action("acRenameSheet")->trigger();
    EXPECT_EQ(sheetNames()[0], "Costs and more");
    answerInputDialog("");
    window->action("acRenameSheet")->trigger();
    EXPECT_EQ(tabCaptions()[0], "");
    window->RebuildSheetTabs();
    // Rebuilding the tabs gives the nameless sheet a name from its position, "Sheet 1".
    EXPECT_EQ(sheetNames()[0], "Sheet 1");
}

TEST_F(SheetsTest, MovingASheetKeepsItsUnsavedEdits) {
    startWithSheets({{"A", "1"}, {"B", "2"}, {"C", "3"}});
    caretToEndOfLine(0);
    QTest::keyClicks(&editor(), "+5");
    // Ctrl+Alt+Right moves the shown sheet one place right; it stays shown, now at index 1, and
    // its typed "+5" moves with it.
    QTest::keyClick(&editor(), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(sheetNames(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(tabCaptions(), QStringList({"B", "A", "C"}));
    EXPECT_EQ(window->CurrentPage(), 1);
    EXPECT_TRUE(editor().lineText(0).startsWith("1+5"));
    window->action("acMoveLeft")->trigger();
    window->action("acMoveLeft")->trigger(); // already first: nothing happens
    EXPECT_EQ(sheetNames(), QStringList({"A", "B", "C"}));
    // The first move left takes A back to the front at index 0.
    EXPECT_EQ(window->CurrentPage(), 0);
}

// Hiding the shown sheet moves on to the next visible one; the last sheet
// stays shown, hidden, as nothing visible follows it.
TEST_F(SheetsTest, MarkingHiddenMovesOnExceptOnTheLastSheet) {
    startWithSheets({{"A", "1"}, {"B", "2"}, {"C", "3"}});
    // The second page, B, is shown so that it is the sheet hidden next.
    window->action("acPage2")->trigger();
    window->action("miMarkSheetHidden")->trigger();
    EXPECT_TRUE(window->Document().GetSheet(1)->HiddenFlag);
    EXPECT_EQ(shownPage(), "C");
    EXPECT_EQ(tabCaptions(), QStringList({"A", "C"}));
    EXPECT_EQ(visibleDots(), 2);
    EXPECT_TRUE(window->Modified());

    // C is the last sheet, so hiding it leaves it shown.
    window->action("miMarkSheetHidden")->trigger();
    EXPECT_EQ(shownPage(), "C");
    EXPECT_TRUE(window->Document().GetSheet(2)->HiddenFlag);
    // Only A is not hidden now: it cannot be hidden or deleted.
    window->action("acPage1")->trigger();
    // On the only visible sheet, hiding and deleting are refused by disabling both actions.
    EXPECT_FALSE(window->action("miMarkSheetHidden")->isEnabled());
    EXPECT_FALSE(window->action("acDelSheet")->isEnabled());
}

// Sheets A, hidden B, C: the Tab keys pass over B.
TEST_F(SheetsTest, CtrlTabSkipsHiddenSheets) {
    struct Case {
        const char* from;
        bool back;
        bool skipHome;
        const char* to;
    };
    // Visible pages cycle home, A, C, home going forward and the reverse going back; with
    // SkipHomePageFromTab the home page drops out, so C goes on to A and A goes back to C.
    const Case cases[] = {
        {"A", false, false, "C"},    {"C", false, false, "home"}, {"C", false, true, "A"},
        {"home", false, false, "A"}, {"C", true, false, "A"},     {"A", true, false, "home"},
        {"A", true, true, "C"},      {"home", true, false, "C"},
    };
    startWithSheets({{"A", "1"}, {"B", "2", true}, {"C", "3"}});
    EXPECT_EQ(visibleDots(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("from %1, back %2, skip %3")
                         .arg(c.from)
                         .arg(c.back)
                         .arg(c.skipHome)
                         .toStdString());
        // The option is set for each case, since the table mixes both settings.
        AppOptions.SkipHomePageFromTab = c.skipHome;
        const QString from = c.from;
        // Page indices are zero-based with -1 for home; the hidden B at index 1 is never a
        // starting point.
        window->ShowPage(from == "home" ? -1 : from == "A" ? 0 : 2);
        ASSERT_EQ(shownPage(), from);
        ctrlTab(c.back);
        EXPECT_EQ(shownPage(), c.to);
    }
}

TEST_F(SheetsTest, CtrlTabDuringTheTypingPauseWaitsForTheCalculation) {
    startWithSheets({{"A", "1"}, {"B", "2"}});
    ASSERT_TRUE(waitUntilIdle());
    caretToEndOfLine(0);
    QTest::keyClicks(&editor(), "+1");
    ctrlTab();
    // The typed "+1" leaves a calculation pending, so the switch waits and A is still shown.
    EXPECT_EQ(shownPage(), "A");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(shownPage(), "B");
    // The edit reached the sheet's stored lines before B was shown.
    EXPECT_EQ(window->Document().GetSheet(0)->lines(), QStringList({"1+1"}));
    // The calculation that ran first marked the document modified.
    EXPECT_TRUE(window->Modified());
}

TEST_F(SheetsTest, ShowingHiddenSheetsShowsTheirTabsInItalics) {
    startWithSheets({{"A", "1"}, {"B", "2", true}});
    EXPECT_FALSE(part("pTabBar")->isVisible());
    // Alt+2 reaches the hidden sheet by showing hidden sheets first.
    QTest::keyClick(&editor(), Qt::Key_2, Qt::AltModifier);
    EXPECT_TRUE(AppOptions.ShowHiddenPages);
    EXPECT_EQ(shownPage(), "B");
    ASSERT_EQ(tabCaptions(), QStringList({"A", "B"}));
    // A hidden sheet's tab is set in italics; a visible sheet's tab is not.
    EXPECT_TRUE(visibleTabs()[1]->Label->font().italic());
    EXPECT_FALSE(visibleTabs()[0]->Label->font().italic());
    window->action("miShowHiddenSheets")->trigger();
    EXPECT_FALSE(AppOptions.ShowHiddenPages);
    EXPECT_EQ(shownPage(), "B"); // the last sheet, so it stays
    // Only A's dot is left, since B is hidden again even though it is still shown.
    EXPECT_EQ(visibleDots(), 1);
}

TEST_F(SheetsTest, DeletingShowsTheSheetNowAtItsPlace) {
    startWithSheets({{"A", "1"}, {"B", "2"}, {"C", "3"}});
    window->action("acPage2")->trigger();
    // Ctrl+F4 deletes the shown sheet, B, and C, which moves into its place, is shown.
    QTest::keyClick(&editor(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(sheetNames(), QStringList({"A", "C"}));
    EXPECT_EQ(shownPage(), "C");
    // Section 0 is the input before the tab, C's own "3".
    EXPECT_EQ(editor().lineText(0).section('\t', 0, 0), "3");
    window->action("acDelSheet")->trigger();
    EXPECT_EQ(sheetNames(), QStringList({"A"}));
    EXPECT_EQ(shownPage(), "A");
    window->action("acDelSheet")->trigger(); // the last sheet stays
    EXPECT_EQ(sheetNames(), QStringList({"A"}));
}

// The copy follows its sheet with the current text; a name that already
// says "copy" is kept as it is (the test is case-sensitive).
TEST_F(SheetsTest, DuplicatingCopiesTheCurrentText) {
    startWithSheets({{"A", "1"}, {"Copy", "2"}});
    caretToEndOfLine(0);
    QTest::keyClicks(&editor(), "0");
    // Ctrl+D puts the copy right after A and keeps A shown; the copy takes the typed "10", not the
    // stored "1".
    QTest::keyClick(&editor(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(sheetNames(), QStringList({"A", "A (copy)", "Copy"}));
    EXPECT_EQ(shownPage(), "A");
    EXPECT_EQ(window->Document().GetSheet(1)->lines(), QStringList({"10"}));
    window->action("acPage2")->trigger();
    // "A (copy)" already says "copy", so its copy keeps that name; the fourth page is then "Copy",
    // which gets " (copy)" added.
    window->action("acDuplicateSheet")->trigger();
    window->action("acPage4")->trigger();
    window->action("acDuplicateSheet")->trigger();
    EXPECT_EQ(sheetNames(), QStringList({"A", "A (copy)", "A (copy)", "Copy", "Copy (copy)"}));
}

TEST_F(SheetsTest, PageCommandsFollowTheSheets) {
    startWithSheets({{"A", "1"}, {"B", "2"}});
    // Page commands carry each sheet's number and name; the third has no sheet, so its caption
    // ends after the number and it is disabled.
    EXPECT_EQ(window->action("acPage2")->text(), "2. B");
    EXPECT_TRUE(window->action("acPage1")->isChecked());
    EXPECT_EQ(window->action("acPage3")->text(), "3. ");
    EXPECT_FALSE(window->action("acPage3")->isEnabled());
    // Alt+3 with no third sheet neither switches pages nor types a character.
    QTest::keyClick(&editor(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(shownPage(), "A");
    EXPECT_EQ(editor().lineText(0).section('\t', 0, 0), "1"); // nor typed
    // Alt+Home shows the home page, where sheet commands such as rename are off and the status
    // label shows the version.
    QTest::keyClick(&editor(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(shownPage(), "home");
    EXPECT_TRUE(window->action("acHomePage")->isChecked());
    EXPECT_FALSE(window->action("acRenameSheet")->isEnabled());
    EXPECT_EQ(part<ClickLabel>("lbRowCol")->text(), "v" + vexalVersion());
}

// The shown page's dot is exactly pageHot; a hovered other dot is one
// step off it, so the two never look alike to the code.
TEST_F(SheetsTest, DotsShowTheirPagesAndTheirHover) {
    startWithSheets({{"A", "1"}, {"B", "2"}});
    const TAppSkin& s = AppOptions.Skin;
    std::vector<PageDot*> all = dots();
    // Three dots: the home dot first, then A's and B's.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], part<PageDot>("shpHomeDot"));
    // A is shown, so its dot has the pageHot colour.
    EXPECT_EQ(all[1]->color(), toQColor(s.pageHot));
    EXPECT_EQ(all[2]->toolTip(), "B");
    QTest::mouseClick(all[2], Qt::LeftButton);
    EXPECT_EQ(shownPage(), "B");
    // An enter event whose local, window and screen points are all the same is enough to make a
    // dot hot.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(all[0], &enter);
    EXPECT_EQ(all[0]->color(), toQColor(TColor(s.pageHot + 1)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(all[0], &leave);
    // Leaving returns a dot that is not shown to pageNormal.
    EXPECT_EQ(all[0]->color(), toQColor(s.pageNormal));
    QApplication::sendEvent(all[2], &enter); // the shown page's dot keeps its colour
    EXPECT_EQ(all[2]->color(), toQColor(s.pageHot));
    QTest::mouseClick(all[0], Qt::LeftButton);
    EXPECT_EQ(shownPage(), "home");
}

// In a narrow window the shown sheet's tab is scrolled whole into the bar.
TEST_F(SheetsTest, TheShownTabIsScrolledIntoView) {
    std::vector<SheetText> many;
    // Nine long names make the tabs wider than a 620-pixel window.
    for (int i = 1; i <= 9; ++i)
        many.push_back({QStringLiteral("Quarterly figures %1").arg(i), "1"});
    startWithSheets(many);
    window->resize(620, 420);
    ASSERT_TRUE(waitUntilIdle());
    const QWidget* view = part<QScrollArea>("sbTabs")->viewport();
    const auto placeOf = [&](int index) {
        const SheetTab* tab = visibleTabs()[size_t(index)];
        return QRect(tab->mapTo(view, QPoint(0, 0)), tab->size());
    };
    // The tab strip must be wider than its view, or there would be nothing to scroll.
    ASSERT_GT(part("pTabs")->width(), view->width());
    window->action("acPage9")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    // The last tab must lie wholly inside the view, from its left edge to its right.
    EXPECT_GE(placeOf(8).left(), 0);
    EXPECT_LE(placeOf(8).right(), view->width());
    window->action("acPage1")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    // The first tab lines up with the view's left edge.
    EXPECT_EQ(placeOf(0).left(), 0);
    // The "+" stays in the bar, and the wheel scrolls the tabs.
    const QWidget* plus = part("pNewSheet");
    EXPECT_TRUE(plus->isVisible());
    // The right edge of "+" is mapped into the bar and must not pass the bar's width.
    EXPECT_LE(plus->mapTo(part("pTabBar"), QPoint(plus->width(), 0)).x(), part("pTabBar")->width());
    // One wheel notch down, an angle delta of -120 sent to the tab view's viewport, moves the
    // first tab left past the edge.
    QWheelEvent wheel(QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(part<QScrollArea>("sbTabs")->viewport(), &wheel);
    EXPECT_LT(placeOf(0).left(), 0);
}

// With room enough the "+" follows the last tab.
TEST_F(SheetsTest, TheNewSheetKeyFollowsTheLastTab) {
    startWithSheets({{"A", "1"}, {"B", "2"}});
    ASSERT_TRUE(waitUntilIdle());
    const QWidget* plus = part("pNewSheet");
    const SheetTab* last = visibleTabs().back();
    // The right edge of the last tab and the left edge of "+" fall on the same x in the bar.
    EXPECT_EQ(last->mapTo(part("pTabBar"), QPoint(last->width(), 0)).x(),
              plus->mapTo(part("pTabBar"), QPoint(0, 0)).x());
    // After a sheet is added, "+" moves to follow the new last tab.
    window->action("acAddSheet")->trigger();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(visibleTabs().size(), 3u);
    last = visibleTabs().back();
    EXPECT_EQ(last->mapTo(part("pTabBar"), QPoint(last->width(), 0)).x(),
              plus->mapTo(part("pTabBar"), QPoint(0, 0)).x());
}

TEST_F(SheetsTest, TheHomePageListsRecentFilesAndForgetsOne) {
    startWithSheets({{"A", "1"}});
    const QString three = writeDocument("three.vxlx", "[~]\nactiveSheet=0\n\n[Sheet]\n7 * 6\n");
    RecentFiles = {"/tmp/one.vxlx", AppOptions.FolderSamples + "two.vxlx", three};
    window->action("acHomePage")->trigger();
    QListWidget* list = window->findChild<QListWidget*>("lvRecentFiles");
    // The list shows each file's name without folder or extension, with the full path as its
    // tooltip, and selects the first entry.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "two");
    EXPECT_EQ(list->item(1)->toolTip(), AppOptions.FolderSamples + "two.vxlx");
    EXPECT_EQ(list->currentRow(), 0);
    list->setCurrentRow(1);
    // Ctrl+Delete removes the selected entry from both the list and RecentFiles, and the selection
    // stays at row 1, now the third file.
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(RecentFiles, QStringList({"/tmp/one.vxlx", three}));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    // Return opens the selected file in this window and shows its sheet.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(window->FileName(), three);
    EXPECT_TRUE(window->SheetPageShown());
    EXPECT_TRUE(editor().lineText(0).startsWith("7 * 6")) << editor().lineText(0).toStdString();
}

} // namespace
