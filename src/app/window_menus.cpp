/*
 * Builds the window's menus around one popup, pumMain, which holds the editor commands and then,
 * after miMainSeparator, the File, Edit, View, Tools, Settings and Help submenus. ApplyMainMenu
 * moves those submenus between the popup and the menu bar according to AppOptions.UseMainMenu.
 * Every opening of the popup, or of a bar submenu in menu-bar mode, runs pumMainPopup, which
 * rewrites captions and check marks from AppOptions. View items change AppOptions and recalculate
 * the shown sheet without marking the document modified. createMenus must run before ApplyMainMenu
 * and pumMainPopup, since it sets the separator and the menu pointers they use.
 */
#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/library/library_tree.h"
#include "core/settings/skin.h"
#include "panels/chart_commands.h"
#include "panels/completion_controller.h"
#include "panels/named_items.h"
#include "panels/status_bar_controller.h"
#include "panels/ui_texts.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

namespace {

// Adds a checkable item through addCheckItem and, when a group is given, puts it in that
// QActionGroup, which is exclusive by default, so checking one item unchecks the others.
QAction* checkItem(QMenu* menu, const QString& id, QActionGroup* group = nullptr) {
    QAction* item = addCheckItem(menu, id);
    if (group) group->addAction(item);
    return item;
}

} // namespace

// FCharts is created first because both the editor popup (acChartsPopup) and createToolsMenu
// (FCharts->miCharts) take menus from it.
void TfrmVexal::createMenus() {
    FCharts = std::make_unique<ChartCommands>(*this, this);
    // The editor popup's "Chart" is the chart popup as a submenu.
    action("acChartsPopup")->setMenu(FCharts->pumCharts);
    pumMain = new QMenu(this);
    pumMain->addActions({action("acCut"), action("acCopy"), action("acPaste")});
    pumMain->addSeparator();
    pumMain->addActions({action("acRecalc"), action("acClear")});
    pumMain->addSeparator();
    pumMain->addActions({action("miCarryOver"), action("acToggleComment"), action("miNextNumber"),
                         action("miPrevNumber")});
    pumMain->addSeparator();
    pumMain->addAction(action("acChartsPopup"));
    pumMain->addSeparator();
    pumMain->addActions({action("acAddSheet"), action("acDelSheet")});
    // Everything after this separator is what ApplyMainMenu moves into the menu bar, so the
    // submenus must stay the last items added.
    miMainSeparator = pumMain->addSeparator();
    miFile = createFileMenu();
    miEdit = createEditMenu();
    miView = createViewMenu();
    miTools = createToolsMenu();
    miSettings = createSettingsMenu();
    miHelp = createHelpMenu();
    for (QMenu* menu : {miFile, miEdit, miView, miTools, miSettings})
        pumMain->addMenu(menu);
    pumMain->addSeparator();
    pumMain->addMenu(miHelp);
    // In popup mode, refreshing on the popup's opening covers the submenus too, because they can
    // only be reached through it.
    connect(pumMain, &QMenu::aboutToShow, this, [this] { pumMainPopup(); });
    // In the menu bar the submenus open on their own and refresh the same way.
    for (QMenu* menu : {miFile, miEdit, miView, miTools, miSettings, miHelp})
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // The check keeps popup mode from refreshing twice: there the popup's own aboutToShow
            // has already run.
            if (AppOptions.UseMainMenu) pumMainPopup();
        });
}

