#include "app/paste_text.h"
#include "app/reference_follower.h"
#include "app/vexal_window.h"
#include "panels/completion_controller.h"
#include "panels/completion_list_view.h"
#include "panels/find_bar.h"
#include "panels/find_controller.h"
#include "panels/library_panel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTextBlock>

void TfrmVexal::connectEditor() {
    // The user's edits move the line references with their lines; loading,
    // undo and the results written back do not, nor edits of a list.
    new LineReferenceFollower(
        reInput, [this] { return FEventsDetached == 0 && shownListSheet() < 0; },
        AppOptions.ResultChar);
    connect(reInput, &QPlainTextEdit::textChanged, this, [this] { reInputChange(); });
    connect(reInput, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { reInputSelectionChange(); });
    connect(reInput, &QPlainTextEdit::selectionChanged, this, [this] { reInputSelectionChange(); });
    reInput->onKeyDown = [this](QKeyEvent* e) { return reInputKeyDown(e); };
    reInput->onKeyUp = [this](QKeyEvent* e) { reInputKeyUp(e); };
    reInput->onKeyDone = [this] { FEditInProgress = false; };
    reInput->onWheel = [this](QWheelEvent* e) { return reInputMouseWheel(e); };
    reInput->onMouseMove = [this](QMouseEvent* e) { reInputMouseMove(e); };
    reInput->onMouseUp = [this](QMouseEvent* e) { reInputMouseUp(e); };
    reInput->onFocusIn = [this] { reInputEnter(); };
    reInput->onFocusOut = [this] { reInputExit(); };
    reInput->onPasteText = [this](const QString& text) { return PastedText(text); };
    reInput->onContextMenu = [this](const QPoint& at) { pumMain->popup(at); };
    reInput->onRowsCalculated = [this](const TVRowList& rows) {
        FHighlighter->HighlightRows(*FDocument, rows);
    };
}

// Every edit restarts the pause before the recalculation.
void TfrmVexal::reInputChange() {
    if (FEventsDetached > 0) return;
    // Caret moves reported while this edit's event is handled belong to it:
    // until the key press is done, or for edits without a key, until the
    // event loop turns.
    if (!FEditInProgress) {
        FEditInProgress = true;
        QTimer::singleShot(0, this, [this] { FEditInProgress = false; });
    }
    FRecalc->editMade();
}

// A caret move without an edit cancels a pending recalculation. A typed
// character moves the caret too: when its edit was reported first, the move
// is known to be part of it and keeps the timer; when the move comes first,
// it stops the timer and the edit starts it again. Either order keeps typing
// on the pause and lets a bare move cancel it.
void TfrmVexal::reInputSelectionChange() {
    if (FEventsDetached > 0) return;
    if (!FEditInProgress) FRecalc->cancel();
    if (!FRecalc->loading() && isVisible()) tmrSelection->start();
}

bool TfrmVexal::reInputKeyDown(QKeyEvent* event) {
    if (FCompletion->keyDown(event)) return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // The editor would take these keys for its own clipboard and undo; the
    // window's commands do them instead.
    const std::pair<QKeySequence::StandardKey, QAction*> ownKeys[] = {
        {QKeySequence::Undo, action("acUndo")},
        {QKeySequence::Redo, action("acRedo")},
        {QKeySequence::Cut, action("acCut")},
        {QKeySequence::Copy, action("acCopy")}};
    for (const auto& [key, action] : ownKeys)
        if (event->matches(key)) {
            action->trigger();
            return true;
        }
    // Ctrl with the keypad's "+" adds a sheet even when the platform's key
    // map let it through to the editor, which would type the "+".
    if (event->key() == Qt::Key_Plus && mods == Qt::ControlModifier &&
        (event->modifiers() & Qt::KeypadModifier)) {
        action("acAddSheet")->trigger();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        FRecalc->backspacePressed();
        return false;
    case Qt::Key_Control:
        FQLink.CtrlIsDown = true;
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab separates a line from its result: it is never typed. The keys
        // step between the numbers instead.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
            (event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier) ? action("miNextNumber")
                                                                        : action("miPrevNumber"))
                ->trigger();
        return true;
    case Qt::Key_End:
        return !(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
               SmartEnd(mods & Qt::ShiftModifier);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods & (Qt::ControlModifier | Qt::AltModifier)) return true;
        if (mods & Qt::ShiftModifier) {
            action("miCarryOver")->trigger();
            return true;
        }
        if (FRecalc->request() == PendingRequest::None) {
            FRecalc->setRequest(PendingRequest::Enter);
            reInput->freeze();
            FRecalc->runNow(true);
            // No calculation ran (the home page, a load): the line break
            // goes in as typed.
            if (FRecalc->request() == PendingRequest::Enter) {
                FRecalc->setRequest(PendingRequest::None);
                reInput->unfreeze();
            }
        }
        reInput->textCursor().insertBlock();
        reInput->ensureCursorVisible();
        return true;
    case Qt::Key_Delete: {
        // A selection ending with the results separator keeps it.
        QTextCursor cursor = reInput->textCursor();
        const int length = cursor.selectionEnd() - cursor.selectionStart();
        if (length > 1 && cursor.selectedText().endsWith(AppOptions.ResultChar)) {
            const int start = cursor.selectionStart();
            cursor.setPosition(start);
            cursor.setPosition(start + length - 1, QTextCursor::KeepAnchor);
            reInput->setTextCursor(cursor);
        }
        return false;
    }
    default:
        break;
    }
    const bool decimalKey = event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma;
    if (decimalKey && (event->modifiers() & Qt::KeypadModifier)) {
        // The keypad's decimal key types the separator the user reads numbers with.
        const QChar separator =
            AppOptions.InputNumbParsing ? AppOptions.RegionalSettings.DecimalSeparator : QChar('.');
        reInput->textCursor().insertText(QString(separator));
        return true;
    }
    return false;
}

void TfrmVexal::reInputKeyUp(QKeyEvent* event) {
    if (event->key() != Qt::Key_Control || !FQLink.CtrlIsDown) return;
    if (FQLink.MouseIsMoved) removeLinkUnderline();
    FQLink.Clear();
}

QString TfrmVexal::PastedText(const QString& clipboardText) const {
    return PreparePastedText(clipboardText);
}

void TfrmVexal::acPasteExecute() {
    if (!SheetPageShown() || !reInput->hasFocus()) return;
    if (QApplication::clipboard()->text().isEmpty()) return;
    reInput->paste();
}

// Esc closes the completion list when it is open, else the window.
// Esc closes what is open over the sheet first, and only then the window:
// the completion list, a search in the library (whose focus goes back to
// the sheet), the find bar. Open menus close on their own Esc.
void TfrmVexal::acExitExecute() {
    if (FCompletion->isVisible()) {
        FCompletion->hide(false);
        return;
    }
    if (pSuggest->isVisible() && FLibrary->hasFocusInside()) {
        const bool searching = !FLibrary->btnedSearch->text().isEmpty();
        if (searching) {
            FLibrary->btnedSearch->clear();
            FLibrary->tmrSearchTimer();
        }
        if (SheetPageShown()) {
            reInput->setFocus();
            return;
        }
        if (searching) return;
    }
    if (FFind->bar()->isVisible()) {
        FFind->close();
        return;
    }
    close();
}
