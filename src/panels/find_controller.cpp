#include "panels/find_controller.h"

#include "core/base/core_info.h"
#include "core/calc/document.h"
#include "core/settings/app_options.h"
#include "panels/find_bar.h"
#include "panels/sheet_host.h"
#include "panels/ui_texts.h"
#include "panels/window_dialogs.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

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

TextSpot spotOf(const QPlainTextEdit& editor, int page, int position) {
    const QTextBlock block = editor.document()->findBlock(position);
    return {page, block.blockNumber(), position - block.position()};
}

} // namespace

FindController::FindController(SheetHost& host, QWidget* page)
    : FHost(host), FBar(new FindBar(page)) {
    FBar->onFind = [this](bool forward) { findFromBar(forward); };
    FBar->onReplace = [this] { replaceOnce(); };
    FBar->onReplaceAll = [this] { replaceAll(); };
    FBar->onClose = [this] { close(); };
}

void FindController::open(bool replacing) {
    if (FHost.shownSheet() < 0) return;
    const QString selected = FHost.editorWidget()->textCursor().selectedText();
    FBar->open(replacing, selected.contains(QChar::ParagraphSeparator) ? QString() : selected);
}

void FindController::close() {
    FBar->hide();
    if (FHost.shownSheet() >= 0) FHost.editorWidget()->setFocus();
}

void FindController::findAgain(bool forward) {
    if (FHost.shownSheet() < 0) return;
    if (FBar->findText().isEmpty()) {
        open(FBar->replacing());
        return;
    }
    FBar->show();
    findFromBar(forward);
}

// The window's focus widget, also while the window is not the active one.
QWidget* FindController::focusedWidget() const {
    return FBar->window()->focusWidget();
}

// A search from the bar leaves the focus where it was: typing goes on in
// the bar, and Enter there goes on to the next hit. Searched from
// elsewhere, the editor gets the focus.
bool FindController::findFromBar(bool forward) {
    const QString text = FBar->findText();
    if (text.isEmpty() || FHost.shownSheet() < 0) return false;
    FBar->rememberTexts();
    QWidget* focused = focusedWidget();
    const bool inBar = focused && FBar->isAncestorOf(focused);
    const FindWay way = findOccurrence(text, forward);
    showNote(way, text, forward);
    QPlainTextEdit* editor = FHost.editorWidget();
    if (inBar)
        focused->setFocus();
    else if (editor->isVisible())
        editor->setFocus();
    return way != FindWay::NotFound && way != FindWay::Stale;
}

void FindController::showNote(FindWay way, const QString& text, bool forward) {
    const QString sheet = FHost.document().sheetName(FHost.shownSheet());
    switch (way) {
    case FindWay::Here:
    case FindWay::Stale:
        FBar->setNote(QString());
        break;
    case FindWay::OtherSheet:
        FBar->setNote(uiText(QStringLiteral("str_find_continued")).arg(sheet));
        break;
    case FindWay::Wrapped:
        FBar->setNote(uiText(forward ? QStringLiteral("str_find_wrapped_top")
                                     : QStringLiteral("str_find_wrapped_bottom")));
        break;
    case FindWay::WrappedToSheet:
        FBar->setNote(uiText(QStringLiteral("str_find_wrapped_sheet")).arg(sheet));
        break;
    case FindWay::NotFound:
        FBar->setNote(uiText(QStringLiteral("str_find_notfound")).arg(text), true);
        break;
    }
}

bool FindController::sheetContains(int index, const QString& text) const {
    TVDocument& document = FHost.document();
    if (index == document.ActiveSheetIndex() && FHost.shownSheet() >= 0)
        return FHost.editorText().contains(text, Qt::CaseInsensitive);
    const TVSheet* sheet = document.GetSheet(index);
    return sheet && sheet->join(QLatin1Char('\n')).contains(text, Qt::CaseInsensitive);
}

// Shows a sheet and selects the first occurrence at or after from, or
// going back, the last one that starts at or before from (-1: the end);
// false when its text has none.
bool FindController::searchSheetFrom(int index, const QString& text, int from, bool forward) {
    if (index != FHost.shownSheet() && !FHost.showSheet(index)) return false;
    const QString all = FHost.editorText();
    const qsizetype at = forward ? all.indexOf(text, from, Qt::CaseInsensitive)
                                 : all.lastIndexOf(text, from, Qt::CaseInsensitive);
    if (at < 0) return false;
    selectFound(int(at), int(text.size()));
    return true;
}