QMenu* TfrmVexal::createFileMenu() {
    auto* menu = newMenu(QStringLiteral("miFile"), this);
    menu->addActions({action("acNew"), action("acOpen"), action("acReopenDocument"),
                      action("acSave"), action("acSaveAs"), action("acCloseDocument")});
    menu->addSeparator();
    menu->addActions({action("acSaveAsSnippet"), action("acSaveAsSample"),
                      action("acSaveAsDeclaration"), action("acSaveSelAsSnippet")});
    menu->addSeparator();
    miRecentFiles = addSubmenu(menu, QStringLiteral("miRecentFiles"));
    // Starts disabled; nothing in this file enables it.
    miRecentFiles->setEnabled(false);
    QMenu* ignoreList = addSubmenu(menu, QStringLiteral("miIgnoreList"));
    connect(addItem(ignoreList, QStringLiteral("miLoadIgnoreList")), &QAction::triggered, this,
            [this] { loadIgnoreList(); });
    QAction* saveIgnores = addItem(ignoreList, QStringLiteral("miSaveIgnoreList"));
    connect(saveIgnores, &QAction::triggered, this, [this] { saveIgnoreList(); });
    // Re-evaluated on each opening: saving the ignore list needs a shown sheet page whose sheet
    // exists and has PlainText set.
    connect(ignoreList, &QMenu::aboutToShow, this, [this, saveIgnores] {
        const TVSheet* sheet = FDocument->GetSheet(FCurrentPage);
        saveIgnores->setEnabled(SheetPageShown() && sheet && sheet->PlainText);
    });
    menu->addSeparator();
    menu->addActions(
        {action("acExport"), action("acExportAll"), action("acPrint"), action("acPrintAll")});
    menu->addSeparator();
    menu->addAction(action("acExit"));
    return menu;
}

QMenu* TfrmVexal::createEditMenu() {
    auto* menu = newMenu(QStringLiteral("miEdit"), this);
    menu->addActions({action("acUndo"), action("acRedo")});
    menu->addSeparator();
    menu->addActions({action("acFindText"), action("acFindNext"), action("acFindPrev"),
                      action("acReplaceText"), action("acGoToLine")});
    menu->addSeparator();
    menu->addActions({action("acToggleComment"), action("acSingleLine"), action("acDoubleLine"),
                      action("acSurroundWPar")});
    menu->addSeparator();
    // The status bar controller takes this item and wires it itself.
    FStatus->attachRefDateItem(addItem(menu, QStringLiteral("miRefDate")));
    menu->addAction(action("acOpenFileAtCursor"));
    addDefaultUsedFilesItems(menu);
    menu->addSeparator();
    menu->addActions({action("acRecalc"), action("acRecalcAll")});
    menu->addActions({action("acRefreshRates"), action("acUpdateRates")});
    return menu;
}

