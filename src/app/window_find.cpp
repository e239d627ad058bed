#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "panels/find_bar.h"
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

FindBar* TfrmVexal::createFindBar(QWidget* page) {
    FFindBar = new FindBar(page);
    FFindBar->onFind = [this](bool forward) { findFromBar(forward); };
    FFindBar->onReplace = [this] { replaceOnce(); };
    FFindBar->onReplaceAll = [this] { ReplaceOccurrences(); };
    FFindBar->onClose = [this] { CloseFindBar(); };
    return FFindBar;
}

void TfrmVexal::acFindTextExecute() {
    ShowFindBar(false);
}

void TfrmVexal::acReplaceTextExecute() {
    ShowFindBar(true);
}

// F3 and Shift+F3: the next or the previous hit of the text in the bar,
// which shows to tell where the search went; without a text the bar opens
// for one.
void TfrmVexal::findAgain(bool forward) {
    if (!SheetPageShown()) return;
    if (FFindBar->findText().isEmpty()) {
        ShowFindBar(FFindBar->replacing());
        return;
    }
    FFindBar->show();
    findFromBar(forward);
}

// The selected text of one line becomes the text to find.
void TfrmVexal::ShowFindBar(bool replacing) {
    if (!SheetPageShown()) return;
    const QString selected = reInput->textCursor().selectedText();
    FFindBar->open(replacing, selected.contains(QChar::ParagraphSeparator) ? QString() : selected);
}

void TfrmVexal::CloseFindBar() {
    FFindBar->hide();
    if (SheetPageShown()) reInput->setFocus();
}

bool TfrmVexal::FindNextOccurrence() {
    return findFromBar(true);
}

bool TfrmVexal::FindPreviousOccurrence() {
    return findFromBar(false);
}

// A search from the bar leaves the focus where it was: typing goes on in
// the bar, and Enter there goes on to the next hit. Searched from
// elsewhere, the editor gets the focus.
bool TfrmVexal::findFromBar(bool forward) {
    const QString text = FFindBar->findText();
    if (text.isEmpty() || !SheetPageShown()) return false;
    FFindBar->rememberTexts();
    QWidget* focused = focusWidget();
    const bool inBar = focused && FFindBar->isAncestorOf(focused);
    const FindWay way = findOccurrence(text, forward);
    showFindNote(way, text, forward);
    if (inBar)
        focused->setFocus();
    else if (reInput->isVisible())
        reInput->setFocus();
    return way != FindWay::NotFound && way != FindWay::Stale;
}

void TfrmVexal::showFindNote(FindWay way, const QString& text, bool forward) {
    const QString sheet = FDocument->sheetName(FCurrentPage);
    switch (way) {
    case FindWay::Here:
    case FindWay::Stale:
        FFindBar->setNote(QString());
        break;
    case FindWay::OtherSheet:
        FFindBar->setNote(uiText(QStringLiteral("str_find_continued")).arg(sheet));
        break;
    case FindWay::Wrapped:
        FFindBar->setNote(uiText(forward ? QStringLiteral("str_find_wrapped_top")
                                         : QStringLiteral("str_find_wrapped_bottom")));
        break;
    case FindWay::WrappedToSheet:
        FFindBar->setNote(uiText(QStringLiteral("str_find_wrapped_sheet")).arg(sheet));
        break;
    case FindWay::NotFound:
        FFindBar->setNote(uiText(QStringLiteral("str_find_notfound")).arg(text), true);
        break;
    }
}

bool TfrmVexal::sheetContains(int index, const QString& text) const {
    if (index == FDocument->ActiveSheetIndex() && SheetPageShown())
        return reInput->text().contains(text, Qt::CaseInsensitive);
    const TVSheet* sheet = FDocument->GetSheet(index);
    return sheet && sheet->join(QLatin1Char('\n')).contains(text, Qt::CaseInsensitive);
}

// Shows a sheet (a hidden one turns "Show hidden sheets" on) and selects
// the first occurrence at or after from, or going back, the last one that
// starts at or before from (-1: the end); false when its text has none.
bool TfrmVexal::searchSheetFrom(int index, const QString& text, int from, bool forward) {
    if (index != FCurrentPage) {
        const TVSheet* sheet = FDocument->GetSheet(index);
        if (sheet && sheet->HiddenFlag && !AppOptions.ShowHiddenPages) {
            AppOptions.ShowHiddenPages = true;
            RebuildSheetTabs();
        }
        recalculateNow();
        if (!ShowPage(index)) return false;
    }
    const QString all = reInput->text();
    const qsizetype at = forward ? all.indexOf(text, from, Qt::CaseInsensitive)
                                 : all.lastIndexOf(text, from, Qt::CaseInsensitive);
    if (at < 0) return false;
    selectFound(int(at), int(text.size()));
    return true;
}

bool TfrmVexal::inResultPart(int position) const {
    const QTextBlock block = reInput->document()->findBlock(position);
    const qsizetype separator = block.text().indexOf(AppOptions.ResultChar);
    return separator >= 0 && position - block.position() > separator;
}

void TfrmVexal::selectFound(int at, int length) {
    reInput->setSelection(at, length);
    reInput->ensureCursorVisible();
}