bool FindController::inResultPart(int position) const {
    const QTextBlock block = FHost.editorWidget()->document()->findBlock(position);
    const qsizetype separator = block.text().indexOf(AppOptions.ResultChar);
    return separator >= 0 && position - block.position() > separator;
}

void FindController::selectFound(int at, int length) {
    QPlainTextEdit* editor = FHost.editorWidget();
    const int end = std::max(0, editor->document()->characterCount() - 1);
    QTextCursor cursor(editor->document());
    cursor.setPosition(std::clamp(at, 0, end));
    cursor.setPosition(std::clamp(at + length, 0, end), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

// From the selection on through the shown sheet and the following ones
// (going back: the preceding ones), then once around from the other end up
// to where the search began. A search that starts at the very start (going
// back: the very end) of the document has nothing to go around to.
FindController::FindWay FindController::findOccurrence(const QString& text, bool forward) {
    const int page = std::max(FHost.shownSheet(), 0);
    const int count = FHost.document().SheetsCount();
    const int start = FHost.selectionStart();
    const int end = start + FHost.selectionLength();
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
        if (page == count - 1 && start >= FHost.editorText().size()) return FindWay::NotFound;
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
        if (FHost.shownSheet() != page) return FindWay::Stale;
        const QString all = FHost.editorText();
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
void FindController::replaceOnce() {
    const QString find = FBar->findText();
    if (find.isEmpty() || FHost.shownSheet() < 0) return;
    QPlainTextEdit* editor = FHost.editorWidget();
    if (editor->textCursor().selectedText().compare(find, Qt::CaseInsensitive) == 0 &&
        !inResultPart(FHost.selectionStart())) {
        FBar->rememberTexts();
        editor->textCursor().insertText(FBar->replaceText());
    }
    findFromBar(true);
}

// "Replace all": replaces the hits from the selection on, asking first
// when so set (always when only the letter case changes). One pass over
// the document at most: a replacement that holds the text to find, or an
// occurrence left in place, is not met again. The note tells how many were
// replaced.
void FindController::replaceAll() {
    const QString find = FBar->findText();
    const QString replacement = FBar->replaceText();
    if (find.isEmpty() || find == replacement || FHost.shownSheet() < 0) return;
    FBar->rememberTexts();
    QWidget* focused = focusedWidget();
    QPlainTextEdit* editor = FHost.editorWidget();
    const bool caseOnly = find.compare(replacement, Qt::CaseInsensitive) == 0;
    bool ask = caseOnly || FBar->cbAsk->isChecked();
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    if (!caseOnly) buttons |= QMessageBox::YesToAll;
    const QString question = uiText(QStringLiteral("msg_replacetext")).arg(find, replacement);

    TextSpot origin = spotOf(*editor, std::max(FHost.shownSheet(), 0),
                             FHost.selectionStart() + FHost.selectionLength());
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
        if (inResultPart(FHost.selectionStart())) continue;
        const TextSpot found = spotOf(*editor, FHost.shownSheet(), FHost.selectionStart());
        if (first ? found < origin : !(last < found)) wrapped = true;
        if (wrapped && !(found < origin)) break;
        first = false;
        last = found;
        bool replace = !ask;
        if (ask) {
            const auto answer = FHost.dialogs().message(QMessageBox::Question, applicationTitle(),
                                                        question, buttons);
            if (answer == QMessageBox::YesToAll)
                ask = false;
            else if (answer != QMessageBox::Yes && answer != QMessageBox::No)
                break;
            replace = answer != QMessageBox::No;
        }
        if (!replace) continue;
        editor->textCursor().insertText(replacement);
        ++replaced;
        // The starting point moves with a replacement before it on its line.
        if (wrapped && found.page == origin.page && found.line == origin.line)
            origin.column += int(replacement.size() - find.size());
    }
    if (met)
        FBar->setNote(uiText(QStringLiteral("str_replaced_count")).arg(replaced));
    else
        FBar->setNote(uiText(QStringLiteral("str_find_notfound")).arg(find), true);
    if (focused && FBar->isAncestorOf(focused)) focused->setFocus();
}
