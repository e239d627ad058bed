#include "app/vexal_window.h"

#include "core/skin.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

// A menu item of a part of the program still to come: shown, disabled.
QAction* pendingItem(QMenu* menu, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setEnabled(false);
    return item;
}

QAction* checkItem(QMenu* menu, const QString& caption, QActionGroup* group = nullptr) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    if (group) group->addAction(item);
    return item;
}

const QString applicationTitle = QStringLiteral("Vexal");

} // namespace

void TfrmVexal::createMenus() {
    pumMain = new QMenu(this);
    pumMain->addActions({acCut, acCopy, acPaste});
    pumMain->addSeparator();
    pumMain->addActions({acRecalc, acClear});
    pumMain->addSeparator();
    pumMain->addActions({miCarryOver, acToggleComment, miNextNumber, miPrevNumber});
    pumMain->addSeparator();
    pumMain->addAction(acChartsPopup);
    pumMain->addSeparator();
    pumMain->addActions({acAddSheet, acDelSheet});
    miMainSeparator = pumMain->addSeparator();
    miFile = createFileMenu();
    miEdit = createEditMenu();
    miView = createViewMenu();
    miTools = createToolsMenu();
    miSettings = createSettingsMenu();
    miHelp = createHelpMenu();
    for (QMenu* menu : {miFile, miEdit, miView, miTools, miSettings}) pumMain->addMenu(menu);
    pumMain->addSeparator();
    pumMain->addMenu(miHelp);
    connect(pumMain, &QMenu::aboutToShow, this, [this] { pumMainPopup(); });
    // In the menu bar the submenus open on their own and refresh the same way.
    for (QMenu* menu : {miFile, miEdit, miView, miTools, miSettings, miHelp})
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (AppOptions.UseMainMenu) pumMainPopup();
        });
}

QMenu* TfrmVexal::createFileMenu() {
    auto* menu = new QMenu(tr("File"), this);
    menu->addActions({acNew, acOpen, acSave, acSaveAs});
    menu->addSeparator();
    menu->addActions({acSaveAsSnippet, acSaveAsSample, acSaveAsDeclaration, acSaveSelAsSnippet});
    menu->addSeparator();
    miRecentFiles = menu->addMenu(tr("Recent files"));
    miRecentFiles->setEnabled(false);
    menu->addSeparator();
    menu->addActions({acExport, acExportAll, acPrint, acPrintAll});
    menu->addSeparator();
    menu->addAction(acExit);
    return menu;
}

QMenu* TfrmVexal::createEditMenu() {
    auto* menu = new QMenu(tr("Edit"), this);
    menu->addActions({acUndo, acRedo});
    menu->addSeparator();
    menu->addActions({acFindText, acFindNext, acReplaceText, acGoToLine});
    menu->addSeparator();
    menu->addActions({acToggleComment, acSingleLine, acDoubleLine, acSurroundWPar});
    menu->addSeparator();
    pendingItem(menu, tr("Document reference date"));
    menu->addAction(acOpenFileAtCursor);
    addDefaultUsedFilesItems(menu);
    menu->addSeparator();
    menu->addActions({acRecalc, acRecalcAll});
    return menu;
}

