#include "app/vexal_window.h"

#include "core/exchange_rates.h"
#include "core/recalc_document.h"
#include "core/result_format.h"
#include "core/sheet_calculation.h"

#include <QApplication>
#include <QStackedWidget>

// The change timer: after an edit pause, Enter or a command, the shown
// sheet is calculated (or, after a calculation that met sheet headers,
// those header lines become sheets).
void TfrmVexal::tmrChangeTimer(QObject* sender) {
    if (FLoading) return;
    tmrChange->stop();
    if (SheetPageShown()) {
        FLoading = true;
        detachEditorEvents();
        // After Enter the lines are frozen already.
        if (tmrChangeTag != 1) reInput->freeze();
        try {
            if (SheetHeaderNames.isEmpty()) {
                if (FRecalcMode == rmAllSheets || FRecalcMode == rmAllSheetsToCurrent)
                    FDocument->Cache().Clear();
                RecalcDocument(FDocument.get(), reInput, FRecalcMode, FCurrentPage);
                UpdateTotalLabel();
                if (sender) SetModified(true);
                FRecalcMode = rmCurrentSheetWOSave;
            } else {
                addHeaderSheets();
            }
        } catch (...) {
            // A failed calculation leaves the text as it was; the editor
            // still comes back to life below.
        }
        reInput->unfreeze();
        finishPendingEnter();
        recordUndoStep();
        attachEditorEvents();
        setEditorPointerHidden(true);
        FLoading = false;
    }
    if (tmrChange->interval() == 351) tmrChange->setInterval(AppOptions.AutoCalcInterval);
    if (!SheetHeaderNames.isEmpty()) tmrChange->start();
}

// Each "[name]" line met by the last calculation becomes a sheet of that
// name; the line itself goes (the last such line, searched from the bottom).
void TfrmVexal::addHeaderSheets() {
    QStringList lines = reInput->lines();
    const EditorState state = reInput->state();
    for (const QString& name : SheetHeaderNames) {
        const QString header = QLatin1Char('[') + name + QLatin1Char(']');
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines[i].trimmed() != header) continue;
            lines.removeAt(i);
            break;
        }
    }
    reInput->setLines(lines);
    reInput->restoreState(state);
    for (const QString& name : SheetHeaderNames) AddSheet(name);
    SheetHeaderNames.clear();
}

// Enter was held back until the calculation ran: its line break now goes
// in front of the following line, so the line with its result stays whole.
// On the last line the break goes at the caret, but after the result when
// the caret ends the input, so the result stays with its line.
void TfrmVexal::finishPendingEnter() {
    if (tmrChangeTag != 1) return;
    tmrChangeTag = 0;
    QTextCursor cursor = reInput->textCursor();
    cursor.clearSelection();
    if (cursor.atBlockStart()) return;
    if (cursor.block().next().isValid()) {
        cursor.setPosition(cursor.block().next().position());
    } else {
        QString rest = cursor.block().text().mid(cursor.positionInBlock());
        while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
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
    FRecalcMode = rmCurrentSheet;
    StoreEditorToSheet();
    tmrChangeTimer(nullptr);
    SetModified(FModified || reInput->text() != before);
}

void TfrmVexal::acRecalcAllExecute() {
    if (!SheetPageShown()) return;
    ClearRatesCache();
    const QString before = reInput->text();
    FRecalcMode = rmAllSheets;
    StoreEditorToSheet();
    tmrChangeTimer(nullptr);
    SetModified(FModified || reInput->text() != before);
}

// Runs a pending recalculation at once.
void TfrmVexal::recalculateNow() {
    if (tmrChange->isActive()) tmrChangeTimer(tmrChange);
}

// The status after a caret move: position, and the value of a selected
// expression in place of the total.
void TfrmVexal::tmrSelectionTimer() {
    if (FLoading) return;
    tmrSelection->stop();
    if (!SheetPageShown()) return;
    lbRowCol->setText(CaretStatusText());
    const QString selected = reInput->textCursor().selectedText().trimmed();
    const QString value = reInput->selLength() > 1 && !selected.isEmpty()
                              ? EvaluateSelection(selected)
                              : QString();
    if (!value.isEmpty()) {
        if (lbTotalTag == 0) {
            lbTotalHint = lbTotal->text();
            lbTotalTag = 1;
        }
        lbTotal->setText(QLatin1Char(' ') + tr("Selection") + QStringLiteral(": ") + value +
                         QLatin1Char(' '));
    } else if (lbTotalTag == 1) {
        lbTotal->setText(lbTotalHint);
        lbTotalHint.clear();
        lbTotalTag = 0;
    }
}

QString TfrmVexal::CaretStatusText() const {
    const QTextCursor cursor = reInput->textCursor();
    const int lineStart = cursor.block().position();
    const int column = cursor.hasSelection() ? cursor.selectionEnd() - lineStart + 1
                                             : cursor.selectionStart() - lineStart + 1;
    return QStringLiteral(" %1 : %2 ").arg(cursor.blockNumber() + 1).arg(column);
}

// The total label: the kind's name and the value, or "?" with the error in
// the hint.
void TfrmVexal::UpdateTotalLabel() {
    static const std::pair<TTotalIdent, const char*> names[] = {
        {tiTotal, "Total"},     {tiCount, "Count"},     {tiAverage, "Average"},
        {tiMedian, "Median"},   {tiMinimum, "Minimum"}, {tiMaximum, "Maximum"},
        {tiProduct, "Product"},
    };
    QString name;
    for (const auto& [ident, caption] : names)
        if (ident == FDocument->ShowTotal()) name = tr(caption);
    const QString& total = FDocument->CurrentTotal();
    lbTotalTag = 0;
    if (!total.isEmpty() && !total.startsWith(QLatin1Char('!'))) {
        lbTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ") + total + QLatin1Char(' '));
        lbTotal->setToolTip(QString());
    } else {
        lbTotal->setText(QLatin1Char(' ') + name + QStringLiteral(": ? "));
        lbTotal->setToolTip(total);
    }
}
