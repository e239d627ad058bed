#include "app/vexal_window.h"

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

void TfrmVexal::scheduleRecalc() {
    FRecalc->schedule();
}

void TfrmVexal::flushRecalc() {
    FRecalc->flush();
}

void TfrmVexal::showStatus(const QString& text) {
    lbRowCol->setText(text);
}