// From the selection on through the shown sheet and the following ones
// (going back: the preceding ones), then once around from the other end up
// to where the search began. A search that starts at the very start (going
// back: the very end) of the document has nothing to go around to.
TfrmVexal::FindWay TfrmVexal::findOccurrence(const QString& text, bool forward) {
    const int page = std::max(FCurrentPage, 0);
    const int count = FDocument->SheetsCount();
    const int start = reInput->selStart();
    const int end = start + reInput->selLength();
    if (forward) {
        if (searchSheetFrom(page, text, end, true)) return FindWay::Here;
        for (int i = page + 1; i < count; ++i)
            if (sheetContains(i, text))
                return searchSheetFrom(i, text, 0, true) ? FindWay::OtherSheet : FindWay::Stale;
        if (page == 0 && end == 0) return FindWay::NotFound;
    } else {
        if (start > 0 && searchSheetFrom(page, text, start - 1, false)) return FindWay::Here;
        for (int i = page - 1; i >= 0; --i)
            if (sheetContains(i, text))
                return searchSheetFrom(i, text, -1, false) ? FindWay::OtherSheet : FindWay::Stale;
        if (page == count - 1 && start >= reInput->text().size()) return FindWay::NotFound;
    }
    for (int step = 0; step < count; ++step) {
        const int i = forward ? step : count - 1 - step;
        if (forward ? i > page : i < page) break;
        if (!sheetContains(i, text)) continue;
        if (i != page) {
            if (searchSheetFrom(i, text, forward ? 0 : -1, forward)) return FindWay::WrappedToSheet;
            continue;
        }
        // Back on the sheet the search began on, which a sheet whose stored
        // lines were out of date may have replaced.
        if (FCurrentPage != page) return FindWay::Stale;
        const QString all = reInput->text();
        const qsizetype at = forward ? all.indexOf(text, 0, Qt::CaseInsensitive)
                                     : all.lastIndexOf(text, -1, Qt::CaseInsensitive);
        if (forward ? (at >= 0 && at < start) : at > start) {
            selectFound(int(at), int(text.size()));
            return FindWay::Wrapped;
        }
    }
    return FindWay::NotFound;
}

// Enter in the replacement, or its button: a selected hit is replaced, and
// the search goes on to the next one.
void TfrmVexal::replaceOnce() {
    const QString find = FFindBar->findText();
    if (find.isEmpty() || !SheetPageShown()) return;
    if (reInput->textCursor().selectedText().compare(find, Qt::CaseInsensitive) == 0 &&
        !inResultPart(reInput->selStart())) {
        FFindBar->rememberTexts();
        reInput->textCursor().insertText(FFindBar->replaceText());
    }
    findFromBar(true);
}

// "Replace all": replaces the hits from the selection on, asking first
// when so set (always when only the letter case changes). One pass over
// the document at most: a replacement that holds the text to find, or an
// occurrence left in place, is not met again. The note tells how many were
// replaced.
void TfrmVexal::ReplaceOccurrences() {
    const QString find = FFindBar->findText();
    const QString replacement = FFindBar->replaceText();
    if (find.isEmpty() || find == replacement || !SheetPageShown()) return;
    FFindBar->rememberTexts();
    QWidget* focused = focusWidget();
    const bool caseOnly = find.compare(replacement, Qt::CaseInsensitive) == 0;
    bool ask = caseOnly || FFindBar->cbAsk->isChecked();
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (!caseOnly) buttons |= QMessageBox::YesToAll;
    const QString question = uiText(QStringLiteral("msg_replacetext")).arg(find, replacement);

    TextSpot origin =
        spotOf(*reInput, std::max(FCurrentPage, 0), reInput->selStart() + reInput->selLength());
    TextSpot last = origin;
    bool first = true;
    bool wrapped = false;
    int replaced = 0;
    bool met = false;
    for (;;) {
        const FindWay way = findOccurrence(find, true);
        if (way == FindWay::NotFound || way == FindWay::Stale) break;
        met = true;
        // Results are written anew by every calculation: a hit in them is
        // not the user's text to replace.
        if (inResultPart(reInput->selStart())) continue;
        const TextSpot found = spotOf(*reInput, FCurrentPage, reInput->selStart());
        if (first ? found < origin : !(last < found)) wrapped = true;
        if (wrapped && !(found < origin)) break;
        first = false;
        last = found;
        bool replace = !ask;
        if (ask) {
            const auto answer =
                Dialogs.message(QMessageBox::Question, applicationTitle(), question, buttons);
            if (answer == QMessageBox::YesToAll)
                ask = false;
            else if (answer != QMessageBox::Yes && answer != QMessageBox::No)
                break;
            replace = answer != QMessageBox::No;
        }
        if (!replace) continue;
        reInput->textCursor().insertText(replacement);
        ++replaced;
        // The starting point moves with a replacement before it on its line.
        if (wrapped && found.page == origin.page && found.line == origin.line)
            origin.column += int(replacement.size() - find.size());
    }
    if (met)
        FFindBar->setNote(uiText(QStringLiteral("str_replaced_count")).arg(replaced));
    else
        FFindBar->setNote(uiText(QStringLiteral("str_find_notfound")).arg(find), true);
    if (focused && FFindBar->isAncestorOf(focused)) focused->setFocus();
}
