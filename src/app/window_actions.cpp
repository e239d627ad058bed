/*
 * Builds the window's command table and keeps some of its shortcuts tied to the editor's focus.
 * Each ActionSpec gives an id, a list of shortcuts, what the command runs, an optional predicate
 * that decides whether it is enabled, and an optional trailing flag. createActions registers them
 * all in FActions, followed by nine page commands, and other code reaches them by id through
 * action(). The editor's focus handlers give the clipboard and number-navigation commands their
 * keys and take them away again. For that reason createActions must run before those handlers or
 * updateEnabledActions fire.
 */
#include "app/vexal_window.h"
#include "panels/chart_commands.h"
#include "panels/completion_controller.h"
#include "panels/find_controller.h"
#include "panels/help_controller.h"
#include "panels/output_controller.h"
#include "panels/rates_controller.h"
#include "panels/toolbar_controller.h"

#include <QAction>
#include <QApplication>

// Every command of the window: id, shortcuts, what it runs and when it is
// enabled. Cut, copy, paste and the number keys get their keys only
// while the editor has the focus (reInputEnter), so other controls keep
// their own.
void TfrmVexal::createActions() {
    using K = QKeySequence;
    // Turns a member-function pointer into a std::function bound to this. A spec can then name a
    // handler such as &TfrmVexal::acSaveExecute without writing a separate lambda for each one.
    const auto run = [this](void (TfrmVexal::*execute)()) {
        return std::function<void()>([this, execute] { (this->*execute)(); });
    };
    // Shared by the many commands that only make sense while a sheet page is shown rather than the
    // home page.
    const auto onSheet = [this] { return SheetPageShown(); };
    // Cut and saving the selection also need selected text. connectEditingCommands refreshes
    // FActions on every selectionChanged, so this predicate is re-checked as soon as the selection
    // changes.
    const auto withSelection = [this] {
        return SheetPageShown() && reInput->textCursor().hasSelection();
    };
    // The last sheet that is not hidden can never go; moving needs two.
    const auto visibleSheets = [this] {
        // Hidden sheets are counted only while AppOptions.ShowHiddenPages is on, so the count
        // matches the tabs the user can actually see.
        return FDocument->VisibleSheetsCount(AppOptions.ShowHiddenPages);
    };
    // Unlike visibleSheets, this counts with false, so hidden sheets never count, whatever the
    // option says.
    const auto canDelete = [this] {
        const TVSheet* active = FDocument->GetSheet(FCurrentPage);
        const bool activeHidden = SheetPageShown() && active && active->HiddenFlag;
        // Deleting is allowed if another non-hidden sheet remains, or if the active sheet is
        // itself hidden. For example, with sheets A (visible) and B (hidden, active) the count is
        // 1 but activeHidden is true, so delete is enabled. With A active and B hidden, both
        // conditions fail and delete is disabled.
        return SheetPageShown() && (FDocument->VisibleSheetsCount(false) > 1 || activeHidden);
    };
    // Fields in order: id, shortcuts, action, enabled predicate ({} for none), trailing flag. An
    // empty shortcut list means no fixed key here. acCut, acCopy, acPaste, miNextNumber and
    // miPrevNumber get theirs in reInputEnter.
    const ActionSpec specs[] = {
        {"acNew", {K(Qt::CTRL | Qt::Key_N)}, run(&TfrmVexal::acNewExecute)},
        {"acOpen", {K(Qt::CTRL | Qt::Key_O)}, [this] { OpenDocument(); }},
        {"acSave", {K(Qt::CTRL | Qt::Key_S)}, run(&TfrmVexal::acSaveExecute)},
        {"acSaveAs", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, run(&TfrmVexal::acSaveAsExecute)},
        {"acCloseDocument", {K(Qt::CTRL | Qt::Key_W)}, run(&TfrmVexal::acCloseDocumentExecute)},
        {"acReopenDocument",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
         run(&TfrmVexal::acReopenDocumentExecute),
         [this] { return !lastClosedDocument().isEmpty(); }},
        {"acSaveAsSnippet",
         {},
         [this] { saveIntoLibraryFolder(action("acSaveAsSnippet"), AppOptions.FolderSnippets); }},
        {"acSaveAsSample",
         {},
         [this] { saveIntoLibraryFolder(action("acSaveAsSample"), AppOptions.FolderSamples); }},
        {"acSaveAsDeclaration",
         {},
         [this] { saveIntoLibraryFolder(action("acSaveAsDeclaration"), userLibraryFolder()); }},
        {"acSaveSelAsSnippet",
         {K(Qt::Key_F6)},
         run(&TfrmVexal::acSaveSelAsSnippetExecute),
         withSelection},
        {"acExport", {K(Qt::CTRL | Qt::Key_E)}, [this] { FOutput->exportSheets(false); }, onSheet},
        {"acExportAll",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
         [this] { FOutput->exportSheets(true); },
         onSheet},
        {"acPrint", {K(Qt::CTRL | Qt::Key_P)}, [this] { FOutput->print(false); }, onSheet},
        {"acPrintAll",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
         [this] { FOutput->print(true); },
         onSheet},
        {"acExit", {K(Qt::Key_Escape)}, run(&TfrmVexal::acExitExecute)},
        {"acCut", {}, run(&TfrmVexal::acCutExecute), withSelection},
        {"acCopy", {}, run(&TfrmVexal::acCopyExecute), onSheet},
        {"acPaste",
         {},
         run(&TfrmVexal::acPasteExecute),
         [this] { return SheetPageShown() && reInput->hasFocus() && reInput->canPaste(); }},
        {"acUndo", {K(Qt::CTRL | Qt::Key_Z)}, run(&TfrmVexal::acUndoExecute)},
        {"acRedo", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, run(&TfrmVexal::acRedoExecute)},
        {"acClear",
         {},
         run(&TfrmVexal::acClearExecute),
         [this] { return SheetPageShown() && reInput->lineCount() > 0; }},
        {"acFindText",
         {K(Qt::CTRL | Qt::Key_F), K(Qt::ALT | Qt::Key_F7)},
         [this] { FFind->open(false); }},
        {"acFindNext", {K(Qt::Key_F3)}, [this] { FFind->findAgain(true); }},
        {"acFindPrev", {K(Qt::SHIFT | Qt::Key_F3)}, [this] { FFind->findAgain(false); }},
        {"acReplaceText",
         {K(Qt::CTRL | Qt::Key_R), K(Qt::CTRL | Qt::Key_H)},
         [this] { FFind->open(true); }},
        {"acGoToLine", {K(Qt::CTRL | Qt::Key_G)}, run(&TfrmVexal::acGoToLineExecute), onSheet},
        {"acToggleComment",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         run(&TfrmVexal::acToggleCommentExecute),
         onSheet},
        {"acSingleLine", {}, run(&TfrmVexal::acSingleLineExecute), onSheet},
        {"acDoubleLine", {}, run(&TfrmVexal::acDoubleLineExecute), onSheet},
        {"acSurroundWPar",
         {K(Qt::ALT | Qt::Key_P)},
         run(&TfrmVexal::acSurroundWParExecute),
         onSheet},
        {"acOpenFileAtCursor",
         {K(Qt::CTRL | Qt::Key_Return)},
         run(&TfrmVexal::acOpenFileAtCursorExecute),
         onSheet},
        {"acRecalc", {K(Qt::Key_F5)}, run(&TfrmVexal::acRecalcExecute), onSheet},
        {"acRecalcAll",
         {K(Qt::CTRL | Qt::Key_F5), K(Qt::SHIFT | Qt::Key_F5)},
         run(&TfrmVexal::acRecalcAllExecute),
         onSheet},
        {"acRefreshRates", {}, [this] { FRates->refreshStored(); }, onSheet},
        {"acUpdateRates",
         {},
         [this] { FRates->updateLatest(); },
         [this] { return !FRates || !FRates->updating(); }},
        {"acAddSheet",
         {K(Qt::CTRL | Qt::Key_T),
          K(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))},
         run(&TfrmVexal::acAddSheetExecute)},
        {"acDelSheet",
         {K(Qt::CTRL | Qt::Key_F4), K(Qt::Key_F7)},
         run(&TfrmVexal::acDelSheetExecute),
         canDelete},
        {"acRenameSheet",
         {K(Qt::CTRL | Qt::Key_F2)},
         run(&TfrmVexal::acRenameSheetExecute),
         [this, onSheet, visibleSheets] { return onSheet() && visibleSheets() > 0; }},
        {"acDuplicateSheet",
         {K(Qt::CTRL | Qt::Key_D)},
         run(&TfrmVexal::acDuplicateSheetExecute),
         [this, onSheet, visibleSheets] { return onSheet() && visibleSheets() > 0; }},
        {"acMoveLeft",
         {K(Qt::CTRL | Qt::ALT | Qt::Key_Left)},
         [this] { moveSheet(-1); },
         [this, onSheet, visibleSheets] { return onSheet() && visibleSheets() > 1; }},
        {"acMoveRight",
         {K(Qt::CTRL | Qt::ALT | Qt::Key_Right)},
         [this] { moveSheet(1); },
         [this, onSheet, visibleSheets] { return onSheet() && visibleSheets() > 1; }},
        {"acHomePage",
         {K(Qt::ALT | Qt::Key_Home), K(Qt::ALT | Qt::Key_0)},
         [this] { ShowPage(-1); },
         {},
         true},
        {"acSuggest", {K(Qt::Key_F11), K(Qt::ALT | Qt::Key_G)}, [this] { acSuggestExecute(true); }},
        {"acHelp", {K(Qt::Key_F1)}, [this] { FHelp->showContextHelp(); }},
        {"miWebSite", {}, [] { openWebPage(AppOptions.HomePageUrl); }},
        {"miDonate", {}, [] { openWebPage(donatePageAddress()); }},
        {"miCheckUpdates", {}, [this] { FUpdates->miCheckForUpdatesClick(); }},
        {"miAssociateVexalFiles", {}, run(&TfrmVexal::miAssociateVexalFilesClick)},
        {"miAbout", {}, run(&TfrmVexal::miAboutClick)},
        {"acButtons", {K(Qt::Key_F8), K(Qt::ALT | Qt::Key_B)}, [this] { FToolbar->toggle(); }},
        {"acCodeCompletion",
         {K(Qt::CTRL | Qt::Key_Space)},
         [this] { FCompletion->toggle(false); },
         onSheet},
        {"acCodeCompletionLocal",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Space)},
         [this] { FCompletion->toggle(true); },
         onSheet},
        {"acChartsPopup",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)},
         [this] { FCharts->ShowChartsMenu(true); },
         onSheet},
        {"miCarryOver",
         {K(Qt::SHIFT | Qt::Key_Return)},
         run(&TfrmVexal::miCarryOverClick),
         onSheet},
        {"miMarkSheetHidden",
         {},
         run(&TfrmVexal::miMarkSheetHiddenClick),
         [this, onSheet, visibleSheets] {
             // Uses the same active-sheet lookup as canDelete, but counts through visibleSheets,
             // so hidden sheets count while they are being shown.
             const TVSheet* active = FDocument->GetSheet(FCurrentPage);
             // An already hidden active sheet keeps the command enabled. A visible one needs at
             // least one other counted sheet, so the last one is never hidden. For example, a
             // single visible sheet gives a count of 1 and the command is disabled.
             return onSheet() && ((active && active->HiddenFlag) || visibleSheets() > 1);
         },
         true},
        {"miShowHiddenSheets", {}, run(&TfrmVexal::miShowHiddenSheetsClick), {}, true},
        {"miNextNumber", {}, [this] { navigateNumber(true); }},
        {"miPrevNumber", {}, [this] { navigateNumber(false); }},
    };
    // Registered in array order, so the ids passed later to action() must match these strings
    // exactly.
    for (const ActionSpec& spec : specs)
        FActions.add(spec);
    // Adds acPage1 to acPage9 on Alt+1 to Alt+9. Alt+0 already belongs to acHomePage.
    for (int k = 1; k <= 9; ++k) {
        const QByteArray id = "acPage" + QByteArray::number(k);
        // Qt's digit key codes are consecutive, so Key_0 + k is digit k. The predicate ties each
        // command to the sheet count: with 3 sheets, acPage1 to acPage3 are enabled and acPage4
        // onward are disabled.
        FActions.add({id.constData(),
                      {K(Qt::ALT | Qt::Key(Qt::Key_0 + k))},
                      [this, k] { acPageExecute(k); },
                      [this, k] { return k <= FDocument->SheetsCount(); },
                      true});
    }
}