// The display settings of the editor and the other view switches.
QMenu* TfrmVexal::createViewMenu() {
    auto* menu = newMenu(QStringLiteral("miView"), this);
    miResultsIndicator = addItem(menu, QStringLiteral("miResultsIndicator"));
    connect(miResultsIndicator, &QAction::triggered, this, [this] { miResultsIndicatorClick(); });
    miResultsMinSpacing = addItem(menu, QStringLiteral("miResultsMinSpacing"));
    connect(miResultsMinSpacing, &QAction::triggered, this, [this] { miResultsMinSpacingClick(); });

    QMenu* alignment = addSubmenu(menu, QStringLiteral("miResultsAlignment"));
    auto* alignGroup = new QActionGroup(this);
    miAlignLeft = checkItem(alignment, QStringLiteral("miAlignLeft"), alignGroup);
    miAlignRight = checkItem(alignment, QStringLiteral("miAlignRight"), alignGroup);
    // Shared by both alignment items; the display refreshes without marking the document changed.
    const auto align = [this](bool right) {
        AppOptions.ResultTabAlignRight = right;
        recalcWithoutModifying();
    };
    connect(miAlignLeft, &QAction::triggered, this, [align] { align(false); });
    connect(miAlignRight, &QAction::triggered, this, [align] { align(true); });

    QMenu* spacing = addSubmenu(menu, QStringLiteral("miLineSpacing"));
    auto* spacingGroup = new QActionGroup(this);
    miSpacingSingle = checkItem(spacing, QStringLiteral("miSpacingSingle"), spacingGroup);
    miSpacing125 = checkItem(spacing, QStringLiteral("miSpacing125"), spacingGroup);
    miSpacing15 = checkItem(spacing, QStringLiteral("miSpacing15"), spacingGroup);
    miSpacingDouble = checkItem(spacing, QStringLiteral("miSpacingDouble"), spacingGroup);
    // The stored LineSpacing for each item; pumMainPopup maps 0, 1 and 2 back to their items and
    // any other value, such as 345, to miSpacing125.
    const std::pair<QAction*, int> spacings[] = {
        {miSpacingSingle, 0}, {miSpacing125, 345}, {miSpacing15, 1}, {miSpacingDouble, 2}};
    for (const auto& [item, value] : spacings)
        connect(item, &QAction::triggered, this, [this, v = value] { miLineSpacingClick(v); });

    miTotalsBold = checkItem(menu, QStringLiteral("miTotalsBold"));
    // Flips the option rather than reading the item's check state; pumMainPopup sets the check
    // mark from the option at the next opening.
    connect(miTotalsBold, &QAction::triggered, this, [this] {
        AppOptions.TotalsBold = !AppOptions.TotalsBold;
        FHighlighter->setSkin(AppOptions.Skin, AppOptions.TotalsBold, AppOptions.ResultChar);
        recalcWithoutModifying();
    });
    menu->addSeparator();
    miShowHorzScrollbar = checkItem(menu, QStringLiteral("miShowHorzScrollbar"));
    // The scrollbar is applied before the recalculation so the shown sheet is laid out with the
    // new width.
    connect(miShowHorzScrollbar, &QAction::triggered, this, [this] {
        AppOptions.ShowHorzScrollbar = !AppOptions.ShowHorzScrollbar;
        applyHorzScrollbar();
        recalcWithoutModifying();
    });
    addViewSwitches(menu);
    menu->addSeparator();
    addFontItems(menu);
    menu->addSeparator();
    miZoom = addItem(menu, QStringLiteral("miZoom"));
    connect(miZoom, &QAction::triggered, this, [this] { miZoomClick(); });
    menu->addActions({action("acHomePage"), action("acSuggest"), action("acButtons")});
    return menu;
}

QMenu* TfrmVexal::createToolsMenu() {
    auto* menu = newMenu(QStringLiteral("miTools"), this);
    menu->addActions({action("acCodeCompletion"), action("acCodeCompletionLocal")});
    menu->addSeparator();
    menu->addMenu(FCharts->miCharts);
    menu->addSeparator();
    menu->addActions({action("acRenameSheet"), action("acDuplicateSheet"), action("acMoveLeft"),
                      action("acMoveRight")});
    menu->addSeparator();
    // Adds acPage1 through acPage9, nine items in all.
    for (int k = 1; k <= 9; ++k)
        menu->addAction(action(QStringLiteral("acPage%1").arg(k)));
    return menu;
}

QMenu* TfrmVexal::createHelpMenu() {
    auto* menu = newMenu(QStringLiteral("miHelp"), this);
    connect(addItem(menu, QStringLiteral("miHelpContents")), &QAction::triggered, this, [this] {
        // A language without its own contents page gets the English one.
        QString index = AppOptions.FolderHelp + QStringLiteral("index.") + libraryLangCode() +
                        QStringLiteral(".html");
        // A missing page for the current language code, for example index.de.html, falls back to
        // index.en.html in the same help folder.
        if (!QFileInfo::exists(index))
            index = AppOptions.FolderHelp + QStringLiteral("index.en.html");
        Dialogs.openUrl(QUrl::fromLocalFile(index));
    });
    menu->addSeparator();
    menu->addActions({action("miWebSite"), action("miDonate")});
    menu->addSeparator();
    menu->addActions({action("miCheckUpdates"), action("miAssociateVexalFiles")});
    menu->addSeparator();
    menu->addAction(action("miAbout"));
    return menu;
}

