/*
 * Drives the sheet tab strip through its controller on a test host page. SetUp fixes the display
 * options, registers the sheet commands, and loads three sheets: the second hidden, the third
 * unnamed. It then builds the tabs, puts the bar above the page and highlights the first tab.
 * Tests find tabs by walking the strip's layout, so rebuild has to run after any option or sheet
 * change before tabs are inspected. The checks cover naming, hidden sheets, bar visibility and the
 * page margin, clicks, the context menu, and scrolling the highlighted tab into view.
 */
#include "core/settings/app_options.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/window_widgets.h"
#include "support_sheet_host.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Three sheets, the second hidden and the third without a name, and the
// sheet commands the menu shows.
class SheetTabsControllerTest : public PartTest {
protected:
    void SetUp() override {
        PartTest::SetUp();
        AppOptions.ShowTabs = true;
        AppOptions.ShowSingleSheet = false;
        AppOptions.ShowHiddenPages = false;
        // The menu test expects exactly these ids, in pairs split by separators.
        for (const char* id :
             {"acAddSheet", "acDelSheet", "acRenameSheet", "acDuplicateSheet", "acMoveLeft",
              "acMoveRight", "miMarkSheetHidden", "miShowHiddenSheets"})
            host.addCommand(QString::fromLatin1(id));
        host.setSheets({{"One", {"1"}}, {"Secret", {"2"}}, {"", {"3"}}});
        // The flag is set before the controller exists, so the first build already treats this
        // sheet as hidden.
        host.document().GetSheet(1)->HiddenFlag = true;
        tabs = std::make_unique<SheetTabsController>(host, &host.page());
        // Index 0 puts the bar above anything the host layout already holds.
        host.layout().insertWidget(0, tabs->bar());
        tabs->rebuild();
        tabs->highlight(0);
    }

    // The tabs in their order in the strip (tabs of an earlier build wait
    // there for deletion outside the layout).
    std::vector<SheetTab*> allTabs() {
        // A hidden tab stays in the layout, so as long as each sheet has a tab, index 1 still
        // refers to the hidden sheet.
        std::vector<SheetTab*> found;
        QLayout* strip = part("pTabs")->layout();
        for (int i = 0; i < strip->count(); ++i)
            if (auto* tab = dynamic_cast<SheetTab*>(strip->itemAt(i)->widget()))
                found.push_back(tab);
        return found;
    }
    QWidget* part(const char* name) { return host.page().findChild<QWidget*>(name); }

    std::unique_ptr<SheetTabsController> tabs;
};

TEST_F(SheetTabsControllerTest, BuildsOneTabPerSheetAndNamesTheUnnamedOne) {
    const std::vector<SheetTab*> made = allTabs();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->Label->text(), "One");
    // The unnamed third sheet is named from its one-based position, and that name is also written
    // into the document, not only onto the label.
    EXPECT_EQ(made[2]->Label->text(), "Sheet 3");
    EXPECT_EQ(host.document().sheetName(2), "Sheet 3");
    // The hidden sheet's tab is italic and shows only with hidden sheets.
    EXPECT_TRUE(made[1]->isHidden());
    EXPECT_TRUE(made[1]->Label->font().italic());
    EXPECT_FALSE(made[0]->Label->font().italic());
    // The option has no effect on the existing tabs until rebuild runs.
    AppOptions.ShowHiddenPages = true;
    tabs->rebuild();
    EXPECT_FALSE(allTabs()[1]->isHidden());
    // The widths follow the names, also after a rename.
    tabs->renameTab(0, "A much longer name");
    EXPECT_EQ(tabs->tabName(0), "A much longer name");
    // Tab widths follow the label text, so the renamed first tab grows wider than the "Sheet 3"
    // tab.
    EXPECT_GT(allTabs()[0]->width(), allTabs()[2]->width());
}

struct BarCase {
    const char* name;
    bool showTabs;
    bool showSingleSheet;
    bool oneSheetHidden; // leaves a single sheet to show
    bool visible;
};

class SheetTabsBarTest : public SheetTabsControllerTest,
                         public ::testing::WithParamInterface<BarCase> {};