// The display settings of the editor and the other view switches.
QMenu* TfrmVexal::createViewMenu() {
    auto* menu = new QMenu(tr("View"), this);
    miResultsIndicator = menu->addAction(tr("Results indicator"));
    miResultsIndicator->setStatusTip(tr("Results indicator"));
    connect(miResultsIndicator, &QAction::triggered, this, [this] { miResultsIndicatorClick(); });
    miResultsMinSpacing = menu->addAction(tr("Results min. spacing"));
    miResultsMinSpacing->setStatusTip(tr("Results min. spacing"));
    connect(miResultsMinSpacing, &QAction::triggered, this, [this] { miResultsMinSpacingClick(); });

    QMenu* alignment = menu->addMenu(tr("Results alignment"));
    auto* alignGroup = new QActionGroup(this);
    miAlignLeft = checkItem(alignment, tr("Left"), alignGroup);
    miAlignRight = checkItem(alignment, tr("Right"), alignGroup);
    const auto align = [this](bool right) {
        AppOptions.ResultTabAlignRight = right;
        recalcWithoutModifying();
    };
    connect(miAlignLeft, &QAction::triggered, this, [align] { align(false); });
    connect(miAlignRight, &QAction::triggered, this, [align] { align(true); });

    QMenu* spacing = menu->addMenu(tr("Line spacing"));
    auto* spacingGroup = new QActionGroup(this);
    miSpacingSingle = checkItem(spacing, tr("Single"), spacingGroup);
    miSpacing125 = checkItem(spacing, tr("1.25 lines"), spacingGroup);
    miSpacing15 = checkItem(spacing, tr("1.5 lines"), spacingGroup);
    miSpacingDouble = checkItem(spacing, tr("Double"), spacingGroup);
    const std::pair<QAction*, int> spacings[] = {
        {miSpacingSingle, 0}, {miSpacing125, 345}, {miSpacing15, 1}, {miSpacingDouble, 2}};
    for (const auto& [item, value] : spacings)
        connect(item, &QAction::triggered, this, [this, v = value] { miLineSpacingClick(v); });

    miTotalsBold = checkItem(menu, tr("Totals in bold"));
    connect(miTotalsBold, &QAction::triggered, this, [this] {
        AppOptions.TotalsBold = !AppOptions.TotalsBold;
        FHighlighter->setSkin(AppOptions.Skin, AppOptions.TotalsBold, AppOptions.ResultChar);
        recalcWithoutModifying();
    });
    menu->addSeparator();
    miShowHorzScrollbar = checkItem(menu, tr("Show horizontal scrollbar"));
    connect(miShowHorzScrollbar, &QAction::triggered, this, [this] {
        AppOptions.ShowHorzScrollbar = !AppOptions.ShowHorzScrollbar;
        reInput->setHorizontalScrollBarPolicy(AppOptions.ShowHorzScrollbar
                                                  ? Qt::ScrollBarAsNeeded
                                                  : Qt::ScrollBarAlwaysOff);
        recalcWithoutModifying();
    });
    for (const char* caption : {"Show tabs", "Show single sheet", "Show page dots",
                                "Show hidden sheets", "Show home page on start"})
        pendingItem(menu, tr(caption));
    menu->addSeparator();
    addFontItems(menu);
    menu->addSeparator();
    miZoom = menu->addAction(tr("Zoom In / Out    (Ctrl+Wheel)"));
    connect(miZoom, &QAction::triggered, this, [this] { miZoomClick(); });
    menu->addActions({acHomePage, acSuggest, acButtons});
    return menu;
}

QMenu* TfrmVexal::createToolsMenu() {
    auto* menu = new QMenu(tr("Tools"), this);
    menu->addActions({acCodeCompletion, acCodeCompletionLocal});
    menu->addSeparator();
    menu->addActions({acRenameSheet, acDuplicateSheet, acMoveLeft, acMoveRight});
    menu->addSeparator();
    for (QAction* page : acPage) menu->addAction(page);
    return menu;
}

QMenu* TfrmVexal::createSettingsMenu() {
    auto* menu = new QMenu(tr("Settings"), this);
    miSkin = menu->addMenu(tr("Skin"));
    FSkinGroup = new QActionGroup(this);
    menu->addMenu(tr("Skin for printing"))->setEnabled(false);
    miLanguage = menu->addMenu(tr("Language"));
    miLanguage->setEnabled(false);
    menu->addSeparator();
    for (const char* caption : {"Decimal separator", "Thousands separator", "Rounding"})
        menu->addMenu(tr(caption))->setEnabled(false);
    for (const char* caption :
         {"Scientific notation", "Auto-calculation delay", "Automatic formatting",
          "Check syntax of pasted numbers", "Check pasted currency symbols", "Recognize units",
          "Recognize currencies", "Recognize emoticons", "Skip home page from TABs",
          "Open file at cursor in a new window", "Library as a menu", "Check updates on start",
          "Print to PDF"})
        pendingItem(menu, tr(caption));
    menu->addSeparator();
    miUseMainMenu = checkItem(menu, tr("Use main menu"));
    connect(miUseMainMenu, &QAction::triggered, this, [this] {
        AppOptions.UseMainMenu = !AppOptions.UseMainMenu;
        ApplyMainMenu();
    });
    return menu;
}

QMenu* TfrmVexal::createHelpMenu() {
    auto* menu = new QMenu(tr("Help"), this);
    for (const char* caption : {"Help", "Web site", "Check for updates", "About"})
        pendingItem(menu, tr(caption));
    return menu;
}