// With the menu bar on, the submenus after the separator before "File" live
// in the bar, in order; off, they come back behind that separator.
void TfrmVexal::ApplyMainMenu() {
    const QList<QAction*> items = pumMain->actions();
    const qsizetype first = items.indexOf(miMainSeparator) + 1;
    const QList<QAction*> bar = menuBar()->actions();
    if (AppOptions.UseMainMenu) {
        // A non-empty bar means the submenus were already moved; moving again would take items
        // that now belong to the editor popup.
        if (!bar.isEmpty()) return;
        // Moves every action after miMainSeparator, the separator before Help included, keeping
        // their order.
        for (qsizetype i = first; i < items.size(); ++i) {
            pumMain->removeAction(items[i]);
            menuBar()->addAction(items[i]);
        }
        miSettings->setIcon(QIcon());
        menuBar()->show();
    } else {
        // Appended at the end of pumMain, which is again right after miMainSeparator, so the
        // original order comes back.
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
    // Closes the completion list before the items are refreshed.
    FCompletion->hide(false);
    updateEnabledActions();
    const QString indicator = captionOf(QStringLiteral("miResultsIndicator"));
    miResultsIndicator->setText(AppOptions.ResultInd.isEmpty()
                                    ? indicator
                                    : indicator + QStringLiteral("  [") + AppOptions.ResultInd +
                                          QStringLiteral("]"));
    miResultsMinSpacing->setText(captionOf(QStringLiteral("miResultsMinSpacing")) +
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
    refreshSettingsItems();
}

void TfrmVexal::rebuildSkinMenu() {
    // Rebuilt from ListSkins each time, dropping the previous items first.
    miSkin->clear();
    QStringList names;
    ListSkins(names);
    // An empty skin name counts as "Dark", so that item is checked.
    const QString current =
        AppOptions.Skin.Name.isEmpty() ? QStringLiteral("Dark") : AppOptions.Skin.Name;
    for (const QString& name : names) {
        QAction* item = checkItem(miSkin, name, FSkinGroup);
        item->setChecked(name == current);
        connect(item, &QAction::triggered, this, [this, name] { miSkinClick(name); });
    }
}

void TfrmVexal::miSkinClick(const QString& name) {
    // Stores the editor's text into the sheet before the skin and fonts are reapplied.
    StoreEditorToSheet();
    SelectSkin(name);
    ApplySkinAndFonts(false);
}

void TfrmVexal::miResultsIndicatorClick() {
    bool ok = false;
    const QString text =
        Dialogs.input(applicationTitle(), captionOf(QStringLiteral("miResultsIndicator")) + ":",
                      AppOptions.ResultInd, ok);
    // A cancelled dialog keeps the old indicator; an accepted empty text clears it, and the
    // caption then shows no bracket.
    if (!ok) return;
    AppOptions.ResultInd = text;
    recalcWithoutModifying();
}

void TfrmVexal::miResultsMinSpacingClick() {
    bool ok = false;
    const QString text = Dialogs.input(applicationTitle(),
                                       captionOf(QStringLiteral("miResultsMinSpacing")) + " [pt]:",
                                       QString::number(AppOptions.ResultTabMinSize), ok);
    if (!ok) return;
    // A text that is not a number, such as "abc", gives 0 through QString::toInt.
    AppOptions.ResultTabMinSize = text.trimmed().toInt();
    recalcWithoutModifying();
}

void TfrmVexal::miLineSpacingClick(int value) {
    AppOptions.LineSpacing = value;
    SetLineSpacing(value);
    // Only cancels a pending recalculation; SetLineSpacing applies the change without one.
    FRecalc->cancel();
}

void TfrmVexal::miZoomClick() {
    // The question shows the current zoom; only Yes resets it to 100.
    const QString question = uiText(QStringLiteral("msg_resetzoom")).arg(AppOptions.Zoom);
    if (Dialogs.message(QMessageBox::Question, applicationTitle(), question,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    AppOptions.Zoom = 100;
    SetEditorZoom(AppOptions.Zoom);
}

// Display settings recalculate the shown sheet without marking the
// document modified.
void TfrmVexal::recalcWithoutModifying() {
    // Nothing happens when no sheet page is shown; runNow(false) recalculates without setting the
    // modified mark.
    if (SheetPageShown()) FRecalc->runNow(false);
}