TEST_P(SheetTabsBarTest, ShowsTheBarWhenThereIsMoreThanOneSheetToShow) {
    const BarCase& c = GetParam();
    AppOptions.ShowTabs = c.showTabs;
    AppOptions.ShowSingleSheet = c.showSingleSheet;
    // The second sheet is already hidden, so hiding the third leaves only "One" to show.
    host.document().GetSheet(2)->HiddenFlag = c.oneSheetHidden;
    tabs->updateVisibility();
    EXPECT_EQ(tabs->bar()->isVisible(), c.visible);
    // The page's top margin is 16 while the bar shows and 24 while it does not.
    EXPECT_EQ(host.page().layout()->contentsMargins().top(), c.visible ? 16 : 24);
}

// In OneSheetShownAlways only one sheet is left, but ShowSingleSheet keeps the bar shown; in
// TabsOff the bar stays hidden even with two sheets to show.
INSTANTIATE_TEST_SUITE_P(Settings, SheetTabsBarTest,
                         ::testing::Values(BarCase{"TwoSheets", true, false, false, true},
                                           BarCase{"OneSheet", true, false, true, false},
                                           BarCase{"OneSheetShownAlways", true, true, true, true},
                                           BarCase{"TabsOff", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetTabsControllerTest, AClickOnAnotherTabShowsItsPage) {
    // Clicking the tab of the page already shown records no page change.
    QTest::mouseClick(allTabs()[0]->Label, Qt::LeftButton);
    EXPECT_TRUE(host.pagesShown.empty()); // the shown sheet's tab
    QTest::mouseClick(allTabs()[2]->Label, Qt::LeftButton);
    EXPECT_EQ(host.pagesShown, std::vector<int>{2});
    EXPECT_EQ(host.shownSheet(), 2);
}

TEST_F(SheetTabsControllerTest, TheMenuShowsTheSheetCommandsForTheClickedTab) {
    QStringList ids;
    for (QAction* action : tabs->menu()->actions())
        ids.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
    EXPECT_EQ(ids.join(' '), "acAddSheet acDelSheet | acRenameSheet acDuplicateSheet | "
                             "acMoveLeft acMoveRight | miMarkSheetHidden miShowHiddenSheets");

    // A right click first shows the clicked sheet's page and updates the command states, then
    // opens the menu.
    QTest::mouseClick(allTabs()[2]->Label, Qt::RightButton);
    EXPECT_EQ(host.pagesShown, std::vector<int>{2});
    EXPECT_GE(host.sheetCommandUpdates, 1);
    EXPECT_TRUE(tabs->menu()->isVisible());
    tabs->menu()->hide();

    // "+": a right click opens the menu on the shown sheet, a left click adds.
    QSignalSpy added(host.command("acAddSheet"), &QAction::triggered);
    QTest::mouseClick(part("pNewSheet"), Qt::RightButton);
    EXPECT_EQ(host.pagesShown, std::vector<int>{2});
    EXPECT_TRUE(tabs->menu()->isVisible());
    tabs->menu()->hide();
    // The right click on "+" only opened the menu; it did not trigger acAddSheet.
    EXPECT_EQ(added.count(), 0);
    QTest::mouseClick(part("pNewSheet"), Qt::LeftButton);
    EXPECT_EQ(added.count(), 1);
}

TEST_F(SheetTabsControllerTest, TheHighlightedTabIsUnderlinedAndScrolledIntoView) {
    // Twelve long names make the strip wider than its scroll area, so the last tab starts out of
    // view.
    for (int i = 0; i < 12; ++i) {
        const int index = host.document().AddSheet();
        host.document().Sheets()[size_t(index)].Name = QStringLiteral("Long sheet name %1").arg(i);
    }
    tabs->rebuild();
    auto* area = static_cast<QScrollArea*>(part("sbTabs"));
    const int last = host.document().SheetsCount() - 1;
    tabs->highlight(last);
    const SheetTab* tab = allTabs()[size_t(last)];
    // Only the highlighted tab's underline fills its background.
    EXPECT_TRUE(tab->Underline->autoFillBackground());
    EXPECT_FALSE(allTabs()[0]->Underline->autoFillBackground());
    // The tab's x minus the scroll offset gives its place in the viewport, and the whole tab has
    // to fit within the viewport's width.
    const int left = tab->x() - area->horizontalScrollBar()->value();
    EXPECT_GE(left, 0);
    EXPECT_LE(left + tab->width(), area->viewport()->width());
    tabs->highlight(0);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
}

} // namespace
