/*
 * Serves the window to the sheet parts by passing each request to the editor widget reInput, the
 * recalculation object FRecalc, the status controller FStatus or the document. Reads of text and
 * selection go straight to the editor. Showing a sheet first runs a pending calculation. Placing
 * the cursor sets it between detaching and reattaching the editor's event handlers, so those
 * handlers are not run for this move.
 */
#include "app/vexal_window.h"
#include "panels/status_bar_controller.h"

#include <QFileInfo>
#include <QScrollBar>

// The window as the parts see it (SheetHost).

QString TfrmVexal::editorText() const {
    return reInput->text();
}

int TfrmVexal::selectionStart() const {
    return reInput->selStart();
}

int TfrmVexal::selectionLength() const {
    return reInput->selLength();
}

void TfrmVexal::insertText(const QString& text) {
    if (!SheetPageShown()) return;
    reInput->textCursor().insertText(text);
}

QPlainTextEdit* TfrmVexal::editorWidget() const {
    return reInput;
}

void TfrmVexal::placeCursor(const QTextCursor& cursor) {
    detachEditorEvents();
    reInput->setTextCursor(cursor);
    attachEditorEvents();
}

bool TfrmVexal::showSheet(int index) {
    const TVSheet* sheet = FDocument->GetSheet(index);
    // A hidden target gets its tab only once hidden pages are shown, so the option is turned on
    // and the tabs rebuilt before ShowPage.
    if (sheet && sheet->HiddenFlag && !AppOptions.ShowHiddenPages) {
        AppOptions.ShowHiddenPages = true;
        RebuildSheetTabs();
    }
    recalculateNow();
    return ShowPage(index);
}

void TfrmVexal::scheduleRecalc() {
    FRecalc->schedule();
}

void TfrmVexal::flushRecalc() {
    FRecalc->flush();
}

void TfrmVexal::recalculate(SheetHost::Recalc sheets, bool asEdit) {
    // Any other Recalc value keeps the mode FRecalc already has.
    if (sheets == SheetHost::Recalc::UpToShown) FRecalc->setMode(rmAllSheetsToCurrent);
    if (sheets == SheetHost::Recalc::All) FRecalc->setMode(rmAllSheets);
    FRecalc->runNow(asEdit);
}

void TfrmVexal::showStatus(const QString& text) {
    FStatus->showMessage(text);
}

QString TfrmVexal::documentName() const {
    // With neither name set the result is empty; otherwise only the suffix after the last dot
    // goes, so "notes.old.vxlx" gives "notes.old".
    const QString file = FFileName.isEmpty() ? FProposedFileName : FFileName;
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

// Below the caret's line: the line's height as the line spacing makes it,
// and a little room.
QPoint TfrmVexal::caretMenuPosition() const {
    const QRect caret = reInput->cursorRect();
    const int spacing = AppOptions.LineSpacing;
    // Spacing 0 gives 1, 1 gives 1.5, 2 gives 2, and any other value 1.25.
    const double factor = spacing == 0 ? 1 : spacing == 1 ? 1.5 : spacing == 2 ? 2 : 1.25;
    // A 16 px font at spacing 1 gives int(24) + 6 = 30 px below the caret's top.
    const int down = int(reInput->fontMetrics().height() * factor) + 6;
    return reInput->viewport()->mapToGlobal(QPoint(caret.left(), caret.top() + down));
}
