#include "app/vexal_window.h"
#include "core/core_info.h"
#include "panels/find_dialog.h"
#include "panels/ui_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextBlock>

namespace {

// A place in the document that edits elsewhere on its line do not move:
// the sheet, the line and the column. Recalculating rewrites results only,
// after the input, so these stay valid while replacing.
struct TextSpot {
    int page = 0;
    int line = 0;
    int column = 0;
    auto operator<=>(const TextSpot&) const = default;
};

TextSpot spotOf(const InputEditor& editor, int page, int position) {
    const QTextBlock block = editor.document()->findBlock(position);
    return {page, block.blockNumber(), position - block.position()};
}

} // namespace

void TfrmVexal::acFindTextExecute() {
    if (SheetPageShown() && ShowFindDialog()) FindNextOccurrence();
}

void TfrmVexal::acReplaceTextExecute() {
    if (SheetPageShown() && ShowReplaceDialog()) ReplaceOccurrences();
}

// F3: the search goes on, or the replacing, which then asks each time.
void TfrmVexal::acFindNextExecute() {
    if (!SheetPageShown()) return;
    if (!FFindDialog || FFindDialog->findText().isEmpty()) {
        acFindTextExecute();
    } else if (FFindDialog->replacing()) {
        FFindDialog->cbAsk->setChecked(true);
        ReplaceOccurrences();
    } else {
        FindNextOccurrence();
    }
}

bool TfrmVexal::ShowFindDialog() {
    return showFindOrReplace(false);
}

bool TfrmVexal::ShowReplaceDialog() {
    return showFindOrReplace(true);
}

// The selected text of one line becomes the text to find.
bool TfrmVexal::showFindOrReplace(bool replacing) {
    if (!FFindDialog) FFindDialog = new TfrmFindText(this);
    FFindDialog->setReplacing(replacing);
    const QString selected = reInput->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        FFindDialog->cbFind->setEditText(selected);
    FFindDialog->cbFind->setFocus();
    return Dialogs.run(*FFindDialog) == QDialog::Accepted;
}

bool TfrmVexal::sheetContains(int index, const QString& text) const {
    if (index == FDocument->ActiveSheetIndex() && SheetPageShown())
        return reInput->text().contains(text, Qt::CaseInsensitive);
    const TVSheet* sheet = FDocument->GetSheet(index);
    return sheet && sheet->join(QLatin1Char('\n')).contains(text, Qt::CaseInsensitive);
}

// Shows a sheet (a hidden one turns "Show hidden sheets" on) and selects
// the first occurrence at or after from; false when its text has none.
bool TfrmVexal::searchSheetFrom(int index, const QString& text, int from) {
    if (index != FCurrentPage) {
        const TVSheet* sheet = FDocument->GetSheet(index);
        if (sheet && sheet->HiddenFlag && !AppOptions.ShowHiddenPages) {
            AppOptions.ShowHiddenPages = true;
            RebuildSheetTabs();
        }
        recalculateNow();
        if (!ShowPage(index)) return false;
    }
    const qsizetype at = reInput->text().indexOf(text, from, Qt::CaseInsensitive);
    if (at < 0) return false;
    reInput->setSelection(int(at), int(text.size()));
    reInput->ensureCursorVisible();
    return true;
}

// From the caret on through the shown sheet and the following ones, then
// once around from the first sheet up to where the search began.
bool TfrmVexal::FindNextOccurrence() {
    if (!FFindDialog) return false;
    const QString text = FFindDialog->findText();
    if (text.isEmpty()) return false;
    const int page = std::max(FCurrentPage, 0);
    if (!reInput->hasFocus() && reInput->isVisible()) reInput->setFocus();
    const int start = reInput->selStart();
    const int position = start + reInput->selLength();
    const bool mayWrap = page > 0 || position > 0;

    if (searchSheetFrom(page, text, position)) return true;
    for (int i = page + 1; i < FDocument->SheetsCount(); ++i)
        if (sheetContains(i, text)) return searchSheetFrom(i, text, 0);
    if (mayWrap) {
        for (int i = 0; i <= page; ++i) {
            if (!sheetContains(i, text)) continue;
            if (i != page) {
                if (searchSheetFrom(i, text, 0)) return true;
                continue;
            }
            const qsizetype at = reInput->text().indexOf(text, 0, Qt::CaseInsensitive);
            if (at >= 0 && at < start) {
                reInput->setSelection(int(at), int(text.size()));
                reInput->ensureCursorVisible();
                return true;
            }
        }
    }
    showMessage(uiText(QStringLiteral("msg_notfound")).arg(text));
    return false;
}

// Replaces found text, asking first when so set (always when only the
// letter case changes). One pass over the document at most: a replacement
// that holds the text to find, or an occurrence left in place, is not met
// again.
void TfrmVexal::ReplaceOccurrences() {
    if (!FFindDialog) return;
    const QString find = FFindDialog->findText();
    const QString replacement = FFindDialog->replaceText();
    if (find.isEmpty() || find == replacement) return;
    const bool caseOnly = find.compare(replacement, Qt::CaseInsensitive) == 0;
    bool ask = caseOnly || FFindDialog->cbAsk->isChecked();
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (!caseOnly) buttons |= QMessageBox::YesToAll;
    const QString question = uiText(QStringLiteral("msg_replacetext")).arg(find, replacement);

    TextSpot origin =
        spotOf(*reInput, std::max(FCurrentPage, 0), reInput->selStart() + reInput->selLength());
    TextSpot last = origin;
    bool first = true;
    bool wrapped = false;
    while (FindNextOccurrence()) {
        const TextSpot found = spotOf(*reInput, FCurrentPage, reInput->selStart());
        if (first ? found < origin : !(last < found)) wrapped = true;
        if (wrapped && !(found < origin)) {
            showMessage(uiText(QStringLiteral("msg_notfound")).arg(find));
            return;
        }
        first = false;
        last = found;
        bool replace = !ask;
        if (ask) {
            const auto answer =
                Dialogs.message(QMessageBox::Question, applicationTitle(), question, buttons);
            if (answer == QMessageBox::YesToAll)
                ask = false;
            else if (answer != QMessageBox::Yes && answer != QMessageBox::No)
                return;
            replace = answer != QMessageBox::No;
        }
        if (!replace) continue;
        reInput->textCursor().insertText(replacement);
        // The starting point moves with a replacement before it on its line.
        if (wrapped && found.page == origin.page && found.line == origin.line)
            origin.column += int(replacement.size() - find.size());
    }
}
