/*
 * Builds the main window's widgets once: a column holding a row (a splitter with the stacked pages
 * and the library panel, then the toolbar), the page-dot strip and the status bar. The sheet page
 * made by createDocumentPage stacks the sheet tab bar, the input editor with its row highlighter,
 * and the find bar. Each controller is created here and wired back to window methods through
 * callback lambdas. Later code relies on pPages, pDocument, pHomePage, reInput, pPageDots and
 * shpHomeDot existing after createRegions has run.
 */
#include "app/vexal_window.h"
#include "panels/find_bar.h"
#include "panels/find_controller.h"
#include "panels/help_controller.h"
#include "panels/library_panel.h"
#include "panels/output_controller.h"
#include "panels/rates_controller.h"
#include "panels/sheet_tabs_controller.h"
#include "panels/status_bar_controller.h"
#include "panels/toolbar_controller.h"
#include "panels/ui_texts.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Auto-fill makes the panel paint its own palette background instead of showing its parent through
// it.
QWidget* makePanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

// The window's regions, top to bottom: the pages (sheet page or home page)
// beside the library panel and the toolbar, the page dots, the status bar.
void TfrmVexal::createRegions() {
    pMain = makePanel(this);
    auto* column = new QVBoxLayout(pMain);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QWidget(pMain);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);

    splSuggest = new QSplitter(Qt::Horizontal, row);
    splSuggest->setHandleWidth(6);
    splSuggest->setChildrenCollapsible(false);
    // pPages must exist before createDocumentPage runs, because the sheet page is parented to it.
    pPages = new QStackedWidget(splSuggest);
    pDocument = createDocumentPage();
    pHomePage = new HomePage(*this, pPages);
    pPages->addWidget(pDocument);
    pPages->addWidget(pHomePage);
    FLibrary = new LibraryPanel(*this, splSuggest);
    pSuggest = FLibrary;
    // The panel starts 254 pixels wide unless its minimum is larger; a minimum of 300 gives 300.
    pSuggest->setMinimumWidth(FLibrary->minimumPanelWidth());
    pSuggest->resize(std::max(254, FLibrary->minimumPanelWidth()), pSuggest->height());
    connectLibrary();
    FHelp = std::make_unique<HelpController>(*this, *FLibrary);
    FHelp->onLoadLibrary = [this] { buildLibrary(); };
    pSuggest->hide();
    splSuggest->addWidget(pPages);
    splSuggest->addWidget(pSuggest);
    // Only the pages (index 0) take the extra width when the window grows; the library panel keeps
    // its width.
    splSuggest->setStretchFactor(0, 1);

    rowLayout->addWidget(splSuggest, 1);
    // The toolbar goes into the row after the splitter, so it sits at the right edge of the pages
    // and the panel.
    FToolbar = std::make_unique<ToolbarController>(*this, rowLayout, pDocument, pSuggest);
    FToolbar->onKey = [this](const QString& command) { ToolbarButtonClick(command); };
    // When the toolbar hides, focus returns to whichever page is shown.
    FToolbar->onHidden = [this] {
        if (SheetPageShown())
            reInput->setFocus();
        else
            pHomePage->setFocus();
    };
    FToolbar->onEditToolbar = [this](const QString& name, const QString& text) {
        showListSheet(name, text);
    };
    FToolbar->calculating = [this] { return FRecalc->loading(); };

    pPageDots = makePanel(pMain);
    pPageDots->setFixedHeight(24);
    auto* dots = new QHBoxLayout(pPageDots);
    dots->setContentsMargins(16, 8, 16, 0);
    dots->setSpacing(0);
    // Stretches on both sides centre the dots. Layout slots are stretch 0, home dot 1, stretch 2,
    // so RebuildSheetTabs inserting sheet i at 2 + i puts the sheet dots after the home dot and
    // before the trailing stretch.
    dots->addStretch(1);
    shpHomeDot = new PageDot(pPageDots);
    shpHomeDot->setToolTip(uiText(QStringLiteral("shpHomeDot.Hint")));
    dots->addWidget(shpHomeDot);
    dots->addStretch(1);

    column->addWidget(row, 1);
    column->addWidget(pPageDots);
    FStatus = std::make_unique<StatusBarController>(*this, pMain);
    FStatus->onMainMenu = [this](const QPoint& at) {
        pumMainPopup();
        pumMain->popup(at);
    };
    column->addWidget(FStatus->widget());
    // The output controller writes into the status bar's message label, so FStatus must be created
    // first.
    FOutput = std::make_unique<OutputController>(*this, FStatus->messageLabel());
    FRates = std::make_unique<RatesController>(*this);
    FRates->onDownloadDone = [this] { showCaretStatus(); };
    setCentralWidget(pMain);
}

// The sheet page: the tab bar above the editor, the find bar below it.
QWidget* TfrmVexal::createDocumentPage() {
    auto* page = makePanel(pPages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(26, 16, 0, 0);
    layout->setSpacing(0);

    FSheetTabs = std::make_unique<SheetTabsController>(*this, page);

    reInput = new InputEditor(page);
    reInput->setObjectName(QStringLiteral("reInput"));
    FHighlighter = new RowHighlighter(reInput->document());
    layout->addWidget(FSheetTabs->bar());
    layout->addWidget(reInput, 1);
    FFind = std::make_unique<FindController>(*this, page);
    layout->addWidget(FFind->bar());
    return page;
}