QAction* TfrmVexal::action(const QString& id) const {
    // The callers in this file dereference the result without a check, so they rely on the id
    // having been registered by createActions.
    return FActions.find(id);
}

// Cut, copy, paste and the number keys act only while the editor has the
// focus: they get their keys when it gains the focus and lose them when it
// leaves.
void TfrmVexal::reInputEnter() {
    using K = QKeySequence;
    // Shift+Tab arrives from Qt as Key_Backtab with the Shift modifier, which is why the reverse
    // navigation uses Backtab rather than Tab.
    action("miNextNumber")->setShortcut(K(Qt::Key_Tab));
    action("miPrevNumber")->setShortcut(K(Qt::SHIFT | Qt::Key_Backtab));
    action("acCut")->setShortcut(K(Qt::CTRL | Qt::Key_X));
    action("acCopy")->setShortcut(K(Qt::CTRL | Qt::Key_C));
    action("acPaste")->setShortcut(K(Qt::CTRL | Qt::Key_V));
    reInputSelectionChange();
}

void TfrmVexal::reInputExit() {
    if (FCompletion) FCompletion->hide(true);
    // An empty QKeySequence removes the shortcut. Tab, Ctrl+C, Ctrl+X and Ctrl+V then go to
    // whichever control has the focus instead of triggering these editor commands.
    for (const char* id : {"miNextNumber", "miPrevNumber", "acCut", "acCopy", "acPaste"})
        action(id)->setShortcut(QKeySequence());
}

// Enables the commands by what the window shows.
void TfrmVexal::updateEnabledActions() {
    // The number-navigation items are shown only on a sheet page, where there is editor text to
    // search. The sheet-related commands are then updated by updateSheetCommands.
    const bool sheet = SheetPageShown();
    action("miNextNumber")->setVisible(sheet);
    action("miPrevNumber")->setVisible(sheet);
    updateSheetCommands();
}
