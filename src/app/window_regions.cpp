#include "app/vexal_window.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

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
    pPages = new QStackedWidget(splSuggest);
    pDocument = createDocumentPage();
    pHomePage = makePanel(pPages);
    pHomePage->setContentsMargins(26, 16, 32, 0);
    pPages->addWidget(pDocument);
    pPages->addWidget(pHomePage);
    pSuggest = makePanel(splSuggest);
    pSuggest->setMinimumWidth(140);
    pSuggest->resize(254, pSuggest->height());
    pSuggest->hide();
    splSuggest->addWidget(pPages);
    splSuggest->addWidget(pSuggest);
    splSuggest->setStretchFactor(0, 1);

    pButtons = makePanel(row);
    pButtons->setFixedWidth(98);
    pButtons->hide();
    rowLayout->addWidget(splSuggest, 1);
    rowLayout->addWidget(pButtons);

    pPageDots = makePanel(pMain);
    pPageDots->setFixedHeight(24);
    auto* dots = new QHBoxLayout(pPageDots);
    dots->setContentsMargins(16, 8, 16, 0);
    dots->setSpacing(0);
    dots->addStretch(1);
    shpHomeDot = new PageDot(pPageDots);
    shpHomeDot->setToolTip(tr("Home page"));
    dots->addWidget(shpHomeDot);
    dots->addStretch(1);

    column->addWidget(row, 1);
    column->addWidget(pPageDots);
    column->addWidget(createStatusBar());
    setCentralWidget(pMain);
}

// The sheet page: the tab bar above the editor.
QWidget* TfrmVexal::createDocumentPage() {
    auto* page = makePanel(pPages);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(26, 16, 0, 0);
    layout->setSpacing(0);

    pTabBar = makePanel(page);
    pTabBar->setFixedHeight(48);
    auto* bar = new QVBoxLayout(pTabBar);
    bar->setContentsMargins(6, 0, 32, 16);
    bar->setSpacing(0);
    pTabs = new QWidget(pTabBar);
    auto* tabs = new QHBoxLayout(pTabs);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    pNewSheet = new ClickLabel(QStringLiteral(" + "), pTabs);
    pNewSheet->setMinimumWidth(32);
    pNewSheet->setAlignment(Qt::AlignCenter);
    pNewSheet->setCursor(Qt::PointingHandCursor);
    pNewSheet->onClick = [this](QMouseEvent*) { acAddSheet->trigger(); };
    tabs->addWidget(pNewSheet);
    tabs->addStretch(1);
    shpTabsBorder = makePanel(pTabBar);
    shpTabsBorder->setFixedHeight(1);
    bar->addWidget(pTabs, 1);
    bar->addWidget(shpTabsBorder);

    reInput = new InputEditor(page);
    reInput->setObjectName(QStringLiteral("reInput"));
    FHighlighter = new RowHighlighter(reInput->document());
    layout->addWidget(pTabBar);
    layout->addWidget(reInput, 1);
    return page;
}

QWidget* TfrmVexal::createStatusBar() {
    pStatus = makePanel(pMain);
    pStatus->setFixedHeight(37);
    auto* layout = new QHBoxLayout(pStatus);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(0);
    const auto label = [this](int width, Qt::Alignment alignment) {
        auto* l = new ClickLabel(QString(), pStatus);
        l->setMinimumWidth(width);
        l->setAlignment(alignment | Qt::AlignVCenter);
        return l;
    };
    lbRowCol = label(64, Qt::AlignLeft);
    lbTotal = label(80, Qt::AlignHCenter);
    lbRefDateSelector = label(80, Qt::AlignHCenter);
    lbRefDateSelector->hide();
    lbToolbarStatus = label(32, Qt::AlignHCenter);
    lbToolbarStatus->setText(QStringLiteral("▦"));
    lbToolbarStatus->setToolTip(tr("Toolbar"));
    lbToolbarStatus->onClick = [this](QMouseEvent*) { acButtons->trigger(); };
    lbLibraryStatus = label(32, Qt::AlignHCenter);
    lbLibraryStatus->setText(QStringLiteral("ƒ"));
    lbLibraryStatus->setToolTip(tr("Function library"));
    lbLibraryStatus->onClick = [this](QMouseEvent*) { acSuggest->trigger(); };
    lbNextStatus = label(48, Qt::AlignHCenter);
    lbNextStatus->setText(QStringLiteral(" ≡ "));
    lbNextStatus->setCursor(Qt::PointingHandCursor);
    lbNextStatus->onClick = [this](QMouseEvent*) {
        pumMainPopup();
        pumMain->popup(lbNextStatus->mapToGlobal(QPoint(0, lbNextStatus->height())));
    };
    layout->addWidget(lbRowCol);
    layout->addStretch(1);
    layout->addWidget(lbTotal);
    layout->addStretch(1);
    layout->addWidget(lbRefDateSelector);
    layout->addWidget(lbToolbarStatus);
    layout->addWidget(lbLibraryStatus);
    layout->addWidget(lbNextStatus);
    layout->addSpacing(1);
    return pStatus;
}
