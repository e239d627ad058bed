#include "app/vexal_window.h"

#include <QAction>

namespace {

// An action of the window: caption, hint and shortcuts (the first primary).
// Commands of parts of the program still to come are shown disabled.
QAction* makeAction(QWidget* owner, const QString& caption, const QList<QKeySequence>& keys = {},
                    bool available = false, const QString& hint = QString()) {
    auto* action = new QAction(caption, owner);
    action->setShortcuts(keys);
    action->setStatusTip(hint);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setEnabled(available);
    action->setProperty("available", available);
    owner->addAction(action);
    return action;
}

} // namespace

void TfrmVexal::createActions() {
    using K = QKeySequence;
    acNew = makeAction(this, tr("New"), {K(Qt::CTRL | Qt::Key_N)});
    acOpen = makeAction(this, tr("Open"), {K(Qt::CTRL | Qt::Key_O)});
    acSave = makeAction(this, tr("Save"), {K(Qt::CTRL | Qt::Key_S)});
    acSaveAs = makeAction(this, tr("Save as ..."), {K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    acSaveAsSnippet = makeAction(this, tr("Save as snippet ..."));
    acSaveAsSample = makeAction(this, tr("Save as sample ..."));
    acSaveAsDeclaration = makeAction(this, tr("Save as declaration ..."));
    acSaveSelAsSnippet = makeAction(this, tr("Selection as snippet ..."), {K(Qt::Key_F6)});
    acExport = makeAction(this, tr("Export"), {K(Qt::CTRL | Qt::Key_E)});
    acExportAll = makeAction(this, tr("Export all"), {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    acPrint = makeAction(this, tr("Print"), {K(Qt::CTRL | Qt::Key_P)});
    acPrintAll = makeAction(this, tr("Print all"), {K(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    acExit = makeAction(this, tr("Exit"), {K(Qt::Key_Escape)}, true);
    connect(acExit, &QAction::triggered, this, [this] { acExitExecute(); });

    // Cut, copy and paste keys belong to the editor alone, so other
    // controls keep their own.
    acCut = makeAction(this, tr("Cut"));
    acCopy = makeAction(this, tr("Copy"));
    acPaste = makeAction(this, tr("Paste"), {}, true);
    connect(acPaste, &QAction::triggered, this, [this] { acPasteExecute(); });
    acUndo = makeAction(this, tr("Undo"), {K(Qt::CTRL | Qt::Key_Z)});
    acRedo = makeAction(this, tr("Redo"), {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    acClear = makeAction(this, tr("Clear"), {}, false, tr("Clear current sheet"));
    acFindText = makeAction(this, tr("Find"), {K(Qt::CTRL | Qt::Key_F), K(Qt::ALT | Qt::Key_F7)});
    acFindNext = makeAction(this, tr("Find next ..."), {K(Qt::Key_F3)});
    acReplaceText =
        makeAction(this, tr("Replace"), {K(Qt::CTRL | Qt::Key_R), K(Qt::CTRL | Qt::Key_H)});
    acGoToLine = makeAction(this, tr("Go to line ..."), {K(Qt::CTRL | Qt::Key_G)}, false,
                            tr("Go to line"));
    acToggleComment =
        makeAction(this, tr("Toggle comment"), {K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    acSingleLine = makeAction(this, QStringLiteral("————"));
    acDoubleLine = makeAction(this, QStringLiteral("════"));
    acSurroundWPar = makeAction(this, tr("Surround with parentheses"), {K(Qt::ALT | Qt::Key_P)});
    acOpenFileAtCursor =
        makeAction(this, tr("Open file at cursor"), {K(Qt::CTRL | Qt::Key_Return)});
    acRecalc = makeAction(this, tr("Recalc"), {K(Qt::Key_F5)}, true);
    connect(acRecalc, &QAction::triggered, this, [this] { acRecalcExecute(); });
    acRecalcAll = makeAction(this, tr("Recalc all"),
                             {K(Qt::CTRL | Qt::Key_F5), K(Qt::SHIFT | Qt::Key_F5)}, true);
    connect(acRecalcAll, &QAction::triggered, this, [this] { acRecalcAllExecute(); });
    acAddSheet = makeAction(this, tr("Add sheet"),
                            {K(Qt::CTRL | Qt::Key_T), K(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))});
    acDelSheet = makeAction(this, tr("Delete sheet"), {K(Qt::CTRL | Qt::Key_F4), K(Qt::Key_F7)});
    acRenameSheet = makeAction(this, tr("Rename sheet"), {K(Qt::CTRL | Qt::Key_F2)}, false,
                               tr("Rename current sheet"));
    acDuplicateSheet = makeAction(this, tr("Duplicate sheet"), {K(Qt::CTRL | Qt::Key_D)});
    acMoveLeft = makeAction(this, tr("Move left"), {K(Qt::CTRL | Qt::ALT | Qt::Key_Left)});
    acMoveRight = makeAction(this, tr("Move right"), {K(Qt::CTRL | Qt::ALT | Qt::Key_Right)});
    acHomePage =
        makeAction(this, tr("Home page"), {K(Qt::ALT | Qt::Key_Home), K(Qt::ALT | Qt::Key_0)});
    for (int k = 0; k < 9; ++k)
        acPage[k] = makeAction(this, QStringLiteral("%1. ").arg(k + 1),
                               {K(Qt::ALT | Qt::Key(Qt::Key_1 + k))});
    acSuggest = makeAction(this, tr("Function library"), {K(Qt::Key_F11), K(Qt::ALT | Qt::Key_G)});
    acButtons = makeAction(this, tr("Toolbar"), {K(Qt::Key_F8), K(Qt::ALT | Qt::Key_B)});
    acCodeCompletion = makeAction(this, tr("Code completion"), {K(Qt::CTRL | Qt::Key_Space)});
    acCodeCompletionLocal = makeAction(this, tr("Code completion (local)"),
                                       {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Space)});
    acChartsPopup = makeAction(this, tr("Chart"), {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Return)});
    miCarryOver = makeAction(this, tr("Carry over the result"), {K(Qt::SHIFT | Qt::Key_Return)});
    miNextNumber = makeAction(this, tr("Next number ..."));
    miPrevNumber = makeAction(this, tr("Previous number ..."));
}

// Cut, copy, paste and the number keys act only while the editor has the
// focus: they get their keys when it gains the focus and lose them when it
// leaves.
void TfrmVexal::reInputEnter() {
    using K = QKeySequence;
    miNextNumber->setShortcut(K(Qt::Key_Tab));
    miPrevNumber->setShortcut(K(Qt::SHIFT | Qt::Key_Backtab));
    acCut->setShortcut(K(Qt::CTRL | Qt::Key_X));
    acCopy->setShortcut(K(Qt::CTRL | Qt::Key_C));
    acPaste->setShortcut(K(Qt::CTRL | Qt::Key_V));
    reInputSelectionChange();
}

void TfrmVexal::reInputExit() {
    for (QAction* action : {miNextNumber, miPrevNumber, acCut, acCopy, acPaste})
        action->setShortcut(QKeySequence());
}

// Enables the available commands by what the window shows.
void TfrmVexal::updateEnabledActions() {
    const bool sheet = SheetPageShown();
    acRecalc->setEnabled(sheet);
    acRecalcAll->setEnabled(sheet);
    acPaste->setEnabled(sheet && reInput->hasFocus() && reInput->canPaste());
    miNextNumber->setVisible(sheet);
    miPrevNumber->setVisible(sheet);
    updateEditingActions();
    updateFileActions();
}