// With the menu bar on, the submenus after the separator before "File" live
// in the bar, in order; off, they come back behind that separator.
void TfrmVexal::ApplyMainMenu() {
    const QList<QAction*> items = pumMain->actions();
    const qsizetype first = items.indexOf(miMainSeparator) + 1;
    const QList<QAction*> bar = menuBar()->actions();
    if (AppOptions.UseMainMenu) {
        if (!bar.isEmpty()) return;
        for (qsizetype i = first; i < items.size(); ++i) {
            pumMain->removeAction(items[i]);
            menuBar()->addAction(items[i]);
        }
        miSettings->setIcon(QIcon());
        menuBar()->show();
    } else {
        for (QAction* item : bar) {
            menuBar()->removeAction(item);
            pumMain->addAction(item);
        }
        menuBar()->hide();
    }
}

void TfrmVexal::contextMenuEvent(QContextMenuEvent* event) {
    pumMain->popup(event->globalPos());
}

// Brings the items up to date each time the menu or the menu bar opens.
void TfrmVexal::pumMainPopup() {
    updateEnabledActions();
    const QString indicator = miResultsIndicator->statusTip();
    miResultsIndicator->setText(AppOptions.ResultInd.isEmpty()
                                    ? indicator
                                    : indicator + QStringLiteral("  [") + AppOptions.ResultInd +
                                          QStringLiteral("]"));
    miResultsMinSpacing->setText(miResultsMinSpacing->statusTip() +
                                 QStringLiteral("  [%1pt]").arg(AppOptions.ResultTabMinSize));
    (AppOptions.ResultTabAlignRight ? miAlignRight : miAlignLeft)->setChecked(true);
    const int spacing = AppOptions.LineSpacing;
    (spacing == 0   ? miSpacingSingle
     : spacing == 1 ? miSpacing15
     : spacing == 2 ? miSpacingDouble
                    : miSpacing125)
        ->setChecked(true);
    miTotalsBold->setChecked(AppOptions.TotalsBold);
    miShowHorzScrollbar->setChecked(AppOptions.ShowHorzScrollbar);
    miUseMainMenu->setChecked(AppOptions.UseMainMenu);
    rebuildSkinMenu();
}

void TfrmVexal::rebuildSkinMenu() {
    miSkin->clear();
    QStringList names;
    ListSkins(names);
    const QString current = AppOptions.Skin.Name.isEmpty() ? QStringLiteral("Dark")
                                                           : AppOptions.Skin.Name;
    for (const QString& name : names) {
        QAction* item = checkItem(miSkin, name, FSkinGroup);
        item->setChecked(name == current);
        connect(item, &QAction::triggered, this, [this, name] { miSkinClick(name); });
    }
}

void TfrmVexal::miSkinClick(const QString& name) {
    StoreEditorToSheet();
    SelectSkin(name);
    ApplySkinAndFonts(false);
}

void TfrmVexal::miResultsIndicatorClick() {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, applicationTitle, miResultsIndicator->statusTip() + ":",
                              QLineEdit::Normal, AppOptions.ResultInd, &ok);
    if (!ok) return;
    AppOptions.ResultInd = text;
    recalcWithoutModifying();
}

void TfrmVexal::miResultsMinSpacingClick() {
    bool ok = false;
    const QString text = QInputDialog::getText(
        this, applicationTitle, miResultsMinSpacing->statusTip() + " [pt]:", QLineEdit::Normal,
        QString::number(AppOptions.ResultTabMinSize), &ok);
    if (!ok) return;
    AppOptions.ResultTabMinSize = text.trimmed().toInt();
    recalcWithoutModifying();
}

void TfrmVexal::miLineSpacingClick(int value) {
    AppOptions.LineSpacing = value;
    SetLineSpacing(value);
    tmrChange->stop();
}

void TfrmVexal::miZoomClick() {
    const QString question =
        tr("Current zoom: %1 %").arg(AppOptions.Zoom) + QStringLiteral("\n\n") +
        tr("Reset to default?");
    if (QMessageBox::question(this, applicationTitle, question) != QMessageBox::Yes) return;
    AppOptions.Zoom = 100;
    SetEditorZoom(AppOptions.Zoom);
}

// Display settings recalculate the shown sheet without marking the
// document modified.
void TfrmVexal::recalcWithoutModifying() {
    if (SheetPageShown()) tmrChangeTimer(nullptr);
}
