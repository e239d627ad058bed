#include "app/vexal_window.h"
#include "core/base/core_info.h"
#include "core/base/text_lines.h"
#include "core/calc/calc_formula.h"
#include "core/calc/line_result.h"
#include "engine/number_utils.h"
#include "engine/text_utils.h"
#include "panels/help_controller.h"
#include "panels/named_items.h"
#include "panels/skin_colors.h"
#include "panels/ui_texts.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTextBlock>

namespace {

// A "-" starts a negative number only after these (or at a line's start).
bool opensNegative(QChar ch) {
    return ch == u'\n' || ch == u' ' || ch == u'(' || ch == u'<' || ch == u'=' || ch == u'>';
}

// Text of the editor from a cursor's selection, with line breaks as "\n".
QString selectedPlainText(const QTextCursor& cursor) {
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

void TfrmVexal::connectCommands() {
    Dialogs = WindowDialogs::standard(this);
    connectEditingCommands();
    connectFileCommands();
}

void TfrmVexal::connectEditingCommands() {
    // Cut and saving the selection follow it, so its key works as soon as text is selected.
    connect(reInput, &QPlainTextEdit::selectionChanged, this, [this] { FActions.refresh(); });
}

void TfrmVexal::addFontItems(QMenu* menu) {
    miFont = addItem(menu, QStringLiteral("miFont"));
    miToolbarFont = addItem(menu, QStringLiteral("miToolbarFont"));
    miLibraryFont = addItem(menu, QStringLiteral("miLibraryFont"));
    connect(miFont, &QAction::triggered, this,
            [this] { chooseFont(AppOptions.FontName, AppOptions.FontSize, miFont->text()); });
    connect(miToolbarFont, &QAction::triggered, this, [this] {
        chooseFont(AppOptions.TBFontName, AppOptions.TBFontSize, miToolbarFont->text());
    });
    connect(miLibraryFont, &QAction::triggered, this, [this] {
        chooseFont(AppOptions.LBFontName, AppOptions.LBFontSize, miLibraryFont->text());
    });
}

// Text commands recalculate at once, as an edit of the user.
void TfrmVexal::recalcAfterCommand() {
    if (SheetPageShown()) FRecalc->runNow(true);
    tmrSelectionTimer();
}

// The result of a line as a bare number: "1 234,50 EUR" gives "1234.5";
// a hexadecimal result stays as it is; a text or an error gives "".
QString TfrmVexal::LineResultValue(int line) const {
    if (line < 0 || line >= reInput->lineCount()) return {};
    const QString result = lineResultNumberText(reInput->lineText(line).trimmed());
    double value = 0;
    if (!result.isEmpty() && TryReadFloat(result, value))
        return TVCalcFormula::FloatToString(value);
    if (result.startsWith(QLatin1String("0x"))) {
        bool ok = false;
        result.mid(2).toULongLong(&ok, 16);
        if (ok) return result;
    }
    return {};
}

// Their keys reach these only while the editor has the focus (they are
// set on focus); from the menu they act on the editor as it stands, since
// an open popup menu takes the focus from it.
void TfrmVexal::acCutExecute() {
    if (SheetPageShown() && reInput->textCursor().hasSelection()) reInput->cut();
}

// With a selection, the text as it stands; without one, the bare result of
// the caret's line, or of the line above.
void TfrmVexal::acCopyExecute() {
    if (!SheetPageShown()) return;
    if (reInput->textCursor().hasSelection()) {
        reInput->copy();
        return;
    }
    const int line = reInput->caretLine();
    QString value = LineResultValue(line);
    if (value.isEmpty()) value = LineResultValue(line - 1);
    QApplication::clipboard()->setText(value);
}

// Clearing the whole sheet is asked first, and undone with Undo.
void TfrmVexal::acClearExecute() {
    if (!SheetPageShown() || reInput->document()->isEmpty()) return;
    if (Dialogs.message(QMessageBox::Question, applicationTitle(),
                        uiText(QStringLiteral("msg_clearsheet")),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QTextCursor cursor(reInput->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    reInput->setTextCursor(cursor);
}

// Typing still waiting for its calculation becomes a step first, so undo
// takes back exactly that.
void TfrmVexal::acUndoExecute() {
    if (!SheetPageShown() || FRecalc->loading()) return;
    recalculateNow();
    if (FUndoHistory->CurrentIndex <= 0) return;
    FUndoHistory->Undo();
    loadUndoStep();
}

void TfrmVexal::acRedoExecute() {
    if (!SheetPageShown() || FRecalc->loading() ||
        FUndoHistory->CurrentIndex >= FUndoHistory->Count() - 1)
        return;
    FUndoHistory->Redo();
    loadUndoStep();
}

namespace {

// Where a change between two texts ends in the second one: after the part
// that differs, found from both ends; -1 when they are equal.
int changeEnd(const QString& from, const QString& to) {
    if (from == to) return -1;
    const qsizetype n = std::min(from.size(), to.size());
    qsizetype prefix = 0;
    while (prefix < n && from[prefix] == to[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < n - prefix && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    return int(to.size() - suffix);
}

} // namespace

// The inputs of the editor's lines, one per line.
QString TfrmVexal::shownInput() const {
    QStringList inputs;
    for (const QString& line : reInput->lines())
        inputs.append(lineInput(line, AppOptions.ResultChar));
    return inputs.join(QLatin1Char('\n'));
}

// Puts the history's current snapshot into the editor and recalculates it
// without recording a step. The caret goes where the text changed. Back at
// the text that was saved the document is unmodified again; any other text
// differs from it, so the document counts as modified.
void TfrmVexal::loadUndoStep() {
    const TVSheet* step = FUndoHistory->CurrentStep();
    if (!step) return;
    const QString before = reInput->text();
    const QString inputBefore = shownInput();
    FUndoHistory->Paused = true;
    detachEditorEvents();
    reInput->freeze();
    FRecalc->setLoading(true);
    reInput->setLines(step->lines());
    FRecalc->setLoading(false);
    FRecalc->runNow(false);
    reInput->unfreeze();
    attachEditorEvents();
    reInput->setSelection(step->SelStart, step->SelLength);
    reInput->scrollToLine(step->FirstVisibleLine);
    const QString inputAfter = shownInput();
    const int changed = changeEnd(inputBefore, inputAfter);
    if (changed >= 0) {
        const int line = int(inputAfter.left(changed).count(QLatin1Char('\n')));
        const int column =
            changed - int(inputAfter.lastIndexOf(QLatin1Char('\n'), changed - 1) + 1);
        reInput->setSelection(reInput->lineStart(line) + column, 0);
        reInput->ensureCursorVisible();
    }
    FRecalc->cancel();
    tmrSelectionTimer();
    FUndoHistory->Paused = false;
    if (FSavedSheet >= 0 && FSavedSheet == FCurrentPage && inputAfter == FSavedInput)
        SetModified(false);
    else if (reInput->text() != before)
        setModifiedByText();
}

// Shift+Enter: the caret's result goes on a new line as a number.
void TfrmVexal::miCarryOverClick() {
    if (!SheetPageShown()) return;
    const QString value = LineResultValue(reInput->caretLine());
    if (value.isEmpty()) return;
    reInput->textCursor().insertText(QLatin1Char('\n') + value);
    recalcAfterCommand();
}

// Tab and Shift+Tab: the search for the next or previous number runs on
// the text as it is; no calculation runs.
void TfrmVexal::navigateNumber(bool forward) {
    if (FRecalc->loading() || !SheetPageShown()) return;
    FRecalc->cancel();
    FRecalc->setLoading(true);
    detachEditorEvents();
    reInput->freeze();
    const int start = reInput->selStart();
    const int length = reInput->selLength();
    const int firstLine = reInput->firstVisibleLine();
    const bool found = forward ? SelectNextNumber(false) : SelectPreviousNumber(false);
    if (!found) {
        reInput->setSelection(start, length);
        reInput->scrollToLine(firstLine);
    }
    reInput->unfreeze();
    attachEditorEvents();
    FRecalc->setLoading(false);
    reInput->ensureCursorVisible();
    tmrSelectionTimer();
}

namespace {

// A number candidate of the editor text: start and length.
struct NumberSpan {
    int start = -1;
    int length = 0;
};

// The next number literal of an input part at or after from: digits and
// "." with a leading "." or "-" as the rules allow; result parts skipped.
NumberSpan nextNumberFrom(const QString& text, int from, QChar resultChar) {
    const int n = int(text.size());
    int i = from;
    while (i < n) {
        const QChar c = text[i];
        if (c == resultChar) {
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), i);
            if (lineEnd < 0) return {};
            i = int(lineEnd);
            continue;
        }
        const bool nextIsDigit = i + 1 < n && isAsciiDigit(text[i + 1]);
        const bool starts = isAsciiDigit(c) || (c == u'.' && nextIsDigit) ||
                            (c == u'-' && nextIsDigit && (i == 0 || opensNegative(text[i - 1])));
        if (!starts) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < n && (isAsciiDigit(text[end]) || text[end] == u'.'))
            ++end;
        return {i, end - i};
    }
    return {};
}

// The number literal ending before from, scanning backward; digits inside
// a result part are skipped by going on left of its ResultChar.
NumberSpan previousNumberBefore(const QString& text, int from, QChar resultChar) {
    int i = std::min(from, int(text.size())) - 1;
    while (i >= 0) {
        if (!isAsciiDigit(text[i])) {
            --i;
            continue;
        }
        const qsizetype lineStart = text.lastIndexOf(QLatin1Char('\n'), i) + 1;
        const qsizetype result = text.lastIndexOf(resultChar, i);
        if (result >= lineStart) {
            i = int(result) - 1;
            continue;
        }
        const int end = i + 1;
        int start = i;
        while (start > 0 && (isAsciiDigit(text[start - 1]) || text[start - 1] == u'.'))
            --start;
        if (start > 0 && text[start - 1] == u'-' && (start == 1 || opensNegative(text[start - 2])))
            --start;
        return {start, end - start};
    }
    return {};
}

} // namespace

// Numbers are recognised by their colour: after the highlighting, number
// literals are the digits left in the plain-text colour.
bool TfrmVexal::SelectNextNumber(bool wrapped) {
    const QString text = reInput->text();
    const QColor plain = toQColor(AppOptions.Skin.plainText);
    const int from = wrapped ? 0 : reInput->selStart() + reInput->selLength();
    for (int at = from;;) {
        const NumberSpan span = nextNumberFrom(text, at, AppOptions.ResultChar);
        if (span.start < 0) break;
        const int digit = text[span.start] == u'-' ? span.start + 1 : span.start;
        if (ReadCharFormat(*reInput->document(), digit, plain).color == plain) {
            reInput->setSelection(span.start, span.length);
            return true;
        }
        at = span.start + span.length;
    }
    return !wrapped && from > 0 && SelectNextNumber(true);
}

bool TfrmVexal::SelectPreviousNumber(bool wrapped) {
    const QString text = reInput->text();
    const QColor plain = toQColor(AppOptions.Skin.plainText);
    const int from = wrapped ? int(text.size()) : reInput->selStart();
    for (int at = from;;) {
        const NumberSpan span = previousNumberBefore(text, at, AppOptions.ResultChar);
        if (span.start < 0) break;
        const int last = span.start + span.length - 1;
        if (ReadCharFormat(*reInput->document(), last, plain).color == plain) {
            reInput->setSelection(span.start, span.length);
            return true;
        }
        at = span.start;
    }
    return !wrapped && from < int(text.size()) && SelectPreviousNumber(true);
}

// End goes to the end of what was typed, a second End to the line's real
// end, and End from there back. Shift+End selects up to the result.
bool TfrmVexal::SmartEnd(bool extend) {
    QTextCursor cursor = reInput->textCursor();
    if (cursor.isNull()) return false;
    const QString line = cursor.block().text();
    const int x = cursor.positionInBlock();
    const int result = int(line.indexOf(AppOptions.ResultChar));
    const int comment = int(line.indexOf(QLatin1String("//")));
    const int lineStart = cursor.block().position();
    if (extend) {
        if (cursor.hasSelection() || result < 0 || x >= result) return false;
        cursor.setPosition(lineStart + result, QTextCursor::KeepAnchor);
        reInput->setTextCursor(cursor);
        return true;
    }
    if (result < 0) return false;
    if (x < result) {
        int after = x;
        while (after < result && line[after] == u' ')
            ++after;
        if (after >= result) return false;
    } else if (x != line.size()) {
        return false;
    }
    int target =
        comment >= 0 && comment < result && (x >= result || x < comment) ? comment : result;
    while (target > 0 && line[target - 1] == u' ')
        --target;
    // Already there: the usual End goes on to the line's end.
    if (target == x) return false;
    cursor.setPosition(lineStart + target);
    reInput->setTextCursor(cursor);
    return true;
}

// The word at the caret selected; the selection stays when there is none.
void TfrmVexal::SelectWordAtCaret(bool extended) {
    const QTextCursor cursor = reInput->textCursor();
    const auto [start, end] = wordColumnsAtCaret(cursor, extended);
    if (end == start) return;
    reInput->setSelection(cursor.block().position() + start, end - start);
}

// Ctrl+Shift+C: the lines of the selection (or the caret's line) lose
// their "//" when the first has one, else every non-empty line gets one.
void TfrmVexal::acToggleCommentExecute() {
    if (!SheetPageShown()) return;
    const QTextCursor current = reInput->textCursor();
    QTextDocument* doc = reInput->document();
    const QTextBlock firstBlock = doc->findBlock(current.selectionStart());
    QTextBlock lastBlock = doc->findBlock(current.selectionEnd());
    if (current.hasSelection() && lastBlock != firstBlock &&
        current.selectionEnd() == lastBlock.position())
        lastBlock = lastBlock.previous();
    const bool uncomment = firstBlock.text().startsWith(QLatin1String("//"));
    QStringList lines;
    for (QTextBlock block = firstBlock;; block = block.next()) {
        QString line = block.text();
        if (uncomment && line.startsWith(QLatin1String("//")))
            line.remove(0, 2);
        else if (!uncomment && !line.isEmpty())
            line.prepend(QLatin1String("//"));
        lines.append(line);
        if (block == lastBlock) break;
    }
    const int first = firstBlock.position();
    const int firstLine = firstBlock.blockNumber();
    const int caretColumn = current.positionInBlock();
    reInput->freeze();
    QTextCursor edit(doc);
    edit.setPosition(first);
    edit.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
    edit.insertText(lines.join(QLatin1Char('\n')));
    reInput->unfreeze();
    recalcAfterCommand();
    if (current.hasSelection() || lines.size() > 1) {
        const QTextBlock after = doc->findBlockByNumber(firstLine + int(lines.size()));
        const int end = after.isValid() ? after.position() : doc->characterCount() - 1;
        reInput->setSelection(first, end - first);
    } else {
        const QTextBlock block = doc->findBlock(first);
        const int column = std::max(0, caretColumn + (uncomment ? -2 : 2));
        reInput->setSelection(block.position() + std::min(column, block.length() - 1), 0);
    }
}

// A single separator: "--" on the caret's blank line, else a new line
// above it.
void TfrmVexal::acSingleLineExecute() {
    if (!SheetPageShown()) return;
    QTextCursor cursor = reInput->textCursor();
    cursor.clearSelection();
    const QTextBlock block = cursor.block();
    if (reInput->lineCount() > 0 && block.text().trimmed().isEmpty()) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("--"));
    } else {
        cursor.setPosition(block.position());
        cursor.insertText(QStringLiteral("--\n"));
    }
    reInput->setSelection(block.position(), 0);
    recalcAfterCommand();
}

// A double separator: "=" typed on the caret's blank line, else a new line
// "=" above it with the caret after its "=".
void TfrmVexal::acDoubleLineExecute() {
    if (!SheetPageShown()) return;
    QTextCursor cursor = reInput->textCursor();
    cursor.clearSelection();
    const QTextBlock block = cursor.block();
    if (block.text().trimmed().isEmpty()) {
        cursor.insertText(QStringLiteral("="));
        reInput->setTextCursor(cursor);
    } else {
        const int start = block.position();
        cursor.setPosition(start);
        cursor.insertText(QStringLiteral("=\n"));
        reInput->setSelection(start + 1, 0);
    }
    recalcAfterCommand();
}

// Alt+P: parentheses around the selection, or off it when it has them.
void TfrmVexal::acSurroundWParExecute() {
    if (!SheetPageShown()) return;
    QTextCursor cursor = reInput->textCursor();
    const int start = cursor.selectionStart();
    const QString selected = selectedPlainText(cursor);
    int length = int(selected.size());
    if (length >= 2 && selected.startsWith(QLatin1Char('(')) &&
        selected.endsWith(QLatin1Char(')'))) {
        cursor.insertText(selected.mid(1, length - 2));
        length -= 2;
    } else {
        cursor.insertText(QLatin1Char('(') + selected + QLatin1Char(')'));
        length += 2;
    }
    recalcAfterCommand();
    reInput->setSelection(start, length);
}

void TfrmVexal::acGoToLineExecute() {
    if (!SheetPageShown()) return;
    bool ok = false;
    const QString text =
        Dialogs.input(applicationTitle(), action("acGoToLine")->statusTip() + QLatin1Char(':'),
                      QString::number(reInput->caretLine() + 1), ok);
    if (!ok) return;
    bool isNumber = false;
    int line = text.trimmed().toInt(&isNumber);
    if (!isNumber) line = 1;
    const int count = std::max(reInput->lineCount(), 1);
    reInput->setSelection(reInput->lineStart(std::clamp(line, 1, count) - 1), 0);
    reInput->ensureCursorVisible();
    reInput->setFocus();
}

void TfrmVexal::chooseFont(QString& name, int& size, const QString& caption) {
    QFont font(name);
    font.setPointSize(size > 0 ? size : 11);
    if (!Dialogs.font(font, caption)) return;
    name = font.family();
    size = font.pointSize() > 0 ? font.pointSize() : size;
    ApplySkinAndFonts(false);
}
