#include "app/vexal_window.h"
#include "core/calc/recalc_document.h"
#include "core/money/exchange_rates.h"
#include "core/settings/result_format.h"
#include "engine/work_budget.h"
#include "panels/completion_controller.h"
#include "panels/status_bar_controller.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QStackedWidget>
#include <utility>

namespace {

// A calculation lets the window process its events now and then, so the
// window keeps drawing; meanwhile a key, a click or closing the window asks
// the calculation to stop. The event itself goes on as usual: the editor
// keeps what the user typed, and the next calculation follows.
class StopOnUserInput : public QObject {
public:
    explicit StopOnUserInput(QWidget* window) : FWindow(window) { qApp->installEventFilter(this); }
    ~StopOnUserInput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Close: {
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (widget && widget->window() == FWindow) WorkBudgetRun::requestStop();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget* FWindow;
};

} // namespace

// The change timer's run: after an edit pause, Enter or a command, the
// shown sheet is calculated; the "[name]" lines it met become sheets in a
// second run, which the returned true asks for, as does a run the user
// interrupted by typing.
bool TfrmVexal::calculateShownSheet(bool byEdit) {
    if (!SheetPageShown()) return !FHeaderSheets.isEmpty();
    FRecalc->setLoading(true);
    detachEditorEvents();
    // After Enter the lines are frozen already.
    if (FRecalc->request() != PendingRequest::Enter) reInput->freeze();
    // A failed calculation leaves the text as it was and the editor comes
    // back to life; the failure itself goes on to be reported.
    struct Thaw {
        TfrmVexal* w;
        ~Thaw() {
            w->reInput->unfreeze();
            w->finishPendingEnter();
            w->recordUndoStep();
            w->attachEditorEvents();
            w->setEditorPointerHidden(true);
            w->FRecalc->setLoading(false);
        }
    } thaw{this};
    if (FHeaderSheets.isEmpty()) {
        const TRecalcMode mode = FRecalc->mode();
        const QString input = byEdit ? shownInput() : QString();
        if (mode == rmAllSheets || mode == rmAllSheetsToCurrent) FDocument->Cache().Clear();
        const StopOnUserInput stopOnInput(this);
        const RecalcResult result = RecalcDocument(FDocument.get(), reInput, mode, FCurrentPage);
        if (result.Interrupted) return true; // the text the user typed meanwhile is calculated next
        FHeaderSheets = result.SheetHeaders;
        FStatus->showTotal();
        // A download during the calculation shows its progress where the
        // caret's place is shown.
        showCaretStatus();
        if (byEdit) {
            // A calculation owed to something else than the text (the
            // reference date, the kind of total) changes what was saved.
            if (FRecalc->request() == PendingRequest::Enter || input != FLastInput)
                setModifiedByText();
            else
                SetModified(true);
        }
        FLastInput = shownInput();
        FRecalc->setMode(rmCurrentSheetWOSave);
    } else {
        addHeaderSheets();
    }
    return !FHeaderSheets.isEmpty();
}

// Each "[name]" line met by the last calculation becomes a sheet of that
// name; the line itself goes (the last such line, searched from the bottom).
void TfrmVexal::addHeaderSheets() {
    QStringList lines = reInput->lines();
    const EditorState state = reInput->state();
    for (const QString& name : std::as_const(FHeaderSheets)) {
        const QString header = QLatin1Char('[') + name + QLatin1Char(']');
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines[i].trimmed() != header) continue;
            lines.removeAt(i);
            break;
        }
    }
    reInput->setLines(lines);
    reInput->restoreState(state);
    const QStringList names = std::exchange(FHeaderSheets, {});
    for (const QString& name : names)
        AddSheet(name);
}

// Enter was held back until the calculation ran: its line break now goes
// in front of the following line, so the line with its result stays whole.
// On the last line the break goes at the caret, but after the result when
// the caret ends the input, so the result stays with its line.
void TfrmVexal::finishPendingEnter() {
    if (FRecalc->request() != PendingRequest::Enter) return;
    FRecalc->setRequest(PendingRequest::None);
    QTextCursor cursor = reInput->textCursor();
    cursor.clearSelection();
    if (cursor.atBlockStart()) return;
    if (cursor.block().next().isValid()) {
        cursor.setPosition(cursor.block().next().position());
    } else {
        QString rest = cursor.block().text().mid(cursor.positionInBlock());
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
        if (rest.isEmpty() || rest.startsWith(AppOptions.ResultChar))
            cursor.movePosition(QTextCursor::EndOfBlock);
    }
    reInput->setTextCursor(cursor);
}

void TfrmVexal::recordUndoStep() {
    if (FUndoHistory->Paused) return;
    FUndoHistory->AddStep(reInput->text(), reInput->selStart(), reInput->selLength(),
                          reInput->firstVisibleLine());
}

void TfrmVexal::attachEditorEvents() {
    if (FEventsDetached > 0) --FEventsDetached;
}

// While the user types, the pointer hides over the text until the mouse moves.
void TfrmVexal::setEditorPointerHidden(bool hidden) {
    if (FPointerHidden == hidden) return;
    FPointerHidden = hidden;
    reInput->viewport()->setCursor(hidden ? Qt::BlankCursor : Qt::IBeamCursor);
    pDocument->setCursor(hidden ? Qt::BlankCursor : Qt::ArrowCursor);
}

void TfrmVexal::acRecalcExecute() {
    if (!SheetPageShown()) return;
    const QString before = reInput->text();
    FRecalc->setMode(rmCurrentSheet);
    StoreEditorToSheet();
    FRecalc->runNow(false);
    SetModified(FModified || reInput->text() != before);
}

void TfrmVexal::acRecalcAllExecute() {
    if (!SheetPageShown()) return;
    ClearRatesCache();
    const QString before = reInput->text();
    FRecalc->setMode(rmAllSheets);
    StoreEditorToSheet();
    FRecalc->runNow(false);
    SetModified(FModified || reInput->text() != before);
}

// Runs a pending recalculation at once.
void TfrmVexal::recalculateNow() {
    FRecalc->flush();
}

// The status after a caret move: position, and the value of a selected
// expression in place of the total.
void TfrmVexal::tmrSelectionTimer() {
    if (FRecalc->loading()) return;
    tmrSelection->stop();
    if (!SheetPageShown()) return;
    showCaretStatus();
    FCompletion->caretMoved();
    const QString selected = reInput->textCursor().selectedText().trimmed();
    const QString value =
        reInput->selLength() > 1 && !selected.isEmpty() ? EvaluateSelection(selected) : QString();
    FStatus->showSelectionValue(value);
}

// The caret's place; on a line converted with another day's rates, also
// which rates they were, and on a line with an error what it means.
void TfrmVexal::showCaretStatus() {
    const int line = reInput->caretLine();
    const QString rates = reInput->ratesNote(line);
    const QString note = rates.isEmpty() ? reInput->errorNote(line) : rates;
    FStatus->showCaret(reInput->textCursor(), note);
}
